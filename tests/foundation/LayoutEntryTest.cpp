#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/LayoutEntry.h"

namespace {

// A thumb, then road points, read in pairs; a broken pair keeps what came
// before it, so the map still shows the thumb and the road up to there.
TEST(LayoutEntry, ReadsPairsAndStopsAtABrokenOne) {
    struct Case {
        const char* entry;
        bool whole;
        std::vector<std::pair<float, float>> points;
    } cases[] = {
        {"190|254", true, {{190, 254}}},
        {"190|254|230.5|270|262|281", true, {{190, 254}, {230.5f,270}, {262, 281}}},
        {" 190 | 254 ", true, {{190, 254}}},
        {"190|254|300", true, {{190, 254}}},  // a lone number at the end is ignored
        {"", true, {}},
        {"190|254|x|270|262|281", false, {{190, 254}}},
        {"190||230|270", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<LayoutPoint> got{{1, 1}};  // cleared first
        EXPECT_EQ(ReadLayoutEntry(c.entry, got), c.whole) << c.entry;
        ASSERT_EQ(got.size(), c.points.size()) << c.entry;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].x, c.points[i].first) << c.entry;
            EXPECT_EQ(got[i].y, c.points[i].second) << c.entry;
        }
    }
}

}  // namespace
