// One level tick with 200 balls on the track, six cannons and a shot in
// flight: the chain step (push, ball pass, colour set), the shot's hit tests
// against every ball, the reload and colour checks. Target: under 20 us per
// tick, no heap allocation per tick once the level runs.
//
// Allocations are counted by the operator new of FrameHandlerBench.cpp
// (BroadsideBenchAllocations()).
//
// Also: whole engine frames of a real level (1-1), as game seconds per wall
// second.
//
// Measured (RelWithDebInfo, 15-core VM shared with other builds, load 20+):
//   BM_LevelTick   median 11.3 us per tick (best runs 8 us); the only ticks
//                  that allocate are the ones that place a power-up marker
//                  (ticksThatAllocated == markersPlaced).
//   BM_LevelFrames about 45 us per 60 fps frame, 360 game s per wall s.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/baseleveldata.h"
#include "gameplay/Ball.h"
#include "gameplay/BallLine.h"
#include "gameplay/Connon.h"
#include "gameplay/Level.h"
#include "gameplay/MainPage.h"
#include "gameplay/PowerBall.h"
#include "platform/Engine.h"

uint64_t BroadsideBenchAllocations();

namespace {

constexpr int kBalls = 200;
constexpr float kRearStart = 100;
constexpr int kRewindEvery = 4000;  // ticks between putting the chain back

// A long straight track along the top (y 100), six cannons below it.
std::unique_ptr<baseleveldata> BenchMap(std::string_view) {
    auto m = std::make_unique<baseleveldata>();
    m->paths = "0,0,100|0,20000,100";
    m->cannons = "400,400,0,0|100,400,0,1|200,400,0,2|300,400,0,3|500,400,0,4|600,400,0,5";
    m->bgPos = "400,240";
    return m;
}

struct TickFixture {
    platform::HeadlessRunner run{11};
    MainPage* page = nullptr;
    Ball* shot = nullptr;
    float shotX = 0, shotY = 0;

    TickFixture() {
        page = &MainPage::Create(run.engine(), "1-1", BenchMap);
        run.RunUntil([&] { return page->level->levelLoaded && page->level->allIntrosDone; }, 60);
        Level& level = *page->level;
        level.levelMaxSpeed = 1;
        level.levelMinSpeed = 1;
        level.stopScore = 1e9f;
        std::vector<std::pair<int, float>> balls;
        for (int i = kBalls - 1; i >= 0; --i) balls.push_back({i % 4, kRearStart + 36.0f * static_cast<float>(i)});
        level.ballLines[0]->StageBalls(balls);
        // Fire the active cannon upwards; the shot is held in flight below the track.
        level.EnterFrame();  // loads the cannons
        page->MouseDownAt(400, 300);
        page->MouseUpAt(400, 300);
        shot = level.cannons[0]->ball.Get();
        shotX = shot->x();
        shotY = shot->y();
    }

    // Puts the chain back near the start. Markers placed meanwhile are taken
    // off: in play a chain carries one or two at a time (a roll in 1800
    // ticks), not the dozens a bench run of hours would pile up.
    void Rewind() {
        BallLine& line = *page->level->ballLines[0];
        const float back = line.BallAt(kBalls - 1)->waypoint - kRearStart;
        for (int i = 0; i < line.BallCount(); ++i) {
            Ball* b = line.BallAt(i);
            b->waypoint -= back;
            if (b->powerUp) {
                b->powerUp->Dispose();
                b->powerUp = nullptr;
            }
        }
        run.engine().scene().FlushDestroyed();
    }
};

void BM_LevelTick(benchmark::State& state) {
    TickFixture f;
    Level& level = *f.page->level;
    // Warm up: the first ticks may size the scratch lists.
    for (int i = 0; i < 100; ++i) {
        f.shot->SetFlashPostion(f.shotX, f.shotY);
        level.EnterFrame();
    }
    const uint64_t allocBefore = BroadsideBenchAllocations();
    int64_t ticks = 0;
    int sinceRewind = 0;
    // A tick in which a power-up marker is placed makes its sprite; every
    // other tick must not allocate at all: the ticks that allocated are
    // counted and compared with the markers placed (nothing bursts here).
    auto markers = [&] {
        int n = 0;
        for (int i = 0; i < level.ballLines[0]->BallCount(); ++i) n += level.ballLines[0]->BallAt(i)->powerUp ? 1 : 0;
        return n;
    };
    int placed = 0;
    int markersBefore = markers();
    int64_t allocTicks = 0;
    for (auto _ : state) {
        f.shot->SetFlashPostion(f.shotX, f.shotY);
        const uint64_t before = BroadsideBenchAllocations();
        level.EnterFrame();
        if (BroadsideBenchAllocations() != before) ++allocTicks;
        ++ticks;
        if (++sinceRewind == kRewindEvery) {
            state.PauseTiming();
            placed += markers() - markersBefore;
            f.Rewind();
            markersBefore = markers();
            sinceRewind = 0;
            state.ResumeTiming();
        }
    }
    const uint64_t allocs = BroadsideBenchAllocations() - allocBefore;
    state.counters["balls"] = static_cast<double>(level.GetTotalBallCount());
    state.counters["shotInFlight"] = level.cannons[0]->Out ? 1 : 0;
    state.counters["allocsPerTick"] = ticks ? static_cast<double>(allocs) / static_cast<double>(ticks) : 0;
    state.counters["ticksThatAllocated"] = static_cast<double>(allocTicks);
    state.counters["markersPlaced"] = static_cast<double>(placed + markers() - markersBefore);
}
BENCHMARK(BM_LevelTick)->Unit(benchmark::kMicrosecond);

// Whole frames of level 1-1 on its real map at 60 fps: game seconds per wall second.
void BM_LevelFrames(benchmark::State& state) {
    platform::HeadlessRunner run(5);
    MainPage& page = MainPage::Create(run.engine(), "1-1");
    run.RunUntil([&] { return page.level->levelLoaded && page.level->allIntrosDone; }, 60);
    int64_t frames = 0;
    for (auto _ : state) {
        run.Step();
        ++frames;
        if (page.level->loseLevel || page.level->youWin) {
            state.PauseTiming();
            page.level->loseLevel = false;
            state.ResumeTiming();
        }
    }
    state.counters["gameSecondsPerSecond"] =
        benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
