#pragma once
// --- The built-in desktop host: the phone application's part of the host
// protocol, played by the game itself when it runs on a desktop.
//
// It keeps a "cloud copy" of the progress in a file of its own (beside the
// preferences): the last star and score list texts the game saved and the
// best leaderboard score submitted. It answers
//   "RequestGameData"                 -> LoadStarDataCallBack, LoadScoreDataCallBack
//   "ShowLeaderBoard", "SubmitScore",
//   "SubmitScoreAuto"+NUL             -> LeaderBoardScoreCallback (the best)
// through Engine::PostHostAnswer, so the answers reach the bridge object
// "AndroidManager" on the game thread in a later frame, as a real host's
// would. Advert, share, store and message requests are logged, one line each.
//
// Its leaderboard is the player's ten best runs: every level score that
// rises in a saved score list is a run (points, level number, the day). On
// "ShowLeaderBoard" it also answers
//   LeaderBoardListCallback("BEST|P,L,YYYY-MM-DD;P,L,YYYY-MM-DD;...")
// best runs first, BEST the overall high score, which the game draws as its
// leaderboard window. (A phone host never sends it; its own leaderboard
// stays its own.)
//
// Everything runs on the game thread. The file is rewritten whole (through a
// temporary file and a rename) on every change; a missing or damaged file
// reads as an empty copy with one log line.
#include <functional>
#include <string>
#include <vector>
#include <string_view>

#include "platform/Services.h"

namespace platform {

class Engine;

class DesktopHost : public HostActivity {
public:
    // `cloudPath`: the file holding the copy; created on the first save.
    DesktopHost(Engine& engine, std::string cloudPath);

    void OnEvent(std::string_view event, std::string_view arg) override;

    // The copy as it stands (tests, diagnostics).
    const std::string& starText() const { return star_; }
    const std::string& scoreText() const { return score_; }
    int best() const { return best_; }
    struct Run {
        int points = 0;
        int level = 0;          // level number, 1-based
        std::string date;       // YYYY-MM-DD
    };
    static constexpr size_t kRunsKept = 10;
    const std::vector<Run>& runs() const { return runs_; }
    // Today's date as the leaderboard writes it (tests fix it).
    std::function<std::string()> today;
    // The list text of LeaderBoardListCallback.
    std::string LeaderboardText() const;
    const std::string& cloudPath() const { return path_; }

private:
    void Load();
    void Save();
    void Answer(std::string_view method, std::string arg);
    void NoteRuns(std::string_view oldScores, std::string_view newScores);

    Engine& engine_;
    std::string path_;
    std::string star_;
    std::string score_;
    int best_ = 0;
    std::vector<Run> runs_;
};

}  // namespace platform
