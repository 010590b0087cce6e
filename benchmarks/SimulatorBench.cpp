// How fast broadside-sim plays: whole levels from loading to the last tick,
// in game seconds per wall second ("game_s/s").
//   BM_SimulatorBot     the bot plays (its thinking included)
//   BM_SimulatorReplay  the same run replayed from its touches (the game alone)
//   BM_SimulatorIdle    nobody plays: the chain rolls into the hole
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "gameplay/Level.h"
#include "gameplay/MainPage.h"
#include "play/Simulator.h"

namespace {

const char* const kLevels[] = {"1-1", "8-3", "15-7"};

sim::Options BotOptions(const char* level) {
    sim::Options o;
    o.level = level;
    o.seed = 3;
    o.bot = true;
    return o;
}

// What the runs of one benchmark add up to.
struct Totals {
    double gameSeconds = 0;
    long ticks = 0;

    // Plays `s` to its end and counts its game time and ticks.
    void Play(benchmark::State& state, sim::Simulator& s) {
        std::ostringstream out;
        std::string error;
        if (s.Run(out, error) != sim::Simulator::Status::Ok) state.SkipWithError(error.c_str());
        gameSeconds += static_cast<double>(s.frames()) / 60.0;
        ticks += s.page()->level->ticks;
    }
    void Report(benchmark::State& state) const {
        state.counters["game_s/s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
        state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
    }
};

void BM_SimulatorBot(benchmark::State& state) {
    const char* level = kLevels[state.range(0)];
    Totals totals;
    for (auto _ : state) {
        sim::Simulator s(BotOptions(level));
        totals.Play(state, s);
    }
    state.SetLabel(level);
    totals.Report(state);
}
BENCHMARK(BM_SimulatorBot)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_SimulatorReplay(benchmark::State& state) {
    const char* level = kLevels[state.range(0)];
    std::vector<touchlog::TouchEvent> touches;
    {
        sim::Simulator first(BotOptions(level));
        std::ostringstream out;
        std::string error;
        first.Run(out, error);
        touches = first.touches();
    }
    Totals totals;
    for (auto _ : state) {
        sim::Options o = BotOptions(level);
        o.bot = false;
        sim::Simulator s(o);
        s.SetInput(touches);
        totals.Play(state, s);
    }
    state.SetLabel(level);
    totals.Report(state);
}
BENCHMARK(BM_SimulatorReplay)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_SimulatorIdle(benchmark::State& state) {
    Totals totals;
    for (auto _ : state) {
        sim::Options o;
        o.level = "8-3";
        sim::Simulator s(o);
        totals.Play(state, s);
    }
    totals.Report(state);
}
BENCHMARK(BM_SimulatorIdle)->Unit(benchmark::kMillisecond);

}  // namespace
