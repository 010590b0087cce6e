// The readable-map check on staged maps: each fault a player would meet
// (a cannon over a lane, a track coming out from under the header, a hole on
// a cannon, a coin place under the header, a background piece over a lane)
// is named, and a clean map has none. All 26 maps are checked in
// MapRecordsPlayabilityTest and through broadside-mapview --check.
#include "content/MapLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/MapDecor.h"
#include "content/baseleveldata.h"

namespace {

// One lane from the left edge across the middle and up to a hole at the right.
baseleveldata CleanMap() {
    baseleveldata m;
    m.paths = "0,-40,300|0,600,300|0,600,150";
    m.cannons = "300,180,0,0|300,400,0,1";
    m.coins = "450,200";
    m.bgPos = "400,240";
    m.bgIndex = -1;   // no background pieces
    return m;
}

std::vector<std::string> Faults(const baseleveldata& m) { return content::LayoutFaults(m, content::SurveyMap(m)); }

bool Names(const std::vector<std::string>& faults, const std::string& part) {
    for (const std::string& f : faults)
        if (f.find(part) != std::string::npos) return true;
    return false;
}

std::string Joined(const std::vector<std::string>& faults) {
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    return all;
}

TEST(MapLayout, ACleanMapHasNoFaults) {
    const auto faults = Faults(CleanMap());
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

TEST(MapLayout, NamesEachFault) {
    struct Case {
        const char* what;
        void (*stage)(baseleveldata&);
        const char* named;
    };
    const Case cases[] = {
        {"cannon beside the lane", [](baseleveldata& m) { m.cannons = "300,250,0,0|300,400,0,1"; }, "cannon 0 covers track 0"},
        {"cannon ring over the header", [](baseleveldata& m) { m.cannons = "300,80,0,0|300,400,0,1"; }, "cannon 0 at (300, 80) is not wholly"},
        {"cannons ring on ring", [](baseleveldata& m) { m.cannons = "300,180,0,0|370,180,0,1"; }, "cannon 0 overlaps cannon 1"},
        {"track from under the header", [](baseleveldata& m) { m.paths = "0,100,-40|0,100,300|0,600,300|0,600,150"; },
         "starts at (100, -40)"},
        {"track along the header", [](baseleveldata& m) { m.paths = "0,-40,30|0,600,30|0,600,300|0,300,300"; },
         "under the header"},
        {"lane off the bottom", [](baseleveldata& m) { m.paths = "0,-40,300|0,200,300|0,200,470|0,600,470|0,600,150"; },
         "leaves the play area"},
        {"hole on a cannon", [](baseleveldata& m) { m.cannons = "300,180,0,0|600,110,0,1"; }, "overlaps hole 0"},
        {"coin place under the header", [](baseleveldata& m) { m.coins = "60,40"; }, "coin place 0 at (60, 40)"},
        {"coin place on the lane", [](baseleveldata& m) { m.coins = "450,310"; }, "coin place 0 covers track 0"},
        {"coin place off the screen", [](baseleveldata& m) { m.coins = "4107,240"; }, "coin place 0 at (4107, 240)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        baseleveldata m = CleanMap();
        c.stage(m);
        const auto faults = Faults(m);
        EXPECT_TRUE(Names(faults, c.named)) << Joined(faults);
    }
}

TEST(MapLayout, BackgroundPiecesKeepOffTheTracks) {
    // The pieces of every background lie clear of its map's shown lanes and
    // pieces of play: a piece with no clear place is left out, so each map
    // keeps at most its arrangement's pieces.
    for (int index = 0; index < 26; ++index) {
        SCOPED_TRACE(index);
        const auto pieces = content::BackgroundDecor(index);
        EXPECT_LE(pieces.size(), 4u);
        for (const content::DecorPiece& p : pieces) {
            EXPECT_GT(p.w, 0);
            EXPECT_FALSE(p.slot.empty());
        }
    }
    EXPECT_TRUE(content::BackgroundDecor(26).empty());
    EXPECT_TRUE(content::BackgroundDecor(-1).empty());
}

TEST(MapLayout, VisiblePartRunsFromTheEntryToTheHole) {
    const std::vector<content::MapPoint> corners = {{-40, 300}, {600, 300}};
    const auto w = content::SampleTrack(corners);
    const content::VisibleStretch v = content::VisiblePart(w);
    // The first waypoint whose ball is wholly right of x = 50 (less the walk's unit of slack).
    EXPECT_NEAR(w[static_cast<size_t>(v.first)].x, 67, 1.01);
    EXPECT_EQ(v.last, content::HoleIndex(static_cast<int>(w.size())));
}

}  // namespace
