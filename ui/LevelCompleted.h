#pragma once
// --- LevelCompleted: the window over a won level
// Counts the level's score and its stored best up; "Next" is live once the
// best has been counted and replies to the page's CompletedCloseHandle.
// From the sixth level on (index 5) it also asks the page for the rate or
// the recommend popup, half and half.
#include "platform/Handle.h"
#include "ui/WindowsBase.h"

class GameButton;
class GameScoreScript;

class LevelCompleted : public WindowsBase {
    BROADSIDE_HANDLERS(LevelCompleted, WindowsBase,
        Handler("showInfoComplete", &LevelCompleted::showInfoComplete));
public:
    platform::Ref<GameButton> Next;
    platform::Ref<GameScoreScript> levelscore;
    platform::Ref<GameScoreScript> levelbest;

    void init() override { init(0, 0); }
    void init(int score, int best);
    void WindowsIn() override;
    void showInfoComplete();
    void NextHandle();
    void MoreHandle();
    void WindowsOut(const std::string& Type) override;

private:
    int TmpScore = 0;
    int TmpBest = 0;
    bool wired_ = false;
};
