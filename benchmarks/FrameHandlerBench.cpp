// One frame pass over 2,000 sprites, each running an enter-frame handler
// called by name: the cost the game pays every frame for its moving and
// animating objects. Target: under 100 us per pass, and no heap allocation
// per call once running.
//
// Measured (RelWithDebInfo, 15-core build machine shared with other builds,
// medians of 5): BM_FrameHandlerPass 79 us (39 ns a call), with a map that
// sends each call to a "target" object 136 us, Sprite-based 90 us; 0 heap
// allocations per pass in every case. Under heavy machine load the same runs
// read up to twice as long.
//
// Allocations are counted by a replaced global operator new for this
// executable (other benchmarks can read the count through
// BroadsideBenchAllocations() instead of replacing operator new again).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "foundation/BaseSprite.h"
#include "foundation/Sprite.h"
#include "platform/Engine.h"

// --- Allocation counter

namespace {
std::atomic<uint64_t> g_allocations{0};
}

uint64_t BroadsideBenchAllocations() { return g_allocations.load(std::memory_order_relaxed); }

[[gnu::noinline]] void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

// --- Sprites under test

namespace {

constexpr int kSprites = 2000;

// A drifting sprite: its handler reads its map and moves it a little.
class DriftSprite : public BaseSprite {
    BROADSIDE_HANDLERS(DriftSprite, BaseSprite, Handler("EnterFrame", &DriftSprite::EnterFrame))
public:
    void EnterFrame(const platform::Params* p) {
        const float speed = p ? p->GetFloat("speed", 1) : 1;
        SetFlashPostion(_x + speed, _y);
        ++calls;
    }
    uint64_t calls = 0;
};

class EventSprite : public Sprite {
    BROADSIDE_HANDLERS(EventSprite, Sprite, Handler("EnterFrame", &EventSprite::EnterFrame))
public:
    void EnterFrame() { ++calls; }
    uint64_t calls = 0;
};

template <class T>
void Populate(platform::HeadlessRunner& run, bool withMap, std::vector<T*>& out) {
    for (int i = 0; i < kSprites; ++i) {
        auto* s = run.engine().scene().Create("sprite").AddComponent<T>();
        s->DalayTime = 0;  // every frame: the worst case
        if (withMap)
            s->onEnterFrame("EnterFrame", platform::Params{{"speed", 0.5f}, {"target", s->objectRef()}});
        else
            s->onEnterFrame("EnterFrame");
        out.push_back(s);
    }
    for (int i = 0; i < 3; ++i) run.Step();  // Start, first timings, scratch maps sized
}

template <class T>
void RunPasses(benchmark::State& state, bool withMap) {
    platform::HeadlessRunner run(1, 60);
    std::vector<T*> sprites;
    Populate(run, withMap, sprites);
    platform::Scene& scene = run.engine().scene();
    const uint64_t callsBefore = sprites.front()->calls;
    const uint64_t allocsBefore = BroadsideBenchAllocations();
    for (auto _ : state) scene.RunUpdate();
    const uint64_t allocs = BroadsideBenchAllocations() - allocsBefore;
    const double iterations = static_cast<double>(state.iterations());
    state.counters["allocs_per_pass"] = static_cast<double>(allocs) / iterations;
    state.counters["calls_per_pass"] =
        static_cast<double>(sprites.front()->calls - callsBefore) * kSprites / iterations;
    state.counters["ns_per_call"] = benchmark::Counter(iterations * kSprites,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FrameHandlerPass(benchmark::State& state) { RunPasses<DriftSprite>(state, false); }
void BM_FrameHandlerPassWithTargetMap(benchmark::State& state) { RunPasses<DriftSprite>(state, true); }
void BM_EventSpriteHandlerPass(benchmark::State& state) { RunPasses<EventSprite>(state, false); }

// A whole engine frame (clock, passes, tweens, routines) for comparison.
void BM_FullFrameWith2000Handlers(benchmark::State& state) {
    platform::HeadlessRunner run(1, 60);
    std::vector<DriftSprite*> sprites;
    Populate(run, true, sprites);
    const uint64_t allocsBefore = BroadsideBenchAllocations();
    for (auto _ : state) run.Step();
    state.counters["allocs_per_frame"] =
        static_cast<double>(BroadsideBenchAllocations() - allocsBefore) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_FrameHandlerPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameHandlerPassWithTargetMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EventSpriteHandlerPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullFrameWith2000Handlers)->Unit(benchmark::kMicrosecond);
