#include "ui/BgBg.h"

#include "UiFixture.h"
#include "content/MapDecor.h"

namespace {

using BgBgTest = UiFixture;

TEST_F(BgBgTest, ShiftsThePiecesPresentOnceAndFollowsARefit) {
    engine().cameraObject().AddComponent<ScreenAdaptation>()->init();
    engine().SetScreenSize(640, 480);
    // Copied by value, because the later SetScreenSize changes the crop. Were it 0, the shifts
    // would be 0 too and the test would prove nothing, hence the assertion.
    const float clip = ScreenAdaptation::clip_width;
    ASSERT_GT(clip, 0.1f);
    platform::GameObject& o = engine().templates().Instantiate("BgBg");
    auto* bg = o.GetComponent<BgBg>();
    platform::GameObject& top = scene().Create("m_top", &o);
    platform::GameObject& right = scene().Create("r_top", &o);
    right.SetLocalPosition({3, 1, 0});
    bg->m_top = top.ref();
    bg->r_top = right.ref();   // the other pieces are absent
    // The pieces are assigned before this, so init finds them. If the second call shifted again,
    // m_top would end at -2 * clip instead of -clip.
    o.SendMessage("init");
    o.SendMessage("init");     // a second call changes nothing
    EXPECT_FLOAT_EQ(top.position().x, -clip);
    EXPECT_FLOAT_EQ(right.position().x, 3 - 2 * clip);
    // No init follows this call: the background has to react to the new size itself. At 800x480
    // the crop is gone and the pieces return to 0 and 3.
    engine().SetScreenSize(800, 480);
    EXPECT_FLOAT_EQ(top.position().x, 0);
    EXPECT_FLOAT_EQ(right.position().x, 3);
}

}  // namespace

namespace {

using BgBgExtrasTest = UiFixture;

// Every gameplay background has extras; on a 4:3 screen the middle pieces
// move left by the crop and the right-hand ones by twice the crop, so they
// stay at the visible edges.
TEST_F(BgBgExtrasTest, EveryBackgroundHasPiecesThatFollowTheCrop) {
    engine().cameraObject().AddComponent<ScreenAdaptation>()->init();
    engine().SetScreenSize(640, 480);
    const float clip = ScreenAdaptation::clip_width;
    ASSERT_GT(clip, 0.1f);
    for (int k = 0; k < 26; ++k) {
        SCOPED_TRACE(k);
        const std::string name = "BgBg_" + std::to_string(k);
        ASSERT_TRUE(engine().templates().Has(name));
        platform::GameObject& o = engine().templates().Instantiate(name);
        auto* bg = o.GetComponent<BgBg>();
        ASSERT_NE(bg, nullptr);
        struct Piece {
            platform::ObjectRef ref;
            int shift;
        };
        const std::vector<Piece> pieces = {{bg->m_top, 1},    {bg->m_buttom, 1}, {bg->c_01, 1},     {bg->c_02, 1},
                                           {bg->c_03, 1},     {bg->r_top, 2},    {bg->r_center, 2}, {bg->r_buttom, 2}};
        std::vector<float> before;
        int present = 0;
        for (const Piece& p : pieces) {
            before.push_back(p.ref ? p.ref.Get()->position().x : 0);
            if (!p.ref) continue;
            ++present;
            auto* r = p.ref.Get()->GetComponent<platform::SpriteRenderer>();
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->texture.rfind("deco_", 0), 0u) << r->texture;
            EXPECT_EQ(r->sortingLayer, "background_l_mc");
        }
        // The pieces that lie clear of the map's tracks (content/MapDecor.h),
        // at least one on every background.
        EXPECT_EQ(present, static_cast<int>(content::BackgroundDecor(k).size()));
        EXPECT_GE(present, 1);
        o.SendMessage("init");
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (!pieces[i].ref) continue;
            EXPECT_NEAR(pieces[i].ref.Get()->position().x, before[i] - pieces[i].shift * clip, 1e-4f) << i;
        }
        scene().Destroy(&o);
    }
}

}  // namespace
