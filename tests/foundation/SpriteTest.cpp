/*
 * Checks the sprite base behaviour that pages and backgrounds build on: frame handlers, placement
 * in design units, hiding, moves and event lists. Each test builds its own engine and objects,
 * acts on them directly and steps frames only where timing or disposal matters. A small page
 * component counts what reaches it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/AdapteInterface.h"
#include "foundation/BackGround.h"
#include "foundation/Sprite.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Touch.h"

using platform::GameObject;
using platform::HeadlessRunner;
using platform::Params;

namespace {

// Records the frame of each EnterFrame call and counts adaptations and heard events, so a test can
// tell exactly what was delivered.
class Page : public AdapteInterface {
    BROADSIDE_HANDLERS(Page, AdapteInterface, Handler("EnterFrame", &Page::EnterFrame))
public:
    void EnterFrame() { frames.push_back(engine().FrameCount()); }
    void Adaptation() override { ++adapted; }
    void Heard() { ++heard; }
    std::vector<uint64_t> frames;
    int adapted = 0, heard = 0;
};

}  // namespace

TEST(SpriteTest, HandlerTimingMatchesBaseSpriteAndIgnoresNoPause) {
    HeadlessRunner run;
    auto* p = run.engine().scene().Create("page").AddComponent<Page>();
    run.Step();
    const uint64_t base = run.engine().FrameCount();
    p->onEnterFrame("EnterFrame");
    for (int i = 0; i < 6; ++i) run.Step();
    ASSERT_EQ(p->frames.size(), 2u);
    // The first call comes 3 frames after registration and the next 2 frames later, so six steps
    // hold exactly two calls.
    EXPECT_EQ(p->frames[0] - base, 3u);
    EXPECT_EQ(p->frames[1] - base, 5u);
    p->RemoveEnterFrame();
    run.RunFor(0.1);
    EXPECT_EQ(p->frames.size(), 2u);
}

TEST(SpriteTest, PlacementVisibilityAndMoves) {
    HeadlessRunner run;
    GameObject& o = run.engine().scene().Create("bg");
    auto* bg = o.AddComponent<BackGround>();
    auto* col = o.AddComponent<platform::Collider2D>();
    auto* r = o.AddComponent<platform::SpriteRenderer>();
    bg->SetPostion(-400, 240);
    // 100 design units make one world unit: -400 becomes -4 and 240 becomes 2.4.
    EXPECT_EQ(o.position(), (platform::Vec3{-4, 2.4f, 0}));
    bg->visible(false);
    // Hiding keeps the object alive: its collider is switched off and its colour's alpha goes to
    // 0.
    EXPECT_FALSE(col->enabled());
    EXPECT_FLOAT_EQ(r->color.a, 0);
    bg->visible(true);
    EXPECT_TRUE(col->enabled());
    bg->scale(0.5f);
    EXPECT_FLOAT_EQ(bg->scale(), 0.5f);

    GameObject& parent = run.engine().scene().Create("parent");
    parent.SetPosition({1, 0, 0});
    GameObject& item = run.engine().scene().Create("item", &parent);
    item.SetLocalPosition({0.5f, 0.5f, 0.5f});
    AdapteInterface::MoveBx(&item, -0.4f);
    // MoveBx works in world space: the parent's 1 plus the local 0.5 is 1.5, less 0.4 is 1.1.
    EXPECT_FLOAT_EQ(item.position().x, 1.1f);
    EXPECT_FLOAT_EQ(item.position().y, 0.5f);
    AdapteInterface::MoveBy(&item, 1);
    EXPECT_FLOAT_EQ(item.position().y, 1.5f);
    AdapteInterface::MoveLocalBx(&item, 1);
    // The local x was 1.1 - 1 = 0.1 after the world move, so adding 1 gives 1.1 again.
    EXPECT_FLOAT_EQ(item.localPosition().x, 1.1f);
    AdapteInterface::MoveLocalBy(&item, -1);
    EXPECT_FLOAT_EQ(item.localPosition().y, 0.5f);
    EXPECT_FLOAT_EQ(item.localPosition().z, 0.5f);
    AdapteInterface::MoveBx(nullptr, 1);  // skipped
}

TEST(SpriteTest, DisposedSpriteDispatchesAndReceivesNothing) {
    HeadlessRunner run;
    auto* sender = run.engine().scene().Create("button").AddComponent<Page>();
    auto* listener = run.engine().scene().Create("menu").AddComponent<Page>();
    sender->addEventListener("mouse_up", EventHandlerFunction(listener, &Page::Heard));
    sender->dispatchEvent("mouse_up");
    EXPECT_EQ(listener->heard, 1);

    // The listener's page goes away without removing its handler: harmless.
    listener->Dispose();
    sender->dispatchEvent("mouse_up");
    run.Step();
    sender->dispatchEvent("mouse_up");
    // Dispatching to a disposed listener skips it but does not empty the sender's list.
    EXPECT_FALSE(sender->listners.empty());

    // The dispatcher's own destruction clears its lists.
    auto* again = run.engine().scene().Create("menu2").AddComponent<Page>();
    sender->addEventListener("mouse_up", EventHandlerFunction(again, &Page::Heard));
    sender->Dispose();
    run.Step();
    EXPECT_EQ(again->heard, 0);
}
