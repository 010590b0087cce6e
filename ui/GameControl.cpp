/*
 * Runs the page switches as a small state machine around sliding_. Start prepares data, sound,
 * camera and keys, then brings up the menu. Later requests pass through RequestPage, which records
 * the page being left, and MoveScene, which builds the new one and starts the camera tween. The
 * tween's end comes back by name to ChangeSceneComplete, and ChangeScene(false) disposes,
 * recentres, initialises and serves a held request. Key commands and steering reach the current
 * page only between slides.
 */
#include "flow/HarbourRuns.h"
#include "ui/GameControl.h"

#include "flow/GameConfig.h"
#include "flow/GameData.h"
#include "flow/LevelConfig.h"
#include "flow/MusicManage.h"
#include "flow/PhoneInterface.h"
#include "flow/SoundManage.h"
#include "foundation/CoordinateSystem.h"
#include "foundation/ScreenAdaptation.h"
#include "platform/Engine.h"
#include "ui/LevelPage.h"
#include "ui/InputCommands.h"
#include "ui/PageInterface.h"
#include "ui/UiTemplates.h"

// Index: Start, Page requests, Switching, Host and adverts

// --- Start

GameControl& GameControl::Create(platform::Engine& engine, std::vector<std::string> levelNames,
                                 std::vector<std::vector<std::string>> layout) {
    RegisterUiTemplates(engine);
    platform::GameObject& o = engine.templates().Instantiate("GameControl");
    auto* control = o.GetComponent<GameControl>();
    control->levelList = std::move(levelNames);
    control->levelMap = std::move(layout);
    return *control;
}

void GameControl::Start() {
    GameConfig::init(static_cast<int>(levelList.size()));
    if (levelList.empty()) engine().log().Write("GameControl: no level names were handed over; the map shows no level");
    if (levelMap.empty()) engine().log().Write("GameControl: no level-select layout was handed over; the map is empty");
    GameData::Bind(engine());
    // GameData::Init outlives the controller, so a second controller in the same process skips the
    // bridge and the loading but still runs the steps below.
    if (!GameData::Init) {
        GameData::Init = true;
        PhoneInterface& bridge = PhoneInterface::Create(engine(), GameData::Platform);
        bridge.init();
        GameData::GameInterface = bridge.SelfRef<PhoneInterface>();
        bridge.Control = objectRef();
        GameData::InitGameData();
        GameData::LoadSoundSettings();
    }
    // The players follow the stored sound settings from the first sound on.
    if (MusicManage* m = Music.Get()) {
        if (GameData::music) m->UnMute(); else m->Mute();
        m->ApplyVolume();
    }
    if (SoundManage* s = Sound.Get()) {
        if (GameData::sound) s->UnMute(); else s->Mute();
    }
    if (ScreenAdaptation* fit = CameraObject.Get()) fit->init();
    // Guards against a second Start: another registration would deliver each key press to the page
    // twice.
    if (!listening_) {
        listening_ = true;
        platform::Ref<GameControl> self = SelfRef<GameControl>();
        engine().OnKey(objectRef(), [self](const platform::KeyEvent& e) {
            if (GameControl* c = self.Get()) c->KeyHandle(e);
        });
    }
    // The first page bypasses RequestPage. With no page to leave, MoveScene skips the slide and
    // initialises the menu within this call; leftState_ 0 is what GAME_STATE falls back to if the
    // menu can't be made.
    GAME_STATE = MENUVIEW;
    leftState_ = 0;
    ChangeScene(true, "Come");
}

// --- Page requests

const std::string& GameControl::getViewLink(int type) const {
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::string kNone;
    switch (type) {
        case MAINVIEW: return MainUiLink;
        case LEVELVIEW: return LevelUiLink;
        case MENUVIEW: return MenuUiLink;
        default: return kNone;
    }
}

void GameControl::GoToPage(int Page_id) { RequestPage(Page_id, "Come"); }

void GameControl::BackToPage(int Page_id) { RequestPage(Page_id, "Back"); }

void GameControl::RequestPage(int Page_id, const char* direct) {
    const std::string& link = getViewLink(Page_id);
    // Checked before any state changes, so a refused request leaves the current page, GAME_STATE
    // and a held request as they were.
    if (link.empty() || !engine().templates().Has(link)) {
        engine().log().Write("GameControl: no page template for page " + std::to_string(Page_id) + " ('" + link + "')");
        return;
    }
    if (sliding_) {
        // GAME_STATE already names the page sliding in. If page 2 is arriving and 3 then 2 are
        // requested, the 3 is held and then dropped, and the game rests on 2.
        if (Page_id == GAME_STATE) {
            queuedPage_ = 0;
            return;
        }
        queuedPage_ = Page_id;
        queuedDirect_ = direct;
        return;
    }
    // Keeps what MoveScene needs to roll back. Emptying CurGameView is what makes it build a new
    // page, even when the id equals the current one; ReplayLevel relies on that.
    leftState_ = GAME_STATE;
    PreGameView = CurGameView;
    CurGameView = nullptr;
    GAME_STATE = Page_id;
    ChangeScene(true, direct);
}

void GameControl::BackChangePage(const std::string& page) {
    if (page == "level")
        BackToPage(LEVELVIEW);
    else if (page == "menu")
        BackToPage(MENUVIEW);
}

void GameControl::MenuPlayHandle() { GoToPage(LEVELVIEW); }

void GameControl::LevelSelectHandle(const std::string& Name) {
    // Without this test TmpLevelName would change at once while the page request itself only
    // waited in the queue.
    if (sliding_) return;
    if (SoundManage* s = Sound.Get()) s->PlaySound(GameConfig::ButtonClip, 1, 0);
    LevelPage::TmpLevelName = Name;
    HarbourRuns::Ask(Name);
    GoToPage(MAINVIEW);
}

void GameControl::ReplayLevel(const std::string& Name) {
    if (sliding_ || Name.empty()) return;
    // Set before GoToPage, which instantiates the gameplay page before it returns.
    LevelPage::TmpLevelName = Name;
    HarbourRuns::Ask(Name);
    GoToPage(MAINVIEW);
}

// --- Switching

void GameControl::ChangeScene(bool move, const std::string& MoveDirect) {
    if (move) {
        MoveScene(MoveDirect);
        return;
    }
    // The old page goes first. Then the new page and the camera move back by the same distance in
    // one call, so the picture doesn't jump.
    ChearBeforeScene();
    if (PageInterface* cur = CurGameView.Get()) cur->gameObject().SetPosition({0, 0, 0});
    engine().cameraObject().SetPosition({ScreenAdaptation::SourceX, ScreenAdaptation::SourceY, -10});
    // Cleared before OnInit, so a page request made from there starts a switch instead of being
    // held.
    sliding_ = false;
    InitCurentScene();
    if (queuedPage_ != 0) {
        const int page = queuedPage_;
        // Emptied before the request, because RequestPage can run ChangeScene(false) again within
        // this call when no tween starts, and that would find the same page still queued.
        queuedPage_ = 0;
        RequestPage(page, queuedDirect_.c_str());
    }
}

void GameControl::MoveScene(const std::string& direct) {
    if (direct != "Come" && direct != "Back") return;
    if (!CurGameView) {
        const std::string& link = getViewLink(GAME_STATE);
        platform::GameObject& o = engine().templates().Instantiate(link, &gameObject());
        CurGameView = o.GetRef<PageInterface>();
        if (!CurGameView) {
            // Not a page: keep the one we have.
            engine().log().Write("GameControl: template '" + link + "' has no page component");
            // Rolls back to the state before the request: the old page becomes current again and
            // GAME_STATE returns to its id. The camera hasn't moved yet.
            scene().Destroy(&o);
            CurGameView = PreGameView;
            PreGameView = nullptr;
            GAME_STATE = leftState_;
            return;
        }
    }
    // Nothing to slide away from, so the page is put in place and initialised at once.
    if (!PreGameView) {
        ClipPages();
        ChangeScene(false, "Come");
        return;
    }
    // With a slide distance of 12, "Come" puts the new page at x = 12 and sends the camera to
    // SourceX + 12; "Back" uses -12 for both.
    const float W = ScreenAdaptation::SlideDistance();
    const float side = direct == "Come" ? W : -W;
    platform::GameObject& page = CurGameView->gameObject();
    page.SetPosition({side, 0, page.position().z});
    // Both pages need their clip boxes before the camera starts to move; waiting for LateUpdate
    // would leave the new page unclipped until then.
    ClipPages();
    CurGameView->PrepareSlide(this);
    platform::GameObject& camera = engine().cameraObject();
    const platform::Vec3 c = camera.position();
    platform::TweenArgs a;
    a.time = 0.5f;
    a.value = {ScreenAdaptation::SourceX + side, c.y, c.z};
    // Looked up by name among the handlers declared in the class, so renaming the method means
    // changing both texts. If this call never came, sliding_ would stay true and block input and
    // further switches.
    a.onComplete.method = "ChangeSceneComplete";
    a.onComplete.target = objectRef();
    sliding_ = true;
    // When the tween can't start, no completion will follow, so the switch is finished here
    // without a slide.
    if (!engine().tweens().MoveTo(camera.ref(), a)) ChangeScene(false, "Come");
}

void GameControl::ChangeSceneComplete() { ChangeScene(false, "Come"); }

void GameControl::ChearBeforeScene() {
    if (PageInterface* pre = PreGameView.Get()) pre->Dispose();
    PreGameView = nullptr;
}

void GameControl::InitCurentScene() {
    if (PageInterface* cur = CurGameView.Get()) cur->OnInit(this);
}

void GameControl::ShowRankWindow(const std::string& list) {
    if (GAME_STATE != MENUVIEW || sliding_) return;
    if (PageInterface* page = CurGameView.Get()) page->gameObject().SendMessage("ShowRankWindow", list);
}

// Each page draws only inside the screen it owns, so a slide shows the page
// being left and the page coming in edge to edge, neither over the other:
// art that bleeds past a page's screen, a track's mouth beyond its edge or a
// veil over it never reaches the neighbour.
void GameControl::ClipPages() {
    const platform::GameObject::ClipBox box = ScreenAdaptation::PageBox();
    for (PageInterface* page : {PreGameView.Get(), CurGameView.Get()})
        if (page) {
            // Runs every frame, so the box is set only when it differs, for instance after a refit
            // or on a page that has none yet.
            const platform::GameObject::ClipBox* now = page->gameObject().clipBox();
            if (!now || !(*now == box)) page->gameObject().SetClipBox(box);
        }
}

void GameControl::LateUpdate() { ClipPages(); }

// --- Keys and pads

void GameControl::KeyHandle(const platform::KeyEvent& e) {
    // Releases are dropped here; held controls are polled in Update instead.
    if (!e.down || sliding_) return;
    const GameCommand c = CommandFor(e);
    if (c.what == Command::None) return;
    if (PageInterface* page = CurGameView.Get()) page->OnCommand(c);
}

void GameControl::Update() {
    if (sliding_) return;
    if (PageInterface* page = CurGameView.Get())
        page->OnSteer(SteerFrom(engine().keys()), static_cast<float>(engine().DeltaTime()));
}

// --- Host and adverts

void GameControl::OnApplicationPause(bool paused) {
    // Only the focus loss depends on the pause flag and the slide; the save below is tried on
    // pause and resume alike.
    if (paused && !sliding_)
        if (PageInterface* page = CurGameView.Get()) page->OnFocusLost();
    if (GameData::Platform == GameConfig::IPHONE && GameData::CanSubmitToServer) GameData::SaveDataToServer();
}

void GameControl::ShowAd() {
    if (GameData::IsDebug) engine().log().Write("=============ShowAd=");
}

void GameControl::HideAd() {
    if (GameData::IsDebug) engine().log().Write("=============HideAd=");
}

void GameControl::ShowInterstitial() {
    if (GameData::IsDebug) engine().log().Write("=============ShowInterstitial=");
}
