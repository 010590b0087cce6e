#pragma once
// The game's global constants: ball geometry, sound ids, platform codes.
// Class-wide and fixed; the only thing that changes at run time is the level
// count, which init() copies into LevelConfig at every controller start.

struct GameConfig {
    // --- Platform codes (GameData::Platform)
    static constexpr int IPHONE = 1;    // the platform whose bridge is a stub
    static constexpr int ANDROID = 2;   // the phone host with the full bridge

    // --- Design area in scene units (800 x 480 design units / 100)
    static constexpr float Game_Width = 8.0f;
    static constexpr float Game_Height = 4.8f;

    // --- Balls (design units)
    static constexpr int Destroyer = 100;          // special ball colour value
    static constexpr int ballRadius = 18;
    static constexpr int ballRadius2 = 15;         // snap-speed unit of an inserted ball, times the level's speed factor
    static constexpr int ballSize = 36;            // diameter; two balls touch when their waypoints differ by this
    static constexpr float ballRadiusRadius = 9.0f;
    static constexpr int BaseScore = 4;

    // --- Sound ids for SoundManage::PlaySound. The clip of id N is "sound_N".
    static constexpr int ButtonClip = 1;           // any button, choosing a level
    static constexpr int LevelBeginClip = 2;       // chain intro
    static constexpr int LevelShowClip = 3;        // chain intro
    static constexpr int ShootClip = 4;            // cannon fires
    static constexpr int HitedClip = 5;            // a shot ball hits a chain
    static constexpr int CurshClip = 6;            // balls burst
    // Ids 7 ... 11 are the five combo steps, rising: combo level k plays
    // kFirstComboClip + k - 1 (clamped by the caller to the last step).
    static constexpr int kFirstComboClip = 7;
    static constexpr int kComboClipCount = 5;
    static constexpr int LevelCompletedClip = 12;
    static constexpr int WarnClip = 13;            // a chain nears the hole
    static constexpr int LostClip = 14;
    static constexpr int BombClip = 15;
    static constexpr int BackClip = 16;            // a chain is pulled back
    static constexpr int ClockClip = 17;           // slow-down clock runs
    static constexpr int NewRecordClip = 18;
    static constexpr int CoinClip = 19;
    static constexpr int kFirstSoundId = 1;
    static constexpr int kLastSoundId = 19;

    // Sets LevelConfig::total_level to the number of levels in the level
    // table. The controller counts the table (it lives above this library)
    // and passes the count; called at every controller start, before
    // GameData::InitGameData.
    static void init(int levelCount);
};
