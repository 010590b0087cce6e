#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/Engine.h"

using namespace platform;

namespace {

class TouchProbe : public Component {
    BROADSIDE_NO_HANDLERS(TouchProbe, Component)
public:
    explicit TouchProbe(std::string* log) : log_(log) {}
    void OnTouchDown() override { *log_ += gameObject().name() + ":down "; }
    void OnTouchDrag() override { *log_ += gameObject().name() + ":drag "; }
    void OnTouchUp() override { *log_ += gameObject().name() + ":up "; }

private:
    std::string* log_;
};

class Answer : public Component {
    BROADSIDE_HANDLERS(Answer, Component, Handler("Reply", &Answer::Reply))
public:
    void Reply(const std::string& s) { got = s; }
    std::string got;
};

// Records every answer it gets, in order, as "method=text".
class AnswerLog : public Component {
    BROADSIDE_HANDLERS(AnswerLog, Component, Handler("A", &AnswerLog::A), Handler("B", &AnswerLog::B),
                       Handler("C", &AnswerLog::C), Handler("D", &AnswerLog::D), Handler("E", &AnswerLog::E),
                       Handler("F", &AnswerLog::F))
public:
    void A(const std::string& s) { got.push_back("A=" + s); }
    void B(const std::string& s) { got.push_back("B=" + s); }
    void C(const std::string& s) { got.push_back("C=" + s); }
    void D(const std::string& s) { got.push_back("D=" + s); }
    void E(const std::string& s) { got.push_back("E=" + s); }
    void F(const std::string& s) { got.push_back("F=" + s); }
    std::vector<std::string> got;
};

GameObject& Touchable(Engine& e, const char* name, Vec3 pos, int order, std::string* log) {
    auto& o = e.scene().Create(name);
    o.SetPosition(pos);
    auto* col = o.AddComponent<Collider2D>();
    col->size = {2, 2, 0};
    auto* r = o.AddComponent<SpriteRenderer>();
    r->sortingOrder = order;
    o.AddComponent<TouchProbe>(log);
    return o;
}

}  // namespace

TEST(Engine, TouchGoesToTopmostAndStaysCaptured) {
    std::string log;
    HeadlessRunner run;
    Engine& e = run.engine();
    Touchable(e, "low", {0, 0, 0}, 0, &log);
    auto& high = Touchable(e, "high", {0, 0, 0}, 5, &log);
    // Screen centre of 800x480 is scene (0, 0).
    e.TouchDown(400, 240);
    e.TouchDrag(780, 20);  // far outside both: still goes to the captured one
    e.TouchUp(780, 20);
    run.Step();
    EXPECT_EQ(log, "high:down high:drag high:up ");
    EXPECT_EQ(e.input().pixelX, 780);

    log.clear();
    high.GetComponent<Collider2D>()->SetEnabled(false);
    e.TouchDown(400, 240);
    e.TouchUp(400, 240);
    run.Step();
    EXPECT_EQ(log, "low:down low:up ");
}

TEST(Engine, CameraConvertsWithLetterbox) {
    HeadlessRunner run;
    Engine& e = run.engine();
    e.SetScreenSize(1000, 480);  // wider than 5:3: bars left and right
    ViewInfo v = e.camera().View();
    EXPECT_EQ(v.viewportW, 800);
    EXPECT_EQ(v.viewportX, 100);
    Vec3 w = e.camera().ScreenToWorld(100, 0);
    EXPECT_NEAR(w.x, -4, 1e-5);
    EXPECT_NEAR(w.y, 2.4, 1e-5);
    Vec3 s = e.camera().WorldToScreen({4, -2.4f, 0});
    EXPECT_NEAR(s.x, 900, 1e-3);
    EXPECT_NEAR(s.y, 480, 1e-3);
}

TEST(Engine, HostAnswersArriveOnTheGameThreadByName) {
    HeadlessRunner run;
    Engine& e = run.engine();
    auto& bridge = e.scene().Create("AndroidManager");
    auto* answer = bridge.AddComponent<Answer>();
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: the answer is posted from this one.
    e.PostHostAnswer("Reply", "12|0|3");
#else
    std::thread other([&] { e.PostHostAnswer("Reply", "12|0|3"); });
    other.join();
#endif
    EXPECT_EQ(answer->got, "");
    run.Step();
    EXPECT_EQ(answer->got, "12|0|3");

    e.scene().Destroy(&bridge);
    run.Step();
    e.PostHostAnswer("Reply", "x");
    run.Step();
    EXPECT_TRUE(run.log().Contains("no AndroidManager"));
}

// A flood of answers costs the game a few deliveries per frame, not one per
// answer: answers of one kind that wait together become one (merged, or the
// last text), at most a few are delivered per frame, and the queue of kinds
// is bounded.
TEST(Engine, FloodedHostAnswersAreMergedBudgetedAndBounded) {
    HeadlessRunner run;
    Engine& e = run.engine();
    auto* answers = e.scene().Create("AndroidManager").AddComponent<AnswerLog>();

    e.SetHostAnswerMerge("B", [](const std::string& a, const std::string& b) {
        return std::to_string(std::max(std::stoi(a), std::stoi(b)));
    });
    auto post = [&] {
        for (int i = 0; i < 20000; ++i) e.PostHostAnswer("A", std::to_string(i));
        for (int i = 0; i < 20000; ++i) e.PostHostAnswer("B", std::to_string(i % 977));
    };
#ifdef __EMSCRIPTEN__
    post();   // the browser build has no threads: the flood comes from this one
#else
    std::thread flood(post);
    flood.join();
#endif
    e.PostHostAnswer("B", "5");
    EXPECT_EQ(e.PendingHostAnswers(), 2u);
    run.Step();
    EXPECT_EQ(answers->got, (std::vector<std::string>{"A=19999", "B=976"}));

    // Six kinds at once: four this frame, two the next, in arrival order.
    answers->got.clear();
    for (const char* m : {"F", "E", "D", "C", "B", "A"}) e.PostHostAnswer(m, "x");
    run.Step();
    EXPECT_EQ(answers->got, (std::vector<std::string>{"F=x", "E=x", "D=x", "C=x"}));
    run.Step();
    EXPECT_EQ(answers->got.size(), 6u);
    EXPECT_EQ(answers->got.back(), "A=x");

    // More kinds than the queue holds: the newest are dropped, with one line.
    for (size_t i = 0; i < Engine::kMaxPendingAnswers + 36; ++i) e.PostHostAnswer("m" + std::to_string(i), "");
    EXPECT_EQ(e.PendingHostAnswers(), Engine::kMaxPendingAnswers);
    run.Step();
    EXPECT_EQ(run.log().Count("host answers: 36 dropped"), 1);
}

TEST(Engine, RoutinesWaitGameTimeAndDieWithTheirOwner) {
    HeadlessRunner run;
    Engine& e = run.engine();
    auto& owner = e.scene().Create("owner");
    int fired = 0, orphan = 0;
    e.Wait(owner.ref(), 0.5, [&] { ++fired; });
    auto& doomed = e.scene().Create("doomed");
    e.Wait(doomed.ref(), 0.1, [&] { ++orphan; });
    e.scene().Destroy(&doomed);
    run.RunFor(0.45);
    EXPECT_EQ(fired, 0);
    run.RunFor(0.1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(orphan, 0);
}

TEST(Engine, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.Range(1, 1801);
        EXPECT_EQ(x, b.Range(1, 1801));
        EXPECT_GE(x, 1);
        EXPECT_LE(x, 1800);
        differs |= x != c.Range(1, 1801);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(a.Range(5, 5), 5);
}

TEST(Engine, DrawListSortsByLayerOrderAndCreation) {
    HeadlessRunner run;
    Engine& e = run.engine();
    e.sortingLayers().Register({"bg", "Effect"});
    auto make = [&](const char* tex, const char* layer, int order) {
        auto& o = e.scene().Create(tex);
        auto* r = o.AddComponent<SpriteRenderer>();
        r->texture = tex;
        r->sortingLayer = layer;
        r->sortingOrder = order;
    };
    make("effect", "Effect", 0);
    make("bg2", "bg", 2);
    make("bg1", "bg", 1);
    make("plain", "Default", 9);
    std::vector<DrawItem> items;
    e.CollectDrawList(items);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].texture, "plain");
    EXPECT_EQ(items[1].texture, "bg1");
    EXPECT_EQ(items[2].texture, "bg2");
    EXPECT_EQ(items[3].texture, "effect");
}

TEST(Engine, FlattenedTouchAreasTakeNoTouches) {
    std::string log;
    HeadlessRunner run;
    Engine& e = run.engine();
    Touchable(e, "under", {0, 0, 0}, 0, &log);
    auto& popping = Touchable(e, "popping", {1, 0, 0}, 9, &log);
    popping.SetLocalScale({0, 0, 1});  // a window at the start of its pop-in
    e.TouchDown(400, 240);
    e.TouchUp(400, 240);
    run.Step();
    EXPECT_EQ(log, "under:down under:up ");
}

// Keys are queued like touches and reach the key listeners in the next
// frame, after the touches; a listener whose owner is gone hears nothing.
// The held state and the last input kind follow them.
TEST(Engine, KeysReachTheirListenersNextFrameAndTrackWhatIsHeld) {
    HeadlessRunner run;
    Engine& e = run.engine();
    std::string heard;
    auto& owner = e.scene().Create("owner");
    e.OnKey(owner.ref(), [&](const KeyEvent& k) {
        heard += std::string(KeyName(k.key)) + (k.down ? (k.repeat ? "+repeat " : "+ ") : "- ");
    });
    e.KeyDown(Key::Left);
    e.KeyDown(Key::Left, true);
    EXPECT_EQ(heard, "") << "queued until the frame";
    run.Step();
    EXPECT_EQ(heard, "Left+ Left+repeat ");
    EXPECT_TRUE(e.keys().Held(Key::Left));
    EXPECT_TRUE(e.keysInUse());
    e.KeyUp(Key::Left);
    e.SetStick(0.5f, -2);
    e.TouchDown(1, 1);
    e.TouchUp(1, 1);
    run.Step();
    EXPECT_FALSE(e.keys().Held(Key::Left));
    EXPECT_FLOAT_EQ(e.keys().stickY, -1) << "clamped";
    EXPECT_TRUE(e.keysInUse()) << "the stick moved after the touch in the same frame";
    e.TouchDown(1, 1);
    run.Step();
    EXPECT_FALSE(e.keysInUse()) << "a touch: no focus marks";

    e.scene().Destroy(&owner);
    run.Step();
    heard.clear();
    e.KeyDown(Key::Escape);
    run.Step();
    EXPECT_EQ(heard, "");
    for (size_t k = 1; k < kKeyCount; ++k) EXPECT_EQ(KeyNamed(KeyName(static_cast<Key>(k))), static_cast<Key>(k));
}

// A tap from a key is the touch-down and touch-up a finger would give, and
// only where a finger's would land: not on a switched-off or hidden touch area.
TEST(Engine, TapsGoThroughTheTouchAreaLikeAFinger) {
    std::string log;
    HeadlessRunner run;
    Engine& e = run.engine();
    auto& button = Touchable(e, "button", {0, 0, 0}, 0, &log);
    EXPECT_TRUE(e.Tap(button));
    EXPECT_EQ(log, "button:down button:up ");
    log.clear();
    button.GetComponent<Collider2D>()->SetEnabled(false);
    EXPECT_FALSE(e.Tap(button));
    button.GetComponent<Collider2D>()->SetEnabled(true);
    button.SetActive(false);
    EXPECT_FALSE(e.Tap(button));
    EXPECT_EQ(log, "");
    // The hand cursor shows only over touch areas that ask for it.
    button.SetActive(true);
    EXPECT_FALSE(e.HandCursorAt(400, 240));
    button.GetComponent<Collider2D>()->handCursor = true;
    EXPECT_TRUE(e.HandCursorAt(400, 240));
    EXPECT_FALSE(e.HandCursorAt(10, 10));
}

// Particles and shakes draw from decoration's own stream: a new emitter or a
// shake in the art never moves the run's random source, so it never changes
// how a recorded run plays out.
TEST(Engine, DecorationLeavesTheRunsRandomSourceAlone) {
    HeadlessRunner run;
    Engine& e = run.engine();
    const uint64_t before = Random(e.random()).Next();
    auto& fire = e.scene().Create("fire");
    auto* emitter = fire.AddComponent<ParticleEmitter>();
    emitter->settings.burstCount = 30;
    emitter->settings.ratePerSecond = 40;
    auto& boat = e.scene().Create("boat");
    TweenArgs shake;
    shake.value = {0.2f, 0.2f, 0};
    shake.time = 0.5f;
    e.tweens().ShakePosition(boat.ref(), shake);
    run.RunFor(0.5);
    EXPECT_FALSE(emitter->particles().empty());
    EXPECT_EQ(Random(e.random()).Next(), before);
}
