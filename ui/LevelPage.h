#pragma once
// --- LevelPage: the level-select map
// The levels as stations on a treasure-map road over six map pages. Each
// level is a thumb (number, stars, best score, or a lock); road points lead
// from one thumb to the next; the you-are-here marker stands above the
// current level and, after a level was completed and the next unlocked,
// walks along the road to the new one, once. Arrow buttons flip pages with
// a sideways slide; touching an unlocked thumb starts its level.
//
// The layout: one list per map page, one entry per level in level order, an
// entry being design coordinates joined with "|" read in pairs x|y: the
// first pair places the thumb, every further pair a road point on the way to
// the next level.
//
// When every level is complete (current_level past the last one) the map
// opens on the last page with the marker at the last level.
//
// Sections (LevelPage.cpp): creation, pages, flips, marker walk, clean-up.
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "ui/PageInterface.h"
#include "ui/ScreenShift.h"

class GameButton;
class GameScoreScript;
class LevelIcon;
class SelectPointBase;

class LevelPage : public PageInterface {
    BROADSIDE_HANDLERS(LevelPage, PageInterface,
        Handler("ChangePageComplete", &LevelPage::ChangePageComplete),
        Handler("MoveYouIconStart", &LevelPage::MoveYouIconStart),
        Handler("MoveYouIconComplete", &LevelPage::MoveYouIconComplete));
public:
    // The stage-level name of the level chosen last, read by the gameplay page.
    static inline std::string TmpLevelName;
    static void ResetStatics() { TmpLevelName.clear(); }

    std::string empty_link = "empty";
    std::string selectThume_link = "LevelSelectThume";
    std::string selectPoint_link = "SelectPointBase";
    std::string YouIcon_link = "LevelIcon";
    std::string PageLock_link = "PageLock";
    platform::Ref<GameButton> flipPrev, flipNext, LevelMenu;
    platform::Ref<GameScoreScript> levelHighScore;
    platform::ObjectRef TopMenu, RightTopObj, RightButtomObj;
    std::vector<std::string> MapBgs;            // background template per map page

    platform::Ref<LevelIcon> YouIconObject;
    platform::ObjectRef roadParent;
    platform::ObjectRef curentpageObject, beforepageObject;
    std::vector<platform::Ref<SelectPointBase>> SelectObj_ary, BeforeSelectObj_ary;
    platform::ObjectRef mapsObject;
    bool nextEnable = false, prevEnable = false;
    bool flipReady = false;
    int map_id = -1, start_id = -1, end_id = -1;
    int before_pos = -1, current_pos = -1;
    bool faceShow = false;

    // The level names in playing order (taken from the controller at OnInit).
    std::vector<std::string> levels;
    // The layout table (taken from the controller at OnInit).
    std::vector<std::vector<std::string>> map;

    void OnInit(GameControl* game) override;
    // Builds the shown map page (backdrop, thumbs, the high score) before the
    // slide; the flips and the marker's walk wait for OnInit.
    void PrepareSlide(GameControl* game) override;
    void Init();
    void PrevPageHandle();
    void NextPageHandle();
    void PrevPage();
    void NextPage();
    void levelMenuHandle();
    // "init" the current level's page, "next", "prev", or "same" (the shown
    // page built again in place, after a refit).
    void flipPage(const std::string& type);
    void ChangePageComplete();
    void MoveYouIconStart();
    void MoveYouIconComplete();
    // "page|first|last" of the map page holding `level`; page -1 (with the
    // last page's range) when no page holds it.
    std::string getMapInfo(int level) const;
    static std::string Get2AryObj(const std::vector<std::vector<std::string>>& tmpAry, int rowIndex, int colIndex);
    void Adaptation() override;
    // Keys: arrows step through the unlocked levels (flipping at a page's
    // end), Confirm taps the focused thumb, the page keys and shoulders tap
    // the flip buttons, Back the menu button.
    void OnCommand(const GameCommand& c) override;
    // The level whose thumb has the key focus (-1: none on this page).
    int KeyLevel() const { return keyLevel_; }
    void Dispose() override;

    void Start() override;

private:
    void CreationStep();
    void PlaceMarker(platform::GameObject& thumb);
    // flipPage's steps, in the order it runs them.
    platform::GameObject& StartPage(platform::GameObject& road);
    void ChoosePage(const std::string& type, platform::GameObject& page);
    void PlaceBackground(const std::string& type, platform::GameObject& road, platform::GameObject& page);
    void PlaceThumbs(platform::GameObject& page);
    void LockPage(platform::GameObject& page);
    void ShowPage(const std::string& type, platform::GameObject& road);
    platform::GameObject* ThumbOf(int level) const;
    void RefreshKeyFocus();
    void TapButton(const platform::Ref<GameButton>& b);
    int keyLevel_ = -1;
    platform::ObjectRef focusMark_;
    // Steps 4 and 5 of ChangePageComplete: the marker's walk, then ready.
    void FinishPageShown();
    bool created_ = false;
    bool prepared_ = false;    // built for a slide before OnInit
    bool walkHeld_ = false;    // the page was shown during the slide; its walk waits for OnInit
    platform::ObjectRef beforeMapsObject_;  // the backdrop of the page being left during a flip
    float builtClip_ = 0;      // crop the shown page was built for
    ScreenShift shift_;
};
