// The map loader: a level loaded from map texts of any bytes (tracks,
// cannons, coin places, background), then a few ticks played on it. It must
// load or refuse quickly, never crash, and keep its tracks bounded.
#include <cstdint>
#include <memory>
#include <string>

#include "content/baseleveldata.h"
#include "foundation/ScreenAdaptation.h"
#include "gameplay/BallLine.h"
#include "gameplay/Level.h"
#include "gameplay/MainPage.h"
#include "platform/Engine.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) return 0;   // a map text is a few KB; longer ones only slow the run
    const auto f = fuzz::Fields(data, size, 4);
    ScreenAdaptation::ResetStatics();
    {
        platform::HeadlessRunner run(7);
        MainPage& page = MainPage::Create(run.engine(), "1-1", [&f](std::string_view) {
            auto m = std::make_unique<baseleveldata>();
            m->paths = f[0];
            m->cannons = f[1];
            m->coins = f[2];
            m->bgPos = f[3];
            return m;
        });
        // About 13 frames to load; a few ticks on what was loaded.
        run.RunUntil([&] { return page.level && page.level->levelLoaded; }, 0.5);
        run.RunFor(0.1);
        if (page.level)
            for (auto& line : page.level->ballLines) fuzz::Check(line->points.size() <= 2 * 100000 + 1000);
    }
    ScreenAdaptation::ResetStatics();
    return 0;
}
