// The background's groove and the level's culvert agree: a track whose balls
// come out of a culvert is drawn from under the culvert's middle, so no
// stretch of groove shows before it at any screen shape; a track that needs
// no culvert is drawn whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/MapCatalog.h"
#include "content/MapRules.h"
#include "content/TrackEntry.h"
#include "content/baseleveldata.h"
#include "foundation/Utility.h"
#include "tools/art/Tracks.h"

namespace {

TEST(TrackArt, GroovesStartUnderTheirCulverts) {
    int culverts = 0, whole = 0;
    std::vector<int> backgrounds;
    for (std::string_view name : content::MapClassNames()) {
        const std::unique_ptr<baseleveldata> map = Utility::GetLevelDataClass(name);
        ASSERT_TRUE(map) << name;
        // The baker draws a background's first map.
        if (std::find(backgrounds.begin(), backgrounds.end(), map->bgIndex) != backgrounds.end()) continue;
        backgrounds.push_back(map->bgIndex);
        const auto drawn = art::TracksFor(map->bgIndex);
        const auto tracks = content::ParseMap(*map).tracks;
        ASSERT_EQ(drawn.size(), tracks.size()) << name;
        for (size_t t = 0; t < tracks.size(); ++t) {
            SCOPED_TRACE(std::string(name) + " track " + std::to_string(t));
            std::vector<content::TrackPoint> corners;
            for (const auto& c : tracks[t]) corners.push_back({static_cast<float>(c.x), static_cast<float>(c.y)});
            const auto walk = content::WalkTrack(corners);
            const content::TrackEntry entry = content::PlaceTrackEntry(walk, 0);
            const auto& groove = drawn[t];
            ASSERT_FALSE(groove.empty());
            EXPECT_NEAR(groove.back().x, tracks[t].back().x, 1e-9);
            EXPECT_NEAR(groove.back().y, tracks[t].back().y, 1e-9);
            if (entry.waypoint < 0) {
                ++whole;
                EXPECT_EQ(groove.size(), tracks[t].size());
                EXPECT_NEAR(groove.front().x, tracks[t].front().x, 1e-9);
                continue;
            }
            ++culverts;
            const auto& middle = walk[static_cast<size_t>(entry.waypoint)];
            EXPECT_LT(std::hypot(groove.front().x - middle.x, groove.front().y - middle.y), 1.5)
                << "the groove starts at (" << groove.front().x << ", " << groove.front().y << "), the culvert's middle is at ("
                << middle.x << ", " << middle.y << ")";
            EXPECT_LE(groove.size(), tracks[t].size());
        }
    }
    // Today every track starts where a wide screen shows it.
    EXPECT_GT(culverts, 26) << culverts << " culverts, " << whole << " tracks drawn whole";
}

}  // namespace
