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
    void OnTouchDown(const TouchPoint&) override { *log_ += gameObject().name() + ":down "; }
    void OnTouchDrag(const TouchPoint&) override { *log_ += gameObject().name() + ":drag "; }
    void OnTouchUp(const TouchPoint&) override { *log_ += gameObject().name() + ":up "; }

private:
    std::string* log_;
};

// Keeps the last text received; an empty string means nothing has been delivered yet. The name in
// the handler table is the one a posted answer must carry.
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

// Builds an object that can be touched: a collider gives it an area, the renderer's sorting order
// decides which of two overlapping objects is on top, and the probe records the events under the
// object's name.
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
    // The last pixel position is still readable after the finger has gone up.
    EXPECT_EQ(e.input().pixelX, 780);

    log.clear();
    // Only the collider is switched off, the object stays in the scene. The earlier touch has
    // ended, so this new one is routed afresh and falls through to the lower object.
    high.GetComponent<Collider2D>()->SetEnabled(false);
    e.TouchDown(400, 240);
    e.TouchUp(400, 240);
    run.Step();
    EXPECT_EQ(log, "low:down low:up ");
}

// Each touch reaches the object with its own point, drags and the touch-up
// too after the finger has left the object; a key's tap is at the object.
TEST(Engine, TouchesCarryTheirPoint) {
    struct PointProbe : Component {
        BROADSIDE_NO_HANDLERS(PointProbe, Component)
    public:
        void OnTouchDown(const TouchPoint& t) override { got.push_back(t); }
        void OnTouchDrag(const TouchPoint& t) override { got.push_back(t); }
        void OnTouchUp(const TouchPoint& t) override { got.push_back(t); }
        std::vector<TouchPoint> got;
    };
    HeadlessRunner run;
    Engine& e = run.engine();
    auto& o = e.scene().Create("target");
    o.SetPosition({1, -1, 0});
    o.AddComponent<Collider2D>()->size = {2, 2, 0};
    auto* probe = o.AddComponent<PointProbe>();
    e.TouchDown(500, 340);   // scene (1, -1)
    e.TouchDrag(780, 20);
    e.TouchUp(790, 30);
    run.Step();
    ASSERT_EQ(probe->got.size(), 3u);
    const float px[3][2] = {{500, 340}, {780, 20}, {790, 30}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(probe->got[i].pixelX, px[i][0]);
        EXPECT_EQ(probe->got[i].pixelY, px[i][1]);
        const Vec3 w = e.camera().ScreenToWorld(px[i][0], px[i][1]);
        EXPECT_EQ(probe->got[i].world.x, w.x);
        EXPECT_EQ(probe->got[i].world.y, w.y);
    }
    EXPECT_NEAR(probe->got[0].world.x, 1, 1e-5);
    EXPECT_NEAR(probe->got[0].world.y, -1, 1e-5);
    probe->got.clear();
    ASSERT_TRUE(e.Tap(o));
    ASSERT_EQ(probe->got.size(), 2u);
    EXPECT_NEAR(probe->got[0].world.x, 1, 1e-5);
    EXPECT_NEAR(probe->got[0].pixelX, 500, 1e-3);
    EXPECT_NEAR(probe->got[1].pixelY, 340, 1e-3);
}

TEST(Engine, CameraConvertsWithLetterbox) {
    HeadlessRunner run;
    Engine& e = run.engine();
    e.SetScreenSize(1000, 480);  // wider than 5:3: bars left and right
    ViewInfo v = e.camera().View();
    // The 5:3 view at height 480 is 800 wide, which leaves (1000 - 800) / 2 = 100 pixels for each
    // bar.
    EXPECT_EQ(v.viewportW, 800);
    EXPECT_EQ(v.viewportX, 100);
    // Pixel (100, 0) is the top left corner of the view, not of the screen. At 100 pixels per unit
    // it lies 400 / 100 = 4 units left of the centre and 2.4 above it; pixel y grows downward,
    // scene y upward.
    Vec3 w = e.camera().ScreenToWorld(100, 0);
    EXPECT_NEAR(w.x, -4, 1e-5);
    EXPECT_NEAR(w.y, 2.4, 1e-5);
    // The opposite corner goes the other way: 100 + (4 + 4) * 100 = 900, so the left bar is added
    // back.
    Vec3 s = e.camera().WorldToScreen({4, -2.4f, 0});
    EXPECT_NEAR(s.x, 900, 1e-3);
    EXPECT_NEAR(s.y, 480, 1e-3);
}

TEST(Engine, HostAnswersArriveOnTheGameThreadByName) {
    HeadlessRunner run;
    Engine& e = run.engine();
    // Answers are delivered to the object of this name; the end of the test shows the log line
    // written when there is none.
    auto& bridge = e.scene().Create("AndroidManager");
    auto* answer = bridge.AddComponent<Answer>();
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: the answer is posted from this one.
    e.PostHostAnswer("Reply", "12|0|3");
#else
    std::thread other([&] { e.PostHostAnswer("Reply", "12|0|3"); });
    // Joining first makes sure the answer has been posted, so the empty text below shows that
    // delivery waits for a step and not that the thread was late.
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

    // B gets a merge function that keeps the larger number. A has none, so its newest text
    // replaces the waiting one.
    e.SetHostAnswerMerge("B", [](const std::string& a, const std::string& b) {
        return std::to_string(std::max(std::stoi(a), std::stoi(b)));
    });
    auto post = [&] {
        for (int i = 0; i < 20000; ++i) e.PostHostAnswer("A", std::to_string(i));
        // The values wrap at 977, so the largest is 976 while the last one posted is 19999 % 977 =
        // 459. Keeping the last text instead of merging would therefore show.
        for (int i = 0; i < 20000; ++i) e.PostHostAnswer("B", std::to_string(i % 977));
    };
#ifdef __EMSCRIPTEN__
    post();   // the browser build has no threads: the flood comes from this one
#else
    std::thread flood(post);
    flood.join();
#endif
    // B is already waiting, so this is merged into it and the count stays at two kinds. The
    // smaller 5 must not displace 976.
    e.PostHostAnswer("B", "5");
    EXPECT_EQ(e.PendingHostAnswers(), 2u);
    run.Step();
    EXPECT_EQ(answers->got, (std::vector<std::string>{"A=19999", "B=976"}));

    // Six kinds at once: four this frame, two the next, in arrival order.
    answers->got.clear();
    // Posted against the alphabet and the handler table, so a delivery sorted by either would
    // fail. Each kind comes once, so B has nothing to merge and its number parser never meets the
    // "x".
    for (const char* m : {"F", "E", "D", "C", "B", "A"}) e.PostHostAnswer(m, "x");
    run.Step();
    EXPECT_EQ(answers->got, (std::vector<std::string>{"F=x", "E=x", "D=x", "C=x"}));
    run.Step();
    EXPECT_EQ(answers->got.size(), 6u);
    EXPECT_EQ(answers->got.back(), "A=x");

    // More kinds than the queue holds: the newest are dropped, with one line.
    for (size_t i = 0; i < Engine::kMaxPendingAnswers + 36; ++i) e.PostHostAnswer("m" + std::to_string(i), "");
    // Every name in the loop is new; repeated names would merge with the waiting answer and never
    // fill the queue.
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
    // Destroyed before its 0.1 seconds are up, while the run below goes well past them, so the
    // callback would have fired if it did not depend on its owner.
    e.scene().Destroy(&doomed);
    run.RunFor(0.45);
    EXPECT_EQ(fired, 0);
    // 0.45 + 0.1 = 0.55 seconds in all, just past the wait of 0.5.
    run.RunFor(0.1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(orphan, 0);
}

TEST(Engine, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        // The upper bound is exclusive: Range(1, 1801) gives 1 to 1800.
        int x = a.Range(1, 1801);
        EXPECT_EQ(x, b.Range(1, 1801));
        EXPECT_GE(x, 1);
        EXPECT_LE(x, 1800);
        // The |= evaluates its right side each time, so c draws once per pass and stays level with
        // a and b.
        differs |= x != c.Range(1, 1801);
    }
    EXPECT_TRUE(differs);
    // An empty range gives its lower bound.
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
    // Created in exactly the reverse of the expected order, so creation order alone cannot pass.
    // "plain" has the highest sorting order yet comes first, because the layer is compared before
    // the order.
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

// Many items on few layers and orders (as in play): the order is layer,
// order, then creation, and the items of one object keep theirs.
TEST(Engine, DrawListKeepsCreationOrderWithinALayerAndOrder) {
    HeadlessRunner run;
    Engine& e = run.engine();
    e.sortingLayers().Register({"bg", "Effect"});
    std::vector<std::string> want[3][3];   // by layer (Default, bg, Effect) and order (-1, 0, 1)
    const char* layers[] = {"Default", "bg", "Effect"};
    for (int i = 0; i < 60; ++i) {
        const int layer = (i * 7) % 3, order = (i * 5) % 3 - 1;
        auto& o = e.scene().Create("o");
        for (int k = 0; k < 2; ++k) {   // two pictures on one object
            auto* r = o.AddComponent<SpriteRenderer>();
            r->texture = "t" + std::to_string(i) + "_" + std::to_string(k);
            r->sortingLayer = layers[layer];
            r->sortingOrder = order;
            want[layer][order + 1].push_back(r->texture);
        }
    }
    std::vector<DrawItem> items;
    e.CollectDrawList(items);
    std::vector<std::string> got, expected;
    for (auto& item : items) got.emplace_back(item.texture);
    for (auto& layer : want)
        for (auto& order : layer) expected.insert(expected.end(), order.begin(), order.end());
    EXPECT_EQ(got, expected);
    // The texture's number follows its name; the layer index follows a layer
    // registered after the first look.
    auto* r = e.scene().Create("late").AddComponent<SpriteRenderer>();
    r->texture = "t3_1";
    r->sortingLayer = "top";
    EXPECT_EQ(r->textureId(), InternTexture("t3_1"));
    EXPECT_EQ(r->layerIndex(e.sortingLayers()), 0);
    e.sortingLayers().Register({"top"});
    EXPECT_EQ(r->layerIndex(e.sortingLayers()), 3);
    r->texture = "t4_0";
    EXPECT_EQ(r->textureId(), InternTexture("t4_0"));
    EXPECT_NE(InternTexture("t4_0"), InternTexture("t3_1"));
    EXPECT_EQ(InternTexture(""), 0u);
}

// Touch picking walks the scene's touch areas: one added later, one on an
// object destroyed or made inactive, and an object's second area.
TEST(Engine, TouchAreasComeAndGoWithTheirObjects) {
    std::string log;
    HeadlessRunner run;
    Engine& e = run.engine();
    auto& low = Touchable(e, "low", {0, 0, 0}, 0, &log);
    auto& plain = e.scene().Create("late");
    plain.AddComponent<SpriteRenderer>()->sortingOrder = 3;
    plain.AddComponent<TouchProbe>(&log);
    run.Step();
    plain.AddComponent<Collider2D>();   // a touch area added after the object began
    e.TouchDown(400, 240);
    e.TouchUp(400, 240);
    run.Step();
    EXPECT_EQ(log, "late:down late:up ");
    log.clear();
    plain.SetActive(false);
    e.TouchDown(400, 240);
    e.TouchUp(400, 240);
    run.Step();
    EXPECT_EQ(log, "low:down low:up ");
    log.clear();
    plain.SetActive(true);
    e.scene().Destroy(&plain);
    e.TouchDown(400, 240);
    e.TouchUp(400, 240);
    run.Step();
    EXPECT_EQ(log, "low:down low:up ");
    // Only an object's first area counts, as GetComponent finds it.
    log.clear();
    low.GetComponent<Collider2D>()->SetEnabled(false);
    low.AddComponent<Collider2D>();
    e.TouchDown(400, 240);
    e.TouchUp(400, 240);
    run.Step();
    EXPECT_EQ(log, "");
}

TEST(Engine, FlattenedTouchAreasTakeNoTouches) {
    std::string log;
    HeadlessRunner run;
    Engine& e = run.engine();
    Touchable(e, "under", {0, 0, 0}, 0, &log);
    auto& popping = Touchable(e, "popping", {1, 0, 0}, 9, &log);
    // With order 9 it would win over "under" if its area still counted; a zero scale must take it
    // out of the choice.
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

// A template name nobody registered is a wiring mistake: the checked build
// (Debug, sanitizers) stops on it with the fix in its message; a release
// build logs the same line and goes on with an empty object.
TEST(EngineDeathTest, UnregisteredTemplateStopsTheCheckedBuild) {
#ifdef NDEBUG
    HeadlessRunner run;
    GameObject& o = run.engine().templates().Instantiate("NoSuchTemplate");
    EXPECT_EQ(o.name(), "NoSuchTemplate");
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            HeadlessRunner run;
            run.engine().templates().Instantiate("NoSuchTemplate");
        },
        "programming error: template 'NoSuchTemplate' is not registered; add it to its subsystem's templates");
#endif
}

// A clip box on an object cuts what it and everything under it draws: a
// quad half over the box's edge keeps the half inside, with the matching
// part of its texture (mirrored for a flipped quad); a quad outside is
// dropped; a turned quad draws whole while its centre is inside. The box
// moves with its object; the nearest box up the chain holds.
TEST(Engine, ClipBoxesCutWhatTheirTreeDraws) {
    HeadlessRunner run;
    Engine& e = run.engine();
    auto& page = e.scene().Create("page");
    page.SetPosition({10, 0, 0});
    page.SetClipBox({-1, -1, 1, 1});   // world x 9 ... 11
    auto quad = [&](const char* name, GameObject* parent, Vec3 at, float rotation, bool flip) -> GameObject& {
        auto& o = e.scene().Create(name, parent);
        o.SetLocalPosition(at);
        o.SetLocalRotation(rotation);
        auto* r = o.AddComponent<SpriteRenderer>();
        r->texture = name;
        r->size = {2, 2, 0};
        r->uv = {0, 0, 0.5f, 1};
        r->flipX = flip;
        return o;
    };
    quad("right-half", &page, {1, 0, 0}, 0, false);      // x 10 ... 12: keeps 10 ... 11
    quad("flipped", &page, {1, 0, 0}, 0, true);
    quad("outside", &page, {3, 0, 0}, 0, false);
    quad("turned-in", &page, {0.9f, 0, 0}, 30, false);
    quad("turned-out", &page, {1.2f, 0, 0}, 30, false);
    GameObject& hidden = quad("own-box", &page, {0, 0, 0}, 0, false);
    hidden.SetClipBox({1, 1, -1, -1});                   // empty: draws nothing
    quad("free", nullptr, {30, 0, 0}, 0, false);
    std::vector<DrawItem> items;
    e.CollectDrawList(items);
    auto find = [&](std::string_view name) -> const DrawItem* {
        for (const DrawItem& d : items)
            if (d.texture == name) return &d;
        return nullptr;
    };
    ASSERT_NE(find("right-half"), nullptr);
    const DrawItem& half = *find("right-half");
    EXPECT_NEAR(half.center.x, 10.5f, 1e-5);
    EXPECT_NEAR(half.width, 1, 1e-5);
    EXPECT_NEAR(half.height, 2, 1e-5);
    EXPECT_NEAR(half.uv.u, 0, 1e-6);
    EXPECT_NEAR(half.uv.w, 0.25f, 1e-6);
    ASSERT_NE(find("flipped"), nullptr);
    EXPECT_NEAR(find("flipped")->uv.u, 0.25f, 1e-6) << "a mirrored quad keeps the other end of its texture";
    EXPECT_NEAR(find("flipped")->uv.w, 0.25f, 1e-6);
    EXPECT_EQ(find("outside"), nullptr);
    ASSERT_NE(find("turned-in"), nullptr);
    EXPECT_NEAR(find("turned-in")->width, 2, 1e-5);
    EXPECT_EQ(find("turned-out"), nullptr);
    EXPECT_EQ(find("own-box"), nullptr);
    EXPECT_NE(find("free"), nullptr);

    // The page moves on (a slide): its box goes with it.
    page.SetPosition({11, 0, 0});
    e.CollectDrawList(items);
    ASSERT_NE(find("right-half"), nullptr);
    EXPECT_NEAR(find("right-half")->center.x, 11.5f, 1e-5) << "cut to the box's new place, x 10 ... 12";
    EXPECT_NEAR(find("right-half")->width, 1, 1e-5);
    page.ClearClipBox();
    e.CollectDrawList(items);
    EXPECT_NEAR(find("right-half")->width, 2, 1e-5);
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
