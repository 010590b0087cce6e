#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "foundation/BaseSprite.h"
#include "foundation/CoordinateSystem.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Touch.h"

using platform::GameObject;
using platform::HeadlessRunner;
using platform::Params;

namespace {

// A sprite whose handlers record the frame they ran in and what they got.
class Ticker : public BaseSprite {
    BROADSIDE_HANDLERS(Ticker, BaseSprite,
        Handler("Tick", &Ticker::Tick),
        Handler("TickOnce", &Ticker::TickOnce),
        Handler("Swap", &Ticker::Swap))
public:
    void Tick(const Params* p) {
        frames.push_back(engine().FrameCount());
        got.push_back(p ? p->GetInt("n", -1) : -1);
    }
    void TickOnce() {
        frames.push_back(engine().FrameCount());
        RemoveEnterFrame();
    }
    // Replaces its own handler (and its map) mid-call, then reads the map it
    // was handed: it must still be the old one.
    void Swap(const Params& p) {
        onEnterFrame("Tick", Params{{"n", 2}});
        got.push_back(p.GetInt("n", -1));
    }
    std::vector<uint64_t> frames;
    std::vector<int> got;
};

struct Fixture : ::testing::Test {
    HeadlessRunner run{1, 60};
    platform::Engine& engine = run.engine();
    void SetUp() override { CoordinateSystem::Reset(); }
    Ticker& MakeTicker(const char* name = "ticker") {
        return *engine.scene().Create(name).AddComponent<Ticker>();
    }
    // Frame numbers relative to the frame after installation.
    static std::vector<uint64_t> Relative(const std::vector<uint64_t>& f, uint64_t base) {
        std::vector<uint64_t> out;
        for (auto x : f) out.push_back(x - base);
        return out;
    }
};

}  // namespace

using BaseSpriteTest = Fixture;

TEST_F(BaseSpriteTest, HandlerRunsEverySecondFrameAtSixtyFps) {
    Ticker& t = MakeTicker();
    run.Step();  // Start
    const uint64_t base = engine.FrameCount();
    t.onEnterFrame("Tick");
    for (int i = 0; i < 10; ++i) run.Step();
    // The interval counts from the first frame after installation (frame 1),
    // and 1/60 s is below 0.018 s, so calls land on frames 3, 5, 7, ...
    EXPECT_EQ(Relative(t.frames, base), (std::vector<uint64_t>{3, 5, 7, 9}));
    EXPECT_EQ(t.got, (std::vector<int>{-1, -1, -1, -1}));  // no map: no argument
}

TEST_F(BaseSpriteTest, IntervalOfLevelTickIsEverySecondFrame) {
    Ticker& t = MakeTicker();
    t.DalayTime = 0.033f;
    run.Step();
    const uint64_t base = engine.FrameCount();
    t.onEnterFrame("Tick", Params{{"n", 7}});
    for (int i = 0; i < 7; ++i) run.Step();
    EXPECT_EQ(Relative(t.frames, base), (std::vector<uint64_t>{3, 5, 7}));
    EXPECT_EQ(t.got, (std::vector<int>{7, 7, 7}));
}

TEST_F(BaseSpriteTest, ReinstallingRestartsTheTiming) {
    Ticker& t = MakeTicker();
    t.DalayTime = 0.05f;  // three frames
    t.onEnterFrame("Tick");
    run.RunFor(0.2);
    const size_t before = t.frames.size();
    ASSERT_GT(before, 0u);
    const uint64_t base = engine.FrameCount();
    t.onEnterFrame("Tick");
    for (int i = 0; i < 4; ++i) run.Step();
    // Frame 1 takes the time, the first call comes 0.05 s later, at frame 4.
    std::vector<uint64_t> after(t.frames.begin() + static_cast<long>(before), t.frames.end());
    EXPECT_EQ(Relative(after, base), (std::vector<uint64_t>{4}));
}

TEST_F(BaseSpriteTest, PauseHoldsAndRemoveStops) {
    Ticker& t = MakeTicker();
    t.DalayTime = 0;
    t.onEnterFrame("Tick");
    run.Step();
    run.Step();
    const size_t n = t.frames.size();
    t.PauseRuning = true;
    run.RunFor(0.2);
    EXPECT_EQ(t.frames.size(), n);
    EXPECT_TRUE(t.isRunning());
    t.PauseRuning = false;
    run.Step();
    EXPECT_EQ(t.frames.size(), n + 1);
    t.RemoveEnterFrame();
    EXPECT_FALSE(t.isRunning());
    EXPECT_TRUE(t.UpdateHandle.empty());
    EXPECT_FALSE(t.UpdatePara.has_value());
    run.RunFor(0.2);
    EXPECT_EQ(t.frames.size(), n + 1);
}

TEST_F(BaseSpriteTest, TargetInMapReceivesTheCallNotTheOwnObject) {
    Ticker& own = MakeTicker("own");
    Ticker& other = MakeTicker("other");
    own.DalayTime = 0;
    own.onEnterFrame("Tick", Params{{"target", other.objectRef()}, {"n", 4}});
    run.Step();
    run.Step();
    EXPECT_TRUE(own.frames.empty());
    ASSERT_EQ(other.frames.size(), 2u);
    EXPECT_EQ(other.got[0], 4);

    // Once the target is gone nothing is called, on it or on the own object,
    // and the handler stays installed.
    engine.scene().Destroy(other.objectRef());
    run.RunFor(0.1);
    EXPECT_TRUE(own.frames.empty());
    EXPECT_TRUE(own.isRunning());
}

TEST_F(BaseSpriteTest, UnknownHandlerIsLoggedAndKeptInstalled) {
    Ticker& t = MakeTicker("lost");
    t.DalayTime = 0;
    t.onEnterFrame("NoSuchMethod");
    run.Step();
    run.Step();
    run.Step();
    EXPECT_EQ(run.log().Count("NoSuchMethod"), 3);
    EXPECT_TRUE(t.isRunning());
}

TEST_F(BaseSpriteTest, HandlerCanReplaceOrRemoveItselfDuringItsCall) {
    Ticker& t = MakeTicker();
    t.DalayTime = 0;
    t.onEnterFrame("Swap", Params{{"n", 1}});
    run.Step();  // Swap runs, installs Tick {n:2}, still reads its own map
    ASSERT_EQ(t.got, (std::vector<int>{1}));
    EXPECT_EQ(t.UpdateHandle, "Tick");
    run.Step();  // the new handler, with its new map
    EXPECT_EQ(t.got, (std::vector<int>{1, 2}));

    Ticker& once = MakeTicker("once");
    once.DalayTime = 0;
    once.onEnterFrame("TickOnce");
    run.RunFor(0.2);
    EXPECT_EQ(once.frames.size(), 1u);
    EXPECT_FALSE(once.isRunning());
}

TEST_F(BaseSpriteTest, DesignPositionAndRotation) {
    Ticker& t = MakeTicker();
    t.SetPostion(50, -20);
    EXPECT_EQ(t._x, 0);
    EXPECT_EQ(t._y, 0);
    EXPECT_FLOAT_EQ(t.gameObject().position().x, 0.5f);
    EXPECT_FLOAT_EQ(t.gameObject().position().y, -0.2f);

    t.SetFlashPostion(400, 240);
    EXPECT_FLOAT_EQ(t.gameObject().position().x, 0);
    EXPECT_FLOAT_EQ(t.gameObject().position().y, 0);
    t.x(800);  // keeps the design y last set
    EXPECT_FLOAT_EQ(t.y(), 240);
    EXPECT_FLOAT_EQ(t.gameObject().position().x, 4);
    EXPECT_FLOAT_EQ(t.gameObject().position().y, 0);
    t.y(0);
    EXPECT_FLOAT_EQ(t.gameObject().position().y, 2.4f);

    GameObject& parent = engine.scene().Create("parent");
    parent.SetPosition({1, 1, 0});
    t.gameObject().SetParent(&parent);
    t.SetLocalPostion(100, 100);
    EXPECT_FLOAT_EQ(t.gameObject().position().x, 2);

    t.rotation(30);  // clockwise on screen = scene -30
    EXPECT_FLOAT_EQ(t.gameObject().rotation(), -30);
    t.rotation(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(t.gameObject().rotation(), -30);
    EXPECT_TRUE(run.log().Contains("is Nan============"));

    t.scale(2.5f);
    EXPECT_FLOAT_EQ(t.scale(), 2.5f);
    EXPECT_EQ(t.gameObject().localScale(), (platform::Vec3{2.5f, 2.5f, 2.5f}));
}

TEST_F(BaseSpriteTest, AlphaTintsTheWholeTreeWhite) {
    Ticker& t = MakeTicker();
    auto* own = t.gameObject().AddComponent<platform::SpriteRenderer>();
    own->color = {1, 0, 0, 1};
    GameObject& child = engine.scene().Create("child", &t.gameObject());
    auto* c = child.AddComponent<platform::SpriteRenderer>();
    c->color = {0, 0, 1, 0.2f};
    GameObject& grandchild = engine.scene().Create("grandchild", &child);  // no renderer
    auto* g = engine.scene().Create("deep", &grandchild).AddComponent<platform::SpriteRenderer>();

    t.alpha(0.5f);
    EXPECT_FLOAT_EQ(t.alpha(), 0.5f);
    for (auto* r : {own, c, g}) EXPECT_EQ(r->color, (platform::Color{1, 1, 1, 0.5f}));
}

TEST_F(BaseSpriteTest, VisibleDrivesAlphaAndCollider) {
    Ticker& t = MakeTicker();
    auto* r = t.gameObject().AddComponent<platform::SpriteRenderer>();
    auto* col = t.gameObject().AddComponent<platform::Collider2D>();

    t.visible(false);
    EXPECT_FALSE(t.visible());
    EXPECT_FLOAT_EQ(r->color.a, 0);
    EXPECT_FALSE(col->enabled());

    // Hiding an already transparent sprite changes nothing, not even its collider.
    col->SetEnabled(true);
    t.visible(false);
    EXPECT_TRUE(col->enabled());

    t.visible(true);
    EXPECT_FLOAT_EQ(t.alpha(), 1);
    EXPECT_TRUE(col->enabled());
    col->SetEnabled(false);
    t.visible(true);  // alpha already 1: still enables the collider
    EXPECT_TRUE(col->enabled());
}

TEST_F(BaseSpriteTest, DisposeDestroysObjectAndChildren) {
    Ticker& t = MakeTicker();
    GameObject& child = engine.scene().Create("child", &t.gameObject());
    auto self = t.gameObject().ref();
    auto kid = child.ref();
    auto ref = t.SelfRef<Ticker>();
    t.onEnterFrame("Tick");
    t.Dispose();
    EXPECT_FALSE(self);
    EXPECT_FALSE(kid);
    EXPECT_FALSE(ref);
    run.RunFor(0.1);  // no late call reaches the dead sprite
}

// The even cadence of the level tick: on a steady 60 Hz clock it calls on
// the same frames as a plain 0.033 s interval; a stall is not caught up.
TEST(TickCadence, SteadyClockCallsEverySecondFrameAndAStallIsNotCaughtUp) {
    foundation_detail::TickCadence c;
    std::vector<int> calls;
    int f = 0;
    for (; f <= 20; ++f)
        if (c.Due(f / 60.0, 0.033)) calls.push_back(f);
    EXPECT_EQ(calls, (std::vector<int>{3, 5, 7, 9, 11, 13, 15, 17, 19}));  // frame 0 is at time 0
    calls.clear();
    // A stall of a second: one call on the frame that ends it, then every
    // second frame again.
    for (f = 81; f <= 88; ++f)
        if (c.Due(f / 60.0, 0.033)) calls.push_back(f);
    EXPECT_EQ(calls, (std::vector<int>{81, 83, 85, 87}));
}
