#pragma once
// --- MenuPage: the main menu
// Play (to the level-select map), ranking (the host leaderboard) and settings
// (the settings window with the sound switch). On every visit it may offer
// the rate or the recommend popup.
#include <string>

#include "platform/Handle.h"
#include "ui/PageInterface.h"
#include "ui/ScreenShift.h"

class BaseSpriteAnim;
class GameButton;
class SetWins;

class MenuPage : public PageInterface {
    BROADSIDE_HANDLERS(MenuPage, PageInterface, Handler("CloseSet", &MenuPage::CloseSet));
public:
    platform::Ref<GameButton> PlayButton;
    platform::Ref<GameButton> RankButton;
    platform::Ref<GameButton> SetButton;
    platform::Ref<BaseSpriteAnim> Play_Anim;   // idle pulse of the play button's glow
    platform::ObjectRef Icon, Part2, Part3, Part6;
    std::string Set_link = "SetWins";
    platform::Ref<SetWins> SetWinObj;

    // Shifts the menu for the screen's shape (runs in the creation step).
    void Adaptation() override;
    void OnInit(GameControl* game) override;
    void PlayHandle();
    void RankHandle();
    void SetHandle();
    void MoreHandle();
    void CloseSet();
    void Dispose() override;

    void Start() override;

private:
    bool adapted_ = false;
    ScreenShift shift_;
};
