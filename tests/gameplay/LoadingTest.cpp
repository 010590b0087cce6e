// Loading a map: the text formats, the waypoints of a track, intro markers.
#include "gameplay/Loading.h"

#include <chrono>
#include <cmath>
#include <set>

#include "GameplayFixture.h"
#include "content/MapGeometry.h"
#include "content/MapText.h"
#include "foundation/Utility.h"
#include "gameplay/Hole.h"
#include "gameplay/Levels.h"

using gameplay_test::MakeMap;
using gameplay_test::Play;

// Checks how map text becomes a playable level, from single tracks up to complete maps. The
// sampling tests give corners straight to a BallLine and inspect the waypoints, intro markers and
// start values that SetCorners derives. The map tests pass text through a page's loading sequence,
// including broken entries, which must be skipped and logged without stopping the load. The final
// test compares each real map with the independent result of SurveyMap, so the loader and the
// survey have to change together.
TEST(LoadingSampling, TrackOf100Point5UnitsGives100Waypoints) {
    BallLine line(nullptr, nullptr);
    // The segment is 100.5 units long. Sampling starts one unit after the first corner, at x = 11,
    // and the hundredth waypoint lands on 110; the remaining half unit is dropped.
    line.SetCorners({{10, 50}, {110.5f, 50}});
    ASSERT_EQ(line.points.size(), 100u);
    EXPECT_NEAR(line.points.front().x, 11, 1e-3);
    EXPECT_NEAR(line.points.back().x, 110, 1e-3);  // 0.5 short of the last corner
    for (const Waypoint& w : line.points) EXPECT_NEAR(w.y, 50, 1e-3);
}

TEST(LoadingSampling, ShortTrackHasNoMarkersAndAnIntroThatEndsAtOnce) {
    BallLine line(nullptr, nullptr);
    line.SetCorners({{0, 0}, {110, 0}});
    EXPECT_LT(line.points.size(), 115u);
    EXPECT_TRUE(line.arrows.empty());
    // -1 means there is no marker, so it must not be used as an index into arrows.
    EXPECT_EQ(line.introArrowIndex, -1);
    // With no marker to run along, the first call already reports the intro as finished, so a
    // short track cannot hold up the start of play.
    EXPECT_TRUE(line.DoIntro());
    EXPECT_TRUE(line.isIntroDone);
}

TEST(LoadingSampling, MarkersDangerZoneAndStartBallsOf2000Waypoints) {
    BallLine line(nullptr, nullptr);
    // Must be set before SetCorners, which works out numBallsStart from it.
    line.numBallsStartPct = 0.25f;
    line.SetCorners({{0, 100}, {2000.5f, 100}});
    ASSERT_EQ(line.points.size(), 2000u);
    // Stops the test here if the count is wrong, before the fixed indexes below read outside the
    // list.
    ASSERT_EQ(line.arrows.size(), 38u);
    // Markers run from the end of the track back to its start: the first is 65 waypoints before
    // the end, the others follow at steps of 50, and 1935 - 37 * 50 = 85 is the last.
    EXPECT_EQ(line.arrows.front().a, 1935);
    EXPECT_EQ(line.arrows[1].a, 1885);
    EXPECT_EQ(line.arrows.back().a, 85);
    EXPECT_EQ(line.StarAry.size(), 38u);
    // The last entry of arrows, which is the marker nearest the start of the track.
    EXPECT_EQ(line.introArrowIndex, 37);
    EXPECT_EQ(line.dangerZone, 1720);
    // A quarter of 2000 waypoints is 500, and at 36 waypoints per ball that holds 13 whole balls.
    EXPECT_EQ(line.numBallsStart, 13);
}

TEST(LoadingSampling, CornersAreCutByLessThanAUnitAndRepeatedCornersAreHarmless) {
    BallLine line(nullptr, nullptr);
    // The repeated corner makes a segment of length zero, which has no direction; dividing by its
    // length would give NaN and fail the step check below.
    line.SetCorners({{0, 0}, {100, 0}, {100, 0}, {100, 100}});
    ASSERT_GT(line.points.size(), 190u);
    ASSERT_LT(line.points.size(), 201u);
    for (size_t i = 1; i < line.points.size(); ++i) {
        const float step = std::hypot(line.points[i].x - line.points[i - 1].x, line.points[i].y - line.points[i - 1].y);
        // The step is measured in a straight line, also across the bend, so the waypoint after a
        // corner cuts it slightly. That is why 200 units of track may give a little fewer than 200
        // waypoints.
        EXPECT_NEAR(step, 1, 1e-3);
    }
    // A remainder shorter than one step is dropped, so the last waypoint may stop up to a unit
    // before the final corner.
    EXPECT_NEAR(line.points.back().x, 100, 1.01);
    EXPECT_NEAR(line.points.back().y, 100, 1.01);
}

TEST(LoadingMap, CannonsAreMadeInIndexOrderAndCoinsAndHolesPlaced) {
    // A cannon entry is x, y, rotation and index, and here index 1 is written first. The middle
    // coin entry begins with a comma, which makes three fields, so it is skipped.
    Play p([] { return MakeMap("0,0,240|0,3000,240", "618.1,283,-135,1|188.75,260,0,0", "578,79|,561,441|300,200"); });
    ASSERT_TRUE(p.Load());
    ASSERT_EQ(p.L().cannons.size(), 2u);
    EXPECT_FLOAT_EQ(p.Cannon(0).x(), 188.75f);
    EXPECT_FLOAT_EQ(p.Cannon(0).y(), 260);
    EXPECT_FLOAT_EQ(p.Cannon(1).x(), 618.1f);
    EXPECT_FLOAT_EQ(p.Cannon(1).rotation(), -135);
    EXPECT_EQ(p.Cannon(1).cannonIndex, 1);
    EXPECT_TRUE(p.Cannon(0).Active());
    EXPECT_FALSE(p.Cannon(1).Active());
    // The cannon with index 0 starts as the active one, whatever its place in the text.
    EXPECT_EQ(p.L().activeCannon.Get(), &p.Cannon(0));
    EXPECT_FLOAT_EQ(p.Cannon(1).xbase, 618.1f);
    EXPECT_EQ(p.L().coinLocations, (std::vector<std::string>{"578,79", "300,200"}));
    EXPECT_FALSE(p.run.log().Contains("cannons Point Error"));
}

// The track and the cannons move left by the crop; coin places stay on the
// map (a coin moves when it is placed), so which place is drawn is the same
// on every screen shape.
TEST(LoadingMap, NarrowScreenShiftsTrackAndCannonsLeft) {
    Play wide([] { return MakeMap("0,0,240|0,1000,240", "400,400,0,0", "578,79"); });
    ASSERT_TRUE(wide.Load());
    Play narrow([] { return MakeMap("0,0,240|0,1000,240", "400,400,0,0", "578,79"); });
    ScreenAdaptation::clip_width = 0.4f;
    ASSERT_TRUE(narrow.Load());
    ASSERT_EQ(wide.C().points.size(), narrow.C().points.size());
    for (size_t i = 0; i < wide.C().points.size(); i += 97)
        EXPECT_NEAR(narrow.C().points[i].x, wide.C().points[i].x - 40, 1e-3);
    EXPECT_EQ(narrow.L().coinLocations, (std::vector<std::string>{"578,79"}));
    EXPECT_FLOAT_EQ(narrow.Cannon().x(), 360);
}

TEST(LoadingMap, MissingMapLogsAndNeverLoads) {
    // The map source returns a null pointer, which is how a map that does not exist reaches the
    // loader.
    Play p([] { return std::unique_ptr<baseleveldata>(); });
    // Loading normally takes well under a second, so after this wait a level that is not loaded
    // will not load later.
    p.run.RunFor(2);
    EXPECT_FALSE(p.L().levelLoaded);
    EXPECT_TRUE(p.run.log().Contains("error===map class not exit===================="));
    EXPECT_TRUE(p.page->LoadingObj);
}

TEST(LoadingMap, MalformedTextsAreRejectedEntryByEntry) {
    struct Case {
        const char* paths;
        const char* cannons;
        size_t tracks;          // chains with a track afterwards
        size_t cannonCount;
        int cannonErrors;
    };
    // Each bad cannon entry logs one error, so the row with five entries and one usable cannon
    // expects four. The empty text expects one as well, because splitting an empty string still
    // yields one empty entry.
    const Case cases[] = {
        // A track number that is not a number; the rest of the track is used.
        {"x,5,5|0,0,240|0,500,240", "400,400,0,0", 1, 1, 0},
        // Track 2 before track 1, track 7: skipped.
        {"0,0,240|0,500,240|2,0,100|2,500,100|7,1,1", "400,400,0,0", 1, 1, 0},
        // An entry of two fields is skipped silently.
        {"0,0,240|0,3|0,500,240", "400,400,0,0", 1, 1, 0},
        // A cannon of the wrong shape, an index out of range, a taken index, a non-number.
        {"0,0,240|0,500,240", "1,2,3|400,400,0,5|400,400,0,0|300,300,0,0|a,1,0,1", 1, 1, 4},
        // No cannon at all.
        {"0,0,240|0,500,240", "", 1, 0, 1},
    };
    for (const Case& c : cases) {
        // The row is captured by copy; its text pointers refer to string literals, so the callback
        // stays valid whenever the loader calls it.
        Play p([c] { return MakeMap(c.paths, c.cannons); });
        // Broken entries never prevent the level from loading, even when no cannon remains.
        ASSERT_TRUE(p.Load()) << c.paths << " / " << c.cannons;
        EXPECT_EQ(p.L().cannons.size(), c.cannonCount) << c.cannons;
        EXPECT_EQ(p.run.log().Count("cannons Point Error================"), c.cannonErrors) << c.cannons;
        EXPECT_EQ(p.C().points.empty(), c.tracks == 0) << c.paths;
        // Ticks run without harm, with or without a cannon.
        p.run.RunFor(1);
    }
}

// Numbers a map could hold but no track, cannon or coin can use: far-off
// corners, huge tracks, wild rotations. Each is skipped with a line, and the
// loader stays quick (a corner at 1e30 or a 3e9-long track used to make the
// sampler loop for hours or allocate gigabytes).
TEST(LoadingMap, CoordinatesAndLengthsOutsideTheBoundsAreSkipped) {
    struct Case {
        const char* paths;
        const char* cannons;
        // A piece of the message the log must contain, so an entry cannot be dropped silently.
        const char* says;
        size_t cannonCount;
        bool track;
    };
    // In the second row only one corner survives, too few for a track. In the third each corner
    // sits exactly on the limit and is accepted, but the crossings add up to about 173000 units,
    // so the length rule rejects the track. In the last row the only good cannon has index 2 and
    // still ends up as the single cannon in the list.
    const Case cases[] = {
        {"0,0,240|0,1e30,240|0,500,240", "400,400,0,0", "lies outside -10000 ... 10000", 1, true},
        {"0,0,240|0,16777216,240", "400,400,0,0", "lies outside -10000 ... 10000", 1, false},
        {"0,-10000,-10000|0,10000,10000|0,-10000,10000|0,10000,-10000|0,-10000,-10000|0,10000,10000|0,-10000,"
         "10000|0,10000,-10000",
         "400,400,0,0", "more than 100000; the track stays empty", 1, false},
        {"0,0,240|0,500,240", "400,400,1e30,0|3e9,400,0,1|400,400,0,2", "cannons Point Error", 1, true},
    };
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        Play p([c] { return MakeMap(c.paths, c.cannons, "1e30,5|100,100"); });
        ASSERT_TRUE(p.Load()) << c.paths;
        // A generous limit on real time: it tolerates slow machines but catches a sampler that
        // runs away.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << c.paths;
        EXPECT_TRUE(p.run.log().Contains(c.says)) << c.paths;
        EXPECT_TRUE(p.run.log().Contains("coin place \"1e30,5\" lies outside")) << c.paths;
        EXPECT_EQ(p.L().coinLocations.size(), 1u);
        EXPECT_EQ(p.L().cannons.size(), c.cannonCount) << c.cannons;
        EXPECT_EQ(!p.C().points.empty(), c.track) << c.paths;
        // With waypoints a unit apart and tracks limited to 100000 units, a larger count would
        // mean the length limit had not held.
        EXPECT_LT(p.C().points.size(), 200000u);
        p.run.RunFor(0.5);
    }
}

TEST(LoadingMap, MoreTracksThanChainsAreIgnoredAndAChainWithoutTrackStaysEmpty) {
    Play extra([] { return MakeMap("0,0,240|0,500,240|1,0,300|1,500,300", "400,400,0,0"); });
    ASSERT_TRUE(extra.Load());
    // Tracks are numbered from 0 in the text and in the log, so track 1 is the second one.
    EXPECT_TRUE(extra.run.log().Contains("track 1 has no chain"));
    // Level 1-4 has two chains but this map has one track, so chain 1 gets no waypoints. It must
    // also receive no balls later, while chain 0 fills as usual.
    Play missing([] { return MakeMap("0,0,240|0,3000,240", "400,400,0,0"); }, "1-4");
    ASSERT_TRUE(missing.Load());
    EXPECT_TRUE(missing.C(1).points.empty());
    missing.run.RunFor(3);
    EXPECT_EQ(missing.C(1).BallCount(), 0);
    EXPECT_GT(missing.C(0).BallCount(), 0);
}

TEST(LoadingSequence, SixCallsBeforeParsingAndSixAfter) {
    Play p;
    int frames = 0;
    // The frame cap ends the loop if loading hangs, and the check after it then reports the
    // failure.
    while (!p.L().levelLoaded && frames < 200) {
        p.run.Step();
        ++frames;
    }
    ASSERT_TRUE(p.L().levelLoaded);
    // 12 handler calls at least 0.018 s apart: every second frame at 60 fps.
    EXPECT_GE(frames, 22);
    EXPECT_LE(frames, 26);
    EXPECT_FALSE(p.page->LoadingObj);
    EXPECT_FALSE(p.page->isPaused);
}

TEST(MapText, StrictNumbers) {
    float x = 0, y = 0;
    EXPECT_TRUE(MapText::ParsePoint("100.2,503.5", x, y));
    EXPECT_FLOAT_EQ(x, 100.2f);
    EXPECT_FALSE(MapText::ParsePoint("1,2,3", x, y));
    // Too large for a float; it is refused rather than turned into infinity.
    EXPECT_FALSE(MapText::ParsePoint("1e400,2", x, y));
    // NaN compares false with everything, so a range check could let it through; the parser itself
    // has to refuse it.
    EXPECT_FALSE(MapText::ParsePoint("nan,2", x, y));
    EXPECT_FALSE(MapText::ParsePoint("12abc,2", x, y));
    // Whole numbers are written without decimals. Coin places are stored as this text, so changing
    // the format changes what the coin comparisons see.
    EXPECT_EQ(MapText::FormatPoint(578, 79), "578,79");
    // An empty text is one empty entry, not zero entries, so callers must cope with an entry that
    // has no fields.
    EXPECT_EQ(MapText::Split("", '|').size(), 1u);
}

TEST(LoadingMap, RealHandsOfDoomPutsItsSecondCannonEntryFirst) {
    platform::HeadlessRunner run;
    MainPage& page = MainPage::Create(run.engine(), "1-4");
    ASSERT_TRUE(run.RunUntil([&] { return page.level->levelLoaded; }, 5));
    ASSERT_EQ(page.level->cannons.size(), 2u);
    EXPECT_FLOAT_EQ(page.level->cannons[0]->x(), 178);
    EXPECT_FLOAT_EQ(page.level->cannons[0]->y(), 263);
    EXPECT_EQ(page.level->ballLines.size(), 2u);
    // One hole per track, 25 waypoints before its end.
    int holes = 0;
    // Both holes show the same art, whichever each drew.
    int variant = -1;
    for (platform::GameObject* o : page.smoke_l_mc->children())
        if (const Hole* hole = o->GetComponent<Hole>()) {
            ++holes;
            if (variant < 0) variant = hole->variant;
            EXPECT_EQ(hole->variant, variant);
        }
    EXPECT_EQ(holes, 2);
}

// Each hole draws its art at random, yet the holes of one level look alike,
// on every seed (some of which give the two holes different draws).
TEST(LoadingMap, BothHolesOfALevelShowOneArt) {
    std::set<int> arts;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        platform::HeadlessRunner run(seed);
        MainPage& page = MainPage::Create(run.engine(), "2-4");
        ASSERT_TRUE(run.RunUntil([&] { return page.level->levelLoaded; }, 5));
        std::vector<int> shown;
        for (platform::GameObject* o : page.smoke_l_mc->children())
            if (const Hole* hole = o->GetComponent<Hole>()) shown.push_back(hole->variant);
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0], shown[1]);
        arts.insert(shown[0]);
    }
    EXPECT_EQ(arts.size(), 2u) << "both arts still occur";
}

// The map viewer and the content checks survey a map with the same rules the
// loading screen builds a level from: for every map the numbers agree.
TEST(LoadingMap, EveryMapLoadsAsTheMapSurveySeesIt) {
    std::set<std::string_view> seen;
    for (const LevelEntry& entry : Levels::Entries()) {
        // Several levels share a map, so only the first level using each one is loaded: 26 loads
        // instead of 78.
        if (!seen.insert(entry.map).second) continue;
        SCOPED_TRACE(std::string(entry.map) + " in " + std::string(entry.name));
        // The survey works on its own instance of the map; the page obtains another while loading.
        const auto map = Utility::GetLevelDataClass(entry.map);
        ASSERT_TRUE(map);
        const content::MapSurvey survey = content::SurveyMap(*map);

        platform::HeadlessRunner run;
        MainPage& page = MainPage::Create(run.engine(), std::string(entry.name));
        ASSERT_TRUE(run.RunUntil([&] { return page.level->levelLoaded; }, 5));
        const Level& level = *page.level;

        ASSERT_EQ(level.ballLines.size(), survey.tracks.size());
        std::vector<const Hole*> holes;
        for (platform::GameObject* o : page.smoke_l_mc->children())
            if (const Hole* hole = o->GetComponent<Hole>()) holes.push_back(hole);
        // The checks below pair hole t with track t, which needs one hole per track, added to the
        // layer in track order.
        ASSERT_EQ(holes.size(), survey.tracks.size());
        for (size_t t = 0; t < survey.tracks.size(); ++t) {
            const BallLine& line = *level.ballLines[t];
            const content::TrackSurvey& track = survey.tracks[t];
            ASSERT_EQ(static_cast<int>(line.points.size()), track.waypoints) << "track " << t;
            for (int i = 0; i < track.waypoints; i += 50) {
                // Exact equality is intended: the loader and the survey must do the same
                // arithmetic, as a small rounding difference would build up along the track.
                EXPECT_EQ(line.points[static_cast<size_t>(i)].x, survey.waypoints[t][static_cast<size_t>(i)].x);
                EXPECT_EQ(line.points[static_cast<size_t>(i)].y, survey.waypoints[t][static_cast<size_t>(i)].y);
            }
            EXPECT_FLOAT_EQ(holes[t]->x(), static_cast<float>(track.hole.x)) << "hole of track " << t;
            EXPECT_FLOAT_EQ(holes[t]->y(), static_cast<float>(track.hole.y)) << "hole of track " << t;
            ASSERT_EQ(line.arrows.size(), track.introArrows.size());
            for (size_t g = 0; g < line.arrows.size(); ++g) EXPECT_EQ(line.arrows[g].a, track.introArrows[g]);
        }

        ASSERT_EQ(level.cannons.size(), survey.cannons.size());
        for (size_t c = 0; c < survey.cannons.size(); ++c) {
            EXPECT_FLOAT_EQ(level.cannons[c]->x(), static_cast<float>(survey.cannons[c].cannon.x));
            EXPECT_FLOAT_EQ(level.cannons[c]->y(), static_cast<float>(survey.cannons[c].cannon.y));
            EXPECT_FLOAT_EQ(level.cannons[c]->rotation(), static_cast<float>(survey.cannons[c].cannon.rotation));
        }
        ASSERT_EQ(level.coinLocations.size(), survey.parsed.coins.size());
        // The level keeps coins as text, so the surveyed numbers are formatted the same way before
        // comparing.
        for (size_t k = 0; k < survey.parsed.coins.size(); ++k)
            EXPECT_EQ(level.coinLocations[k], MapText::FormatPoint(static_cast<float>(survey.parsed.coins[k].x),
                                                                   static_cast<float>(survey.parsed.coins[k].y)));
    }
    // Proves that skipping repeated maps left none of the 26 unchecked.
    EXPECT_EQ(seen.size(), 26u);
}
