// The game's harbour client as the desktop host runs it (libcurl off the
// game thread, answers handed to the game thread) against a real harbour:
// a won run ranked and watched, a run finished offline queued and submitted
// later, a run started offline kept as unranked, saves of two devices merged.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "HarbourFixture.h"
#include "flow/HarbourClient.h"
#include "platform/desktop/CurlHttpClient.h"

namespace harbour_test {
namespace {

// The game thread: answers queue up here and run when the test pumps.
class GameThread {
public:
    platform::desktop::CurlHttpClient::Deliver deliver() {
        return [this](std::function<void()> f) {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(f));
        };
    }
    // Runs delivered answers until `until` holds (or 20 s pass).
    bool Pump(const std::function<bool()>& until) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!until()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::deque<std::function<void()>> now;
            {
                std::lock_guard lock(mutex_);
                now.swap(tasks_);
            }
            for (auto& f : now) f();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
};

struct Device {
    GameThread thread;
    platform::desktop::CurlHttpClient http{thread.deliver()};
    platform::MemoryPreferences prefs;
    platform::MemoryLog log;
    std::unique_ptr<HarbourClient> client;
    explicit Device(const std::string& host) { Point(host); }
    void Point(const std::string& host) { client = std::make_unique<HarbourClient>(http, prefs, log, host); }
};

struct SqliteFile {
    std::string path = TempPath("harbour-client") + ".sqlite";
    ~SqliteFile() {
        for (const char* ext : {"", "-wal", "-shm"}) std::filesystem::remove(path + ext);
    }
};

HarbourClient::Finished Play(const std::string& level, const HarbourClient::Ticket& t) {
    const BotRun bot = PlayBot(level, t.seed);
    return {level, t, bot.log, bot.outcome, bot.points, 60};
}

TEST(HarbourClient, WonRunIsRankedAndCanBeWatched) {
    SqliteFile db;
    Harbour h(db.path);
    Device d("http://127.0.0.1:" + std::to_string(h.port()) + "/");
    HarbourClient::Ticket ticket;
    bool got = false;
    d.client->StartRun("1-1", 7, [&](HarbourClient::Ticket t) { ticket = t, got = true; });
    ASSERT_TRUE(d.thread.Pump([&] { return got; }));
    ASSERT_FALSE(ticket.run.empty()) << "the harbour hands out each run's random seed";
    EXPECT_TRUE(d.client->hasPlayer());
    const HarbourClient::Finished run = Play("1-1", ticket);
    h.Advance(120);
    int status = -1;
    d.client->Submit(run, [&](int s, const std::string&) { status = s; });
    ASSERT_TRUE(d.thread.Pump([&] { return status >= 0; }));
    EXPECT_EQ(status, 200);

    HarbourClient::Board board;
    bool have = false;
    d.client->Top("1-1", [&](HarbourClient::Board b) { board = b, have = true; });
    ASSERT_TRUE(d.thread.Pump([&] { return have; }));
    ASSERT_TRUE(board.ok);
    ASSERT_EQ(board.top.size(), 1u);
    EXPECT_EQ(board.top[0].points, run.points);
    ASSERT_TRUE(board.you);
    EXPECT_EQ(board.you->rank, 1);

    HarbourClient::Watch watch;
    have = false;
    d.client->WatchRun(board.top[0].run, [&](HarbourClient::Watch w) { watch = w, have = true; });
    ASSERT_TRUE(d.thread.Pump([&] { return have; }));
    ASSERT_TRUE(watch.ok);
    EXPECT_EQ(watch.touches, run.touches);
    EXPECT_EQ(watch.seed, ticket.seed);
}

TEST(HarbourClient, OfflineRunsWaitAndStartedOfflineStayUnranked) {
    SqliteFile db;
    Harbour h(db.path);
    const std::string host = "http://127.0.0.1:" + std::to_string(h.port());
    Device d(host);
    HarbourClient::Ticket ticket;
    bool got = false;
    d.client->StartRun("1-1", 7, [&](HarbourClient::Ticket t) { ticket = t, got = true; });
    ASSERT_TRUE(d.thread.Pump([&] { return got; }));
    const HarbourClient::Finished run = Play("1-1", ticket);
    h.Advance(120);

    // The connection is gone when the run ends (a port nothing listens on).
    d.Point("http://127.0.0.1:1");
    int status = -1;
    d.client->Submit(run, [&](int s, const std::string&) { status = s; });
    ASSERT_TRUE(d.thread.Pump([&] { return status >= 0; }));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(d.client->Queued(), 1u);
    // Nor can a new run get a server seed: it plays on its own, unranked.
    got = false;
    HarbourClient::Ticket offline;
    d.client->StartRun("1-2", 99, [&](HarbourClient::Ticket t) { offline = t, got = true; });
    ASSERT_TRUE(d.thread.Pump([&] { return got; }));
    EXPECT_TRUE(offline.run.empty());
    EXPECT_EQ(offline.seed, 99u);
    status = -1;
    d.client->Submit(Play("1-2", offline), [&](int s, const std::string&) { status = s; });
    ASSERT_TRUE(d.thread.Pump([&] { return status >= 0; }));
    EXPECT_EQ(d.client->Unranked(), 1u);

    // Back online: the queued run goes in with its server seed.
    d.Point(host);
    int submitted = -1;
    d.client->Flush([&](int n) { submitted = n; });
    ASSERT_TRUE(d.thread.Pump([&] { return submitted >= 0; }));
    EXPECT_EQ(submitted, 1);
    EXPECT_EQ(d.client->Queued(), 0u);
    const Reply top = h.Get("/api/v1/levels/1-1/top");
    EXPECT_NE(top.body.find("\"points\":" + std::to_string(run.points)), std::string::npos) << top.body;
    EXPECT_EQ(h.Get("/api/v1/levels/1-2/top").body.find("\"rank\""), std::string::npos);
}

TEST(HarbourClient, TwoDevicesOfOnePlayerMergeTheirSaves) {
    SqliteFile db;
    Harbour h(db.path);
    const std::string host = "http://127.0.0.1:" + std::to_string(h.port());
    Device phone(host), laptop(host);
    bool ok = false;
    std::string stars, scores;
    phone.client->SyncSave("1|2|0", "900|1500|0", [&](bool o, std::string s, std::string c) {
        ok = o, stars = s, scores = c;
    });
    ASSERT_TRUE(phone.thread.Pump([&] { return ok; }));
    // The laptop is the same player (its token copied over), with progress of its own.
    laptop.prefs.SetString(HarbourClient::kTokenKey, phone.prefs.GetString(HarbourClient::kTokenKey));
    ok = false;
    laptop.client->SyncSave("2|1|1", "800|1700|300", [&](bool o, std::string s, std::string c) {
        ok = o, stars = s, scores = c;
    });
    ASSERT_TRUE(laptop.thread.Pump([&] { return ok; }));
    EXPECT_EQ(stars, "2|2|1");
    EXPECT_EQ(scores, "900|1700|300");
}

}  // namespace
}  // namespace harbour_test
