// The runs the game plays for a harbour: the random seed the page starts its level
// on, the touches kept on the simulator's frames, what is submitted and what
// is kept as unranked; and a watched run played back on its frames while the
// player's own touches are dropped.
#include <gtest/gtest.h>

#include <deque>
#include <nlohmann/json.hpp>

#include "flow/HarbourRuns.h"
#include "foundation/RulesVersion.h"
#include "platform/Engine.h"

namespace {

// Answers the harbour client's requests when the test says so.
class FakeHttp : public platform::HttpClient {
public:
    struct Pending {
        platform::HttpRequest request;
        std::function<void(const platform::HttpAnswer&)> done;
    };
    std::deque<Pending> pending;
    std::vector<platform::HttpRequest> sent;
    void Send(platform::HttpRequest request, std::function<void(const platform::HttpAnswer&)> done) override {
        sent.push_back(request);
        pending.push_back({std::move(request), std::move(done)});
    }
    // Answers the oldest request.
    void Answer(int status, const std::string& body) {
        ASSERT_FALSE(pending.empty());
        Pending p = std::move(pending.front());
        pending.pop_front();
        p.done({status, body, status ? "" : "offline"});
    }
};

struct HarbourRunsTest : ::testing::Test {
    platform::HeadlessRunner runner{7};
    FakeHttp http;
    HarbourClient client{http, runner.prefs(), runner.log(), "http://harbour.test"};
    void SetUp() override {
        runner.prefs().SetString(HarbourClient::kTokenKey, "t0ken");
        HarbourRuns::Attach(&client, true);
    }
    void TearDown() override { HarbourRuns::Reset(); }
    // A level picked with the harbour answering with run "r1" and `seed`.
    void Pick(const std::string& level, unsigned long long seed) {
        HarbourRuns::Ask(level);
        http.Answer(201, nlohmann::json{{"run", "r1"}, {"level", level}, {"seed", seed}, {"rules", 1}}.dump());
    }
    platform::Engine& engine() { return runner.engine(); }
};

TEST_F(HarbourRunsTest, LevelStartsOnTheServerSeedAndItsTouchesAreSubmittedOnTheSimulatorsFrames) {
    runner.Step();
    runner.Step();
    Pick("2-3", 4242);
    EXPECT_EQ(HarbourRuns::Begin(engine(), "2-3"), 4242u);
    platform::Random expected(4242);
    platform::Random copy = engine().random();
    EXPECT_EQ(copy.Next(), expected.Next());
    // Queued now, handled in the next frame: the simulator's frame 0.
    engine().TouchDown(400, 240);
    runner.Step();
    runner.Step();
    engine().TouchDrag(420, 250);
    runner.Step();
    engine().TouchUp(420, 250);
    runner.Step();
    ASSERT_EQ(HarbourRuns::touches().size(), 3u);
    EXPECT_EQ(HarbourRuns::touches()[0].frame, 0);
    EXPECT_EQ(HarbourRuns::touches()[1].frame, 2);
    EXPECT_EQ(HarbourRuns::touches()[2].frame, 3);
    EXPECT_EQ(HarbourRuns::touches()[0].kind, touchlog::TouchKind::Down);
    EXPECT_FLOAT_EQ(HarbourRuns::touches()[0].x, 400);
    EXPECT_FLOAT_EQ(HarbourRuns::touches()[0].y, 240);

    HarbourRuns::End(true, 5150);
    ASSERT_EQ(http.pending.size(), 1u);
    const platform::HttpRequest& r = http.pending.front().request;
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.url, "http://harbour.test/api/v1/runs/r1");
    const auto j = nlohmann::json::parse(r.body);
    EXPECT_EQ(j["seed"], 4242u);
    EXPECT_EQ(j["level"], "2-3");
    EXPECT_EQ(j["claim"]["outcome"], "won");
    EXPECT_EQ(j["claim"]["points"], 5150);
    std::vector<touchlog::TouchEvent> back;
    std::string error;
    ASSERT_TRUE(touchlog::ParseTouchLog(j["touches"].get<std::string>(), "sent", back, error)) << error;
    EXPECT_EQ(back.size(), 3u);
    // Touches after the end are not the run's.
    engine().TouchDown(10, 10);
    runner.Step();
    EXPECT_EQ(HarbourRuns::touches().size(), 3u);
    http.Answer(200, R"({"run":"r1","outcome":"won","ranked":true})");
    EXPECT_EQ(client.Queued(), 0u);
}

// Cases that cannot be ranked: each is kept as unranked, never submitted.
TEST_F(HarbourRunsTest, RunsNoHarbourCanRankAreKeptAsUnranked) {
    struct Case {
        const char* what;
        std::function<void(HarbourRunsTest&)> before;   // up to the level's start
        bool pause;
    };
    const Case cases[] = {
        {"harbour unreachable", [](HarbourRunsTest& t) { HarbourRuns::Ask("1-1"), t.http.Answer(0, ""); }, false},
        {"answer not yet in", [](HarbourRunsTest&) { HarbourRuns::Ask("1-1"); }, false},
        {"paused", [](HarbourRunsTest& t) { t.Pick("1-1", 9); }, true},
    };
    size_t unranked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before(*this);
        EXPECT_NE(HarbourRuns::Begin(engine(), "1-1"), 0u);
        if (c.pause) HarbourRuns::Paused();
        runner.Step();
        const size_t sent = http.sent.size();
        HarbourRuns::End(false, 300);
        EXPECT_EQ(client.Unranked(), ++unranked);
        EXPECT_EQ(http.sent.size(), sent);
        http.pending.clear();
    }
}

// Without the fixed clock, without a harbour, or for a level not picked on
// the map (started from the command line, another level's seed), nothing is
// recorded and the random source is left alone.
TEST_F(HarbourRunsTest, RunsNotForTheHarbourAreNotRecordedAndLeaveTheRandomSourceAlone) {
    struct Case {
        const char* what;
        bool harbour, fixed;
        const char* asked;
    };
    for (const Case& c : {Case{"window clock", true, false, "1-1"}, Case{"no harbour", false, true, "1-1"},
                          Case{"not picked on the map", true, true, ""}, Case{"another level picked", true, true, "1-2"}}) {
        SCOPED_TRACE(c.what);
        HarbourRuns::Attach(c.harbour ? &client : nullptr, c.fixed);
        if (*c.asked) HarbourRuns::Ask(c.asked);
        platform::Random before = engine().random();
        EXPECT_EQ(HarbourRuns::Begin(engine(), "1-1"), 0u);
        EXPECT_FALSE(HarbourRuns::Recording());
        EXPECT_EQ(engine().random().Next(), before.Next());
        HarbourRuns::End(true, 100);
        EXPECT_EQ(client.Unranked(), 0u);
    }
}

TEST_F(HarbourRunsTest, WatchedRunPlaysItsTouchesOnTheirFramesAndDropsThePlayers) {
    HarbourClient::Watch w;
    w.ok = true;
    w.level = "3-1";
    w.seed = 77;
    w.touches = "0 down 400 240\n2 drag 410 250\n3 up 410 250\n";
    // A run of other rules would not play out as it was ranked.
    w.rules = Rules::kVersion + 1;
    HarbourRuns::Watch(w);
    EXPECT_FALSE(HarbourRuns::WatchPending());
    w.rules = Rules::kVersion;
    HarbourRuns::Watch(w);
    EXPECT_TRUE(HarbourRuns::WatchPending());
    // A watched run asks for no seed of its own.
    HarbourRuns::Ask("3-1");
    EXPECT_TRUE(http.sent.empty());
    runner.Step();
    EXPECT_EQ(HarbourRuns::Begin(engine(), "3-1"), 77u);
    EXPECT_TRUE(HarbourRuns::Watching());
    EXPECT_FALSE(HarbourRuns::Recording());
    std::vector<std::pair<uint64_t, int>> handled;   // (frames since the start, kind)
    const uint64_t start = engine().FrameCount();
    auto inner = engine().touchObserver;
    engine().touchObserver = [&](int kind, float px, float py) {
        const bool take = inner(kind, px, py);
        if (take) handled.push_back({engine().FrameCount() - start - 1, kind});
        return take;
    };
    // The player's touch in the play area is dropped, one in the header is not.
    engine().TouchDown(100, 300);
    for (int i = 0; i < 6; ++i) runner.Step();
    engine().TouchDown(100, 20);
    runner.Step();
    const std::vector<std::pair<uint64_t, int>> want = {{0, 0}, {2, 1}, {3, 2}, {6, 0}};
    EXPECT_EQ(handled, want);
    HarbourRuns::End(true, 1000);
    EXPECT_TRUE(HarbourRuns::Watching());   // until the page goes: it saves nothing
    EXPECT_TRUE(http.sent.empty());
    HarbourRuns::Abandon();
    EXPECT_FALSE(HarbourRuns::Watching());
}

}  // namespace
