// The host's three answers as the bridge gets them, on a game with progress:
// star and score lists, leaderboard scores, and the merging of answers that
// wait together. Nothing may overflow, and no stored value leaves its range.
#include <cstdint>
#include <string>

#include "flow/AndroidInterface.h"
#include "flow/GameConfig.h"
#include "flow/GameData.h"
#include "flow/LevelConfig.h"
#include "platform/Engine.h"
#include "tests/fuzz/FuzzInput.h"

// Uses four fields: the first three arrive as host answers and the fourth is the stored progress
// they meet.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto f = fuzz::Fields(data, size, 4);
    platform::HeadlessRunner run;
    // These statics outlive one input, so they are reset here and again at the end; otherwise a
    // result would depend on the inputs run before.
    GameData::Reset();
    LevelConfig::Reset();
    GameConfig::init(78);
    GameData::Bind(run.engine());
    // The stored texts must be in place before InitGameData, so that the game starts from them.
    run.prefs().SetString("levelScoreString", f[3]);
    run.prefs().SetString("levelStarString", f[3]);
    run.prefs().SetString("HintString", f[3]);
    GameData::InitGameData();
    PhoneInterface& bridge = PhoneInterface::Create(run.engine(), GameConfig::ANDROID);
    GameData::GameInterface = bridge.SelfRef<PhoneInterface>();

    run.engine().PostHostAnswer("LoadStarDataCallBack", f[0]);
    run.engine().PostHostAnswer("LoadScoreDataCallBack", f[1]);
    // A second answer of the same kind is posted before any step, so the two wait together and
    // have to be merged.
    run.engine().PostHostAnswer("LoadScoreDataCallBack", f[0]);
    run.engine().PostHostAnswer("LeaderBoardScoreCallback", f[2]);
    run.engine().PostHostAnswer("LeaderBoardScoreCallback", f[1]);
    run.Step();
    run.Step();
    // An ordinary save must also work on top of whatever was merged.
    GameData::saveLevelScore(1, 100);
    for (int lev = 1; lev <= 78; ++lev) {
        fuzz::Check(GameData::getScoreOflevel(lev) >= 0 && GameData::getScoreOflevel(lev) <= GameData::kMaxLevelScore);
        fuzz::Check(GameData::getStarOfLevel(lev) >= 0 && GameData::getStarOfLevel(lev) <= GameData::kMaxStars);
    }
    for (int h : GameData::HintArr) fuzz::Check(h >= 0 && h <= GameData::kMaxHint);
    fuzz::Check(GameData::getHighScore() >= 0);
    // 79 is one past the last of the 78 levels.
    fuzz::Check(LevelConfig::unlock_level >= 1 && LevelConfig::unlock_level <= 79);
    (void)GameData::MergeListTexts(f[0], f[1]);
    (void)GameData::MergeScoreTexts(f[1], f[2]);
    // Outside text may reach the log, but without control bytes, so a message cannot break its
    // line.
    for (const std::string& line : run.log().lines)
        for (unsigned char c : line) fuzz::Check(c >= 0x20 && c != 0x7f);
    GameData::Reset();
    LevelConfig::Reset();
    return 0;
}
