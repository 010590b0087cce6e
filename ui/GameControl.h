#pragma once
// --- GameControl: the entry of the game
// Sets the game up once per process (host bridge, saved data), fits the
// camera, shows the main menu and then switches between the three pages
// (main menu, level-select map, gameplay) on request of the pages.
//
// A switch makes the new page from its template one screen width beside the
// current one (forward: to the right, back: to the left), slides the camera
// across in 0.5 s, then disposes of the page being left, moves the new page
// and the camera back to rest and initialises the new page. The pages are
// made from templates by name ("MenuPage", "LevelPage", "MainPage"), so
// the controller knows every page only through PageInterface.
//
// A switch asked for while a slide still runs is held and made as soon as
// the running one has ended; of several such requests the last one wins,
// and one for the page already sliding in is dropped. A level chosen while
// a slide runs is ignored. A page that cannot be made (unknown id, missing
// template) leaves the current page where it is.
//
// Making one (the app does it, after registering the gameplay templates):
//   GameControl::Create(engine, Levels().levelList, LevelSelectLayoutPages());
//   // the start sequence runs on the controller's first frame
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "platform/Input.h"
#include "platform/Scene.h"

namespace platform {
class Engine;
}
class MusicManage;
class PageInterface;
class ScreenAdaptation;
class SoundManage;

class GameControl : public platform::Component {
    BROADSIDE_HANDLERS(GameControl, platform::Component,
        Handler("ChangeSceneComplete", &GameControl::ChangeSceneComplete),
        Handler("ShowRankWindow", &GameControl::ShowRankWindow));
public:
    enum STATE { MENUVIEW = 1, LEVELVIEW = 2, MAINVIEW = 3 };
    // The page shown or being shown (1, 2, 3; 0 before the first start).
    static inline int GAME_STATE = 0;
    static void ResetStatics() { GAME_STATE = 0; }

    std::string MenuUiLink = "MenuPage";
    std::string LevelUiLink = "LevelPage";
    std::string MainUiLink = "MainPage";
    platform::Ref<ScreenAdaptation> CameraObject;   // the camera's screen fit
    platform::Ref<MusicManage> Music;
    platform::Ref<SoundManage> Sound;
    platform::Ref<PageInterface> PreGameView;       // the page being left
    platform::Ref<PageInterface> CurGameView;       // the current page

    // The stage-level names of the levels in playing order ("1-1" ...); the
    // level table's, handed over by whoever makes the controller. Their count
    // is the game's level count.
    std::vector<std::string> levelList;
    // The level-select layout: one list of entry texts per map page (see
    // LevelPage), handed over with the level names.
    std::vector<std::vector<std::string>> levelMap;

    // Registers the interface templates, makes the controller from its
    // template "GameControl" as a root object and hands it the level names and
    // the level-select layout.
    static GameControl& Create(platform::Engine& engine, std::vector<std::string> levelNames,
                               std::vector<std::vector<std::string>> layout);

    // The template of a page id ("" for ids other than 1, 2, 3).
    const std::string& getViewLink(int type) const;

    void GoToPage(int Page_id);
    void BackToPage(int Page_id);
    // "level" back to the map, "menu" back to the menu; other texts do nothing.
    void BackChangePage(const std::string& page);
    void MenuPlayHandle();
    void LevelSelectHandle(const std::string& Name);
    // The gameplay page asks for its level once more (retry, restart,
    // replay): a fresh gameplay page slides in for the same level, with no
    // stop at the map. Ignored while a slide runs.
    void ReplayLevel(const std::string& Name);
    void ChangeScene(bool move, const std::string& MoveDirect);
    void MoveScene(const std::string& direct);
    void ChangeSceneComplete();
    void ChearBeforeScene();
    void InitCurentScene();

    // True while a page slides in.
    bool Sliding() const { return sliding_; }

    // The host's leaderboard list (the desktop host's answer to the ranking
    // button): shown over the main menu; ignored on other pages.
    void ShowRankWindow(const std::string& list);

    void ShowAd();
    void HideAd();
    void ShowInterstitial();

    void Start() override;
    // Steers the gameplay page's cannon from the held keys and the stick.
    void Update() override;
    // Keeps every page to the part of the screen it owns (after refits too).
    void LateUpdate() override;
    // Also: losing the window's focus pauses a level (the page's pause button).
    void OnApplicationPause(bool paused) override;
    // A key or pad control went down: its command goes to the page shown
    // (nothing while a slide runs).
    void KeyHandle(const platform::KeyEvent& e);

private:
    void RequestPage(int Page_id, const char* direct);
    void ClipPages();
    bool sliding_ = false;
    int leftState_ = 0;                 // GAME_STATE of the page being left
    int queuedPage_ = 0;                // a switch asked for during a slide
    std::string queuedDirect_;
    bool listening_ = false;
};
