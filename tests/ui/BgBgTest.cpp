#include "ui/BgBg.h"

#include "UiFixture.h"

namespace {

using BgBgTest = UiFixture;

TEST_F(BgBgTest, ShiftsThePiecesPresentOnceAndFollowsARefit) {
    engine().cameraObject().AddComponent<ScreenAdaptation>()->init();
    engine().SetScreenSize(640, 480);
    const float clip = ScreenAdaptation::clip_width;
    ASSERT_GT(clip, 0.1f);
    platform::GameObject& o = engine().templates().Instantiate("BgBg");
    auto* bg = o.GetComponent<BgBg>();
    platform::GameObject& top = scene().Create("m_top", &o);
    platform::GameObject& right = scene().Create("r_top", &o);
    right.SetLocalPosition({3, 1, 0});
    bg->m_top = top.ref();
    bg->r_top = right.ref();   // the other pieces are absent
    o.SendMessage("init");
    o.SendMessage("init");     // a second call changes nothing
    EXPECT_FLOAT_EQ(top.position().x, -clip);
    EXPECT_FLOAT_EQ(right.position().x, 3 - 2 * clip);
    engine().SetScreenSize(800, 480);
    EXPECT_FLOAT_EQ(top.position().x, 0);
    EXPECT_FLOAT_EQ(right.position().x, 3);
}

}  // namespace
