#pragma once
// --- MenuPage: the main menu
// Play (to the level-select map), ranking (the host leaderboard) and settings
// (the settings window with the sound switch). On every visit it may offer
// the rate or the recommend popup.
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "ui/PageInterface.h"
#include "ui/ScreenShift.h"

class BaseSpriteAnim;
class GameButton;
class QuitWins;
class SetWins;
class WindowsBase;

class MenuPage : public PageInterface {
    BROADSIDE_HANDLERS(MenuPage, PageInterface, Handler("CloseSet", &MenuPage::CloseSet),
        Handler("QuitWinCloseHandle", &MenuPage::QuitWinCloseHandle),
        Handler("RankWinCloseHandle", &MenuPage::RankWinCloseHandle),
        Handler("ShowRankWindow", &MenuPage::ShowRankWindow));
public:
    platform::Ref<GameButton> PlayButton;
    platform::Ref<GameButton> RankButton;
    platform::Ref<GameButton> SetButton;
    platform::Ref<BaseSpriteAnim> Play_Anim;   // idle pulse of the play button's glow
    platform::ObjectRef Icon, Part2, Part3, Part6;
    std::string Set_link = "SetWins";
    platform::Ref<SetWins> SetWinObj;
    // Desktop only (shown where the engine can end the run): asks, then leaves.
    platform::Ref<GameButton> QuitButton;
    std::string Quit_link = "QuitWins";
    platform::Ref<QuitWins> QuitWinObj;
    // The leaderboard drawn by the game, when the host answers with one.
    std::string Rank_link = "RankWins";
    platform::Ref<WindowsBase> RankWinObj;

    // Shifts the menu for the screen's shape (runs in the creation step).
    void Adaptation() override;
    void OnInit(GameControl* game) override;
    void PlayHandle();
    void RankHandle();
    void SetHandle();
    void MoreHandle();
    void CloseSet();
    void QuitHandle();
    // "quit": the run ends (progress is already stored); "stay": back to the menu.
    void QuitWinCloseHandle(const std::string& type);
    // Opens the leaderboard window with the host's list (see RankWins).
    void ShowRankWindow(const std::string& list);
    void RankWinCloseHandle(const std::string& type);
    // Keys: the open window takes them; else arrows move the focus over the
    // buttons, Confirm taps it, Back asks to quit.
    void OnCommand(const GameCommand& c) override;
    void Dispose() override;

    void Start() override;

private:
    std::vector<platform::ObjectRef> KeyButtons() const;
    void RestoreFocusMark();
    // The title, its skull and the play button stand taller than the menu's
    // windows: they fade out while one is open and back when it has gone.
    void ShowTitle(bool shown);
    size_t focus_ = 0;
    platform::ObjectRef focusMark_;
    bool adapted_ = false;
    ScreenShift shift_;
};
