#pragma once
// --- GameData: the player's saved progress and the run's settings.
// Class-wide state only. Loaded once per process from the preference store
// (InitGameData); from then on the in-memory lists are the truth and every
// change is written through to the store at once and mirrored to the host
// through the bridge. Nothing is written at exit.
//
// Level numbers are 1-based: entry i of a list belongs to level i + 1.
// Stored lists are the decimal entries joined with "|", no trailing "|":
//   "levelStarString", "levelScoreString"  one entry per level (78)
//   "HintString"                           15 hint counters
//
// Sections: Fields, Start-up, Host answers, Saving, Reading, Forwarding, Helpers
#include <string>
#include <string_view>
#include <vector>

#include "flow/GameConfig.h"
#include "platform/Handle.h"

namespace platform {
class Engine;
class PreferenceStore;
}
class PhoneInterface;

struct GameData {
    // --- Fields
    // The one host bridge, set by the controller at the first start. Every
    // host call checks it is present.
    static inline platform::Ref<PhoneInterface> GameInterface;
    static inline int HIGHSCORE = 0;          // overall high score known in this run; never falls
    static inline int SubmitHighScore = 0;    // highest overall score already sent to the leaderboard
    static inline bool music = true;          // music switch
    static inline bool sound = true;          // sound-effects switch
    // Volumes in per cent, 0 ... 100. The switches and volumes are kept in
    // the store under keys of their own ("MusicOn", "SoundOn",
    // "MusicVolume", "SoundVolume"), so a player's sound settings last.
    static inline int musicVolume = 100;
    static inline int soundVolume = 100;
    static inline bool Init = false;          // bridge and saved data set up (once per process)
    static inline std::vector<int> levelStarAry;
    static inline std::vector<int> levelScoreAry;
    static inline std::vector<int> HintArr;
    static inline bool IsDebug = false;       // wipes the store at start, sends nothing to the host
    static inline int Platform = GameConfig::ANDROID;
    static inline bool ShowMainAd = false;
    // Base address of the maker's web server, for the recommend popup's icons.
    static inline std::string ServerHost = "https://broadside.example/";
    static inline std::string image_Path = "images/icon/";
    static inline std::string tujian_icon;
    static inline std::string tujian_appId;
    static inline int tuijian_Rate = 0;       // tenths: chance a popup opens by itself
    static inline bool canRequest = true;     // still to decide whether to ask the host for its copy
    static inline bool CanSubmitToServer = false;
    static inline std::string RateAppId;
    static inline int logTime = 0;            // starts of the game, counted in the store
    static inline int Rated = 0;
    static inline int SaveTims = 0;
    static inline int AdMinLevel = 15;
    static inline int InterAd_rate = 5;       // tenths: interstitial chance on the other platform

    static constexpr int kHintCount = 15;
    static constexpr int kHintStart = 2;
    static constexpr int kMinListParts = 6;   // fewer "|" parts: the list is treated as absent
    static constexpr int kMinHintParts = 11;
    static constexpr size_t kMaxListBytes = 16 << 10;   // a stored list text longer than this is cut on read
    // The valid range of stored values; values outside are read as the
    // nearest end (never wrapped), with one log line per list.
    static constexpr int kMaxLevelScore = 9999999;   // 78 of them still sum within an int
    static constexpr int kMaxStars = 3;
    static constexpr int kMaxHint = 999;

    // The engine whose preference store and log GameData uses. The controller
    // binds it before InitGameData (the bridge's engine is taken when it was
    // not); without one nothing is read or written.
    static void Bind(platform::Engine& engine);
    static platform::Engine* BoundEngine();
    // Everything back to its state at process start (tests). Also unbinds.
    static void Reset();

    // --- Start-up
    // Loads settings and progress from the store (once per process, after
    // GameConfig::init). On a fresh install asks the host for its copy.
    static void InitGameData();
    // Settings of our own beside the host's, read from the store:
    // "Platform" (int): 1 runs as the other platform (GameConfig::IPHONE),
    // 2 as the phone host; missing or 0 keeps `fallback`; anything else is
    // logged and keeps it. Read before the bridge is made.
    static int PlatformSetting(platform::PreferenceStore& prefs, int fallback);
    // "ServerHost" (string): the icon server's base address, taken when it
    // is an http or https address ending in '/'; anything else is logged and
    // the built-in address stays. Read by InitGameData.
    static void ReadServerHost(platform::PreferenceStore& prefs);

    // Reads and writes the sound settings (a stored value that is not one
    // of the allowed ones is logged and the default kept).
    static void LoadSoundSettings();
    static void SaveSoundSettings();

    // --- Host answers
    // Type "star" or "score", Data a list text from the host. The host's
    // list is merged into the one in memory (per level the higher value), so
    // an answer that arrives after levels were completed in this run keeps
    // them; then stored. A text of fewer than 6 parts is logged and ignored,
    // and so is an answer that comes before the progress is loaded.
    static void LoadGameData(std::string_view Type, std::string_view Data);

    // --- Saving (level numbers 1 ... total_level; others are logged and ignored)
    // Stores the stars of a completed level and unlocks the next one.
    static void SaveLevelStar(int lev, int strNum);
    // Stores a new best score of a level and submits the overall high score.
    static void saveLevelScore(int lev, int sco);
    // Both at once; the other platform's path (does nothing on the phone host).
    // A won level's stars and score (SaveLevelStar, then saveLevelScore) as
    // one write to the store.
    static void SaveLevelWin(int lev, int strNum, int sco);
    static void SaveLeveStarAndScore(int lev, int strNum, int sco);
    static void SaveDataToServer();
    static void saveHighSore(bool submit);
    static void saveHighSore(int tempHigh, bool submit);
    static void SaveHint(int Index, int Value);

    // --- Reading (0 outside 1 ... total_level)
    static int getScoreOflevel(int lev);
    static int getStarOfLevel(int lev);
    // The larger of the level-score sum and any higher score learnt from the
    // leaderboard in this run; stored under "HIGHSCORES" when it rises.
    static int getHighScore();

    // --- Forwarding to the bridge
    static void ShowLeaderBoard();
    static void ShowMoreGame();
    static void HideAd();
    static void ShowAd();
    static void ShowInterstitial();
    static void Out(std::string_view str);

    // --- Helpers
    // The list text: entries joined with "|".
    static std::string JoinList(const std::vector<int>& list);
    // Splits a list text on "|". Entries that are not decimal integers read as
    // 0, entries outside lo ... hi as the nearest end; one log line each names
    // the source and the first such entry.
    static std::vector<int> ParseList(std::string_view text, std::string_view source, int lo = 0,
                                      int hi = kMaxLevelScore);
    // Two host texts of one kind that wait together, made one: per level the
    // higher entry of the two lists (so merging loses nothing the game would
    // have kept), or the text that is a list when only one is; the later
    // text when neither is. Pure text work, safe on any thread.
    static std::string MergeListTexts(const std::string& waiting, const std::string& incoming);
    // Two waiting leaderboard scores: the higher, or the one that is a number.
    static std::string MergeScoreTexts(const std::string& waiting, const std::string& incoming);
    // Up to 32 characters of outside text for a log line, control characters
    // shown as '?', so a hostile text cannot forge or flood log lines.
    static std::vector<std::string_view> SplitList(std::string_view text);
    // Up to 32 characters of outside text for a log line, control characters
    // shown as '?', so a hostile text cannot forge or flood log lines.
    static std::string Quote(std::string_view text);
    static std::string CappedListText(std::string text, std::string_view source);
    // A decimal integer (surrounding blanks allowed); false for anything else.
    static bool ParseInt(std::string_view text, int& out);

private:
    static inline platform::Engine* engine_ = nullptr;
    static inline bool loaded_ = false;   // InitGameData has run
    static void Log(std::string_view line);
    static void StoreString(std::string_view key, std::string_view value);
    static void StoreInt(std::string_view key, int value);
    static bool ValidLevel(int lev, std::string_view op);
    static bool PhoneBridge();
    static void ApplyProgressDefaults();
    static void RaiseUnlockFromScores();
    static void UnlockAfter(int lev);
    static bool MergeList(std::vector<int>& list, std::string_view text, std::string_view source, int hi);
};
