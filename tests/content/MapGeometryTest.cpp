// The content-checking geometry: reading map texts by the loading rules,
// sampling tracks into waypoints, marker places, and the two measures the
// playability checks rest on.
#include <gtest/gtest.h>

#include <cmath>

#include "content/MapGeometry.h"
#include "content/baseleveldata.h"

using content::MapPoint;

namespace {

baseleveldata Map(std::string paths, std::string cannons = "", std::string coins = "", std::string bgPos = "") {
    baseleveldata map;
    map.paths = std::move(paths);
    map.cannons = std::move(cannons);
    map.coins = std::move(coins);
    map.bgPos = std::move(bgPos);
    return map;
}

}  // namespace

TEST(MapGeometry, ReadsTextsByTheLoadingRules) {
    const auto parsed = content::ParseMap(Map("0,0,0|0,10,0|0,5|0,20,0|1,0,100|1,x,5|1,30,100",
                                              "10,20,90,1|bad|30,40,0,0", "578,79|,561,441|5,6", "395,260"));
    ASSERT_EQ(parsed.tracks.size(), 2u);
    EXPECT_EQ(parsed.tracks[0].size(), 3u);       // "0,5" has two fields and is skipped
    EXPECT_EQ(parsed.tracks[1].size(), 2u);       // "1,x,5" does not read as a number
    EXPECT_EQ(parsed.skippedPathEntries, 2);
    EXPECT_EQ(parsed.cannonEntries, 3);
    EXPECT_EQ(parsed.badCannonEntries, 1);
    // A slot left empty by the bad entry: two cannons, in index order.
    ASSERT_EQ(parsed.cannons.size(), 2u);
    EXPECT_EQ(parsed.cannons[0].x, 30);
    EXPECT_EQ(parsed.cannons[1].x, 10);
    EXPECT_FALSE(parsed.cannonIndicesOk);
    EXPECT_EQ(parsed.coinEntries, 3);
    ASSERT_EQ(parsed.coins.size(), 2u);
    EXPECT_EQ(parsed.coins[1].x, 5);
    ASSERT_TRUE(parsed.bgPos);
    EXPECT_EQ(parsed.bgPos->y, 260);
}

TEST(MapGeometry, RejectsTracksOutOfOrderAndOddBackgrounds) {
    const auto parsed = content::ParseMap(Map("1,0,0|0,0,0|0,5,5", "", "", "1,2,3"));
    EXPECT_FALSE(parsed.trackOrderOk);
    EXPECT_EQ(parsed.tracks.size(), 1u);
    EXPECT_FALSE(parsed.bgPos);
    const auto empty = content::ParseMap(baseleveldata{});
    EXPECT_TRUE(empty.tracks.empty());
    // No cannon text reads as one broken cannon entry, as the loading screen logs it.
    EXPECT_EQ(empty.badCannonEntries, 1);
    EXPECT_EQ(empty.coinEntries, 0);
}

TEST(MapGeometry, TwoCornersAHundredAndAHalfApartGiveAHundredWaypoints) {
    const auto points = content::SampleTrack({{0, 0}, {100.5, 0}});
    ASSERT_EQ(points.size(), 100u);
    EXPECT_NEAR(points.front().x, 1, 1e-6);  // one unit past the first corner
    EXPECT_NEAR(points.back().x, 100, 1e-6);
    EXPECT_NEAR(100.5 - points.back().x, 0.5, 1e-6);
}

TEST(MapGeometry, SamplingTurnsAtCornersWithoutSnapping) {
    const std::vector<MapPoint> corners = {{0, 0}, {50.3, 0}, {50.3, 40.7}, {-10, 40.7}};
    const auto points = content::SampleTrack(corners);
    ASSERT_FALSE(points.empty());
    // The walk runs in single precision, as the chains hold their tracks.
    for (size_t i = 1; i < points.size(); ++i) EXPECT_NEAR(content::Distance(points[i - 1], points[i]), 1, 1e-5);
    EXPECT_LE(content::Distance(points.back(), corners.back()), 1);
    EXPECT_NEAR(static_cast<double>(points.size()), content::PolylineLength(corners), 3);
    EXPECT_TRUE(content::SampleTrack({{3, 3}}).empty());
}

TEST(MapGeometry, IntroMarkersFromTheHoleBackwards) {
    const auto groups = content::IntroArrowIndices(2000);
    ASSERT_EQ(groups.size(), 38u);
    EXPECT_EQ(groups.front(), 1935);
    EXPECT_EQ(groups[1], 1885);
    EXPECT_EQ(groups.back(), 85);
    EXPECT_TRUE(content::IntroArrowIndices(114).empty());
    EXPECT_EQ(content::IntroArrowIndices(115).size(), 1u);
    EXPECT_EQ(content::HoleIndex(2000), 1975);  // 25 before the end, where the hole is drawn
    EXPECT_EQ(content::HoleIndex(10), -1);
}

TEST(MapGeometry, FindsWhereTracksComeTooClose) {
    // A hairpin whose legs run 30 apart, and a second track crossing it.
    const auto hairpin = content::SampleTrack({{0, 100}, {300, 100}, {300, 130}, {0, 130}});
    const auto across = content::SampleTrack({{150, 0}, {150, 300}});
    const auto alone = content::FindCloseApproaches({hairpin});
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0].trackA, 0);
    EXPECT_EQ(alone[0].trackB, 0);
    EXPECT_NEAR(alone[0].distance, 30, 1.5);

    const auto both = content::FindCloseApproaches({hairpin, across});
    int crossings = 0;
    for (const auto& a : both) crossings += a.trackA == 0 && a.trackB == 1;
    EXPECT_EQ(crossings, 2);  // the crossing track meets both legs

    const auto wide = content::FindCloseApproaches({content::SampleTrack({{0, 100}, {300, 100}, {300, 150}, {0, 150}})});
    EXPECT_TRUE(wide.empty());
}

TEST(MapGeometry, PlainViewCountsWhatAnotherStretchHides) {
    // Two parallel lanes above a cannon: the near lane hides the far one
    // wherever the far one lies behind it. (Seen at a grazing angle a lane
    // hides itself too: a shot meets the balls before the one aimed at.)
    const auto nearLane = content::SampleTrack({{250, 300}, {550, 300}});
    const auto farLane = content::SampleTrack({{250, 150}, {550, 150}});
    const std::vector<std::vector<MapPoint>> tracks = {nearLane, farLane};
    const MapPoint cannon{400, 420};
    EXPECT_NEAR(content::PlainViewShare(tracks, 0, cannon, 1), 1.0, 1e-9);
    EXPECT_LT(content::PlainViewShare(tracks, 1, cannon, 1), 0.05);
    // Without the near lane the far one is in plain view.
    EXPECT_NEAR(content::PlainViewShare({farLane}, 0, cannon, 1), 1.0, 1e-9);
    // Off-screen waypoints are not counted.
    const auto offScreen = content::SampleTrack({{-100, -50}, {-10, -50}});
    EXPECT_EQ(content::PlainViewShare({offScreen}, 0, cannon, 1), 0.0);
}

TEST(MapGeometry, SurveyOfASmallMap) {
    const baseleveldata map = Map("0,-20,100|0,400,100|0,400,300", "200,250,0,0|300,250,0,1", "700,400", "400,240");
    const auto survey = content::SurveyMap(map, 1);
    ASSERT_EQ(survey.tracks.size(), 1u);
    EXPECT_TRUE(survey.tracks[0].startsOutside);
    EXPECT_EQ(survey.tracks[0].corners, 3);
    EXPECT_NEAR(survey.tracks[0].length, 620, 1e-9);
    EXPECT_GT(survey.tracks[0].entryIndex, 60);
    EXPECT_NEAR(survey.tracks[0].hole.y, 275, 1.5);
    ASSERT_EQ(survey.cannons.size(), 2u);
    EXPECT_NEAR(survey.cannons[0].nearestTrack, 150, 1);
    EXPECT_NEAR(survey.cannons[1].nearestTrack, 100, 1);
    EXPECT_TRUE(survey.cannonBoxesOverlap == false);
    ASSERT_EQ(survey.coinNearestTrack.size(), 1u);
    EXPECT_NEAR(survey.coinNearestTrack[0], 316.2, 1);
}

// A cannon whose base a passing ball would roll under is on the track: 60
// units from the lane is (a ball's radius and the base's 43 make 61), 62
// is clear. The check of the map tool reports it and fails.
TEST(MapGeometry, ACannonWithinABallOfATrackIsOnIt) {
    const baseleveldata map = Map("0,-20,100|0,820,100", "200,160,0,0|600,162,0,1", "", "400,240");
    const auto survey = content::SurveyMap(map, 1);
    ASSERT_EQ(survey.cannons.size(), 2u);
    EXPECT_TRUE(survey.cannons[0].onTrack) << survey.cannons[0].nearestTrack;
    EXPECT_FALSE(survey.cannons[1].onTrack) << survey.cannons[1].nearestTrack;
}
