// The level-select road: six pages, 78 entries, the pairs each entry holds,
// the rows that are fixed, and thumbs and road points laid out so that they
// read as a road.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/LevelSelectLayout.h"

namespace {

// One map point. In an entry, the first pair is the level's thumb and any later pairs are the road
// points leading towards the next thumb.
struct Pair {
    double x, y;
};

// Splits an entry at its bars and takes the numbers two at a time: "190|254|205|234|211|221" gives
// (190, 254), (205, 234), (211, 221). std::stod throws on a field that does not start with a
// number, an empty one included, so the result holds at least one pair.
std::vector<Pair> Pairs(const std::string& entry) {
    std::vector<double> numbers;
    size_t start = 0;
    while (true) {
        const size_t at = entry.find('|', start);
        numbers.push_back(std::stod(entry.substr(start, at == std::string::npos ? std::string::npos : at - start)));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    std::vector<Pair> pairs;
    for (size_t i = 0; i + 1 < numbers.size(); i += 2) pairs.push_back({numbers[i], numbers[i + 1]});
    // NaN compares false with everything, so the range checks fail on such a pair. The count alone
    // need not show it: five numbers give three pairs, as six do.
    if (numbers.size() % 2) pairs.push_back({NAN, NAN});  // an odd count shows up as a broken pair
    return pairs;
}

double Distance(const Pair& a, const Pair& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// One row per page, one number per entry, the thumb's pair included. The rows hold 12, 11, 15, 12,
// 17 and 11 entries, 78 together. Each row ends in 1, since no road leaves the last thumb of a
// page.
const std::vector<std::vector<int>> kPairsPerEntry = {
    {3, 4, 4, 6, 2, 6, 2, 4, 4, 6, 3, 1},
    {2, 5, 3, 2, 2, 2, 3, 3, 3, 5, 1},
    {4, 3, 5, 4, 5, 4, 5, 7, 4, 6, 2, 2, 3, 6, 1},
    {3, 4, 2, 2, 3, 4, 4, 2, 3, 3, 2, 1},
    {3, 3, 4, 2, 3, 4, 2, 2, 8, 2, 4, 2, 3, 3, 3, 2, 1},
    {3, 2, 2, 3, 2, 3, 3, 3, 3, 2, 1},
};

// Room kept free: the header at the top, the flip buttons at the sides.
constexpr double kLeft = 80, kRight = 720, kTop = 90, kBottom = 450;
constexpr double kThumbGap = 60;   // centre to centre, so thumbs never overlap
constexpr double kRoadToThumb = 22;
constexpr double kRoadGap = 12;
// Shorter than kThumbGap, so two neighbouring thumbs cannot be joined without a road point between
// them.
constexpr double kLongestStep = 45;

}  // namespace

TEST(LevelSelectLayout, SixPagesOf78EntriesWithTheirPairs) {
    const auto& pages = LevelSelectLayoutPages();
    ASSERT_EQ(pages.size(), 6u);
    size_t total = 0;
    for (size_t p = 0; p < pages.size(); ++p) {
        // Stops the test on a mismatch, because the loop below indexes both tables with the same
        // k.
        ASSERT_EQ(pages[p].size(), kPairsPerEntry[p].size()) << "page " << p;
        for (size_t k = 0; k < pages[p].size(); ++k) {
            const auto pairs = Pairs(pages[p][k]);
            EXPECT_EQ(static_cast<int>(pairs.size()), kPairsPerEntry[p][k]) << "page " << p << " entry " << k;
        }
        total += pages[p].size();
    }
    EXPECT_EQ(total, 78u);
}

// Level numbers run on across pages: page 0 holds 12 levels, so entry 10 of page 1 is level 12 +
// 10 + 1 = 23.
TEST(LevelSelectLayout, FixedRowsAreVerbatim) {
    const auto& pages = LevelSelectLayoutPages();
    EXPECT_EQ(pages[0][0], "190|254|205|234|211|221");
    EXPECT_EQ(pages[1][0], "263.85|195|280.35|177");
    EXPECT_EQ(pages[2][0], "212.85|207|211.35|235|211.35|252|212.35|267");
    EXPECT_EQ(pages[3][0], "208.85|374|237.35|385|254.35|390");
    EXPECT_EQ(pages[4][0], "584.85|206|564.35|187|554.35|176");
    EXPECT_EQ(pages[5][0], "234.5|250|235.5|278|236.5|293");
    EXPECT_EQ(pages[0][1], "235|198|266|196|269|174|283|161");  // level 2
    EXPECT_EQ(pages[0][11], "319|292");                          // level 12
    EXPECT_EQ(pages[1][10], "355.85|326");                       // level 23
}

// Works on the text, not the value, so trailing zeros count as decimals too.
TEST(LevelSelectLayout, NumbersHaveAtMostTwoDecimals) {
    for (const auto& page : LevelSelectLayoutPages()) {
        for (const std::string& entry : page) {
            size_t start = 0;
            // The bound includes the end of the text, so an empty entry or a trailing bar yields
            // an empty number and fails.
            while (start <= entry.size()) {
                size_t at = entry.find('|', start);
                if (at == std::string::npos) at = entry.size();
                const std::string number = entry.substr(start, at - start);
                const size_t dot = number.find('.');
                EXPECT_FALSE(number.empty()) << entry;
                if (dot != std::string::npos) {
                    // For "263.85" this is 6 - 3 - 1 = 2.
                    EXPECT_LE(number.size() - dot - 1, 2u) << entry;
                }
                start = at + 1;
            }
        }
    }
}

TEST(LevelSelectLayout, ThumbsAndRoadPointsReadAsARoad) {
    const auto& pages = LevelSelectLayoutPages();
    for (size_t p = 0; p < pages.size(); ++p) {
        std::vector<std::vector<Pair>> entries;
        for (const std::string& entry : pages[p]) entries.push_back(Pairs(entry));
        std::vector<Pair> thumbs, roads;
        for (const auto& e : entries) {
            thumbs.push_back(e[0]);
            for (size_t i = 1; i < e.size(); ++i) roads.push_back(e[i]);
        }
        for (const auto& e : entries) {
            for (const Pair& q : e) {
                EXPECT_GE(q.x, kLeft) << "page " << p;
                EXPECT_LE(q.x, kRight) << "page " << p;
                EXPECT_GE(q.y, kTop) << "page " << p;
                EXPECT_LE(q.y, kBottom) << "page " << p;
            }
        }
        for (size_t a = 0; a < thumbs.size(); ++a)
            for (size_t b = a + 1; b < thumbs.size(); ++b)
                EXPECT_GE(Distance(thumbs[a], thumbs[b]), kThumbGap) << "page " << p << " thumbs " << a << ", " << b;
        // Measured against every thumb of the page, the road's own included.
        for (const Pair& r : roads) {
            for (const Pair& t : thumbs) EXPECT_GE(Distance(r, t), kRoadToThumb) << "page " << p;
        }
        for (size_t a = 0; a < roads.size(); ++a)
            for (size_t b = a + 1; b < roads.size(); ++b)
                EXPECT_GE(Distance(roads[a], roads[b]), kRoadGap) << "page " << p;
        // Each step of the road, from a thumb through its points to the next
        // thumb, is short and gets closer to the next thumb.
        for (size_t k = 0; k + 1 < entries.size(); ++k) {
            // The first road runs (190, 254), (205, 234), (211, 221), then level 2's thumb at
            // (235, 198): steps of about 25, 14.3 and 33.2.
            std::vector<Pair> walk = entries[k];
            walk.push_back(entries[k + 1][0]);
            for (size_t i = 1; i < walk.size(); ++i) {
                EXPECT_LE(Distance(walk[i - 1], walk[i]), kLongestStep) << "page " << p << " entry " << k;
                // On that road the distance left falls from about 71.8 to 46.9, 33.2 and 0. The
                // comparison is strict, so a repeated point fails as a step backwards does.
                EXPECT_LT(Distance(walk[i], walk.back()), Distance(walk[i - 1], walk.back()))
                    << "page " << p << " entry " << k << " step " << i;
            }
        }
    }
}
