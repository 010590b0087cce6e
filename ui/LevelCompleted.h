#pragma once
// --- LevelCompleted: the window over a won level
// Counts the level's score and its stored best up; "Next" is live once the
// best has been counted and replies to the page's CompletedCloseHandle, as
// does "Replay" beside it ("replay": the level once more). The stars of this
// play light one by one over the window while the score counts.
// From the sixth level on (index 5) it also asks the page for the rate or
// the recommend popup, half and half.
#include <array>

#include "platform/Handle.h"
#include "ui/WindowsBase.h"

class GameButton;
class GameScoreScript;

class LevelCompleted : public WindowsBase {
    BROADSIDE_HANDLERS(LevelCompleted, WindowsBase,
        Handler("showInfoComplete", &LevelCompleted::showInfoComplete));
public:
    platform::Ref<GameButton> Next;
    platform::Ref<GameButton> Replay;   // optional
    platform::Ref<GameScoreScript> levelscore;
    platform::Ref<GameScoreScript> levelbest;
    // The lit face of each of the three stars (optional), scaled up from
    // nothing as it lights; and how many light (0 ... 3, set before init).
    std::array<platform::ObjectRef, 3> StarLit;
    int Stars = 0;
    // A calm try's win (set before init) shows CalmMark (optional).
    platform::ObjectRef CalmMark;
    bool Calm = false;

    void init() override { init(0, 0); }
    void init(int score, int best);
    void WindowsIn() override;
    void showInfoComplete();
    void NextHandle();
    void ReplayHandle();
    void MoreHandle();
    void WindowsOut(const std::string& Type) override;

private:
    int TmpScore = 0;
    int TmpBest = 0;
    bool wired_ = false;
};
