// The 26 map records: every figure of the map table, the verbatim examples,
// the making by class name, and the form of the numbers in the texts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/MapCatalog.h"
#include "content/MapGeometry.h"
#include "content/MapRecords.h"
#include "content/baseleveldata.h"
#include "foundation/Utility.h"

namespace {

// Expected figures for one map. corners and lengths hold one element per track, in track order:
// hands_of_doom has {54, 48} and {2069, 2003}. The table test checks the track count against
// corners alone and then indexes both, so the two lists of a row must be equally long.
struct MapRow {
    // The key passed to GetLevelDataClass. It can differ from the name stored in the record, as
    // ye_death_spiral does from "ye death spiral".
    const char* cls;
    const char* name;
    std::vector<int> corners;
    std::vector<double> lengths;
    // Compared with both the entries in the text and the cannons left after parsing, so a row
    // leaves no space for a broken entry.
    int cannons;
    int coinEntries;
    // Lower than coinEntries where an entry does not have exactly two fields and is skipped: 2
    // entries but 1 used for Brethren_Of_The_Coast and powder_monkey.
    int coinsUsed;
    const char* bgPos;
    int bgIndex;
};

const std::vector<MapRow>& Table() {
    // Built on the first call and then shared, so the references handed out stay valid for the
    // whole run.
    static const std::vector<MapRow> rows = {
        {"behind_these_pirate_eyes", "behind_these_pirate_eyes", {59}, {3230}, 3, 2, 2, "377,264", 15},
        {"bermuda_triangle", "bermuda_triangle", {53}, {3742}, 2, 2, 2, "400,265", 10},
        {"Brethren_Of_The_Coast", "Brethren_Of_The_Coast", {67}, {2356}, 2, 2, 1, "395,260", 1},
        {"come_about", "come_about", {31}, {1800}, 2, 2, 2, "374,264", 11},
        {"crossbones", "crossbones", {63}, {2340}, 2, 2, 2, "405,265", 2},
        {"dead_reckoning", "dead_reckoning", {89}, {3690}, 2, 2, 2, "398,259", 9},
        {"hands_of_doom", "hands_of_doom", {54, 48}, {2069, 2003}, 2, 2, 2, "406,242", 3},
        {"high_seas", "high_seas", {49}, {2198}, 2, 2, 2, "376,264", 6},
        {"hold_the_line", "hold_the_line", {14}, {2356}, 6, 2, 2, "430,210", 14},
        {"Isthmus_of_Panama", "Isthmus_of_Panama", {32, 33}, {1892, 1907}, 2, 2, 2, "400,260", 18},
        {"landfall", "landfall", {28}, {3029}, 2, 2, 2, "381,265", 22},
        {"plunder_path", "plunder_path", {14, 14}, {2137, 2139}, 2, 2, 2, "400,270", 23},
        {"powder_monkey", "powder_monkey", {38}, {2637}, 2, 2, 1, "402,260", 24},
        {"raid_of_terror", "raid_of_terror", {50}, {2459}, 2, 2, 2, "400,264", 8},
        {"sands_of_time", "sands_of_time", {31}, {2745}, 2, 2, 2, "376,268", 20},
        {"scurvy_serpent", "scurvy_serpent", {55}, {2752}, 3, 2, 2, "308,269", 5},
        {"sea_monster", "sea_monster", {51}, {2692}, 2, 2, 2, "282,260", 17},
        {"shipping_lanes", "shipping_lanes", {64}, {3799}, 2, 2, 2, "395,265", 4},
        {"shipwreck_cove", "shipwreck_cove", {23, 25}, {1930, 1861}, 2, 2, 2, "400,240", 25},
        {"Shiver_Me_Timbers", "Shiver_Me_Timbers", {28, 28}, {1535, 1604}, 2, 2, 2, "392,240", 12},
        {"slimey_pete", "slimey_pete", {48}, {3933}, 2, 2, 2, "404,258", 21},
        {"trade_winds", "trade_winds", {53}, {3022}, 2, 2, 2, "393,264", 19},
        {"treacherous_reef", "treacherous_reef", {54}, {2986}, 2, 2, 2, "394,260", 16},
        {"treasure_hunt", "treasure_hunt", {44}, {2112}, 2, 2, 2, "400,265", 13},
        {"whirlpools", "whirlpools", {55, 60}, {2252, 2237}, 2, 2, 2, "400,262", 7},
        {"ye_death_spiral", "ye death spiral", {112}, {2716}, 2, 2, 2, "400,290", 0},
    };
    return rows;
}

// Keeps empty parts, so n separators give n + 1 parts: ",561,441" splits at commas into "", "561"
// and "441". Empty text gives one empty part, which is why callers may take [0] or back() without
// checking the size.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// A number as the maps write it: optional minus, digits, at most two decimals.
bool IsPlainNumber(const std::string& text) {
    // Reading text[0] is allowed even for an empty string, where it yields the null character; the
    // digit check below then rejects it.
    size_t i = text[0] == '-' ? 1 : 0;
    const size_t digitsFrom = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    // Turns away "", "-" and ".5": at least one digit must come before the point.
    if (i == digitsFrom) return false;
    if (i == text.size()) return true;
    if (text[i] != '.') return false;
    // For "293.15" the point is at i = 3 and the size is 6, which leaves 2 decimals. "5." leaves 0
    // and "1.234" leaves 3, and both fail the final range check.
    const size_t decimals = text.size() - i - 1;
    for (size_t k = i + 1; k < text.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(text[k]))) return false;
    return decimals >= 1 && decimals <= 2;
}

}  // namespace

TEST(MapRecords, EveryMapMatchesTheMapTable) {
    // The loop below visits table rows only, so a map added to the catalogue without a row would
    // go unnoticed but for this count.
    ASSERT_EQ(content::MapClassNames().size(), Table().size());
    for (const MapRow& row : Table()) {
        SCOPED_TRACE(row.cls);
        auto map = Utility::GetLevelDataClass(row.cls);
        // The record is dereferenced next, so a missing one ends the whole test here and later
        // rows are not checked.
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->name, row.name);
        EXPECT_EQ(map->bgPos, row.bgPos);
        EXPECT_EQ(map->bgIndex, row.bgIndex);
        EXPECT_EQ(map->ad, 0);

        const content::ParsedMap parsed = content::ParseMap(*map);
        EXPECT_EQ(parsed.skippedPathEntries, 0);
        EXPECT_TRUE(parsed.trackOrderOk);
        // Guards the indexing of the row's lists in the loop below.
        ASSERT_EQ(parsed.tracks.size(), row.corners.size());
        for (size_t t = 0; t < parsed.tracks.size(); ++t) {
            EXPECT_EQ(static_cast<int>(parsed.tracks[t].size()), row.corners[t]) << "track " << t;
            const double length = content::PolylineLength(parsed.tracks[t]);
            // The table holds whole units, so one percent is allowed either way: about 32 for a
            // track of 3230.
            EXPECT_NEAR(length, row.lengths[t], row.lengths[t] * 0.01) << "track " << t;
        }
        EXPECT_EQ(parsed.cannonEntries, row.cannons);
        EXPECT_EQ(parsed.badCannonEntries, 0);
        EXPECT_TRUE(parsed.cannonIndicesOk);
        EXPECT_EQ(static_cast<int>(parsed.cannons.size()), row.cannons);
        EXPECT_EQ(parsed.coinEntries, row.coinEntries);
        EXPECT_EQ(static_cast<int>(parsed.coins.size()), row.coinsUsed);
        ASSERT_TRUE(parsed.bgPos.has_value());
    }
}

TEST(MapRecords, TrackEntriesComeInTrackOrder) {
    for (std::string_view cls : content::MapClassNames()) {
        SCOPED_TRACE(std::string(cls));
        auto map = Utility::GetLevelDataClass(cls);
        int last = 0;
        for (const std::string& entry : Split(map->paths, '|')) {
            const int track = std::stoi(Split(entry, ',')[0]);
            // An entry may repeat the previous track number or go one higher: 0,0,1,1 passes,
            // while 0,1,0 and 0,0,2 fail.
            EXPECT_TRUE(track == last || track == last + 1) << entry;
            last = track;
        }
    }
}

TEST(MapRecords, NumbersHaveAtMostTwoDecimals) {
    for (std::string_view cls : content::MapClassNames()) {
        SCOPED_TRACE(std::string(cls));
        auto map = Utility::GetLevelDataClass(cls);
        // A text without '|', such as bgPos, comes out of the split as a single entry, so all four
        // texts can share the same loops.
        for (const std::string* text : {&map->paths, &map->cannons, &map->coins, &map->bgPos}) {
            for (const std::string& entry : Split(*text, '|')) {
                for (const std::string& field : Split(entry, ',')) {
                    if (field.empty()) continue;  // the deliberately short coin entries
                    EXPECT_TRUE(IsPlainNumber(field)) << "'" << field << "' in " << entry;
                }
            }
        }
    }
}

TEST(MapRecords, BrethrenOfTheCoastKeepsItsGivenFigures) {
    auto map = Utility::GetLevelDataClass("Brethren_Of_The_Coast");
    ASSERT_NE(map, nullptr);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(map->paths.rfind("0,100.2,503.5|0,141.2,497.5|0,173.2,490.5|", 0), 0u);
    const auto entries = Split(map->paths, '|');
    EXPECT_EQ(entries.back(), "0,293.15,397.5");
    // The cannons stand where a person has a better view of the track than
    // at first (403.4, 268.25 and 128.05, 289).
    EXPECT_EQ(map->cannons, "470,290,90,0|575,275,0,1");
    // The second entry starts with a comma and so has three fields, which leaves this map one
    // usable coin place out of two.
    EXPECT_EQ(map->coins, "578,79|,561,441");
    EXPECT_EQ(map->bgPos, "395,260");
    EXPECT_EQ(map->bgIndex, 1);
}

TEST(MapRecords, GivenCannonAndCoinEntries) {
    auto hands = Utility::GetLevelDataClass("hands_of_doom");
    // Both cannons moved off the lanes they stood over (first at 618.1, 283
    // and 188.75, 260); the second entry still carries index 0.
    EXPECT_EQ(hands->cannons, "200,380,-135,1|178,263,0,0");
    const content::ParsedMap parsed = content::ParseMap(*hands);
    // Parsing orders cannons by their index field, not by their place in the text, so cannons[0]
    // is the second entry, 178,263.
    ASSERT_EQ(parsed.cannons.size(), 2u);
    EXPECT_DOUBLE_EQ(parsed.cannons[0].x, 178);
    EXPECT_DOUBLE_EQ(parsed.cannons[0].y, 263);

    // powder_monkey's second coin entry has three fields and is skipped.
    auto monkey = Utility::GetLevelDataClass("powder_monkey");
    const auto coins = Split(monkey->coins, '|');
    // Must stop the test on failure, since both elements are read next.
    ASSERT_EQ(coins.size(), 2u);
    EXPECT_EQ(Split(coins[0], ',').size(), 2u);
    EXPECT_EQ(Split(coins[1], ',').size(), 3u);

    // scurvy_serpent's coin place once lay far off the screen (x 4107), where
    // a coin could be put and never hit; both its places are on the screen.
    auto serpent = Utility::GetLevelDataClass("scurvy_serpent");
    // The loop binds directly to a data member of the temporary ParsedMap, which keeps the whole
    // object alive until the loop ends. Going through a function that returns a reference would
    // not reliably do so.
    for (const content::MapPoint& coin : content::ParseMap(*serpent).coins) {
        EXPECT_GT(coin.x, 0);
        EXPECT_LT(coin.x, 800);
    }
}

TEST(MapRecords, ManyTracksRunParallelToAnAxis) {
    // Counts maps, not runs or tracks: each map adds at most one, however many straight stretches
    // it has.
    int withStraightRuns = 0;
    for (std::string_view cls : content::MapClassNames()) {
        auto map = Utility::GetLevelDataClass(cls);
        bool straight = false;
        for (const auto& corners : content::ParseMap(*map).tracks)
            for (size_t i = 1; i < corners.size(); ++i)
                straight |= corners[i].x == corners[i - 1].x || corners[i].y == corners[i - 1].y;
        withStraightRuns += straight;
    }
    // Half of the 26 maps in the table.
    EXPECT_GE(withStraightRuns, 13);
}

TEST(MapRecords, MadeByExactClassNameOnly) {
    EXPECT_NE(Utility::GetLevelDataClass("ye_death_spiral"), nullptr);
    EXPECT_EQ(Utility::GetLevelDataClass("ye death spiral"), nullptr);  // the display name
    // Lookup neither folds case nor, as the next line shows, trims spaces.
    EXPECT_EQ(Utility::GetLevelDataClass("Crossbones"), nullptr);
    EXPECT_EQ(Utility::GetLevelDataClass("crossbones "), nullptr);
    EXPECT_EQ(Utility::GetLevelDataClass(""), nullptr);
    EXPECT_EQ(Utility::GetLevelDataClass("baseleveldata"), nullptr);

    // Each call makes a record of its own.
    auto a = Utility::GetLevelDataClass("crossbones");
    auto b = Utility::GetLevelDataClass("crossbones");
    ASSERT_NE(a, nullptr);
    // Emptying one record must leave the other filled, which a shared record would not.
    a->paths.clear();
    EXPECT_FALSE(b->paths.empty());
    // The object must really be of the map's own class, not a plain baseleveldata filled with the
    // same texts.
    EXPECT_NE(dynamic_cast<crossbones*>(b.get()), nullptr);
}
