// The harbour end to end over HTTP, on a real SQLite file and on a real
// PostgreSQL: every scenario runs on both. Each stages one way a run can be
// honest or not and checks the answer and what the leaderboards then show.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <atomic>
#include <thread>

#include "HarbourFixture.h"
#include "foundation/RulesVersion.h"

namespace harbour_test {
namespace {

using nlohmann::json;

json J(const Reply& r) { return json::parse(r.body, nullptr, false); }

struct Started {
    std::string run;
    unsigned long long seed = 0;
};

Started Start(Harbour& h, const std::string& token, const std::string& level) {
    const Reply r = h.Post("/api/v1/runs", json{{"level", level}}.dump(), token);
    EXPECT_EQ(r.status, 201) << r.body;
    const json j = J(r);
    return {j.value("run", ""), j.value("seed", 0ULL)};
}

// The bot plays the run it was handed; the harbour's clock moves on by the
// run's game time and a little more, as a player's would.
Reply PlayAndSubmit(Harbour& h, const std::string& token, const Started& s, const std::string& level,
                    long long pointsDelta = 0) {
    const BotRun bot = PlayBot(level, s.seed);
    h.Advance(bot.seconds + 5);
    return h.Post("/api/v1/runs/" + s.run, SubmitBody(level, s.seed, bot.log, bot.outcome, bot.points + pointsDelta),
                  token);
}

using Scenario = std::function<void(const std::function<std::unique_ptr<Harbour>(harbour::ApiConfig)>&)>;

// --- The scenarios

void HonestRunIsRankedAndWatchable(const std::function<std::unique_ptr<Harbour>(harbour::ApiConfig)>& make) {
    auto h = make({});
    const std::string anne = h->NewPlayer("Anne Bonny"), mary = h->NewPlayer("Mary Read");
    ASSERT_FALSE(anne.empty());
    const Started a = Start(*h, anne, "1-1");
    const BotRun bot = PlayBot("1-1", a.seed);
    ASSERT_EQ(bot.outcome, "won");
    h->Advance(bot.seconds + 2);
    Reply r = h->Post("/api/v1/runs/" + a.run, SubmitBody("1-1", a.seed, bot.log, "won", bot.points), anne);
    ASSERT_EQ(r.status, 200) << r.body;
    json j = J(r);
    EXPECT_EQ(j["points"], bot.points);
    EXPECT_TRUE(j["ranked"].get<bool>());
    EXPECT_GE(j["stars"].get<int>(), 1);
    EXPECT_EQ(j["best"]["rank"], 1);

    // Mary's run of another seed ranks beside Anne's.
    const Started m = Start(*h, mary, "1-1");
    ASSERT_EQ(PlayAndSubmit(*h, mary, m, "1-1").status, 200);

    r = h->Get("/api/v1/levels/1-1/top");
    ASSERT_EQ(r.status, 200) << r.body;
    j = J(r);
    ASSERT_EQ(j["top"].size(), 2u);
    EXPECT_GE(j["top"][0]["points"].get<long long>(), j["top"][1]["points"].get<long long>());
    EXPECT_FALSE(j.contains("you"));
    r = h->Get("/api/v1/levels/1-1/top?n=1&around=1", anne);
    j = J(r);
    EXPECT_EQ(j["top"].size(), 1u);
    EXPECT_EQ(j["you"]["points"], bot.points);
    EXPECT_EQ(j["you"]["name"], "Anne Bonny");
    EXPECT_EQ(j["around"].size(), 2u);

    r = h->Get("/api/v1/overall/top", mary);
    j = J(r);
    ASSERT_EQ(j["top"].size(), 2u);
    EXPECT_TRUE(j["you"]["rank"] == 1 || j["you"]["rank"] == 2);
    r = h->Get("/api/v1/players/me/ranks", anne);
    j = J(r);
    EXPECT_EQ(j["levels"]["1-1"]["points"], bot.points);
    EXPECT_TRUE(j["overall"]["rank"].is_number());

    // Watching: the ranked run's own touches come back, and replay as ranked.
    r = h->Get("/api/v1/runs/" + a.run + "/touches");
    ASSERT_EQ(r.status, 200);
    j = J(r);
    EXPECT_EQ(j["touches"], bot.log);
    EXPECT_EQ(j["seed"], a.seed);
    EXPECT_EQ(j["rules"], Rules::kVersion);

    // Neither the secret nor the whole token ever reaches the access log.
    std::fflush(h->accessLog);
    std::ifstream in(h->accessLogPath);
    std::stringstream log;
    log << in.rdbuf();
    const std::string secret = anne.substr(anne.find('.') + 1);
    EXPECT_EQ(log.str().find(secret), std::string::npos);
    EXPECT_NE(log.str().find("\"path\":\"/api/v1/levels/1-1/top\""), std::string::npos);
}

void DishonestRunsAreRefused(const std::function<std::unique_ptr<Harbour>(harbour::ApiConfig)>& make) {
    auto h = make({});
    const std::string t = h->NewPlayer("Calico Jack");

    // A forged score: the replay gives other points than claimed.
    Started s = Start(*h, t, "1-1");
    Reply r = PlayAndSubmit(*h, t, s, "1-1", +5000);
    EXPECT_EQ(r.status, 422);
    EXPECT_EQ(J(r)["error"], "mismatch") << r.body;
    // ... and the run, now spent, cannot be sent again honestly.
    r = PlayAndSubmit(*h, t, s, "1-1");
    EXPECT_EQ(r.status, 409);
    EXPECT_EQ(J(r)["error"], "replayed");

    // A touch log from another seed: declared as such, or passed off as this run's.
    s = Start(*h, t, "1-1");
    const BotRun other = PlayBot("1-1", s.seed + 1);
    h->Advance(other.seconds + 5);
    r = h->Post("/api/v1/runs/" + s.run, SubmitBody("1-1", s.seed + 1, other.log, "won", other.points), t);
    EXPECT_EQ(r.status, 422);
    EXPECT_EQ(J(r)["error"], "other-seed");
    r = h->Post("/api/v1/runs/" + s.run, SubmitBody("1-1", s.seed, other.log, "won", other.points), t);
    EXPECT_EQ(r.status, 422);
    // Played on this seed the log ends otherwise, or not at all in the time.
    EXPECT_TRUE(J(r)["error"] == "mismatch" || J(r)["error"] == "too-fast") << r.body;

    // A replayed submission: an honest run sent twice counts once.
    s = Start(*h, t, "1-1");
    const BotRun bot = PlayBot("1-1", s.seed);
    h->Advance(bot.seconds + 5);
    const std::string body = SubmitBody("1-1", s.seed, bot.log, "won", bot.points);
    EXPECT_EQ(h->Post("/api/v1/runs/" + s.run, body, t).status, 200);
    r = h->Post("/api/v1/runs/" + s.run, body, t);
    EXPECT_EQ(r.status, 409);
    EXPECT_EQ(J(r)["error"], "replayed");
    // Someone else's run cannot be submitted at all.
    const std::string thief = h->NewPlayer();
    const Started ts = Start(*h, t, "1-1");
    EXPECT_EQ(h->Post("/api/v1/runs/" + ts.run, body, thief).status, 404);

    // A win faster than the wall clock: the run started 10 s ago.
    s = Start(*h, t, "1-1");
    const BotRun quick = PlayBot("1-1", s.seed);
    h->Advance(10);
    r = h->Post("/api/v1/runs/" + s.run, SubmitBody("1-1", s.seed, quick.log, "won", quick.points), t);
    EXPECT_EQ(r.status, 422);
    EXPECT_EQ(J(r)["error"], "too-fast");
    // The same with the touches cut short: the replay itself cannot end in time.
    std::string cut;
    for (const auto& e : quick.touches)
        if (e.frame < 8 * 60) cut += touchlog::FormatTouch(e);
    r = h->Post("/api/v1/runs/" + s.run, SubmitBody("1-1", s.seed, cut, "won", quick.points), t);
    EXPECT_EQ(r.status, 422);
    EXPECT_EQ(J(r)["error"], "too-fast") << r.body;

    // A run of an older rules version says so.
    s = Start(*h, t, "1-1");
    r = h->Post("/api/v1/runs/" + s.run, SubmitBody("1-1", s.seed, "", "won", 1, Rules::kVersion - 1), t);
    EXPECT_EQ(r.status, 409);
    EXPECT_EQ(J(r)["error"], "rules-too-old");
    EXPECT_NE(J(r)["message"].get<std::string>().find("update the game"), std::string::npos);

    // Only the one honest run is on the board.
    r = h->Get("/api/v1/levels/1-1/top");
    EXPECT_EQ(J(r)["top"].size(), 1u);
    EXPECT_EQ(J(r)["top"][0]["points"], bot.points);
}

void BadRequestsAreRefused(const std::function<std::unique_ptr<Harbour>(harbour::ApiConfig)>& make) {
    auto h = make({});
    const std::string t = h->NewPlayer();
    const Started s = Start(*h, t, "2-1");
    // A body beyond every limit is cut off while it is read.
    Reply r = h->Post("/api/v1/runs/" + s.run, std::string(3 << 20, 'x'), t);
    EXPECT_EQ(r.status, 413);
    // A touch log beyond 1 MB inside a body that is not.
    std::string log;
    while (log.size() <= (1 << 20)) log += "100 drag 400 300\n";
    r = h->Post("/api/v1/runs/" + s.run, SubmitBody("2-1", s.seed, log, "won", 1), t);
    EXPECT_EQ(r.status, 413) << r.body;
    // Malformed bodies, tokens, names, levels.
    EXPECT_EQ(h->Post("/api/v1/runs/" + s.run, "{\"level\":", t).status, 400);
    EXPECT_EQ(h->Post("/api/v1/runs/" + s.run, SubmitBody("2-1", s.seed, "12 sideways 1 2\n", "won", 1), t).status,
              400);
    EXPECT_EQ(h->Get("/api/v1/players/me", t.substr(0, t.size() - 1) + (t.back() == '0' ? "1" : "0")).status, 401);
    EXPECT_EQ(h->Get("/api/v1/players/me", "nonsense").status, 401);
    EXPECT_EQ(h->Get("/api/v1/players/me").status, 401);
    EXPECT_EQ(h->Put("/api/v1/players/me", json{{"name", "<script>"}}.dump(), t).status, 400);
    EXPECT_EQ(h->Put("/api/v1/players/me", json{{"name", std::string(21, 'a')}}.dump(), t).status, 400);
    EXPECT_EQ(h->Put("/api/v1/players/me", json{{"name", "Blackbeard"}}.dump(), t).status, 200);
    EXPECT_EQ(J(h->Get("/api/v1/players/me", t))["name"], "Blackbeard");
    EXPECT_EQ(h->Post("/api/v1/runs", json{{"level", "16-1"}}.dump(), t).status, 400);
    EXPECT_EQ(h->Get("/api/v1/levels/1-1'%20OR%201=1/top").status, 404);
    EXPECT_EQ(h->Get("/api/v1/runs/" + s.run + "/touches").status, 404);   // not ranked
    // CORS: the game's origin may call, another may not.
    r = Http(h->port(), "GET", "/api/v1/health", "", {{"Origin", "https://game.example"}});
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.headers["access-control-allow-origin"], "https://game.example");
    r = Http(h->port(), "GET", "/api/v1/health", "", {{"Origin", "https://evil.example"}});
    EXPECT_EQ(r.status, 403);
    EXPECT_EQ(r.headers.count("access-control-allow-origin"), 0u);
}

void FloodIsLimited(const std::function<std::unique_ptr<Harbour>(harbour::ApiConfig)>& make) {
    harbour::ApiConfig c;
    c.addressRate = 10;
    c.addressBurst = 20;
    auto h = make(c);
    int ok = 0, limited = 0;
    std::string retry;
    for (int i = 0; i < 60; ++i) {
        const Reply r = h->Get("/api/v1/health");
        if (r.status == 200) ++ok;
        if (r.status == 429) {
            ++limited;
            retry = r.headers.at("retry-after");
        }
    }
    EXPECT_EQ(ok, 20);  // the burst, then nothing: the clock stands still
    EXPECT_EQ(limited, 40);
    EXPECT_EQ(retry, "1");
    h->Advance(1);
    EXPECT_EQ(h->Get("/api/v1/health").status, 200);

    // Per token: one player's flood does not need many addresses.
    harbour::ApiConfig t;
    t.tokenRate = 1;
    t.tokenBurst = 3;
    auto g = make(t);
    const std::string token = g->NewPlayer();
    int refused = 0;
    for (int i = 0; i < 10; ++i) refused += g->Get("/api/v1/players/me", token).status == 429;
    EXPECT_EQ(refused, 7);
}

void FullQueueAsksToWait(const std::function<std::unique_ptr<Harbour>(harbour::ApiConfig)>& make) {
    harbour::ApiConfig c;
    c.queue = 1;
    auto h = make(c);
    const std::string t = h->NewPlayer();
    std::vector<Started> runs;
    std::vector<BotRun> bots;
    for (int i = 0; i < 6; ++i) {
        runs.push_back(Start(*h, t, "8-3"));
        bots.push_back(PlayBot("8-3", runs.back().seed));
    }
    h->Advance(200);
    std::vector<Reply> replies(runs.size());
    std::vector<std::thread> senders;
    for (size_t i = 0; i < runs.size(); ++i)
        senders.emplace_back([&, i] {
            replies[i] = h->Post("/api/v1/runs/" + runs[i].run,
                                 SubmitBody("8-3", runs[i].seed, bots[i].log, bots[i].outcome, bots[i].points), t);
        });
    for (auto& s : senders) s.join();
    int verified = 0, busy = 0;
    for (const Reply& r : replies) {
        verified += r.status == 200;
        if (r.status == 503) {
            ++busy;
            EXPECT_EQ(r.headers.at("retry-after"), "5");
        }
    }
    EXPECT_GE(verified, 1);
    EXPECT_GE(busy, 1);
    EXPECT_EQ(verified + busy, 6);
}

void SavesOfTwoDevicesMerge(const std::function<std::unique_ptr<Harbour>(harbour::ApiConfig)>& make) {
    auto h = make({});
    const std::string t = h->NewPlayer();
    EXPECT_EQ(J(h->Get("/api/v1/save", t))["version"], 0);
    // The phone saves first; the laptop, which never saw that save, second.
    Reply r = h->Put("/api/v1/save", json{{"version", 0}, {"stars", "1|2|0"}, {"scores", "100|2000|0"}}.dump(), t);
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(J(r)["version"], 1);
    r = h->Put("/api/v1/save", json{{"version", 0}, {"stars", "0|3|1|1"}, {"scores", "150|900|50|70"}}.dump(), t);
    ASSERT_EQ(r.status, 200);
    json j = J(r);
    EXPECT_EQ(j["version"], 2);
    EXPECT_EQ(j["stars"], "1|3|1|1");
    EXPECT_EQ(j["scores"], "150|2000|50|70");
    EXPECT_TRUE(j["merged"].get<bool>());
    j = J(h->Get("/api/v1/save", t));
    EXPECT_EQ(j["scores"], "150|2000|50|70");
    // A lower score sent later lowers nothing.
    r = h->Put("/api/v1/save", json{{"version", 2}, {"stars", "0"}, {"scores", "1"}}.dump(), t);
    EXPECT_EQ(J(r)["scores"], "150|2000|50|70");
    EXPECT_EQ(h->Put("/api/v1/save", json{{"version", 2}, {"stars", "4"}, {"scores", "1"}}.dump(), t).status, 400);
    EXPECT_EQ(h->Put("/api/v1/save", json{{"version", 2}, {"stars", "1|x"}, {"scores", "1"}}.dump(), t).status, 400);
}

const std::vector<std::pair<const char*, void (*)(const std::function<std::unique_ptr<Harbour>(harbour::ApiConfig)>&)>>
    kScenarios = {
        {"HonestRunIsRankedAndWatchable", HonestRunIsRankedAndWatchable},
        {"DishonestRunsAreRefused", DishonestRunsAreRefused},
        {"BadRequestsAreRefused", BadRequestsAreRefused},
        {"FloodIsLimited", FloodIsLimited},
        {"FullQueueAsksToWait", FullQueueAsksToWait},
        {"SavesOfTwoDevicesMerge", SavesOfTwoDevicesMerge},
};

class SqliteHarbour : public ::testing::TestWithParam<size_t> {};

TEST_P(SqliteHarbour, Scenario) {
    std::vector<std::string> files;
    auto make = [&](harbour::ApiConfig c) {
        files.push_back(TempPath("harbour") + ".sqlite");
        return std::make_unique<Harbour>(files.back(), c);
    };
    kScenarios[GetParam()].second(make);
    for (const auto& f : files)
        for (const char* ext : {"", "-wal", "-shm"}) std::filesystem::remove(f + ext);
}

INSTANTIATE_TEST_SUITE_P(Api, SqliteHarbour, ::testing::Range<size_t>(0, kScenarios.size()),
                         [](const auto& param) { return std::string(kScenarios[param.param].first); });

// One PostgreSQL server for every scenario, a fresh database for each.
TEST(PostgresHarbour, EveryScenario) {
    PostgresServer pg;
    if (pg.absent()) GTEST_SKIP() << "PostgreSQL not available: " << pg.skipReason();
    ASSERT_TRUE(pg.ok()) << pg.skipReason();
    // Two harbours starting at once on a fresh database: one migrates, the
    // other waits for it.
    {
        const std::string url = pg.NewDatabase("harbour_twice");
        std::vector<std::thread> starts;
        std::atomic<int> opened{0};
        for (int i = 0; i < 3; ++i)
            starts.emplace_back([&] {
                try {
                    harbour::Store store(url, 1);
                    ++opened;
                } catch (const std::exception& e) {
                    ADD_FAILURE() << e.what();
                }
            });
        for (auto& t : starts) t.join();
        EXPECT_EQ(opened, 3);
    }
    int n = 0;
    for (const auto& [name, scenario] : kScenarios) {
        SCOPED_TRACE(name);
        scenario([&](harbour::ApiConfig c) {
            return std::make_unique<Harbour>(pg.NewDatabase("harbour_" + std::to_string(++n)), c);
        });
    }
}

// Runs accepted before a stop are verified before it ends; runs accepted
// before a crash are verified at the next start.
TEST(HarbourStop, LosesNoAcceptedRun) {
    const std::string file = TempPath("harbour-stop") + ".sqlite";
    std::vector<Started> runs;
    std::string token;
    {
        harbour::ApiConfig c;
        c.queue = 16;
        Harbour h(file, c);
        token = h.NewPlayer();
        std::vector<BotRun> bots;
        const Started crashed = Start(h, token, "1-1");
        for (int i = 0; i < 4; ++i) {
            runs.push_back(Start(h, token, "1-1"));
            bots.push_back(PlayBot("1-1", runs.back().seed));
        }
        h.Advance(100);
        std::vector<std::thread> senders;
        for (size_t i = 0; i < runs.size(); ++i)
            senders.emplace_back([&, i] {
                h.Post("/api/v1/runs/" + runs[i].run,
                       SubmitBody("1-1", runs[i].seed, bots[i].log, bots[i].outcome, bots[i].points), token);
            });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        h.server->Stop();
        for (auto& s : senders) s.join();
        // A run claimed as if the process had died before verifying it.
        const BotRun bot = PlayBot("1-1", crashed.seed);
        ASSERT_TRUE(h.store->ClaimRun(crashed.run, h.store->FindRun(crashed.run)->player, 60, bot.log, "won",
                                      bot.points, h.now + 100000));
        runs.push_back(crashed);
    }
    harbour::Store store(file, 1);
    {
        harbour::Api api(store, {});
        api.Recover();
        api.Stop();
    }
    for (const Started& s : runs) {
        auto r = store.FindRun(s.run);
        ASSERT_TRUE(r);
        // Every claimed run got a verdict; those whose submission reached the
        // harbour before the stop were verified, not dropped.
        EXPECT_TRUE(r->state == harbour::RunState::Verified || r->state == harbour::RunState::Open)
            << s.run << " " << static_cast<int>(r->state);
        if (r->state == harbour::RunState::Verified) {
            EXPECT_EQ(r->verdict, "ranked");
        }
    }
    EXPECT_EQ(store.FindRun(runs.back().run)->state, harbour::RunState::Verified);
    for (const char* ext : {"", "-wal", "-shm"}) std::filesystem::remove(file + ext);
}

}  // namespace
}  // namespace harbour_test
