// harbour-load: a bounded loader of run submissions for one or more running
// harbours (loopback only).
//   harbour-load --harbour PORT [--harbour PORT]... [--runs N] [--clients C] [--levels 9-5,14-7]
// Starts N runs (one new player each, spread over the harbours), plays each
// with the built-in bot on the random seed the harbour gave that run, waits until the
// runs' game time fits the wall time since they started (the harbour refuses
// them before), then submits them all from C connections at once and prints
// one JSON line: verified runs per second, game seconds verified per second,
// and the same as two-minute runs per second.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/RulesVersion.h"
#include "harbour/HttpClient.h"
#include "play/Simulator.h"

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Works in phases that share one vector of Job records. The main thread first fills in each job's
// port, token, run id and seed from the harbour's replies, then simulates the run and stores the
// finished request body. Only after the wait do the sender threads start, taking jobs by index and
// writing back the status. The main thread joins them before it reads statuses and latencies for
// the summary. Simulation and waiting fall outside the measured wall time, so new work belongs
// before t0 unless it should count.
int main(int argc, char** argv) {
    std::vector<unsigned short> ports;
    int runs = 40, clients = 8;
    std::vector<std::string> levels = {"9-5", "14-7", "13-6"};
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--harbour") ports.push_back(static_cast<unsigned short>(std::stoi(v)));
        else if (a == "--runs") runs = std::clamp(std::stoi(v), 1, 2000);
        else if (a == "--clients") clients = std::clamp(std::stoi(v), 1, 64);
        else if (a == "--levels") {
            // A given list replaces the default levels instead of adding to them.
            levels.clear();
            std::stringstream ss(v);
            for (std::string l; std::getline(ss, l, ',');) levels.push_back(l);
        } else {
            std::fprintf(stderr, "harbour-load: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    if (ports.empty()) {
        std::fprintf(stderr, "usage: harbour-load --harbour PORT [--harbour PORT]... [--runs N] [--clients C]\n");
        return 2;
    }
    struct Job {
        unsigned short port;
        std::string token, run, level, body;
        unsigned long long seed = 0;
        double seconds = 0;
        int status = 0;
    };
    // Sized once and never grown, so references to its elements stay valid in every phase.
    std::vector<Job> jobs(static_cast<size_t>(runs));
    const auto started = Clock::now();
    for (int i = 0; i < runs; ++i) {
        Job& j = jobs[static_cast<size_t>(i)];
        // Ports and levels rotate separately: with two ports and three levels, runs 0 to 5 cover
        // all six pairings.
        j.port = ports[static_cast<size_t>(i) % ports.size()];
        j.level = levels[static_cast<size_t>(i) % levels.size()];
        auto p = harbour::HttpCall("127.0.0.1", j.port, "POST", "/api/v1/players", "{}");
        if (p.status != 201) {
            std::fprintf(stderr, "harbour-load: new player: %d %s\n", p.status, p.body.c_str());
            return 1;
        }
        j.token = json::parse(p.body)["token"];
        // The run is started with the new player's token, and the same token goes with its
        // submission later.
        auto r = harbour::HttpCall("127.0.0.1", j.port, "POST", "/api/v1/runs", json{{"level", j.level}}.dump(),
                                   {{"Authorization", "Bearer " + j.token}});
        if (r.status != 201) {
            std::fprintf(stderr, "harbour-load: start run: %d %s\n", r.status, r.body.c_str());
            return 1;
        }
        const json rj = json::parse(r.body);
        j.run = rj["run"];
        j.seed = rj["seed"];
    }
    double gameSeconds = 0, longest = 0;
    for (Job& j : jobs) {
        sim::Options o;
        o.level = j.level;
        // The replay depends on the seed, so the bot has to play the one the harbour issued for
        // this run.
        o.seed = j.seed;
        o.bot = true;
        sim::Simulator s(o);
        std::ostringstream out;
        std::string error;
        s.Run(out, error);
        std::string log;
        for (const auto& t : s.touches()) log += touchlog::FormatTouch(t);
        const json f = json::parse(s.finalLine());
        j.seconds = f["seconds"];
        gameSeconds += j.seconds;
        longest = std::max(longest, j.seconds);
        // Serialised here so that the senders post a ready string and JSON building stays out of
        // the latencies.
        j.body = json{{"level", j.level},
                      {"seed", j.seed},
                      {"rules", Rules::kVersion},
                      {"touches", log},
                      {"claim", {{"outcome", s.outcome()}, {"points", f["points"]}}}}
                     .dump();
    }
    const double waited = std::chrono::duration<double>(Clock::now() - started).count();
    // Time already spent starting and simulating counts towards the wait: with a longest run of 90
    // s and 30 s gone, this sleeps 62 s.
    if (waited < longest + 2) std::this_thread::sleep_for(std::chrono::duration<double>(longest + 2 - waited));

    std::atomic<size_t> next{0};
    std::mutex m;
    std::vector<double> latencies;
    const auto t0 = Clock::now();
    std::vector<std::thread> senders;
    for (int c = 0; c < clients; ++c)
        senders.emplace_back([&] {
            // The atomic increment hands each index to exactly one thread, so a job's status needs
            // no lock. With 40 jobs and 8 clients, indices 40 to 47 are what end the threads.
            for (size_t i; (i = next++) < jobs.size();) {
                Job& j = jobs[i];
                for (;;) {
                    // Restarted on each attempt, so a latency covers only the final request, while
                    // the 503 pauses still count in the wall time.
                    const auto a = Clock::now();
                    auto r = harbour::HttpCall("127.0.0.1", j.port, "POST", "/api/v1/runs/" + j.run, j.body,
                                               {{"Authorization", "Bearer " + j.token}});
                    j.status = r.status;
                    if (r.status == 503) {   // the queue is full: wait as asked, then again
                        std::this_thread::sleep_for(std::chrono::milliseconds(200));
                        continue;
                    }
                    // Guards the shared vector, which may reallocate as it grows.
                    std::lock_guard lock(m);
                    latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - a).count());
                    break;
                }
            }
        });
    for (auto& t : senders) t.join();
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    int ok = 0;
    // Only status 200 counts as verified, though other final answers still leave a latency.
    for (const Job& j : jobs) ok += j.status == 200;
    std::sort(latencies.begin(), latencies.end());
    const double p50 = latencies.empty() ? 0 : latencies[latencies.size() / 2];
    // With 40 latencies the index is 39, the slowest; with 200 it is 198, the second slowest.
    const double p99 = latencies.empty() ? 0 : latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
    // The game-time rates cover every job, runsPerSecond only the verified ones. For example, 3600
    // game seconds in 10 s of wall time give 360 per second, or 3 two-minute runs.
    std::printf("%s\n", json{{"harbours", ports.size()},
                             {"runs", runs},
                             {"verified", ok},
                             {"clients", clients},
                             {"seconds", wall},
                             {"runsPerSecond", ok / wall},
                             {"gameSecondsPerRun", gameSeconds / runs},
                             {"gameSecondsPerSecond", gameSeconds / wall},
                             {"twoMinuteRunsPerSecond", gameSeconds / wall / 120},
                             {"latencyMsP50", p50},
                             {"latencyMsP99", p99}}
                            .dump()
                            .c_str());
    // The summary is printed even when some runs were not verified; the exit code then tells a
    // calling script.
    return ok == runs ? 0 : 1;
}
