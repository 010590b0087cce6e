#pragma once
// --- MainPage: the gameplay page
// Makes the 15 drawing layers and the touch surface, starts the level chosen
// by name, turns touches into aiming, firing and cannon switching, keeps the
// score, and offers the factories through which the running level makes its
// sprites. The page owns everything it creates (children of its layers) and
// the level.
//
// Driving it headless (tests, the simulator):
//   platform::HeadlessRunner run(seed);
//   MainPage& page = MainPage::Create(run.engine(), "4-2");
//   run.RunUntil([&] { return page.level->levelLoaded; }, 5);
//   page.TouchDesign(MainPage::Touch::Down, 400, 300);   // design coordinates
//   run.Step();  ...  page.level->levelPoints, page.level->ballLines[0]->balls
//
// Sections (MainPage.cpp): creation and start / loading / factories /
// touch / pause / score / hand-over points.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/MapGeometry.h"
#include "ui/PageInterface.h"
#include "ui/ScreenShift.h"
#include "platform/Engine.h"
#include "platform/Handle.h"

class AimGuide;
class FirstHints;
class TargetBar;
class Ball;
class BallLine;
class BoomEffect;
class Connon;
class Level;
class Loading;
class MouseEvent;
class PowerBall;
class StopWatch;
class baseleveldata;
class coinScript;
class SoundManage;
class GameButton;
class GameScoreScript;
class WindowsBase;

// A pop-up the page was asked to show (the number and the label pop-ups).
struct PointsPopup {
    float x = 0, y = 0;           // design position of the number pop-up
    int score = 0;                // > 0: a number pop-up is shown
    std::string label;            // "Combo", "Chain", "Coin" or ""
    int comboNum = 0;
    bool textShown = false;       // a label pop-up is shown (combo != 0 and a label)
    float textX = 0, textY = 0;   // its design position
};

class MainPage : public PageInterface {
    BROADSIDE_HANDLERS(MainPage, PageInterface,
        Handler("ShowNewScordWindows", &MainPage::ShowNewScordWindows),
        Handler("CloseNewScordWindows", &MainPage::CloseNewScordWindows),
        Handler("PauseWinCloseHandle", &MainPage::PauseWinCloseHandle),
        Handler("CompletedCloseHandle", &MainPage::CompletedCloseHandle),
        Handler("OverWinsCloseHandle", &MainPage::OverWinsCloseHandle),
        Handler("CloseTipHandle", &MainPage::CloseTipHandle));

public:
    MainPage();
    ~MainPage() override;

    // Touches at or above this design y belong to the header strip (the score
    // strip the map checks keep holes and cannons clear of).
    static constexpr float kHeaderBottom = static_cast<float>(content::kHeaderHeight);

    // --- Templates and links (names of registered templates)
    std::vector<std::string> BgBg_link;    // background extras per background index
    std::vector<std::string> Exp_link;     // burst explosion per ball colour
    std::vector<std::string> Bg_link;      // background picture per background index
    std::string emptyObj_link;
    std::string Load_Link;
    std::string Dirct_link;
    std::string Point_link;
    std::string ConnonBg_link;
    std::string Connon_link;
    std::string mouseEvent_link;
    std::string Ball_link;
    std::string PopScore_link1;
    std::string PopScore_link2;
    std::string Watch_link;
    std::string Coin_Link;
    std::string Power_link;
    std::string BoomEffect_link;
    std::string BombExplosion;
    std::string Hole_link;
    std::string PauseWin_link;
    std::string Complete_Link;
    std::string over_link;
    std::string record_link;
    std::string Star_link;
    std::string FlyCoin_link;
    platform::Ref<GameButton> PauseMc;   // the pause button, right end of the header

    // --- Header displays and their frames
    platform::Ref<GameScoreScript> LevelNum, ScoreNum, BestNum;
    platform::ObjectRef ScoreBg, BestBg;

    // --- Open windows (null when closed)
    platform::Ref<WindowsBase> overObj, PausewinsObj, completedObj;

    // --- State
    platform::Ref<Loading> LoadingObj;
    platform::Ref<MouseEvent> mouseEventObj;
    float xmin = 0, xmax = 800, ymin = 0, ymax = 480;
    int maxBallCount = 200;
    platform::Ref<StopWatch> stopWatch;
    int speedMultiplier = 1;
    int lives = 1;
    bool isPaused = false;
    // A dialog window or popup is open over the page (pause, complete, over, offer).
    bool WindowOpen() const { return KeyWindow() != nullptr; }
    bool AnimateBall = false;
    std::unique_ptr<Level> level;
    platform::ObjectRef background_l_mc, arrow_l_mc, activeCannonIndicator_l_mc, coin_l_mc, cannon_top_l_mc,
        cannon_ball_l_mc, cannon_l_mc, ball_l_mc, flag_l_mc, smoke_l_mc, explosion_l_mc, score_l_mc, header_l_mc,
        dialog_l_mc, free_l_mc;
    int stageStart = 0, levelStart = 0;
    int topLevel = 0;
    std::string levelName;
    bool MouseDown = false;
    int _score = 0;
    int BeforeScore = 0;
    int BeforeHighScore = 0;
    int _highscore = 0;
    bool newRecord = false;

    // The level to start ("stage-level"); empty = the one chosen on the
    // level-select map (LevelPage::TmpLevelName). Set before OnInit.
    std::string TmpLevelName;
    // Where the map records come from (the game's 26 maps unless replaced).
    std::function<std::unique_ptr<baseleveldata>(std::string_view)> mapSource;
    // The saved best score of a level number (id + 1); 0 when none.
    std::function<int(int)> savedScoreOf;

    // --- Hand-over seams: windows, pop-ups and displays made by other parts
    // of the game attach here. Each is optional.
    std::function<void(const PointsPopup&)> onShowPoints;
    std::function<void()> onShowCompleted;
    std::function<void()> onShowGameOver;
    std::function<void(int from, int to, int addNum)> onScoreDisplay;      // the score display counts up
    std::function<void(int from, int to, int addNum)> onBestDisplay;       // the best-score display counts up
    std::function<void()> onNewRecord;
    int completedShown = 0;     // times the level-complete hand-over ran
    int gameOverShown = 0;      // times the game-over hand-over ran
    platform::Ref<AimGuide> aimGuide;   // the dotted line of fire while aiming
    platform::Ref<TargetBar> targetBar; // the points against the score target, in the header
    platform::Ref<FirstHints> firstHints;   // the first hints (first plays of 1-1 only)
    int starsWon = 0;           // stars of this play once won (1 ... 3)
    int playAgainAsked = 0;     // times a window asked for the level again

    // --- Creation and start
    // Registers the gameplay templates (once per engine), makes a page for
    // `levelName` as a root object and starts it. The engine keeps it.
    static MainPage& Create(platform::Engine& engine, std::string_view levelName,
                            std::function<std::unique_ptr<baseleveldata>(std::string_view)> maps = nullptr);
    // Layers, touch surface, level (the controller calls it once the page is
    // in place; `game` may be null when the page runs on its own). A second
    // call does nothing.
    void OnInit(GameControl* game) override;
    // The page sliding in shows the level's loading screen and its header
    // with the level number and the saved best, right from the first frame.
    void PrepareSlide(GameControl* game) override;
    void initLevel();
    // The sound-effects player: the controller's, or one of the page's own
    // when it runs without a controller.
    SoundManage* Sound();
    SoundManage* PageSound() const override;
    int PlayingLevelId() const override;

    // --- Loading
    void ShowLoad();
    void unloadLoading();

    // --- Factories used by the running level
    Connon* AddConnon(float p_x, float p_y, float ro);
    Ball* AddBall(int type);
    PowerBall* AddPower();
    BoomEffect* AddBoomEffect();
    void AddExplode(float xx, float yy);
    coinScript* AddCoinUI();
    void ShowCoinEffect(float xx, float yy);
    platform::ObjectRef AddLevelPathDirect(float f_x, float f_y, float f_r, bool v = false);
    platform::ObjectRef AddLevelPoint(float f_x, float f_y, bool v = false);
    platform::ObjectRef AddLevelPathStar(float f_x, float f_y);
    void SetBackGround(const std::string& BackName, int bgIndex, float xx, float yy);
    void showExplosion(float xx, float yy, int color);
    void ShowPoints(float xx, float yy, int Score, const std::string& pointsDisplay, int ComboNum, int BallColor);
    void RenderNumLives() {}

    // --- Frame and touch
    void EnterFrameHandle();
    // The touch surface's touches; each converts its scene point to design
    // coordinates and goes on as the ...At handler below.
    void MouseDownHandle(const platform::TouchPoint& touch);
    void MouseDragHandle(const platform::TouchPoint& touch);
    void MouseUpHandle(const platform::TouchPoint& touch);
    // The touch handlers with a point given in design coordinates.
    void MouseDownAt(float x, float y);
    void MouseDragAt(float x, float y);
    void MouseUpAt(float x, float y);
    enum class Touch { Down, Drag, Up };
    // Queues an engine touch at a design point (pixels through the camera),
    // handled in the next frame like a finger.
    void TouchDesign(Touch kind, float x, float y);

    // --- Keys and pads: the taps and touches a finger would make
    // Back and Pause tap the pause button; Confirm fires along the cannon's
    // aim (a touch-down and release there); the cannon keys touch the cannon
    // to switch to; held keys and the stick drag the aim round. With a window
    // open its buttons take the keys.
    void OnCommand(const GameCommand& c) override;
    void OnSteer(const Steer& s, float dt) override;
    // Losing the window's focus mid-level taps the pause button.
    void OnFocusLost() override;
    // A point along `bearing` from the cannon, in the play area and off
    // every other cannon, where a touch aims (and fires) that way.
    platform::Vec3 AimPoint(const Connon& cannon, float bearing) const;

    // --- Pause
    void Pause();
    void UnPause();
    // The pause button was released: adverts and offers, then the pause window.
    void PauseHandle();
    // The pause window's reply: "Resume" plays on, "Menu" leaves for the map.
    void PauseWinCloseHandle(const std::string& type);
    // The player left the game (another app or tab, the screen locked): a
    // level in play pauses with its pause window open, as from the pause
    // button but without its sound and offers, and stays paused when the
    // player comes back.
    void OnApplicationPause(bool paused) override;

    // --- Score
    int score() const { return _score; }
    void score(int v);
    int highscore() const { return _highscore; }
    void highscore(int v);
    void SetScore(int scoree) { score(scoree); }
    // The count-up step of a score display for a change of `delta`.
    static int AddNumFor(int delta) { return delta < 150 ? 5 : delta / 30; }
    void showNewRecord();
    void ShowNewScordWindows(const platform::Params& para);
    void CloseNewScordWindows(const platform::Params& para);

    // --- Hand-over points
    void showCompleted();
    void showGameOverWin();
    // Replies of the level-complete ("next", "replay") and game-over ("Back",
    // "Retry") windows; the pause window's "Restart" goes the same way: the
    // controller starts this level again on a fresh page.
    void CompletedCloseHandle(const std::string& type);
    void OverWinsCloseHandle(const std::string& type);
    // The close control of an open hint window.
    void CloseTipHandle();

    // --- Screen shape
    // Keeps the header's right-hand items at the visible right edge (once on
    // the first frame, again whenever the camera is refitted).
    void Adaptation() override;
    // After a refit to another crop: every piece of play placed from map
    // coordinates (tracks, balls and shots, cannons, markers, holes, the
    // background, coins and their places, pop-ups) moves `dx` design units
    // to the right, so the whole page is laid out for the new shape as if
    // it had loaded on it. The header and open windows follow the screen on
    // their own.
    void Relayout(float dx);
    // The culvert a track's balls come out of, where a screen shape shows
    // the track's start.
    void AddTrackEntry(BallLine& line);
    void HideDecorationUnder(float x, float y);
    std::string TrackEntry_link = "TrackEntry";
    // A place for a pop-up of half width `halfW` near (x, y): inside the
    // play area the screen shows below the header, clear of the pop-ups
    // still shown and of open windows. Returns the design point.
    platform::Vec3 ClearPopUpPlace(float x, float y, float halfW, platform::ObjectRef popUp);
    // The open windows' boxes (design units: left, top, right, bottom).
    std::vector<std::array<float, 4>> WindowBoxes() const;
    void Start() override;

    // --- End
    void clear();
    void Dispose() override;
    void OnDestroy() override;

private:
    struct RecentPopUp {
        platform::ObjectRef object;
        float x = 0, y = 0, halfW = 0;
        double shownAt = 0;
    };
    std::vector<RecentPopUp> recentPops_;  // number pop-ups shown lately
    float laidOutShift_ = 0;  // the crop (design units) the play was laid out for
    bool prepared_ = false;   // PrepareSlide has set up the header and the loading screen
    void InitHeader();
    platform::GameObject* Layer(const platform::ObjectRef& layer);
    platform::GameObject& Make(const std::string& templateName, platform::GameObject* parent, std::string_view fallbackName);
    // Make, and the component of type T the template carries. A template
    // without it is a programming error; a link left empty gets a bare T.
    template <class T>
    T& MakeWith(const std::string& templateName, platform::GameObject* parent, std::string_view fallbackName);
    void FireAt(float x, float y);
    void AimByKeys(float bearing);
    void FireByKeys();
    void TouchCannon(int index);
    // The window keys go to: the popup, else the pause, complete or over window.
    WindowsBase* KeyWindow() const;
    // The aim guide (and, on the very first play of 1-1, the first hints).
    void MakePlayerAids();
    // Opens a dialog window from its template over the page, replying to it.
    WindowsBase* OpenWindow(const std::string& templateName);
    // After a won level and on pausing: the rate or the recommend offer, half and half.
    void OfferPopup();
    // Leaves for the level-select map (or, without a controller, stays).
    void BackToMap();
    void PlayAgain();
    ScreenShift shift_;
    // The header's pieces and their resting local y: on a screen taller than
    // the design the header keeps to the screen's top edge (PlaceHeader).
    std::vector<std::pair<platform::ObjectRef, float>> headerRest_;
    void PlaceHeader();
    bool pauseWhenLoaded_ = false;       // the focus went during loading
    platform::Ref<SoundManage> sound_;   // the page's own player (no controller)
};
