// Playability of all 26 maps, measured on the waypoints the chains will
// follow: where tracks start and end, room round the cannons, tracks that
// keep a ball width apart except at the crossings the maps are built
// around, coin places, the part of the picture a narrow screen loses, and
// how much of the track the cannons have a clear shot at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "content/MapCatalog.h"
#include "content/MapGeometry.h"
#include "content/MapLayout.h"
#include "content/baseleveldata.h"
#include "foundation/Utility.h"

using content::MapPoint;

namespace {

// Places where a track is meant to cross itself or the other track.
struct Crossing {
    const char* map;
    MapPoint at;
};
const std::vector<Crossing> kCrossings = {
    {"crossbones", {400, 265}},                 // where the bones cross
    {"sands_of_time", {400, 265}},              // the waist of the hourglass
    {"behind_these_pirate_eyes", {400, 192}},   // the bridge of the spectacles
};
constexpr double kCrossingRadius = 40;

bool AtDesignedCrossing(std::string_view map, const MapPoint& where) {
    for (const Crossing& c : kCrossings)
        if (map == c.map && content::Distance(where, c.at) < kCrossingRadius) return true;
    return false;
}

class MapPlayability : public ::testing::TestWithParam<std::string_view> {
protected:
    void SetUp() override {
        map_ = Utility::GetLevelDataClass(GetParam());
        ASSERT_NE(map_, nullptr);
        survey_ = content::SurveyMap(*map_);
    }
    std::unique_ptr<baseleveldata> map_;
    content::MapSurvey survey_;
};

std::string Name(const ::testing::TestParamInfo<std::string_view>& info) { return std::string(info.param); }

}  // namespace

TEST_P(MapPlayability, TracksComeInFromTheEdgeAndStayOnScreen) {
    for (size_t t = 0; t < survey_.tracks.size(); ++t) {
        SCOPED_TRACE("track " + std::to_string(t));
        const content::TrackSurvey& track = survey_.tracks[t];
        EXPECT_TRUE(track.startsOutside);
        ASSERT_GE(track.entryIndex, 0);
        // Once inside, the track stays where a 4:3 screen still shows it and
        // below the score strip.
        EXPECT_GE(track.lowBound.x, content::kSafeLeft);
        EXPECT_LE(track.highBound.x, content::kSafeRight);
        EXPECT_GE(track.lowBound.y, 40);
        EXPECT_LE(track.highBound.y, 466);
        // The start is not hidden for long: a few balls' worth off screen at most.
        EXPECT_LT(track.entryIndex, 460);
    }
}

TEST_P(MapPlayability, HolesAreWellInside) {
    for (const content::TrackSurvey& track : survey_.tracks) {
        ASSERT_GE(track.holeIndex, 0);
        EXPECT_GT(track.hole.y, content::kHeaderHeight + 20);
        EXPECT_LT(track.hole.y, content::kDesignHeight - 20);
        EXPECT_GE(track.hole.x, content::kSafeLeft + 10);
        EXPECT_LE(track.hole.x, content::kSafeRight - 10);
        EXPECT_FALSE(track.introArrows.empty());
    }
}

TEST_P(MapPlayability, CannonsHaveRoom) {
    for (const content::CannonSurvey& cannon : survey_.cannons) {
        SCOPED_TRACE("cannon " + std::to_string(cannon.cannon.index));
        EXPECT_GE(cannon.nearestTrack, 40);
        // No ball rolls under a cannon's base.
        EXPECT_FALSE(cannon.onTrack) << "a ball passes " << cannon.nearestTrack << " from its centre";
        EXPECT_GT(cannon.cannon.y - content::kCannonReach, content::kHeaderHeight);
        EXPECT_LT(cannon.cannon.y + content::kCannonReach, content::kDesignHeight);
        EXPECT_GE(cannon.cannon.x - content::kCannonReach, content::kSafeLeft);
        EXPECT_LE(cannon.cannon.x + content::kCannonReach, content::kSafeRight);
    }
    EXPECT_FALSE(survey_.cannonBoxesOverlap);
}

TEST_P(MapPlayability, TracksKeepABallWidthApartExceptAtCrossings) {
    int crossings = 0;
    for (const content::CloseApproach& a : survey_.approaches) {
        if (AtDesignedCrossing(GetParam(), a.where)) {
            ++crossings;
            continue;
        }
        ADD_FAILURE() << "track " << a.trackA << " waypoint " << a.indexA << " and track " << a.trackB << " waypoint "
                      << a.indexB << " are " << a.distance << " apart at (" << a.where.x << ", " << a.where.y << ")";
    }
    EXPECT_LE(crossings, 1);
}

TEST_P(MapPlayability, CoinPlacesAreOnScreenAndOffTheTrack) {
    for (size_t c = 0; c < survey_.parsed.coins.size(); ++c) {
        const MapPoint& coin = survey_.parsed.coins[c];
        SCOPED_TRACE("coin " + std::to_string(c));
        EXPECT_GE(coin.x, content::kSafeLeft);
        EXPECT_LE(coin.x, content::kSafeRight);
        EXPECT_GT(coin.y, 0);
        EXPECT_LT(coin.y, content::kDesignHeight);
        EXPECT_GE(survey_.coinNearestTrack[c], content::kBallSize);
    }
}

// Everything of play inside the play rectangle, nothing covering a lane or
// another piece (content/MapLayout.h).
TEST_P(MapPlayability, LayoutIsReadable) {
    const std::vector<std::string> faults = content::LayoutFaults(*map_, survey_);
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

// The share of the on-screen track a shot can reach without another part of
// the track in the way, from each cannon and from at least one of them. The
// figures are printed for the level notes.
TEST_P(MapPlayability, CannonsSeeTheTrack) {
    std::string line = std::string(GetParam()) + ":";
    for (const content::CannonSurvey& cannon : survey_.cannons) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, " cannon %d %.0f%%", cannon.cannon.index, cannon.plainViewAll * 100);
        line += buffer;
        EXPECT_GE(cannon.plainViewAll, 0.08) << "cannon " << cannon.cannon.index;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, ", any %.0f%%", survey_.plainViewAnyCannon * 100);
    line += buffer;
    RecordProperty("plain_view", line);
    std::printf("%s\n", line.c_str());
    EXPECT_GE(survey_.plainViewAnyCannon, 0.18);
}

INSTANTIATE_TEST_SUITE_P(AllMaps, MapPlayability, ::testing::ValuesIn(content::MapClassNames()), Name);
