// The harbour's verification in-process: one submitted run replayed by the
// game's rules, as the verifier does it (one core). Counter "runs/s" and
// "game_s/s"; two-minute runs per second per core = game_s/s / 120.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "harbour/Verifier.h"
#include "play/Simulator.h"

namespace {

struct Recorded {
    std::vector<touchlog::TouchEvent> touches;
    double seconds = 0;
};

Recorded Record(const std::string& level, unsigned long long seed) {
    sim::Options o;
    o.level = level;
    o.seed = seed;
    o.bot = true;
    sim::Simulator s(o);
    std::ostringstream out;
    std::string error;
    s.Run(out, error);
    return {s.touches(), nlohmann::json::parse(s.finalLine())["seconds"].get<double>()};
}

void BM_HarbourVerifyRun(benchmark::State& state, const char* level) {
    const Recorded r = Record(level, 3);
    double game = 0;
    for (auto _ : state) {
        const harbour::Replay rep = harbour::ReplayRun(level, 3, 60, r.touches, 3600);
        benchmark::DoNotOptimize(rep.points);
        game += rep.seconds;
    }
    state.counters["runs/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["game_s/s"] = benchmark::Counter(game, benchmark::Counter::kIsRate);
    state.counters["game_s"] = r.seconds;
}
BENCHMARK_CAPTURE(BM_HarbourVerifyRun, level_9_5, "9-5")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_HarbourVerifyRun, level_14_7, "14-7")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
