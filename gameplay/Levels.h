#pragma once
// --- The level table
// The 78 levels in playing order, the map each is played on and its
// difficulty. Every parameter is taken in two steps: the map's defaults, then
// the level's own changes. The table is part of the program; nothing is read
// from files.
#include <string>
#include <string_view>
#include <vector>

class Level;
class MainPage;

// The defaults a map gives every level played on it.
struct MapDefaults {
    std::string_view map;       // map class name, e.g. "ye_death_spiral"
    int chains;                 // 1 or 2 tracks
    float stopScore;
    int numBallColors;
    float levelMaxSpeed;
    float levelMinSpeed;
    int repeatOdds;
    float numBallsStartPct;     // the same for every chain of the map
};

// One row of the level table.
struct LevelEntry {
    std::string_view name;      // "4-2"
    std::string_view map;
    int raisePct;               // score target raise over the map default, percent
    int numBallColors;
    float levelMaxSpeed;
    int repeatOdds;
    float numBallsStartPct;     // every chain of the level
};

class Levels {
public:
    // `_rootMovie` may be null when the table is only asked for its size.
    explicit Levels(MainPage* _rootMovie = nullptr);

    MainPage* rootMovie = nullptr;
    std::vector<std::string> stageList;   // "1,2,3,4" ... one per stage
    std::vector<std::string> levelList;   // "1-1" ... "15-7"

    // Index of the first level of that name, or -1.
    int GetLevelId(std::string_view levelName) const;
    // Name, chains and parameters of `level` from its stageIndex and levelIndex.
    void InitLevel(Level& level);
    // The chains and map defaults for level.backgroundScreen.
    void GetDefaultLevelInit(Level& level);

    // --- Read-only views of the table (tests, the simulator, the level select).
    static const MapDefaults* FindMap(std::string_view map);
    static const LevelEntry* FindLevel(std::string_view name);
    static const std::vector<MapDefaults>& Maps();
    static const std::vector<LevelEntry>& Entries();
    // The score target of a level entry: map default x (1 + raise), in single
    // precision as the table was balanced.
    static float StopScoreOf(const LevelEntry& entry);
};
