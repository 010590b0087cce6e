/*
 * Holds the player's progress and settings in static fields and keeps them in step with the
 * preference store and the host's copy. InitGameData fills the lists from stored text and has to
 * run, with the level count set, before host answers are merged. After that a better result raises
 * the lists, is stored as text joined by '|' and, on the phone host, is sent to the bridge. Host
 * answers take the opposite way through LoadGameData and are merged entry by entry, so a merge
 * lowers nothing.
 */
#include "flow/GameData.h"

#include "flow/CalmSeas.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <tuple>
#include <type_traits>

#include "flow/LevelConfig.h"
#include "flow/PhoneInterface.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Text.h"

// --- Binding and reset

void GameData::Bind(platform::Engine& engine) { engine_ = &engine; }

platform::Engine* GameData::BoundEngine() { return engine_; }

namespace {

// The fields Reset puts back, by name. Their values at start are the
// header's initialisers, so a default is written in one place only: the
// copy below is made while the program starts, after the fields it copies
// (they are defined before it in this file, through the header) and before
// anything can change them. A field added to GameData belongs in this list.
auto ResetFields() {
    return std::tie(GameData::GameInterface, GameData::HIGHSCORE, GameData::SubmitHighScore,
                    GameData::music, GameData::sound, GameData::musicVolume, GameData::soundVolume,
                    GameData::Init, GameData::levelStarAry, GameData::levelScoreAry, GameData::HintArr,
                    GameData::IsDebug, GameData::Platform,
                    GameData::ShowMainAd, GameData::ServerHost, GameData::image_Path, GameData::tujian_icon,
                    GameData::tujian_appId, GameData::tuijian_Rate, GameData::canRequest,
                    GameData::CanSubmitToServer, GameData::RateAppId, GameData::logTime, GameData::Rated,
                    GameData::SaveTims, GameData::AdMinLevel, GameData::InterAd_rate);
}

template <class... T>
std::tuple<std::decay_t<T>...> CopyOf(const std::tuple<T...>& fields) {
    // Converting to decayed types copies the values. A tuple of references would follow the live
    // fields, and Reset would then assign each field to itself.
    return fields;
}

const auto kAtStart = CopyOf(ResetFields());

}  // namespace

void GameData::Reset() {
    engine_ = nullptr;
    loaded_ = false;
    ResetFields() = kAtStart;
    CalmSeas::Reset();
}

// --- Helpers

void GameData::Log(std::string_view line) {
    if (engine_) engine_->log().Write(line);
}

void GameData::StoreString(std::string_view key, std::string_view value) {
    if (engine_) engine_->prefs().SetString(key, value);
}

void GameData::StoreInt(std::string_view key, int value) {
    if (engine_) engine_->prefs().SetInt(key, value);
}

bool GameData::ValidLevel(int lev, std::string_view op) {
    // The lists are checked as well as the level count, since they may be shorter; callers index
    // lev - 1 straight after this.
    if (lev >= 1 && lev <= LevelConfig::total_level && lev <= static_cast<int>(levelStarAry.size()) &&
        lev <= static_cast<int>(levelScoreAry.size()))
        return true;
    Log(std::string(op) + ": level " + std::to_string(lev) + " is outside 1 ... " +
        std::to_string(LevelConfig::total_level) + "; ignored");
    return false;
}

bool GameData::PhoneBridge() { return Platform == GameConfig::ANDROID && GameInterface; }

std::string GameData::JoinList(const std::vector<int>& list) {
    std::string out;
    out.reserve(list.size() * 2);
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += '|';
        out += std::to_string(list[i]);
    }
    return out;
}

std::vector<std::string_view> GameData::SplitList(std::string_view text) {
    return platform::Split(text, '|');
}

std::string GameData::Quote(std::string_view text) {
    // At most 32 bytes of the text are quoted, and control characters turn into '?', so a line
    // break in a bad text does not split the log line.
    std::string out(text.substr(0, 32));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    if (text.size() > 32) out += "...";
    return out;
}

// A list of a few hundred small numbers: a stored text far longer is cut to
// its first entries that fit, so a huge value cannot slow the start or fill
// the memory.
std::string GameData::CappedListText(std::string text, std::string_view source) {
    if (text.size() <= kMaxListBytes) return text;
    const size_t size = text.size();
    // Searching back from the limit cuts at a bar, so no number is split: if the limit falls
    // inside 345 in "12|345", the text ends at 12.
    const size_t bar = text.rfind('|', kMaxListBytes);
    text.resize(bar == std::string::npos ? kMaxListBytes : bar);
    text.shrink_to_fit();
    Log(std::string(source) + ": stored text of " + platform::SizeText(size) + " is far longer than a list of levels; only its first " +
        platform::SizeText(text.size()) + " are read");
    return text;
}

bool GameData::ParseInt(std::string_view text, int& out) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return platform::ParseWhole(text, out);
}

std::vector<int> GameData::ParseList(std::string_view text, std::string_view source, int lo, int hi) {
    std::vector<std::string_view> parts = SplitList(text);
    std::vector<int> values(parts.size(), 0);
    int bad = 0, outside = 0;
    size_t firstBad = 0, firstOutside = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!ParseInt(parts[i], values[i])) {
            // Bad entries keep their place as 0, because the position says which level or hint a
            // value belongs to.
            values[i] = 0;
            if (bad++ == 0) firstBad = i;
            continue;
        }
        if (values[i] < lo || values[i] > hi) {
            // With limits 0 and 3, "2|x|9" becomes 2, 0, 3 and logs entry 2 as not a number and
            // entry 3 as outside.
            values[i] = std::clamp(values[i], lo, hi);
            if (outside++ == 0) firstOutside = i;
        }
    }
    auto more = [](int n) { return n > 1 ? " (and " + std::to_string(n - 1) + " more)" : std::string(); };
    if (bad > 0) {
        Log(std::string(source) + ": entry " + std::to_string(firstBad + 1) + " \"" + Quote(parts[firstBad]) +
            "\" is not a number" + more(bad) + "; read as 0");
    }
    if (outside > 0) {
        Log(std::string(source) + ": entry " + std::to_string(firstOutside + 1) + " \"" + Quote(parts[firstOutside]) +
            "\" is outside " + std::to_string(lo) + " ... " + std::to_string(hi) + more(outside) +
            "; read as the nearest end");
    }
    return values;
}

// Per level the higher of the list in memory and the text's entry; entries
// beyond the list are ignored, levels the text does not reach keep theirs.
// False (nothing changed) when the text has fewer than 6 parts.
bool GameData::MergeList(std::vector<int>& list, std::string_view text, std::string_view source, int hi) {
    // Counted before parsing, so a refused text logs no entries and leaves the list alone.
    if (static_cast<int>(SplitList(text).size()) < kMinListParts) return false;
    std::vector<int> values = ParseList(text, source, 0, hi);
    // Scores 300 and 0 in memory, merged with "200|50|0|0|0|0", give 300 and 50 for the first two
    // levels.
    for (size_t i = 0; i < values.size() && i < list.size(); ++i) list[i] = std::max(list[i], values[i]);
    return true;
}

std::string GameData::MergeListTexts(const std::string& waiting, const std::string& incoming) {
    const auto a = SplitList(waiting), b = SplitList(incoming);
    const bool aList = static_cast<int>(a.size()) >= kMinListParts, bList = static_cast<int>(b.size()) >= kMinListParts;
    // A text with too few parts loses to a real list; when neither is a list, the later one
    // stands.
    if (!aList || !bList) return bList || !aList ? incoming : waiting;
    std::string out;
    // The longer text sets the length, so entries found in only one of them are kept.
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        int va = -1, vb = -1;
        const bool okA = i < a.size() && ParseInt(a[i], va), okB = i < b.size() && ParseInt(b[i], vb);
        if (i) out += '|';
        if (okA || okB) out += std::to_string(okA && okB ? std::max(va, vb) : okA ? va : vb);
        else out += i < b.size() ? b[i] : a[i];   // neither a number: the game reads it as 0 either way
    }
    return out;
}

std::string GameData::MergeScoreTexts(const std::string& waiting, const std::string& incoming) {
    int a = 0, b = 0;
    const bool okA = ParseInt(waiting, a), okB = ParseInt(incoming, b);
    // Compared as numbers, since as text "90" would rank above "100"; on a tie the later text is
    // returned.
    if (okA && okB) return a > b ? waiting : incoming;
    // The readable text wins; if neither can be read, the later is passed on and
    // LeaderBoardScoreCallback rejects it.
    return okB || !okA ? incoming : waiting;
}

void GameData::ApplyProgressDefaults() {
    // -1 stands for nothing unlocked yet; any other value moves the current level to the furthest
    // unlocked one.
    if (LevelConfig::unlock_level == -1) {
        LevelConfig::unlock_level = 1;
        LevelConfig::current_level = 1;
        LevelConfig::before_level = -1;
    } else {
        LevelConfig::current_level = LevelConfig::unlock_level;
    }
}

// The level after the last scored level is playable. Progress only moves
// forward: a level unlocked in play stays unlocked.
void GameData::RaiseUnlockFromScores() {
    // Index i is level i + 1, so the level it opens is i + 2: a score at index 4, level 5, opens
    // level 6. The last level opens total_level + 1, one past the lists.
    for (size_t i = 0; i < levelScoreAry.size(); ++i)
        if (levelScoreAry[i] >= 1) LevelConfig::unlock_level = std::max(LevelConfig::unlock_level, static_cast<int>(i) + 2);
}

// --- Start-up

void GameData::InitGameData() {
    loaded_ = true;
    if (!engine_ && GameInterface) engine_ = &GameInterface->engine();
    if (!engine_) {
        // Without a store there is nothing to load; play on with a fresh list.
        levelStarAry.assign(LevelConfig::total_level, 0);
        levelScoreAry.assign(LevelConfig::total_level, 0);
        HintArr.assign(kHintCount, kHintStart);
        ApplyProgressDefaults();
        return;
    }
    platform::PreferenceStore& prefs = engine_->prefs();

    AdMinLevel = prefs.GetInt("AdMinLevel");
    if (AdMinLevel <= 0) AdMinLevel = 15;
    // Runs after AdMinLevel is read, so in debug builds that value still counts for this run while
    // the reads below find an emptied store.
    if (IsDebug) prefs.DeleteAll();

    // A counter: it stops at the top rather than wrapping round.
    const int starts = std::max(prefs.GetInt("logTime"), 0);
    logTime = starts < std::numeric_limits<int>::max() ? starts + 1 : starts;
    prefs.SetInt("logTime", logTime);

    InterAd_rate = prefs.GetInt("InterAd_rate");
    // Zero or a negative value falls back to 5; ShowInterstitial compares its random draw with
    // this.
    if (InterAd_rate <= 0) InterAd_rate = 5;

    const std::string hintText = CappedListText(prefs.GetString("HintString"), "HintString");
    const std::string starText = CappedListText(prefs.GetString("levelStarString"), "levelStarString");
    const std::string scoreText = CappedListText(prefs.GetString("levelScoreString"), "levelScoreString");
    if (engine_) engine_->log().Note(platform::Printable(scoreText, 4096));

    RateAppId = prefs.GetString("RateAppId");
    Rated = std::max(prefs.GetInt("Rated"), 0);
    tujian_icon = prefs.GetString("tujian_icon");
    tujian_appId = prefs.GetString("tujian_appId");
    tuijian_Rate = std::max(prefs.GetInt("tuijian_Rate"), 0);
    ReadServerHost(prefs);

    // Filled first, so a missing or short text leaves the remaining hints at their start value.
    HintArr.assign(kHintCount, kHintStart);
    if (static_cast<int>(SplitList(hintText).size()) >= kMinHintParts) {
        std::vector<int> hints = ParseList(hintText, "HintString", 0, kMaxHint);
        for (size_t i = 0; i < hints.size() && i < HintArr.size(); ++i) HintArr[i] = hints[i];
    }

    const size_t total = static_cast<size_t>(std::max(LevelConfig::total_level, 0));
    levelStarAry.assign(total, 0);
    if (static_cast<int>(SplitList(starText).size()) >= kMinListParts) {
        // A usable list here or in the scores below means there is stored progress already, and
        // the host is not asked for its copy.
        canRequest = false;
        std::vector<int> stars = ParseList(starText, "levelStarString", 0, kMaxStars);
        // Entries beyond the level table are dropped, and levels the text does not reach stay at
        // 0.
        for (size_t i = 0; i < stars.size() && i < total; ++i) levelStarAry[i] = stars[i];
    }

    levelScoreAry.assign(total, 0);
    if (static_cast<int>(SplitList(scoreText).size()) >= kMinListParts) {
        canRequest = false;
        std::vector<int> scores = ParseList(scoreText, "levelScoreString", 0, kMaxLevelScore);
        for (size_t i = 0; i < scores.size() && i < total; ++i) levelScoreAry[i] = scores[i];
        RaiseUnlockFromScores();
    }

    // Has to follow the scores: run earlier on a fresh start, it would set the current level to 1
    // before the unlock was raised.
    ApplyProgressDefaults();

    if (canRequest) {
        // Lowered before the call so that a later start does not ask again. The request comes last
        // because an answer is merged only into entries the lists already have.
        canRequest = false;
        // On the other platform the bridge is the stub, whose request does nothing.
        if (GameInterface) GameInterface->RequestGameData();
    }
}

int GameData::PlatformSetting(platform::PreferenceStore& prefs, int fallback) {
    const int v = prefs.GetInt("Platform");
    if (v == GameConfig::IPHONE || v == GameConfig::ANDROID) return v;
    if (v != 0)
        Log("GameData: stored Platform " + std::to_string(v) + " is neither " + std::to_string(GameConfig::IPHONE) +
            " (other platform) nor " + std::to_string(GameConfig::ANDROID) + " (phone host); ignored");
    return fallback;
}

void GameData::ReadServerHost(platform::PreferenceStore& prefs) {
    const std::string host = prefs.GetString("ServerHost");
    if (host.empty()) return;
    // Searching back from position 0 can match only at the start, so this is a prefix test.
    const bool web = host.rfind("http://", 0) == 0 || host.rfind("https://", 0) == 0;
    const bool clean = std::none_of(host.begin(), host.end(), [](char c) {
        return static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 127;
    });
    if (!web || !clean || host.back() != '/' || host.size() > 512) {
        Log("GameData: stored ServerHost " + Quote(host) + " is not an http or https address ending in '/'; ignored");
        return;
    }
    ServerHost = host;
}

// --- Host answers

void GameData::LoadGameData(std::string_view Type, std::string_view Data) {
    if (!loaded_) {
        // Merging into lists that are not loaded yet would store them empty
        // over the player's progress.
        Log("LoadGameData=" + GameData::Quote(Type) + ": progress not loaded yet; answer ignored");
        return;
    }
    if (Type == "star") {
        if (Data.empty()) return;   // the host has no copy
        if (!MergeList(levelStarAry, Data, "LoadGameData=star", kMaxStars)) {
            Log("LoadGameData=star=Format eror");
            return;
        }
        // Joined after the merge, so the stored text holds the higher value per level and one
        // entry for each level, whatever the answer's length.
        const std::string text = JoinList(levelStarAry);
        StoreString("levelStarString", text);
        // The host's copy is behind the progress made in this run: bring it up.
        if (text != Data && PhoneBridge()) GameInterface->SaveStarData(text);
    } else if (Type == "score") {
        if (Data.empty()) return;
        if (!MergeList(levelScoreAry, Data, "LoadGameData=score", kMaxLevelScore)) {
            Log("LoadGameData=score=Format eror");
            return;
        }
        const std::string text = JoinList(levelScoreAry);
        StoreString("levelScoreString", text);
        // Compared as text, so a shorter list or other spacing also counts as different and the
        // host gets the full list back.
        if (text != Data && PhoneBridge()) GameInterface->SaveScoreData(text);
        // Only scores open levels here; the star branch leaves the unlock alone.
        RaiseUnlockFromScores();
        ApplyProgressDefaults();
    }
}

// --- Saving

// Finishing the furthest level unlocked opens the next one and makes it the
// level the map walks its marker to.
void GameData::UnlockAfter(int lev) {
    // With level 5 the furthest open, winning 3 changes nothing; winning 5 sets unlock_level and
    // current_level to 6 and before_level to 5.
    if (lev < LevelConfig::unlock_level) return;
    LevelConfig::unlock_level = lev + 1;
    LevelConfig::current_level = lev + 1;
    LevelConfig::before_level = lev;
}

void GameData::SaveLevelStar(int lev, int strNum) {
    if (!ValidLevel(lev, "SaveLevelStar")) return;
    // A win opens the next level even when the stars stored for this one are
    // already as good (a star list can run ahead of the scores, as a host's
    // copy may).
    UnlockAfter(lev);
    const int old = levelStarAry[lev - 1];
    // A level still at 0 is written even when strNum is 0, so a first result is stored and sent.
    if (old >= strNum && old != 0) return;
    levelStarAry[lev - 1] = strNum;
    const std::string text = JoinList(levelStarAry);
    StoreString("levelStarString", text);
    if (PhoneBridge()) GameInterface->SaveStarData(text);
}

void GameData::saveLevelScore(int lev, int sco) {
    if (!ValidLevel(lev, "saveLevelScore")) return;
    // The same range the load uses, so a saved score comes back unchanged.
    sco = std::clamp(sco, 0, kMaxLevelScore);
    const int old = levelScoreAry[lev - 1];
    if (old >= sco && old != 0) return;
    levelScoreAry[lev - 1] = sco;
    const std::string text = JoinList(levelScoreAry);
    StoreString("levelScoreString", text);
    if (PhoneBridge()) GameInterface->SaveScoreData(text);
    // Called after the list is raised, because the high score is at least the sum of the level
    // scores. A result no better than an earlier score has returned above and submits nothing.
    saveHighSore(true);
}

void GameData::SaveLevelWin(int lev, int strNum, int sco) {
    // Stars, best score, high score and the unlock they imply reach the disk
    // in one write: a kill part-way never keeps the stars without the score.
    std::optional<platform::PreferenceBatch> batch;
    // The batch lasts to the end of the function and so spans both saves, including the high score
    // written inside the second.
    if (engine_) batch.emplace(engine_->prefs());
    SaveLevelStar(lev, strNum);
    saveLevelScore(lev, sco);
}

void GameData::SaveLeveStarAndScore(int lev, int strNum, int sco) {
    // On the phone host this does nothing; the bridge there takes stars and scores separately.
    if (Platform == GameConfig::ANDROID) return;
    if (!ValidLevel(lev, "SaveLeveStarAndScore")) return;
    std::optional<platform::PreferenceBatch> batch;   // one write, as SaveLevelWin
    if (engine_) batch.emplace(engine_->prefs());
    const int oldStars = levelStarAry[lev - 1];
    UnlockAfter(lev);
    if (oldStars < strNum || oldStars == 0) {
        levelStarAry[lev - 1] = strNum;
        StoreString("levelStarString", JoinList(levelStarAry));
    }
    const int oldScore = levelScoreAry[lev - 1];
    // Leaving here also skips the count below, so a result that is no better does not bring the
    // next upload nearer.
    if (oldScore >= sco && oldScore != 0) return;
    levelScoreAry[lev - 1] = sco;
    StoreString("levelScoreString", JoinList(levelScoreAry));
    saveHighSore(true);
    // Counting from 0, four saves wait and the fifth sends everything; SaveDataToServer puts the
    // count back to 0.
    if (++SaveTims > 4) SaveDataToServer();
}

void GameData::SaveDataToServer() {
    CanSubmitToServer = false;
    SaveTims = 0;
    const std::string stars = JoinList(levelStarAry);
    const std::string scores = JoinList(levelScoreAry);
    if (GameInterface) GameInterface->SaveLeveStarAndScore(getHighScore(), stars, scores);
}

void GameData::saveHighSore(bool submit) {
    StoreInt("HIGHSCORES", getHighScore());
    if (submit && PhoneBridge()) GameInterface->SubmitScoreAuto();
}

void GameData::saveHighSore(int tempHigh, bool submit) {
    // A lower or equal tempHigh changes nothing, but a submission is still asked for; the bridge
    // drops it when the score is not new.
    if (getHighScore() < tempHigh) {
        HIGHSCORE = tempHigh;
        StoreInt("HIGHSCORES", HIGHSCORE);
    }
    if (submit && PhoneBridge()) GameInterface->SubmitScoreAuto();
}

void GameData::SaveHint(int Index, int Value) {
    // Value only tells whether anything changed: a count of 3 saved with Value 0 becomes 2.
    if (Index >= 0 && Index < static_cast<int>(HintArr.size()) && HintArr[Index] != Value) {
        // A hint is used up one at a time, whatever the caller passes.
        HintArr[Index] = HintArr[Index] >= 1 ? HintArr[Index] - 1 : 0;
        StoreString("HintString", JoinList(HintArr));
    }
    // Runs even when no hint changed, and takes the stored high score into memory if it is higher.
    if (engine_) HIGHSCORE = std::max(HIGHSCORE, engine_->prefs().GetInt("HIGHSCORES"));
}

// --- Reading

int GameData::getScoreOflevel(int lev) {
    if (lev < 1 || lev > static_cast<int>(levelScoreAry.size())) return 0;
    return levelScoreAry[lev - 1];
}

int GameData::getStarOfLevel(int lev) {
    // 0 covers both no stars yet and a level outside the list; CalmSeas reads it as a level not
    // yet won.
    if (lev < 1 || lev > static_cast<int>(levelStarAry.size())) return 0;
    return levelStarAry[lev - 1];
}

int GameData::getHighScore() {
    // Added in 64 bits and capped at the largest int, so many large scores do not wrap round.
    long long sum = 0;
    for (int s : levelScoreAry) sum += s;
    const int total = static_cast<int>(std::clamp<long long>(sum, 0, 2147483647LL));
    // Reading can write: a sum above the known high score is kept and stored. A high score above
    // the sum stands, as the host may have reported more than the levels add up to.
    if (HIGHSCORE < total) {
        HIGHSCORE = total;
        StoreInt("HIGHSCORES", HIGHSCORE);
    }
    return HIGHSCORE;
}

// --- Forwarding

void GameData::ShowLeaderBoard() {
    if (PhoneBridge()) GameInterface->ShowLeaderBoard();
}

void GameData::ShowMoreGame() {
    if (PhoneBridge()) GameInterface->ShowMoreGame();
}

void GameData::HideAd() {
    if (IsDebug) Log("HideAd");
    if (PhoneBridge()) GameInterface->HideAd();
}

void GameData::ShowAd() {
    if (IsDebug) Log("ShowAd");
    if (PhoneBridge()) GameInterface->ShowAd();
}

void GameData::ShowInterstitial() {
    if (!GameInterface) return;
    if (Platform == GameConfig::ANDROID) {
        GameInterface->ShowInterstitial();
        return;
    }
    // A draw below InterAd_rate shows the advert, so a higher rate shows it more often. Without an
    // engine the draw is 0, which passes for a positive rate.
    const int r = engine_ ? engine_->random().Range(0, 10) : 0;
    if (r < InterAd_rate) GameInterface->ShowInterstitial();
}

void GameData::Out(std::string_view str) { Log(str); }

// --- Sound settings

void GameData::LoadSoundSettings() {
    platform::Engine* engine = BoundEngine();
    if (!engine) return;
    platform::PreferenceStore& prefs = engine->prefs();
    auto onOff = [&](const char* key, bool& into) {
        if (!prefs.HasKey(key)) return;
        const int v = prefs.GetInt(key);
        if (v == 0 || v == 1)
            into = v == 1;
        else
            Log(std::string(key) + "=" + std::to_string(v) + " is neither 0 nor 1; " + (into ? "on" : "off") + " kept");
    };
    auto percent = [&](const char* key, int& into) {
        if (!prefs.HasKey(key)) return;
        const int v = prefs.GetInt(key);
        // Refused rather than clamped: a stored 130 leaves the volume as it was.
        if (v >= 0 && v <= 100)
            into = v;
        else
            Log(std::string(key) + "=" + std::to_string(v) + " is not a volume from 0 to 100; " + std::to_string(into) +
                " kept");
    };
    onOff("MusicOn", music);
    onOff("SoundOn", sound);
    percent("MusicVolume", musicVolume);
    percent("SoundVolume", soundVolume);
}

void GameData::SaveSoundSettings() {
    platform::Engine* engine = BoundEngine();
    if (!engine) return;
    platform::PreferenceStore& prefs = engine->prefs();
    prefs.SetInt("MusicOn", music ? 1 : 0);
    prefs.SetInt("SoundOn", sound ? 1 : 0);
    // Clamped so that LoadSoundSettings accepts the value next time.
    prefs.SetInt("MusicVolume", std::clamp(musicVolume, 0, 100));
    prefs.SetInt("SoundVolume", std::clamp(soundVolume, 0, 100));
}
