#pragma once
// A staged level on the fixed-step clock: a page made for a level name with
// test maps of our own, helpers to load it, stage the chains, aim and fire
// in design coordinates, and count level ticks.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/baseleveldata.h"
#include "foundation/ScreenAdaptation.h"
#include "gameplay/Ball.h"
#include "gameplay/BallLine.h"
#include "gameplay/Connon.h"
#include "gameplay/Level.h"
#include "gameplay/MainPage.h"
#include "platform/Engine.h"

namespace gameplay_test {

// A map record built in the test.
inline std::unique_ptr<baseleveldata> MakeMap(std::string paths, std::string cannons, std::string coins = "",
                                              std::string bgPos = "400,240", int bgIndex = 0) {
    auto m = std::make_unique<baseleveldata>();
    m->paths = std::move(paths);
    m->cannons = std::move(cannons);
    m->coins = std::move(coins);
    m->bgPos = std::move(bgPos);
    m->bgIndex = bgIndex;
    return m;
}

// One straight track along y = 240 from x = 0 to x = 3000: waypoint w lies
// at x = w + 1. One cannon at (400, 400) facing up.
inline std::unique_ptr<baseleveldata> StraightMap() {
    return MakeMap("0,0,240|0,3000,240", "400,400,0,0");
}

// Two tracks, y = 240 and y = 300, cannon at (400, 420).
inline std::unique_ptr<baseleveldata> TwoTrackMap() {
    return MakeMap("0,0,240|0,3000,240|1,0,300|1,3000,300", "400,420,0,0");
}

class Play {
public:
    using MapFn = std::function<std::unique_ptr<baseleveldata>()>;

    explicit Play(MapFn map = StraightMap, std::string levelName = "1-1", uint64_t seed = 7) : run(seed) {
        ScreenAdaptation::ResetStatics();
        page = &MainPage::Create(run.engine(), levelName,
                                 [map](std::string_view) -> std::unique_ptr<baseleveldata> { return map(); });
        page->onShowPoints = [this](const PointsPopup& p) { pops.push_back(p); };
    }
    ~Play() { ScreenAdaptation::ResetStatics(); }

    Level& L() { return *page->level; }
    BallLine& C(size_t i = 0) { return *page->level->ballLines.at(i); }
    Connon& Cannon(size_t i = 0) { return *page->level->cannons.at(i).Get(); }

    bool Load() { return run.RunUntil([&] { return L().levelLoaded; }, 10); }
    bool FinishIntro() { return run.RunUntil([&] { return L().allIntrosDone; }, 30); }

    // Loads, runs the intro, then holds the chains still and stops entries,
    // so a staged situation stays as staged.
    void LoadStill() {
        ASSERT_TRUE(Load());
        ASSERT_TRUE(FinishIntro());
        L().levelMaxSpeed = 0;
        L().levelMinSpeed = 0;
        page->maxBallCount = 0;
    }

    // Runs frames until `n` more level ticks have run.
    void Ticks(long n) {
        const long target = L().ticks + n;
        ASSERT_TRUE(run.RunUntil([&] { return L().ticks >= target; }, 60));
    }
    bool TicksUntil(const std::function<bool()>& pred, long maxTicks) {
        const long stop = L().ticks + maxTicks;
        return run.RunUntil([&] { return pred() || L().ticks >= stop; }, 600) && pred();
    }

    // Loads the active cannon with a ball of this colour.
    void LoadCannon(int color, size_t cannon = 0) {
        Connon& c = Cannon(cannon);
        ASSERT_TRUE(c.ball);
        ASSERT_FALSE(c.Out);
        c.ball->ballColor(color);
    }
    // Touch down, drag and release at a design point (the page's handlers).
    void FireAt(float x, float y) {
        page->MouseDownAt(x, y);
        page->MouseDragAt(x, y);
        page->MouseUpAt(x, y);
    }
    // Fires colour `color` straight up from the cannon at (400, 400/420).
    void FireUp(int color) {
        LoadCannon(color);
        FireAt(Cannon().x(), 100);
    }

    std::vector<int> Colors(size_t chain = 0) {
        std::vector<int> out;
        for (int i = 0; i < C(chain).BallCount(); ++i) out.push_back(C(chain).BallAt(i)->ballColor());
        return out;
    }
    int PaidPoints() const {
        int sum = 0;
        for (const auto& p : pops) sum += p.score;
        return sum;
    }

    platform::HeadlessRunner run;
    MainPage* page = nullptr;
    std::vector<PointsPopup> pops;
};

}  // namespace gameplay_test
