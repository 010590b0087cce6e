/*
 * Turns a stage and level number into a playable setup by joining two constant tables: one row per
 * map with its defaults, and one row per level that names a map and overrides some of them.
 * InitLevel is the way in; it finds the level's row, lets GetDefaultLevelInit create the chains
 * and fill in the map's values, then writes the level's own values on top. The constructor
 * separately builds the lists of stage and level names from the stage sizes, so those sizes and
 * the level table must be changed together.
 */
#include "gameplay/Levels.h"

#include <cmath>
#include <memory>

#include "gameplay/BallLine.h"
#include "gameplay/Level.h"

namespace {

// --- Map defaults (all 26 maps)
const std::vector<MapDefaults> kMaps = {
    {"ye_death_spiral", 1, 1500, 4, 1, 0.5f, 6, 0.5f},
    {"Brethren_Of_The_Coast", 1, 2000, 4, 1, 0.5f, 6, 0.5f},
    {"crossbones", 1, 2000, 4, 1, 0.5f, 6, 0.5f},
    {"hands_of_doom", 2, 2000, 4, 1, 0.5f, 3, 0.25f},
    {"shipping_lanes", 1, 2000, 4, 1, 0.5f, 6, 0.5f},
    {"scurvy_serpent", 1, 1000, 4, 1, 0.5f, 6, 0.5f},
    {"high_seas", 1, 2000, 4, 1, 0.5f, 6, 0.5f},
    {"whirlpools", 2, 2000, 4, 1, 0.5f, 6, 0.25f},
    {"raid_of_terror", 1, 2000, 4, 1, 0.5f, 6, 0.5f},
    {"dead_reckoning", 1, 2000, 4, 1, 0.5f, 10, 0.5f},
    {"bermuda_triangle", 1, 2000, 4, 1, 0.5f, 6, 0.5f},
    {"come_about", 1, 2000, 4, 1, 0.5f, 6, 0.5f},
    {"Shiver_Me_Timbers", 2, 2000, 4, 1, 0.5f, 6, 0.25f},
    {"treasure_hunt", 1, 2000, 4, 1, 0.5f, 6, 0.5f},
    {"hold_the_line", 1, 2000, 4, 1, 0.5f, 8, 0.5f},
    {"behind_these_pirate_eyes", 1, 2000, 4, 1, 0.5f, 6, 0.5f},
    {"treacherous_reef", 1, 2000, 4, 1, 0.5f, 6, 0.5f},
    {"sea_monster", 1, 2000, 4, 1, 0.5f, 6, 0.5f},
    {"Isthmus_of_Panama", 2, 2000, 4, 1, 0.5f, 6, 0.25f},
    {"trade_winds", 1, 1800, 4, 1, 0.5f, 6, 0.5f},
    {"sands_of_time", 1, 2000, 4, 1, 0.5f, 6, 0.5f},
    {"slimey_pete", 1, 2000, 4, 1, 0.5f, 6, 0.5f},
    {"landfall", 1, 2000, 4, 1, 0.5f, 6, 0.5f},
    {"plunder_path", 2, 2000, 4, 1, 0.5f, 8, 0.25f},
    {"powder_monkey", 1, 2000, 4, 1, 0.5f, 6, 0.5f},
    {"shipwreck_cove", 2, 2000, 4, 1, 0.5f, 6, 0.25f},
};

// --- The 78 levels in playing order
// name, map, raise %, colours, max speed, repeat odds, start share per chain
const std::vector<LevelEntry> kLevels = {
    {"1-1", "ye_death_spiral", 0, 4, 1, 6, 0.5f},
    {"1-2", "Brethren_Of_The_Coast", 0, 4, 1, 6, 0.5f},
    {"1-3", "crossbones", 0, 4, 1, 6, 0.5f},
    {"1-4", "hands_of_doom", 0, 4, 1, 3, 0.25f},
    {"2-1", "shipping_lanes", 0, 4, 1, 6, 0.5f},
    {"2-2", "scurvy_serpent", 0, 4, 1, 6, 0.5f},
    {"2-3", "high_seas", 0, 4, 1, 6, 0.5f},
    {"2-4", "whirlpools", 0, 4, 1, 6, 0.25f},
    {"3-1", "raid_of_terror", 10, 4, 1.25f, 6, 0.5f},
    {"3-2", "dead_reckoning", 10, 4, 1.25f, 10, 0.5f},
    {"3-3", "bermuda_triangle", 10, 4, 1, 6, 0.5f},
    {"3-4", "come_about", 10, 4, 1.25f, 6, 0.5f},
    {"4-1", "Shiver_Me_Timbers", 20, 4, 1.25f, 6, 0.25f},
    {"4-2", "treasure_hunt", 20, 4, 1.25f, 6, 0.5f},
    {"4-3", "hold_the_line", 20, 4, 1.25f, 8, 0.5f},
    {"4-4", "behind_these_pirate_eyes", 20, 4, 1.25f, 6, 0.5f},
    {"5-1", "treacherous_reef", 30, 4, 1.25f, 6, 0.5f},
    {"5-2", "sea_monster", 30, 4, 1.25f, 6, 0.5f},
    {"5-3", "Isthmus_of_Panama", 30, 4, 1.25f, 6, 0.25f},
    {"5-4", "trade_winds", 30, 4, 1.25f, 6, 0.5f},
    {"6-1", "sands_of_time", 40, 4, 1.25f, 6, 0.5f},
    {"6-2", "slimey_pete", 40, 4, 1.25f, 6, 0.5f},
    {"6-3", "landfall", 40, 4, 1.25f, 6, 0.5f},
    {"6-4", "plunder_path", 40, 4, 1, 8, 0.25f},
    {"6-5", "powder_monkey", 40, 4, 1.25f, 6, 0.5f},
    {"7-1", "shipwreck_cove", 50, 4, 1, 6, 0.25f},
    {"7-2", "raid_of_terror", 50, 5, 1.25f, 6, 0.5f},
    {"7-3", "dead_reckoning", 50, 5, 1.25f, 10, 0.5f},
    {"7-4", "ye_death_spiral", 50, 5, 1.25f, 6, 0.5f},
    {"7-5", "behind_these_pirate_eyes", 50, 5, 1.25f, 6, 0.5f},
    {"8-1", "high_seas", 60, 5, 1.25f, 6, 0.7f},
    {"8-2", "trade_winds", 60, 5, 1.25f, 6, 0.7f},
    {"8-3", "treasure_hunt", 60, 5, 1.25f, 6, 0.6f},
    {"8-4", "shipping_lanes", 60, 5, 1.25f, 6, 0.7f},
    {"8-5", "landfall", 60, 5, 1.25f, 6, 0.7f},
    {"9-1", "hands_of_doom", 70, 5, 1.25f, 3, 0.15f},
    {"9-2", "sands_of_time", 70, 5, 1.25f, 6, 0.5f},
    {"9-3", "scurvy_serpent", 70, 5, 1.25f, 6, 0.5f},
    {"9-4", "hold_the_line", 70, 5, 1, 8, 0.5f},
    {"9-5", "shipwreck_cove", 70, 5, 1, 6, 0.25f},
    {"10-1", "sea_monster", 80, 5, 1.25f, 4, 0.2f},
    {"10-2", "whirlpools", 80, 5, 1.25f, 4, 0.05f},
    {"10-3", "slimey_pete", 80, 5, 1.5f, 6, 0.5f},
    {"10-4", "treacherous_reef", 80, 5, 1.5f, 6, 0.5f},
    {"10-5", "Brethren_Of_The_Coast", 80, 5, 1.25f, 6, 0.45f},
    {"10-6", "powder_monkey", 80, 5, 1.25f, 6, 0.5f},
    {"11-1", "bermuda_triangle", 90, 5, 1.5f, 6, 0.5f},
    {"11-2", "plunder_path", 90, 5, 1.25f, 4, 0.25f},
    {"11-3", "come_about", 90, 5, 1.25f, 6, 0.65f},
    {"11-4", "crossbones", 90, 5, 1.5f, 6, 0.3f},
    {"11-5", "Isthmus_of_Panama", 90, 5, 1.25f, 6, 0.25f},
    {"11-6", "Shiver_Me_Timbers", 90, 5, 1.25f, 4, 0.25f},
    {"12-1", "sands_of_time", 90, 6, 1.5f, 4, 0.1f},
    {"12-2", "high_seas", 90, 6, 1.5f, 4, 0.3f},
    {"12-3", "slimey_pete", 90, 6, 1.5f, 5, 0.5f},
    {"12-4", "behind_these_pirate_eyes", 90, 6, 1.5f, 4, 0.5f},
    {"12-5", "scurvy_serpent", 90, 6, 1.25f, 4, 0.1f},
    {"12-6", "hands_of_doom", 90, 6, 1.25f, 4, 0.05f},
    {"13-1", "shipwreck_cove", 80, 6, 1, 4, 0.05f},
    {"13-2", "landfall", 90, 6, 1.25f, 4, 0.4f},
    {"13-3", "bermuda_triangle", 90, 6, 1.25f, 4, 0.5f},
    {"13-4", "raid_of_terror", 90, 6, 1.25f, 4, 0.5f},
    {"13-5", "ye_death_spiral", 90, 6, 1.25f, 4, 0.5f},
    {"13-6", "trade_winds", 90, 6, 1.25f, 4, 0.5f},
    {"14-1", "whirlpools", 70, 6, 1, 4, 0.05f},
    {"14-2", "treasure_hunt", 90, 6, 1.25f, 4, 0.25f},
    {"14-3", "come_about", 90, 6, 1.25f, 4, 0.25f},
    {"14-4", "Shiver_Me_Timbers", 90, 6, 1, 4, 0.1f},
    {"14-5", "crossbones", 90, 6, 1.25f, 4, 0.25f},
    {"14-6", "Brethren_Of_The_Coast", 90, 6, 1.25f, 4, 0.35f},
    {"14-7", "plunder_path", 60, 6, 1.25f, 4, 0.05f},
    {"15-1", "sea_monster", 20, 6, 1.25f, 4, 0.05f},
    {"15-2", "treacherous_reef", 80, 6, 1.25f, 4, 0.5f},
    {"15-3", "shipping_lanes", 80, 6, 1.25f, 4, 0.5f},
    {"15-4", "hold_the_line", 80, 6, 1.25f, 4, 0.1f},
    {"15-5", "powder_monkey", 80, 6, 1.25f, 4, 0.1f},
    {"15-6", "dead_reckoning", 80, 6, 1.25f, 4, 0.1f},
    {"15-7", "Isthmus_of_Panama", 80, 6, 1.25f, 4, 0.1f},
};

// Levels per stage: five stages of 4, four of 5, four of 6, two of 7.
constexpr int kStageSizes[] = {4, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7};

}  // namespace

// Builds the names by counting. The first stage, of size 4, adds "1,2,3,4" to stageList and "1-1"
// to "1-4" to levelList. Over all stages this makes 78 names, the order GetLevelId relies on.
Levels::Levels(MainPage* _rootMovie) : rootMovie(_rootMovie) {
    int stage = 1;
    for (int size : kStageSizes) {
        std::string list;
        for (int l = 1; l <= size; ++l) {
            if (l > 1) list += ",";
            list += std::to_string(l);
            levelList.push_back(std::to_string(stage) + "-" + std::to_string(l));
        }
        stageList.push_back(list);
        ++stage;
    }
}

// The id is the position in levelList: "1-1" is 0, "2-1" is 4 after the four levels of the first
// stage, and "15-7" is 77. An unknown name gives -1.
int Levels::GetLevelId(std::string_view levelName) const {
    for (size_t i = 0; i < levelList.size(); ++i)
        if (levelList[i] == levelName) return static_cast<int>(i);
    return -1;
}

// The name must match exactly, including capitals, which the map names use unevenly. The pointer
// leads into the constant table, so callers must not free it; an unknown map gives null.
const MapDefaults* Levels::FindMap(std::string_view map) {
    for (const auto& m : kMaps)
        if (m.map == map) return &m;
    return nullptr;
}

// Searches by name, not by position, so the rows' order does not matter here. Null means there is
// no such level, and InitLevel depends on that answer.
const LevelEntry* Levels::FindLevel(std::string_view name) {
    for (const auto& e : kLevels)
        if (e.name == name) return &e;
    return nullptr;
}

const std::vector<MapDefaults>& Levels::Maps() { return kMaps; }
const std::vector<LevelEntry>& Levels::Entries() { return kLevels; }

// Raises the map's score target by the level's percentage. Level "5-4" plays trade_winds, whose
// target is 1800, with a raise of 30: 1800 x 1.3 = 2340. The same map in "8-2" is raised by 60 and
// asks for 2880.
float Levels::StopScoreOf(const LevelEntry& entry) {
    const MapDefaults* map = FindMap(entry.map);
    // A level row naming an unknown map gets a target of 0, which Level::EnterFrame treats as a
    // gauge that never fills.
    if (!map) return 0;
    // Every product of the table is a whole number; rounding removes the
    // single-precision residue of factors such as 1.3.
    const float factor = 1.0f + static_cast<float>(entry.raisePct) / 100.0f;
    return std::round(map->stopScore * factor);
}

void Levels::InitLevel(Level& level) {
    // The indices count from 0 and the names from 1: stageIndex 2 with levelIndex 0 is "3-1".
    level.levelName = std::to_string(level.stageIndex + 1) + "-" + std::to_string(level.levelIndex + 1);
    // Old chains and the old map name go before the lookup, so an unknown level ends up with
    // neither. The other settings keep their earlier values in that case.
    level.ballLines.clear();
    level.backgroundScreen.clear();
    const LevelEntry* entry = FindLevel(level.levelName);
    if (!entry) return;
    // Must be set before the next call, which finds the map through this field and not through an
    // argument.
    level.backgroundScreen = std::string(entry->map);
    GetDefaultLevelInit(level);
    // From here the level's row replaces the map's defaults, so these lines have to stay below the
    // call above. levelMinSpeed has no override and remains the map's value.
    level.stopScore = StopScoreOf(*entry);
    level.numBallColors = entry->numBallColors;
    level.levelMaxSpeed = entry->levelMaxSpeed;
    level.repeatOdds = entry->repeatOdds;
    // The share applies to each chain separately. "9-1" plays hands_of_doom with two chains: both
    // are created with 0.25 and then set to 0.15.
    for (auto& line : level.ballLines) line->numBallsStartPct = entry->numBallsStartPct;
}

// Adds chains without removing existing ones, so the caller has to empty ballLines first, as
// InitLevel does. An unknown map leaves the level as it was.
void Levels::GetDefaultLevelInit(Level& level) {
    const MapDefaults* map = FindMap(level.backgroundScreen);
    if (!map) return;
    for (int i = 0; i < map->chains; ++i) {
        // The chain keeps company with the level that owns it: it is handed the level's address,
        // which is why Level cannot be copied without trouble for its chains.
        auto line = std::make_unique<BallLine>(rootMovie, &level);
        // Since the list starts empty, the index equals the chain's place in ballLines: 0 and 1 on
        // a map with two chains.
        line->myIndex = i;
        line->numBallsStartPct = map->numBallsStartPct;
        // Ownership moves to the level here and leaves line empty, so its fields have to be set
        // before this call.
        level.AddBallLine(std::move(line));
    }
    // The target without any raise; InitLevel overwrites it with the result of StopScoreOf.
    level.stopScore = map->stopScore;
    level.numBallColors = map->numBallColors;
    level.levelMaxSpeed = map->levelMaxSpeed;
    level.levelMinSpeed = map->levelMinSpeed;
    level.repeatOdds = map->repeatOdds;
}
