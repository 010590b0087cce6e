#pragma once
// --- GameOver: the window over a lost level
// Counts the overall high score up from 0 after 0.5 s; "Back" is live once
// the count has ended and replies to the page's OverWinsCloseHandle; so does
// "Retry" (the same level again, straight from this window).
#include "platform/Handle.h"
#include "ui/WindowsBase.h"

class GameButton;
class GameScoreScript;

class GameOver : public WindowsBase {
    BROADSIDE_HANDLERS(GameOver, WindowsBase, Handler("showInfoComplete", &GameOver::showInfoComplete));
public:
    platform::Ref<GameScoreScript> ScoreNum;
    platform::Ref<GameButton> Back;
    platform::Ref<GameButton> Retry;   // optional
    platform::Ref<GameButton> Calm;    // optional: a calm try, shown when offered
    bool CalmOffered = false;          // set by the page before init

    void init() override;
    void WindowsIn() override;
    void showInfoComplete();
    void BackHandle();
    void RetryHandle();
    void CalmHandle();
    void MoreHandle();
    void WindowsOut(const std::string& Type) override;

private:
    bool wired_ = false;
};
