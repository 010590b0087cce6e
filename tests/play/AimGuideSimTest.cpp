// The aim guide against the simulator: where the dotted line ends is where a
// shot fired along it lands, ball or edge, on a real level with its chain
// held still.
#include <gtest/gtest.h>

#include <sstream>
#include <tuple>
#include <string>
#include <vector>

#include "foundation/CoordinateSystem.h"
#include "foundation/Utility.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "gameplay/AimGuide.h"
#include "gameplay/Ball.h"
#include "gameplay/BallLine.h"
#include "gameplay/Connon.h"
#include "gameplay/Level.h"
#include "gameplay/MainPage.h"
#include "play/Json.h"
#include "play/Simulator.h"

namespace {

using sim::JsonReader;
using sim::JsonValue;
using sim::Simulator;

// Balls spread over the middle of 1-1's first track, held still: some lines
// of fire pass one ball to hit another, some miss them all.
const char* kStage =
    "set levelMaxSpeed 0\nset levelMinSpeed 0\nset maxBallCount 0\n"
    "chain 0 1 900 2 864 3 828 1 700 2 664 0 500 3 464 1 300\n"
    "cannon 0 2 2 2\n";

sim::Options Options(double seconds, bool trace) {
    sim::Options o;
    o.level = "1-1";
    o.seed = 5;
    o.seconds = seconds;
    o.trace = trace;
    return o;
}

sim::Setup Stage() {
    sim::Setup setup;
    std::string error;
    EXPECT_TRUE(sim::ParseSetup(kStage, "stage", setup, error)) << error;
    return setup;
}

struct Landing {
    bool hit = false;          // the shot went into a chain (not out of the area)
    int chain = -1;
    float x = 0, y = 0;        // where it hit, or its last position inside the area
    int ticks = 0;             // level ticks it flew before that
};

// Fires once at (x, y) in the first playable frame and follows the shot in the trace.
Landing Fire(long frame, float x, float y) {
    Simulator s(Options(4, true));
    s.SetSetup(Stage());
    s.SetInput({{frame, touchlog::TouchKind::Down, x, y}, {frame, touchlog::TouchKind::Drag, x, y}, {frame, touchlog::TouchKind::Up, x, y}});
    std::ostringstream out;
    std::string error;
    EXPECT_EQ(s.Run(out, error), Simulator::Status::Ok) << error;
    Landing l;
    std::istringstream lines(out.str());
    std::string line;
    std::vector<std::pair<float, float>> flight;   // the shot after each tick's step
    while (std::getline(lines, line)) {
        JsonValue v;
        if (!JsonReader::Parse(line, v) || v.has("outcome")) continue;
        const JsonValue& shot = v["cannons"][0]["shot"];
        if (!shot.isNull()) {
            flight.emplace_back(static_cast<float>(shot["x"].number), static_cast<float>(shot["y"].number));
            continue;
        }
        if (flight.empty()) continue;
        // The tick after the last flying one: the shot is in a chain, or gone.
        for (size_t c = 0; c < v["chains"].size(); ++c)
            if (v["chains"][c]["pushBalls"].number > 0) {
                l.hit = true;
                l.chain = static_cast<int>(c);
            }
        break;
    }
    // A hit is tested before the step, so a shot is last seen where it hit;
    // one that leaves is last seen just outside the area.
    if (!l.hit && !flight.empty()) flight.pop_back();
    l.ticks = static_cast<int>(flight.size());
    if (!flight.empty()) std::tie(l.x, l.y) = flight.back();
    return l;
}

TEST(AimGuideInTheSimulator, TheLineEndsWhereTheShotLands) {
    // The staged level as it stands when the first shot can be fired.
    Simulator still(Options(2, false));
    still.SetSetup(Stage());
    std::ostringstream ignored;
    std::string error;
    ASSERT_EQ(still.Run(ignored, error), Simulator::Status::Ok) << error;
    const long frame = still.loadedFrame();
    ASSERT_GE(frame, 0);
    const Level& level = *still.page()->level;
    const Connon& cannon = *level.cannons[0].Get();
    const BallLine& line = *level.ballLines[0];

    // Aims: straight at staged balls, at points of the track between them,
    // and into the open (up the screen, to the left edge).
    std::vector<std::pair<float, float>> aims;
    for (int i : {0, 2, 3, 5, 7}) aims.emplace_back(line.BallAt(i)->x(), line.BallAt(i)->y());
    for (int w : {400, 600, 780, 1100}) aims.emplace_back(line.points[static_cast<size_t>(w)].x, line.points[static_cast<size_t>(w)].y);
    aims.emplace_back(cannon.x() + 3, 60.0f);
    aims.emplace_back(5.0f, cannon.y() - 20);

    int hits = 0, misses = 0;
    for (auto [x, y] : aims) {
        SCOPED_TRACE("aim at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
        // The page fires along the bearing to the touch as the camera
        // delivers it (design point to pixels and back), as the drag aims.
        platform::Engine& engine = still.page()->engine();
        const platform::Vec3 px = engine.camera().WorldToScreen(
            {CoordinateSystem::FlashXToSceneX(x) / 100.0f, CoordinateSystem::FlashYToSceneY(y) / 100.0f, 0});
        const platform::Vec3 touch = CoordinateSystem::SceneToFlash(engine.camera().ScreenToWorld(px.x, px.y));
        const float bearing = Utility::GetAngle(cannon.x(), cannon.y(), touch.x, touch.y);
        const AimGuide::Path guide = AimGuide::Trace(level, cannon.ball->x(), cannon.ball->y(), bearing);
        const Landing shot = Fire(frame, x, y);
        EXPECT_EQ(guide.hit, shot.hit);
        EXPECT_EQ(guide.x1, shot.x);
        EXPECT_EQ(guide.y1, shot.y);
        EXPECT_EQ(guide.ticks, shot.ticks);
        if (guide.hit) {
            EXPECT_EQ(guide.chain, shot.chain);
        }
        (guide.hit ? hits : misses) += 1;
    }
    // The table covers both kinds.
    EXPECT_GE(hits, 5);
    EXPECT_GE(misses, 1);
}

}  // namespace
