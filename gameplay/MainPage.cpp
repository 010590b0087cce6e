/*
 * Runs one level as a page: it builds the layers and the touch surface, starts the level and its
 * loading screen, turns touches and keys into aiming and shots, keeps score and best, and opens
 * the pause, completed and game-over windows. OnInit does the building. Play begins later, in
 * unloadLoading, which marks the level loaded and un-pauses the page. Keys and pads go through the
 * same MouseDownAt, MouseDragAt and MouseUpAt as a finger, so both share the MouseDown flag.
 * Objects are held by references that can run empty, so their Get() is checked before use.
 * Positions are in design units (y down, 100 to a scene unit) unless a method takes scene units.
 */
#include "gameplay/MainPage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "content/TrackEntry.h"
#include "content/baseleveldata.h"
#include "flow/GameConfig.h"
#include "flow/HarbourRuns.h"
#include "flow/GameData.h"
#include "flow/PlayerAids.h"
#include "flow/SoundManage.h"
#include "foundation/CoordinateSystem.h"
#include "foundation/ScreenAdaptation.h"
#include "foundation/StopWatch.h"
#include "foundation/Utility.h"
#include "gameplay/AimGuide.h"
#include "gameplay/Ball.h"
#include "gameplay/BallLine.h"
#include "gameplay/BoomEffect.h"
#include "gameplay/Connon.h"
#include "gameplay/FlyCoin.h"
#include "gameplay/GameplayTemplates.h"
#include "gameplay/Hole.h"
#include "gameplay/Level.h"
#include "gameplay/FirstHints.h"
#include "gameplay/LevelStars.h"
#include "flow/CalmSeas.h"
#include "ui/GameOver.h"
#include "gameplay/Levels.h"
#include "gameplay/Loading.h"
#include "gameplay/TargetBar.h"
#include "ui/BgBg.h"
#include "content/MapGeometry.h"
#include "content/MapRules.h"
#include "content/MapText.h"
#include "gameplay/MouseEvent.h"
#include "gameplay/PowerBall.h"
#include "gameplay/coinScript.h"
#include "effects/PopScore_style.h"
#include "platform/Assert.h"
#include "platform/Camera.h"
#include "platform/Render.h"
#include "platform/Text.h"
#include "ui/GameButton.h"
#include "ui/WindowsBase.h"
#include "ui/GameControl.h"
#include "ui/GameScoreScript.h"
#include "ui/LevelCompleted.h"
#include "ui/LevelPage.h"
#include "ui/Popup.h"
#include "ui/WindowsBase.h"
#include "foundation/Events.h"


namespace {

// A pop-up number's digit, with its pop-in overshoot.
constexpr float kPopDigitW = 18 * 1.15f;

// Counts a header display up from `from` to `to`; a drop is shown at once.
void CountUp(GameScoreScript* display, int from, int to) {
    // From 300 to 500 the display tweens by 200, with the step AddNumFor(200); from 500 to 300 it
    // is set to 300 directly. A missing display is allowed.
    if (!display || from == to) return;
    if (to < from) display->setNumber(to);
    else display->TweenToNumber(to - from, platform::Params{{"addNum", MainPage::AddNumFor(to - from)}});
}

}  // namespace

// --- Creation and start

MainPage::MainPage() {
    // Windows (and their veil) draw above every layer of play, the effects'
    // and particles' too: a burst or a pop-up in flight stays under them.
    windowLayer = "window";
    // Both sources are plain functions, so a caller can replace them. savedScoreOf takes a level
    // number counted from 1, so callers pass levelId + 1.
    mapSource = [](std::string_view name) { return Utility::GetLevelDataClass(name); };
    savedScoreOf = [](int levelNumber) { return GameData::getScoreOflevel(levelNumber); };
}

// Defined here, where Level.h is included: deleting the Level held by the unique_ptr needs its
// full type.
MainPage::~MainPage() = default;

// Makes a page that runs without a GameControl. The name and the map source must be set before
// OnInit, because OnInit starts the level at once. With a null Control, BackToMap does nothing and
// PlayAgain just counts the request.
MainPage& MainPage::Create(platform::Engine& engine, std::string_view levelName,
                           std::function<std::unique_ptr<baseleveldata>(std::string_view)> maps) {
    RegisterGameplayTemplates(engine);
    platform::GameObject& obj = engine.templates().Instantiate(kMainPageTemplate);
    MainPage* page = obj.GetComponent<MainPage>();
    page->TmpLevelName = std::string(levelName);
    // An empty function keeps the constructor's default source.
    if (maps) page->mapSource = std::move(maps);
    page->OnInit(nullptr);
    return *page;
}

platform::GameObject& MainPage::Make(const std::string& templateName, platform::GameObject* parent,
                                     std::string_view fallbackName) {
    // A link left empty on the page template makes a bare object; a link that
    // names a template nobody registered is a typing error (Instantiate asserts).
    if (templateName.empty()) return scene().Create(std::string(fallbackName), parent);
    return engine().templates().Instantiate(templateName, parent);
}

// Returns the component the template carries, or adds one to the bare object that an empty link
// gives. A named template without the component trips the assert, so a wrong registration shows up
// here and not as a half-working object.
template <class T>
T& MainPage::MakeWith(const std::string& templateName, platform::GameObject* parent, std::string_view fallbackName) {
    platform::GameObject& obj = Make(templateName, parent, fallbackName);
    if (T* component = obj.GetComponent<T>()) return *component;
    BROADSIDE_ASSERT(templateName.empty(), "template '" + templateName + "' carries no " + std::string(fallbackName) +
                                               "; add the component where the template is registered");
    return *obj.AddComponent<T>();
}

// Falls back to the page's own object when the layer is not there, so the result is never null and
// can be passed on as a parent unchecked.
platform::GameObject* MainPage::Layer(const platform::ObjectRef& layer) {
    platform::GameObject* o = layer.Get();
    return o ? o : &gameObject();
}

// Takes effect once; the init flag turns later calls away. Order matters: Control is set before
// Sound(), which prefers the control's player, and the layers are made before initLevel and
// MakePlayerAids, which put objects into them.
void MainPage::OnInit(GameControl* game) {
    if (init) return;
    init = true;
    PageName = "MainPage";
    Control = game;
    if (TmpLevelName.empty()) TmpLevelName = LevelPage::TmpLevelName;
    // A run for the harbour's leaderboards starts here, as the simulator's
    // replay of it does: the server's seed, and the touches from here on.
    HarbourRuns::Begin(engine(), TmpLevelName, &gameObject());
    // The crop that the level is about to be laid out with. Adaptation compares later crops
    // against it to find how far things must move.
    laidOutShift_ = MapText::ClipShift();
    Sound();
    // PrepareSlide has already done this for a page that slid in.
    if (!prepared_) InitHeader();
    platform::ObjectRef* layers[] = {&background_l_mc, &arrow_l_mc, &activeCannonIndicator_l_mc, &coin_l_mc,
                                     &cannon_top_l_mc, &cannon_ball_l_mc, &cannon_l_mc, &ball_l_mc,
                                     &flag_l_mc, &smoke_l_mc, &explosion_l_mc, &score_l_mc,
                                     &header_l_mc, &dialog_l_mc, &free_l_mc};
    // layers[] and kPageLayerNames are matched by index, so a layer added or moved in one must be
    // added or moved in the other.
    for (size_t i = 0; i < std::size(layers); ++i) {
        platform::GameObject& layer = Make(emptyObj_link, &gameObject(), kPageLayerNames[i]);
        layer.SetName(std::string(kPageLayerNames[i]));
        *layers[i] = layer.ref();
    }
    MouseEvent* mouse = &MakeWith<MouseEvent>(mouseEvent_link, &gameObject(), "MouseEvent");
    mouse->Init(this);
    mouseEventObj = mouse->SelfRef<MouseEvent>();
    initLevel();
    MakePlayerAids();
    GameData::HideAd();
}

void MainPage::InitHeader() {
    // The header's digits draw with the header, under any window.
    for (const auto& display : {LevelNum, ScoreNum, BestNum})
        if (GameScoreScript* d = display.Get()) {
            d->init();
            d->SetDigitLayer("header_l_mc", 3);
        }
}

// Dresses a page that becomes visible before OnInit runs. It does nothing on a running page or on
// a second call, and prepared_ tells OnInit to leave the header alone.
void MainPage::PrepareSlide(GameControl* game) {
    (void)game;
    if (init || prepared_) return;
    prepared_ = true;
    if (TmpLevelName.empty()) TmpLevelName = LevelPage::TmpLevelName;
    InitHeader();
    // The values the level will show once it starts: its number and its
    // saved best (the best then counts on from there, by nothing).
    const int id = Levels().GetLevelId(TmpLevelName);
    // A negative id stands for a name the level list does not know; number and best then stay as
    // they are. An id of 4 shows as level 5.
    if (id >= 0) {
        if (GameScoreScript* d = LevelNum.Get()) d->setNumber(id + 1);
        const int best = savedScoreOf ? savedScoreOf(id + 1) : 0;
        BeforeHighScore = _highscore = best;
        if (GameScoreScript* d = BestNum.Get()) d->setNumber(best);
    }
    // The loading screen the level opens with, still: the level's own
    // replaces it in the frame the slide ends.
    Loading& still = MakeWith<Loading>(Load_Link, &gameObject(), "Loading");
    // Stored in LoadingObj so that ShowLoad finds this still screen and disposes of it before it
    // makes the running one.
    LoadingObj = still.SelfRef<Loading>();
    still.ShowStill();
}

// Needs initLevel to have run: the guide's setting depends on stageStart, which is parsed there.
void MainPage::MakePlayerAids() {
    platform::GameObject& o = scene().Create("AimGuide", Layer(arrow_l_mc));
    AimGuide* guide = o.AddComponent<AimGuide>();
    guide->page = this;
    // stageStart counts from 0 and the setting from 1: in level "3-2" stageStart is 2 and stage 3
    // is asked for.
    guide->enabled = PlayerAids::AimGuideOn(stageStart + 1);
    aimGuide = guide->SelfRef<AimGuide>();

    platform::GameObject& bar = scene().Create("TargetBar", &gameObject());
    bar.SetLocalPosition(CoordinateSystem::DesignToScene(TargetBar::kX, TargetBar::kY));
    TargetBar* target = bar.AddComponent<TargetBar>();
    target->page = this;
    target->Build();
    targetBar = target->SelfRef<TargetBar>();
    // The target bar has just been made, so the header is placed again to give the bar the same
    // lift.
    PlaceHeader();

    // When no hints are wanted firstHints stays empty, and CloseTipHandle does nothing.
    if (FirstHints::Wanted(*this)) {
        FirstHints* hints = gameObject().AddComponent<FirstHints>();
        hints->page = this;
        firstHints = hints->SelfRef<FirstHints>();
    }
}

void MainPage::CloseTipHandle() {
    if (FirstHints* hints = firstHints.Get()) hints->CloseHint();
}

// The indices and calmTry must be set before level->Init(). The best score and the level number
// come after it, since they read the levelId of the started level.
void MainPage::initLevel() {
    StopWatch* sw = &MakeWith<StopWatch>(Watch_link, &gameObject(), "StopWatch");
    stopWatch = sw->SelfRef<StopWatch>();

    level = std::make_unique<Level>(this);
    int stage = 0, lev = 0;
    // "3-12" gives stage 3 and level 12, kept as the indices 2 and 11. A name without a dash
    // leaves both numbers at 0 and so both indices at -1.
    const size_t dash = TmpLevelName.find('-');
    if (dash != std::string::npos) {
        const std::string_view name = TmpLevelName;
        platform::ParseWhole(name.substr(0, dash), stage);
        platform::ParseWhole(name.substr(dash + 1), lev);
    }
    stageStart = stage - 1;
    levelStart = lev - 1;
    level->stageIndex = stage - 1;
    level->levelIndex = lev - 1;
    // A calm try is taken from the game-over window; it lasts this one start.
    level->calmTry = CalmSeas::nextTry;
    CalmSeas::nextTry = false;
    level->Init();
    // After PrepareSlide the best is already this value, so CountUp sees no difference and the
    // header does not count again.
    highscore(savedScoreOf ? savedScoreOf(level->levelId + 1) : 0);
    if (GameScoreScript* d = LevelNum.Get()) d->setNumber(level->levelId + 1);
    if (GameButton* pause = PauseMc.Get())
        pause->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &MainPage::PauseHandle));
}

// --- Screen shape

void MainPage::Start() {
    PageInterface::Start();
    for (const platform::ObjectRef& o : {PauseMc.Object(), ScoreBg, BestBg, ScoreNum.Object(), BestNum.Object()})
        shift_.Add(o, 2);
    // The resting heights are taken before the first Adaptation, while nothing is lifted yet.
    // PlaceHeader adds the lift to these, so a height read later would hold an old lift and count
    // it twice.
    for (const platform::ObjectRef& o : {PauseMc.Object(), ScoreBg, BestBg, ScoreNum.Object(), BestNum.Object(),
                                         LevelNum.Object()})
        if (const platform::GameObject* g = o.Get()) headerRest_.emplace_back(o, g->localPosition().y);
    for (const char* name : {"HeaderBar", "LevelBg"})
        if (const platform::GameObject* g = gameObject().FindChild(name)) headerRest_.emplace_back(g->ref(), g->localPosition().y);
    Adaptation();
    // Paired with StopFollowing in Dispose.
    shift_.FollowScreen(*this);
}

// A screen taller than the design (5:4, 4:3) shows a band above design y 0:
// the header moves up into it, onto the screen's top edge, so the band shows
// the page's art under the header instead of an empty beam over it. It never
// comes down over design y 50, where play begins.
void MainPage::PlaceHeader() {
    // In scene units, where up is positive: a visible top of -60 gives a lift of 0.6, and a
    // visible top of 0 or more gives none.
    const float lift = -std::min(0.0f, ScreenAdaptation::VisibleTop()) / 100;
    for (const auto& [ref, restY] : headerRest_)
        if (platform::GameObject* o = ref.Get()) {
            // Set from the resting height and not from the present one, so repeated calls do not
            // add up.
            platform::Vec3 p = o->localPosition();
            p.y = restY + lift;
            o->SetLocalPosition(p);
        }
    if (TargetBar* bar = targetBar.Get()) {
        platform::Vec3 p = bar->gameObject().localPosition();
        // Turns a design y into a scene y around the design's middle at 240: a bar at design y 40
        // would rest at 2.0 before the lift.
        p.y = (240 - TargetBar::kY) / 100 + lift;
        bar->gameObject().SetLocalPosition(p);
    }
}

// Runs on each change of the screen's shape. Play is moved only when the page is running and the
// crop has really changed: from a crop of 0 to one of 40, dx is -40 and play moves 40 units left.
// Before OnInit the new crop is just noted.
void MainPage::Adaptation() {
    shift_.Apply();
    PlaceHeader();
    const float now = MapText::ClipShift();
    if (init && now != laidOutShift_) Relayout(laidOutShift_ - now);
    laidOutShift_ = now;
}

namespace {

// Adds `dx` to the design x of every sprite in the tree (their world places
// have moved with the tree's top).
void ShiftDesignX(platform::GameObject& o, float dx) {
    for (const auto& c : o.components())
        if (auto* s = dynamic_cast<BaseSprite*>(c.get())) s->_x += dx;
    for (platform::GameObject* child : o.children()) ShiftDesignX(*child, dx);
}

}  // namespace

// Moves a level that is already laid out instead of building it again. Three things must move by
// the same dx: the objects, the design x stored in their sprites, and the coordinates the level
// keeps apart from any object (waypoints and cannon bases).
void MainPage::Relayout(float dx) {
    if (dx == 0) return;
    // What keeps to the screen by itself: the header (its target bar lays
    // itself out for the new shape), the touch surface (it covers the play
    // area wherever the camera is), the windows, and the background extras,
    // which follow the screen's edges on their own.
    std::vector<const platform::GameObject*> keep;
    for (const platform::ObjectRef& o : {PauseMc.Object(), ScoreBg, BestBg, ScoreNum.Object(), BestNum.Object(),
                                         LevelNum.Object(), mouseEventObj.Object()})
        if (const platform::GameObject* g = o.Get()) keep.push_back(g);
    // An object is kept by identity, by name or by component. The names must match those used in
    // Start and on the page template; a renamed header part would be shifted along with play.
    auto kept = [&](const platform::GameObject* o) {
        return std::find(keep.begin(), keep.end(), o) != keep.end() || o->name() == "HeaderBar" ||
               o->name() == "LevelBg" || o->name() == "Veil" || o->GetComponent<WindowsBase>() != nullptr ||
               o->GetComponent<TargetBar>() != nullptr || o->GetComponent<BgBg>() != nullptr;
    };
    std::vector<const platform::GameObject*> layers;
    for (const platform::ObjectRef* l : {&background_l_mc, &arrow_l_mc, &activeCannonIndicator_l_mc, &coin_l_mc,
                                         &cannon_top_l_mc, &cannon_ball_l_mc, &cannon_l_mc, &ball_l_mc, &flag_l_mc,
                                         &smoke_l_mc, &explosion_l_mc, &score_l_mc, &header_l_mc, &dialog_l_mc,
                                         &free_l_mc})
        if (const platform::GameObject* g = l->Get()) layers.push_back(g);
    // MoveBx gets scene units and ShiftDesignX design units: a dx of -40 moves the object by -0.4
    // and its stored _x by -40. One without the other would leave a sprite drawn away from where
    // its own x says it is.
    auto move = [&](platform::GameObject& o) {
        MoveBx(&o, dx / 100.0f);
        ShiftDesignX(o, dx);
    };
    for (platform::GameObject* child : gameObject().children()) {
        if (kept(child)) continue;
        // A layer stays where it is and its items are moved one by one, so that a kept item in it,
        // such as a background extra, can stay put.
        if (std::find(layers.begin(), layers.end(), child) != layers.end()) {
            for (platform::GameObject* item : child->children())
                if (!kept(item)) move(*item);
        } else {
            move(*child);
        }
    }
    // Waypoints and cannon bases are plain numbers that no object move reaches. Left alone, balls
    // would follow the old track beside the shifted picture.
    if (!level) return;
    for (auto& line : level->ballLines)
        for (Waypoint& p : line->points) p.x += dx;
    for (auto& ref : level->cannons)
        if (Connon* c = ref.Get()) c->xbase += dx;
    // Coin places are map coordinates: the crop moves a coin when it is placed.
}

// Takes the control's player first, then the page's own, and makes one under the page if there is
// neither. The result is therefore never null, and callers use it unchecked.
SoundManage* MainPage::Sound() {
    if (Control)
        if (SoundManage* s = Control->Sound.Get()) return s;
    if (SoundManage* s = sound_.Get()) return s;
    platform::GameObject& obj = scene().Create("Sound", &gameObject());
    SoundManage* s = obj.AddComponent<SoundManage>();
    sound_ = s->SelfRef<SoundManage>();
    return s;
}

// The const counterpart of Sound(): it looks in the same places but makes nothing, so it can
// return null.
SoundManage* MainPage::PageSound() const {
    if (Control)
        if (SoundManage* s = Control->Sound.Get()) return s;
    return sound_.Get();
}

// -1 while there is no level; otherwise the id, counted from 0.
int MainPage::PlayingLevelId() const { return level ? level->levelId : -1; }

// --- Loading

void MainPage::ShowLoad() {
    // One loading screen at a time: the still one from PrepareSlide, or an earlier one, goes
    // before LoadingObj is pointed at the new one.
    if (Loading* old = LoadingObj.Get()) old->Dispose();
    Loading* loading = &MakeWith<Loading>(Load_Link, &gameObject(), "Loading");
    LoadingObj = loading->SelfRef<Loading>();
    loading->init(this);
}

// Ends loading and starts play. The loading screen goes even when there is no level to start.
void MainPage::unloadLoading() {
    if (Loading* loading = LoadingObj.Get()) loading->Dispose();
    LoadingObj = nullptr;
    if (!level) return;
    for (size_t i = 0; i < level->cannons.size(); ++i) {
        Connon* c = level->cannons[i].Get();
        if (!c) continue;
        // FireAt refuses to fire while Out is set. The base position is taken from where the
        // cannon was placed, and Relayout moves xbase along with it.
        c->Out = false;
        c->xbase = c->x();
        c->ybase = c->y();
        // Play opens with the first cannon active and the others inactive; MouseDownAt relies on
        // this to tell a tap that switches cannons from one that aims.
        if (i == 0) {
            c->Active(true);
            level->activeCannon = level->cannons[i];
        } else {
            c->Active(false);
        }
    }
    // EnterFrameHandle needs both the loaded flag and an un-paused page. UnPause also turns the
    // touch surface on.
    level->levelLoaded = true;
    UnPause();
}

// --- Factories used by the running level

Connon* MainPage::AddConnon(float p_x, float p_y, float ro) {
    // p_x is a map coordinate, so the crop is taken off: map x 400 with a crop of 30 gives design
    // x 370. The base hangs from the page and not from the cannon, and copies the cannon's place
    // after init has set it.
    platform::GameObject& base = Make(ConnonBg_link, &gameObject(), "ConnonBg");
    Connon* cannon = &MakeWith<Connon>(Connon_link, Layer(cannon_l_mc), "Connon");
    cannon->init(this, p_x - MapText::ClipShift(), p_y, ro);
    platform::Vec3 p = cannon->gameObject().position();
    base.SetPosition({p.x, p.y, 0});
    return cannon;
}

Ball* MainPage::AddBall(int type) {
    // Type 1 goes to the layer of balls in a cannon, type 2 to the layer of balls in play, and any
    // other type straight onto the page. The ball comes back without init; the caller does that.
    platform::GameObject* parent = type == 1 ? Layer(cannon_ball_l_mc) : type == 2 ? Layer(ball_l_mc) : &gameObject();
    return &MakeWith<Ball>(Ball_link, parent, "Ball");
}

PowerBall* MainPage::AddPower() {
    return &MakeWith<PowerBall>(Power_link, &gameObject(), "PowerBall");
}

BoomEffect* MainPage::AddBoomEffect() {
    return &MakeWith<BoomEffect>(BoomEffect_link, Layer(explosion_l_mc), "BoomEffect");
}

// Takes design units, unlike showExplosion. An empty or unregistered link means no effect, not an
// error.
void MainPage::AddExplode(float xx, float yy) {
    if (BombExplosion.empty() || !engine().templates().Has(BombExplosion)) return;
    platform::GameObject& fx = engine().templates().Instantiate(BombExplosion, Layer(explosion_l_mc));
    fx.SetPosition(CoordinateSystem::DesignToScene(xx, yy));
    fx.SetRotation(0);
    if (auto* e = fx.GetComponentInChildren<platform::ParticleEmitter>()) e->settings.sortingLayer = "particle";
}

coinScript* MainPage::AddCoinUI() {
    return &MakeWith<coinScript>(Coin_Link, Layer(coin_l_mc), "coinScript");
}

// The 400 is for display; this method does not add it to the score. The combo of -1 is not 0, so
// ShowPoints brings up the "Coin" label as well as the number.
void MainPage::ShowCoinEffect(float xx, float yy) {
    FlyCoin* burst = &MakeWith<FlyCoin>(FlyCoin_link, &gameObject(), "FlyCoin");
    burst->init(xx, yy, "flash");
    ShowPoints(xx, yy, 400, "Coin", -1, 0);
}

// With v false the marker is placed but fully transparent, so it can be revealed later without
// being made again.
platform::ObjectRef MainPage::AddLevelPathDirect(float f_x, float f_y, float f_r, bool v) {
    BaseSprite* s = &MakeWith<BaseSprite>(Dirct_link, Layer(arrow_l_mc), "Dirct");
    s->SetFlashPostion(f_x, f_y);
    s->rotation(f_r);
    if (!v) s->alpha(0);
    return s->gameObject().ref();
}

platform::ObjectRef MainPage::AddLevelPoint(float f_x, float f_y, bool v) {
    BaseSprite* s = &MakeWith<BaseSprite>(Point_link, Layer(arrow_l_mc), "Point");
    s->SetFlashPostion(f_x, f_y);
    if (!v) s->alpha(0);
    return s->gameObject().ref();
}

platform::ObjectRef MainPage::AddLevelPathStar(float f_x, float f_y) {
    platform::GameObject& obj = Make(Star_link, &gameObject(), "Star");
    obj.SetPosition(CoordinateSystem::DesignToScene(f_x, f_y));
    // The star starts hidden through its animator's "show" flag.
    if (auto* anim = obj.GetComponentInChildren<platform::Animator>()) anim->SetBool("show", false);
    return obj.ref();
}

// Besides the background this places each track's hole and entry cover, so the tracks must already
// have their waypoints when it is called. BackName is not used.
void MainPage::SetBackGround(const std::string& BackName, int bgIndex, float xx, float yy) {
    (void)BackName;
    auto& templates = engine().templates();
    // A bad index or an unregistered template just leaves the picture out. The background and its
    // extras are checked separately, so either can appear alone.
    if (bgIndex >= 0 && bgIndex < static_cast<int>(Bg_link.size()) && templates.Has(Bg_link[static_cast<size_t>(bgIndex)])) {
        platform::GameObject& bg = templates.Instantiate(Bg_link[static_cast<size_t>(bgIndex)], Layer(background_l_mc));
        platform::Vec3 at = CoordinateSystem::DesignToScene(xx, yy);
        // clip_width is in scene units, so it is taken off after the conversion and without a
        // division by 100.
        at.x -= ScreenAdaptation::clip_width;
        bg.SetPosition(at);
    }
    if (bgIndex >= 0 && bgIndex < static_cast<int>(BgBg_link.size()) && templates.Has(BgBg_link[static_cast<size_t>(bgIndex)])) {
        platform::GameObject& extra = templates.Instantiate(BgBg_link[static_cast<size_t>(bgIndex)], Layer(background_l_mc));
        extra.SendMessage("init");
    }
    if (!level) return;
    // Every hole draws its own pick (the random stream stays as it was), and
    // then shows the first hole's art, so the holes of one level look alike.
    int holeArt = -1;
    for (auto& line : level->ballLines) {
        if (line->points.empty()) continue;
        Hole* hole = &MakeWith<Hole>(Hole_link, Layer(smoke_l_mc), "Hole");
        hole->init();
        if (holeArt < 0) holeArt = hole->variant;
        else if (hole->variant != holeArt) hole->ShowVariant(holeArt);
        // A negative index falls back to the first waypoint, which exists because empty tracks
        // were skipped above.
        const int at = std::max(0, content::HoleIndex(static_cast<int>(line->points.size())));
        const Waypoint& p = line->points[static_cast<size_t>(at)];
        hole->SetFlashPostion(p.x, p.y);
        AddTrackEntry(*line);
    }
}

// coveredUntil is reset before any early return, so a track that gets no cover reads 0 and not an
// older value.
void MainPage::AddTrackEntry(BallLine& line) {
    line.coveredUntil = 0;
    if (TrackEntry_link.empty()) return;
    const content::TrackEntry entry = content::PlaceTrackEntry(line.points, MapText::ClipShift());
    // A negative waypoint means that no cover is placed on this track.
    if (entry.waypoint < 0) return;
    const int at = entry.waypoint;
    const float heading = entry.heading;
    BaseSprite& cover = MakeWith<BaseSprite>(TrackEntry_link, Layer(flag_l_mc), "TrackEntry");
    const Waypoint& here = line.points[static_cast<size_t>(at)];
    cover.SetFlashPostion(here.x, here.y);
    // A heading of 90 leaves the art unturned; a heading of 180 turns it by 90.
    cover.rotation(heading - 90);
    // The marker groups below are clipped when their a is less than at + 18: with at = 40, a group
    // with 57 is clipped and one with 58 is not.
    line.coveredUntil = at;
    // Intro markers behind the culvert stay out of sight with the balls
    // there (an empty clip box: the intro may reveal them, nothing draws).
    for (auto* groups : {&line.arrows, &line.StarAry})
        for (const MarkerGroup& g : *groups)
            if (g.a < at + 18)
                for (const platform::ObjectRef& item : g.items)
                    if (platform::GameObject* o = item.Get()) o->SetClipBox({1, 1, -1, -1});
    HideDecorationUnder(here.x, here.y);
}

// Background extras (a barrel, a rope, gulls) under a culvert give way to it.
void MainPage::HideDecorationUnder(float x, float y) {
    platform::GameObject* layer = Layer(background_l_mc);
    if (!layer) return;
    const platform::Vec3 at = CoordinateSystem::DesignToScene(x, y);
    // Half the culvert's length plus 10 design units of margin, in scene units: a length of 80
    // would give 0.5.
    const float r = (content::kCulvertLength * 0.5f + 10) / 100;
    for (platform::GameObject* extra : layer->children()) {
        const BgBg* bg = extra->GetComponent<BgBg>();
        // The layer also holds the plain background, which has no BgBg and must stay visible.
        if (!bg) continue;
        for (const platform::ObjectRef& ref : {bg->m_top, bg->m_buttom, bg->r_top, bg->r_center, bg->r_buttom, bg->c_01,
                                               bg->c_02, bg->c_03})
            if (platform::GameObject* piece = ref.Get()) {
                const auto* art = piece->GetComponent<platform::SpriteRenderer>();
                if (!art) continue;
                // Measured from the page, because the page itself may stand away from the scene's
                // origin while `at` comes from design coordinates.
                const platform::Vec3 w = piece->position(), page = gameObject().position();
                const platform::Vec3 p{w.x - page.x, w.y - page.y, 0};
                // An overlap test on both axes: with r = 0.5, a piece 1 unit wide gives way when
                // its centre is less than 1 unit from the culvert's in x, and its height meets the
                // same test in y.
                if (std::fabs(p.x - at.x) < art->size.x * 0.5f + r && std::fabs(p.y - at.y) < art->size.y * 0.5f + r)
                    piece->SetActive(false);
            }
    }
}

// Takes scene units already, so there is no conversion. A colour without an entry in Exp_link
// shows nothing.
void MainPage::showExplosion(float xx, float yy, int color) {
    if (color < 0 || color >= static_cast<int>(Exp_link.size())) return;
    const std::string& link = Exp_link[static_cast<size_t>(color)];
    if (link.empty() || !engine().templates().Has(link)) return;
    platform::GameObject& fx = engine().templates().Instantiate(link, Layer(explosion_l_mc));
    fx.SetPosition({xx, yy, 0});
}

// The popup record is filled in and handed to onShowPoints even when the game has no pop-up
// templates, so a listener does not depend on what is drawn. BallColor is not used.
void MainPage::ShowPoints(float xx, float yy, int Score, const std::string& pointsDisplay, int ComboNum, int BallColor) {
    (void)BallColor;
    PointsPopup pop;
    pop.x = xx;
    pop.y = yy;
    pop.score = Score;
    pop.label = pointsDisplay;
    pop.comboNum = ComboNum;
    if (ComboNum != 0 && !pointsDisplay.empty()) {
        pop.textShown = true;
        // Keeps the label off the sides: an x of 40 becomes 100 and 760 becomes 700. Its drop
        // below the number is drawn from decorRandom and not from the run's random source, so
        // pop-ups do not disturb a replay.
        pop.textX = std::clamp(xx, 100.0f, 700.0f);
        pop.textY = yy + static_cast<float>(Utility::randRange(engine().decorRandom(), 10, 19));
    }
    // The pop-ups themselves, when the game has their templates. Each finds
    // a clear place near where its points were won (ClearPopUpPlace).
    auto& templates = engine().templates();
    // A score of 0 or less shows no number, but its label can still appear below.
    if (Score > 0 && templates.Has(PopScore_link2)) {
        platform::GameObject& obj = templates.Instantiate(PopScore_link2, &gameObject());
        if (auto* number = obj.GetComponent<PopScore_style>()) {
            // Counts digits to get the number's width: 1250 shrinks to 125, 12 and 1, which makes
            // 4 digits and a half width of 4 * 20.7 / 2 = 41.4.
            int digits = 1;
            for (int v = Score; v >= 10; v /= 10) ++digits;
            const platform::Vec3 at = ClearPopUpPlace(xx, yy, digits * kPopDigitW * 0.5f, obj.ref());
            number->SetFlashPostion(at.x, at.y);
            number->init(Score);
        }
    }
    if (pop.textShown && templates.Has(PopScore_link1)) {
        platform::GameObject& obj = templates.Instantiate(PopScore_link1, &gameObject());
        if (auto* text = obj.GetComponent<PopScore_style>()) {
            // The label sits at the pop-up's point and its number 48 units
            // right of it: the pair's box is centred 24 units right.
            constexpr float kLabelHalfW = 78, kLabelCentre = 24;
            const platform::Vec3 at =
                ClearPopUpPlace(pop.textX + kLabelCentre, pop.textY, kLabelHalfW, obj.ref());
            text->SetFlashPostion(at.x - kLabelCentre, at.y);
            text->init2(pointsDisplay, ComboNum);
        }
    }
    if (onShowPoints) onShowPoints(pop);
}

std::vector<std::array<float, 4>> MainPage::WindowBoxes() const {
    // Each box is left, top, right, bottom in the page's design units, so it compares directly
    // with the positions of pop-ups.
    std::vector<std::array<float, 4>> boxes;
    const platform::Vec3 page = gameObject().position();
    // The union of what a window draws at its full size (it may be popping
    // in), its veil over the page left out. `at` and `scale` are the
    // object's place and size in the window's own frame.
    auto extent = [&](auto&& self, const platform::GameObject& o, platform::Vec3 at, platform::Vec3 scale,
                      std::array<float, 4>& box) -> void {
        // Returning here drops the whole branch, so nothing below an inactive object or the veil
        // counts.
        if (!o.activeInHierarchy() || o.name() == "Veil") return;
        for (const auto& c : o.components())
            if (const auto* r = dynamic_cast<const platform::SpriteRenderer*>(c.get()); r && r->visible && c->enabled()) {
                // A place of (1, 1) becomes design (500, 140). Sizes are multiplied by 50 because
                // half of the 100 units is wanted: a sprite 2 scene units wide reaches 100 to
                // either side.
                const float cx = at.x * 100 + 400, cy = 240 - at.y * 100;
                const float hw = r->size.x * std::fabs(scale.x) * 50, hh = r->size.y * std::fabs(scale.y) * 50;
                box = {std::min(box[0], cx - hw), std::min(box[1], cy - hh), std::max(box[2], cx + hw),
                       std::max(box[3], cy + hh)};
            }
        // A child's place and scale are built up from its parent's. Rotation is left out, so a
        // turned sprite is measured as if it were upright.
        for (const platform::GameObject* child : o.children()) {
            const platform::Vec3 l = child->localPosition(), k = child->localScale();
            self(self, *child, {at.x + l.x * scale.x, at.y + l.y * scale.y, 0}, {scale.x * k.x, scale.y * k.y, 1}, box);
        }
    };
    // The page's outermost windows: one inside another is part of it.
    scene().ForEachFindable<WindowsBase>([&](const WindowsBase& w) {
        const platform::GameObject& o = w.gameObject();
        // An object carrying several window components is counted once, for the one GetComponent
        // returns.
        if (!o.activeInHierarchy() || o.GetComponent<WindowsBase>() != &w) return;
        const platform::GameObject* p = o.parent();
        // Walks up to the page. Meeting another window on the way means this one is part of it;
        // running out of parents means it lies outside this page.
        for (; p && p != &gameObject(); p = p->parent())
            if (p->GetComponent<WindowsBase>()) return;
        if (!p) return;   // another page's
        // The box starts inside out so that the first sprite sets all four sides. A window that
        // draws nothing keeps it so, and the test below drops it.
        std::array<float, 4> box{1e9f, 1e9f, -1e9f, -1e9f};
        const platform::Vec3 at = o.position();
        // The window's own scale is replaced by 1: that is what gives its full size while it is
        // still popping in.
        extent(extent, o, {at.x - page.x, at.y - page.y, 0}, {1, 1, 1}, box);
        if (box[0] < box[2]) boxes.push_back(box);
    });
    return boxes;
}

// Chooses the place and also records it in recentPops_, so it should be called once per pop-up. x
// and y are the wished centre and halfW half the drawn width.
platform::Vec3 MainPage::ClearPopUpPlace(float x, float y, float halfW, platform::ObjectRef popUp) {
    // The balls of one run pay together, 36 units apart, and their numbers
    // would run into one another ("121212"): a pop-up that would overlap one
    // still shown, an open window or the screen's edge moves to the nearest
    // clear place: up a row first, so a run's numbers rise as a little
    // stair, then down, then aside. It stays below the header all its life
    // (it rises 15 units) and inside what the screen shows.
    constexpr double kLife = 1.2;             // seconds a pop-up stays in the way
    constexpr float kRowH = 30, kHalfH = 15, kRise = 16;
    const double now = engine().Now();
    // An entry goes when its object is gone or its 1.2 seconds are over, which also keeps the list
    // short.
    std::erase_if(recentPops_, [&](const RecentPopUp& r) { return !r.object || now - r.shownAt > kLife; });
    // Limits for the centre, not the edge: with an uncropped 800-wide screen and a halfW of 41.4
    // they are 45.4 and 754.6.
    const float left = std::max(ScreenAdaptation::VisibleLeft(), 0.0f - 100 * ScreenAdaptation::clip_width) + 4 + halfW;
    const float right = std::min(ScreenAdaptation::VisibleRight(), 800.0f - 100 * ScreenAdaptation::clip_width) - 4 - halfW;
    const float top = content::kHeaderHeight + kRise + kHalfH + 2;
    const float bottom = std::min(ScreenAdaptation::VisibleBottom(), 480.0f) - kHalfH - 2;
    const auto windows = WindowBoxes();
    auto clamp = [&](float& px, float& py) {
        // std::clamp needs its lower bound not above the upper. A pop-up too wide for the screen
        // is centred, and one without vertical room goes to the top limit.
        px = left <= right ? std::clamp(px, left, right) : (left + right) * 0.5f;
        py = top <= bottom ? std::clamp(py, top, bottom) : top;
    };
    auto clear = [&](float px, float py) {
        for (const RecentPopUp& r : recentPops_)
            if (std::fabs(r.x - px) < r.halfW + halfW && std::fabs(r.y - py) < kRowH) return false;
        // The pop-up climbs after it appears, so the window's box is widened by kRise above and
        // below: under a window ending at y 300 the first clear centre is 331.
        for (const auto& w : windows)
            if (px + halfW > w[0] && px - halfW < w[2] && py + kHalfH > w[1] - kRise && py - kHalfH - kRise < w[3])
                return false;
        return true;
    };
    // If no place turns out clear, the wished place, brought inside the limits, is used although
    // it overlaps something.
    float bestX = x, bestY = y;
    clamp(bestX, bestY);
    // The nearest clear place on a grid of rows (up before down) and steps
    // of one pop-up's width aside, over the whole play area if need be.
    const float stepX = 2 * halfW + 6;
    float bestCost = 1e30f;
    for (int row = -15; row <= 15; ++row)
        for (int side = -8; side <= 8; ++side) {
            // A row up costs less than a row down, and a step aside more.
            const float cost = static_cast<float>(row < 0 ? -row : 1.2 * row) + 1.5f * static_cast<float>(std::abs(side));
            // The wished place costs 0, a row up 1, a row down 1.2, a step aside 1.5 and two rows
            // up 2, so they win in that order. On a tie the first one tried stays, which puts left
            // before right.
            if (cost >= bestCost) continue;
            float px = x + static_cast<float>(side) * stepX, py = y + static_cast<float>(row) * kRowH;
            // Clamped before the test, so a place beyond the edge is judged where the pop-up would
            // really stand.
            clamp(px, py);
            if (clear(px, py)) {
                bestCost = cost;
                bestX = px;
                bestY = py;
            }
        }
    recentPops_.push_back({popUp, bestX, bestY, halfW, now});
    return {bestX, bestY, 0};
}

// --- Frame and touch

void MainPage::EnterFrameHandle() {
    // loseLevel is not tested here, so a lost level keeps getting its frames, while a won one
    // stops.
    if (level && level->levelLoaded && !isPaused && !level->youWin) level->EnterFrame();
}

// Sends a design position through the engine as screen pixels, so it takes the path of a real
// finger, including whatever lies on top there.
void MainPage::TouchDesign(Touch kind, float x, float y) {
    const platform::Vec3 px = engine().camera().WorldToScreen(CoordinateSystem::DesignToScene(x, y));
    switch (kind) {
        case Touch::Down: engine().TouchDown(px.x, px.y); break;
        case Touch::Drag: engine().TouchDrag(px.x, px.y); break;
        case Touch::Up: engine().TouchUp(px.x, px.y); break;
    }
}

// The three touch handlers just convert scene to design units; the rules are in the ...At methods,
// which the key controls call too.
void MainPage::MouseDownHandle(const platform::TouchPoint& touch) {
    const platform::Vec3 p = CoordinateSystem::SceneToFlash(touch.world);
    MouseDownAt(p.x, p.y);
}

void MainPage::MouseDragHandle(const platform::TouchPoint& touch) {
    const platform::Vec3 p = CoordinateSystem::SceneToFlash(touch.world);
    MouseDragAt(p.x, p.y);
}

void MainPage::MouseUpHandle(const platform::TouchPoint& touch) {
    const platform::Vec3 p = CoordinateSystem::SceneToFlash(touch.world);
    MouseUpAt(p.x, p.y);
}

// A touch on an inactive cannon switches to it and leaves MouseDown unset, so the drag and release
// of that same touch neither aim nor fire. Touches in the header, or while paused, are ignored.
void MainPage::MouseDownAt(float x, float y) {
    if (isPaused || y <= kHeaderBottom || !level) return;
    for (size_t i = 0; i < level->cannons.size(); ++i) {
        Connon* c = level->cannons[i].Get();
        if (c && !c->Active() && c->hitTest(x, y)) {
            level->SwitchToCannon(static_cast<int>(i));
            return;
        }
    }
    MouseDown = true;
}

void MainPage::MouseDragAt(float x, float y) {
    // Without a touch-down that counted, a drag does nothing.
    if (!MouseDown || !level || level->loseLevel) return;
    for (auto& ref : level->cannons) {
        Connon* c = ref.Get();
        if (!c || !c->Active()) continue;
        if (c->x() == x && c->y() == y) continue;  // no bearing: keep the aim
        c->rotation(Utility::GetAngle(c->x(), c->y(), x, y));
    }
}

void MainPage::MouseUpAt(float x, float y) {
    // A release in the header or on a paused page clears the flag without firing, which lets the
    // player call off a shot by sliding up into the header.
    if (MouseDown && !isPaused && y > kHeaderBottom && level) {
        for (auto& ref : level->cannons) {
            Connon* c = ref.Get();
            if (c && !c->Active() && c->hitTest(x, y)) return;  // keeps MouseDown set
        }
        FireAt(x, y);
    }
    MouseDown = false;
}

// Expects a level to exist; MouseUpAt has checked that. The shot is not the loaded ball but a new
// one that takes its place.
void MainPage::FireAt(float x, float y) {
    Connon* cannon = level->activeCannon.Get();
    if (!cannon) return;
    Ball* loaded = cannon->ball.Get();
    if (!loaded || cannon->Out || level->loseLevel || level->youWin) return;
    Sound()->PlaySound(GameConfig::ShootClip, 1, 0);
    // A release on the cannon's own centre has no bearing: the cannon fires
    // the way it is aimed.
    const float bearing = (x == cannon->x() && y == cannon->y()) ? cannon->rotation()
                                                                 : Utility::GetAngle(cannon->x(), cannon->y(), x, y);
    cannon->rotation(bearing);
    loaded->rotation(bearing);
    // Blocks a second shot until Out is cleared again.
    cannon->Out = true;
    Ball* shot = AddBall(2);
    shot->ballColor(loaded->ballColor());
    shot->init(loaded->x(), loaded->y(), this);
    shot->waypoint = 1;
    shot->speed = 0;
    shot->fireAngle = bearing;
    // The loaded ball may go only now, after its colour and position have been copied.
    // cannon->ball then refers to the shot.
    loaded->Dispose();
    cannon->ball = shot->SelfRef<Ball>();
    cannon->Shoot();
    cannon->angle = bearing;
    // The shot is drawn unturned; its direction is kept in fireAngle.
    shot->rotation(0);
}

// --- Keys and pads

WindowsBase* MainPage::KeyWindow() const {
    // The popup comes first: while one is open it takes the keys ahead of the pause, completed or
    // game-over window. Null means that play gets them.
    if (WindowsBase* w = PopupObj.Get()) return w;
    for (const auto* ref : {&PausewinsObj, &completedObj, &overObj})
        if (WindowsBase* w = ref->Get()) return w;
    return nullptr;
}

void MainPage::OnCommand(const GameCommand& c) {
    if (WindowsBase* w = KeyWindow()) {
        w->OnCommand(c);
        return;
    }
    if (!level) return;
    Connon* cannon = level->activeCannon.Get();
    const int count = static_cast<int>(level->cannons.size());
    switch (c.what) {
        case Command::Back:
        case Command::Pause:
            // Taps the button instead of calling PauseHandle, so the key acts as a finger on it
            // would.
            if (GameButton* pause = PauseMc.Get()) engine().Tap(pause->gameObject());
            break;
        case Command::Confirm:
            // Holding the key down fires one shot, not a stream.
            if (!c.repeat) FireByKeys();
            break;
        // A tap of an arrow turns a step; holding it turns on (OnSteer).
        case Command::Left:
            // Left and Right turn 2 degrees, Up and Down half a degree for fine aim: from 90, Left
            // gives 88 and Up 89.5.
            if (cannon && !c.repeat) AimByKeys(cannon->rotation() - 2);
            break;
        case Command::Right:
            if (cannon && !c.repeat) AimByKeys(cannon->rotation() + 2);
            break;
        case Command::Up:
            if (cannon && !c.repeat) AimByKeys(cannon->rotation() - 0.5f);
            break;
        case Command::Down:
            if (cannon && !c.repeat) AimByKeys(cannon->rotation() + 0.5f);
            break;
        case Command::NextCannon:
            // Wraps at both ends. With three cannons, next from 2 is 0 and previous from 0 is (0 +
            // 3 - 1) % 3 = 2; adding count keeps the remainder from going negative.
            if (count > 1) TouchCannon((level->activeCannonIndex + 1) % count);
            break;
        case Command::PrevCannon:
            if (count > 1) TouchCannon((level->activeCannonIndex + count - 1) % count);
            break;
        case Command::SelectCannon: TouchCannon(c.index); break;
        default: break;
    }
}

void MainPage::OnSteer(const Steer& s, float dt) {
    if (pauseWhenLoaded_ && level && level->levelLoaded && !isPaused) {
        // The focus went while the level was loading: pause now it can run.
        pauseWhenLoaded_ = false;
        OnFocusLost();
    }
    if (!level || isPaused || KeyWindow()) return;
    Connon* cannon = level->activeCannon.Get();
    if (!cannon) return;
    if (s.aimStick) {
        // The shorter way round, with its sign: a stick at 359 and a cannon at 1 differ by -2, not
        // 358. Differences up to a quarter degree are ignored so the aim does not tremble.
        const float off = std::remainder(s.stickBearing - cannon->rotation(), 360.0f);
        if (std::fabs(off) > 0.25f) AimByKeys(s.stickBearing);
    } else if (s.turn != 0 && dt > 0) {
        // The time step is capped, so a long frame cannot swing the cannon: at 90 degrees a
        // second, a frame of half a second turns it 9 degrees, not 45.
        AimByKeys(cannon->rotation() + s.turn * std::min(dt, 0.1f));
    }
}

void MainPage::OnFocusLost() {
    if (!level || KeyWindow() || level->youWin || level->loseLevel) return;
    // Loading ends by un-pausing the page: a pause now would not hold.
    if (!level->levelLoaded) {
        // Remembered here and made good by OnSteer once the level has loaded.
        pauseWhenLoaded_ = true;
        return;
    }
    if (GameButton* pause = PauseMc.Get()) engine().Tap(pause->gameObject());
}

// Finds a point on the bearing where a finger could aim. Bearing 0 points up the screen and 90 to
// the right, hence the minus before the cosine.
platform::Vec3 MainPage::AimPoint(const Connon& cannon, float bearing) const {
    const float rad = bearing * 0.017453292f;
    const float sx = std::sin(rad), sy = -std::cos(rad);
    platform::Vec3 fallback{cannon.x() + sx * 20, cannon.y() + sy * 20, 0};
    // Tried in order of preference, not of length: from (400, 240) at bearing 90 the first try is
    // (550, 240). A point on another cannon is passed over, since a touch there would switch
    // cannons instead of aiming.
    for (float d : {150.0f, 110.0f, 200.0f, 80.0f, 260.0f, 60.0f, 320.0f, 40.0f, 20.0f}) {
        const float x = cannon.x() + sx * d, y = cannon.y() + sy * d;
        if (x <= xmin || x >= xmax || y <= kHeaderBottom + 1 || y >= ymax) continue;
        bool onOther = false;
        if (level)
            for (auto& ref : level->cannons)
                if (const Connon* c = ref.Get(); c && c != &cannon && c->hitTest(x, y)) onOther = true;
        if (!onOther) return {x, y, 0};
    }
    return fallback;
}

void MainPage::AimByKeys(float bearing) {
    Connon* cannon = level ? level->activeCannon.Get() : nullptr;
    if (!cannon) return;
    const platform::Vec3 p = AimPoint(*cannon, bearing);
    // A finger that goes down there and drags; the touch-down flag is left as
    // it was, so a later touch on another cannon still only switches to it.
    const bool wasDown = MouseDown;
    if (!wasDown) MouseDownAt(p.x, p.y);
    // If the touch-down was refused, as on a paused page, MouseDown is still unset and this drag
    // does nothing.
    MouseDragAt(p.x, p.y);
    if (!wasDown) MouseDown = false;
}

// Releases on the line the cannon already points along, so the shot does not change the aim. If a
// finger is down, its touch is used and ends with this shot.
void MainPage::FireByKeys() {
    Connon* cannon = level ? level->activeCannon.Get() : nullptr;
    if (!cannon) return;
    const platform::Vec3 p = AimPoint(*cannon, cannon->rotation());
    if (!MouseDown) MouseDownAt(p.x, p.y);
    MouseUpAt(p.x, p.y);
}

// Indices from commands arrive unchecked, so the range is tested here. The active cannon is left
// alone: a touch on it would aim or fire.
void MainPage::TouchCannon(int index) {
    if (!level || index < 0 || index >= static_cast<int>(level->cannons.size())) return;
    Connon* c = level->cannons[static_cast<size_t>(index)].Get();
    if (!c || c->Active()) return;
    // A tap on the cannon: the touch-down switches to it, the release on it fires nothing.
    const bool wasDown = MouseDown;
    MouseDownAt(c->x(), c->y());
    // With a finger already down the release is left out, so that the finger's own touch goes on.
    if (!wasDown) MouseUpAt(c->x(), c->y());
}

// --- Pause

void MainPage::Pause() {
    // Stops the level's frames through isPaused and the touches through the touch surface; UnPause
    // must undo both.
    isPaused = true;
    if (MouseEvent* m = mouseEventObj.Get()) m->eventAble = false;
}

void MainPage::UnPause() {
    isPaused = false;
    if (MouseEvent* m = mouseEventObj.Get()) m->eventAble = true;
}

void MainPage::PauseHandle() {
    if (PausewinsObj) return;
    GameData::ShowAd();
    OfferPopup();
    GameData::ShowInterstitial();
    Sound()->PlaySound(GameConfig::ButtonClip, 1, 0);
    // The button is switched off while the window is up and comes back in PauseWinCloseHandle on
    // "Resume".
    if (GameButton* pause = PauseMc.Get()) pause->SetTouchEnabled(false);
    HarbourRuns::Paused();
    Pause();
    if (WindowsBase* w = OpenWindow(PauseWin_link)) {
        PausewinsObj = w->SelfRef<WindowsBase>();
        w->init();
    }
}

// Pauses when the app goes to the background, without the ads, the offer and the click sound of
// PauseHandle. Coming back does nothing, so the player returns to the open pause window.
void MainPage::OnApplicationPause(bool paused) {
    if (!paused || PausewinsObj || isPaused || completedObj || overObj) return;
    if (!level || !level->levelLoaded || level->youWin || level->loseLevel) return;
    if (GameButton* pause = PauseMc.Get()) pause->SetTouchEnabled(false);
    HarbourRuns::Paused();
    Pause();
    if (WindowsBase* w = OpenWindow(PauseWin_link)) {
        PausewinsObj = w->SelfRef<WindowsBase>();
        w->init();
    }
}

// Just "Resume" un-pauses this page; the other two choices leave it through the GameControl.
void MainPage::PauseWinCloseHandle(const std::string& type) {
    if (WindowsBase* w = PausewinsObj.Get()) w->Dispose();
    PausewinsObj = nullptr;
    if (type == "Resume") {
        GameData::HideAd();
        UnPause();
        if (GameButton* pause = PauseMc.Get()) pause->SetTouchEnabled(true);
    } else if (type == "Menu") {
        BackToMap();
    } else if (type == "Restart") {
        PlayAgain();
    }
}

// Returns null when the link is empty, unregistered or carries no window, so callers check the
// result. Game is set before the window is handed out, and the caller then runs init.
WindowsBase* MainPage::OpenWindow(const std::string& templateName) {
    if (templateName.empty() || !engine().templates().Has(templateName)) return nullptr;
    platform::GameObject& obj = engine().templates().Instantiate(templateName, &gameObject());
    WindowsBase* w = obj.GetComponent<WindowsBase>();
    if (!w) {
        engine().log().Write("MainPage: window template '" + templateName + "' has no window");
        scene().Destroy(&obj);
        return nullptr;
    }
    w->Game = SelfRef<PageInterface>();
    return w;
}

void MainPage::OfferPopup() {
    // The run's own random source, so a seed replays the offers too.
    if (Utility::randRange(engine().random(), 0, 9) > 4) showTuijianApp(false);
    else ShowPopUpRate(false);
}

void MainPage::BackToMap() {
    if (Control) Control->BackChangePage("level");
}

void MainPage::PlayAgain() {
    // Counted even without a GameControl, when no replay follows.
    playAgainAsked += 1;
    if (Control) Control->ReplayLevel(levelName.empty() ? TmpLevelName : levelName);
}

// --- Score

void MainPage::score(int v) {
    // v is the new total, not an amount to add. The old total is kept in BeforeScore so that the
    // display can count up from it.
    BeforeScore = _score;
    _score = v;
    if (onScoreDisplay) onScoreDisplay(BeforeScore, v, AddNumFor(v - BeforeScore));
    CountUp(ScoreNum.Get(), BeforeScore, v);
    // A best of 0 means there was no record to beat, so newRecord is set without a badge. With a
    // best of 1000, totals of 900, 1100 and 1200 show the badge once, at 1100; the best itself
    // follows every rise.
    if (_highscore < v) {
        if (_highscore == 0) newRecord = true;
        else if (!newRecord) showNewRecord();
        highscore(v);
    }
}

// Changes the value and the display but saves nothing; a win is saved in showCompleted.
void MainPage::highscore(int v) {
    BeforeHighScore = _highscore;
    _highscore = v;
    if (onBestDisplay) onBestDisplay(BeforeHighScore, v, AddNumFor(v - BeforeHighScore));
    CountUp(BestNum.Get(), BeforeHighScore, v);
}

void MainPage::showNewRecord() {
    Sound()->PlaySound(GameConfig::NewRecordClip, 1, 0);
    // Set before the template check, so the record counts as announced even when there is no badge
    // to show.
    newRecord = true;
    if (onNewRecord) onNewRecord();
    if (record_link.empty() || !engine().templates().Has(record_link)) return;
    platform::GameObject& badge = engine().templates().Instantiate(record_link, &gameObject());
    platform::TweenArgs grow;
    grow.time = 0.6f;
    grow.easeType = "easeOutBack";
    grow.value = {0.1f, 0.1f, 0.1f};
    // The badge's three steps are linked by method names in strings, so renaming
    // ShowNewScordWindows or CloseNewScordWindows means changing the string too. The badge travels
    // along in the parameters.
    grow.onComplete.method = "ShowNewScordWindows";
    grow.onComplete.target = objectRef();
    grow.onComplete.params = platform::Params{{"badge", badge.ref()}};
    engine().tweens().ScaleFrom(badge.ref(), grow);
}

void MainPage::ShowNewScordWindows(const platform::Params& para) {
    platform::ObjectRef badge = para.GetObject("badge");
    // The badge may be gone by the time the tween ends. Otherwise it is removed about 1.4 seconds
    // after it appeared: 0.6 growing, 0.2 waiting and 0.6 shrinking.
    if (!badge) return;
    platform::TweenArgs shrink;
    shrink.time = 0.6f;
    shrink.delay = 0.2f;
    shrink.easeType = "easeInBack";
    shrink.value = {0, 0, 0};
    shrink.onComplete.method = "CloseNewScordWindows";
    shrink.onComplete.target = objectRef();
    shrink.onComplete.params = platform::Params{{"badge", badge}};
    engine().tweens().ScaleTo(badge, shrink);
}

void MainPage::CloseNewScordWindows(const platform::Params& para) {
    platform::ObjectRef badge = para.GetObject("badge");
    if (badge) scene().Destroy(badge);
}

// --- Hand-over points

void MainPage::showCompleted() {
    // The id counts from 0, and the saving calls below take id + 1.
    const int id = level ? level->levelId : topLevel;
    if (!GameData::ShowMainAd || id < GameData::AdMinLevel) GameData::ShowAd();
    const bool calm = level && level->calmTry;
    starsWon = LevelStars::ForLevel(_score, level ? static_cast<long long>(level->stopScore) : 0, id, calm);
    // A calm try plays at another speed than the harbour replays: not submitted.
    if (calm) HarbourRuns::Abandon();
    else HarbourRuns::End(true, level ? level->levelPoints : _score);
    // A watched run is someone's ranked run: nothing of it is saved.
    if (!HarbourRuns::Watching()) {
        CalmSeas::NoteResult(id + 1, true, calm);
        GameData::SaveLevelWin(id + 1, starsWon, _score);
    }
    completedShown += 1;
    if (onShowCompleted) onShowCompleted();
    // A second call while the window is open stops here and opens no other.
    if (completedObj) return;
    // The header's pause button would open a second window over this one.
    if (GameButton* pause = PauseMc.Get()) pause->SetTouchEnabled(false);
    if (WindowsBase* w = OpenWindow(Complete_Link)) {
        completedObj = w->SelfRef<WindowsBase>();
        if (auto* done = dynamic_cast<LevelCompleted*>(w)) {
            // Stars and Calm are set before init, which builds the window from them. The saved
            // score is read after SaveLevelWin, so it can already include this win.
            done->Stars = starsWon;
            done->Calm = calm;
            done->init(_score, GameData::getScoreOflevel(id + 1));
        }
        else w->init();
    }
    // From level 12 on, since id 11 is the first above 10.
    if (id > 10) {
        OfferPopup();
        GameData::ShowInterstitial();
    }
}

void MainPage::CompletedCloseHandle(const std::string& type) {
    if (WindowsBase* w = completedObj.Get()) w->Dispose();
    completedObj = nullptr;
    if (type == "next") BackToMap();
    else if (type == "replay") PlayAgain();
}

void MainPage::showGameOverWin() {
    // Here the guard comes first, so a repeated call neither counts nor notes the loss again.
    if (overObj) return;
    const int id = level ? level->levelId : topLevel;
    if (!GameData::ShowMainAd || id < GameData::AdMinLevel) GameData::ShowAd();
    const bool calm = level && level->calmTry;
    if (calm) HarbourRuns::Abandon();
    else HarbourRuns::End(false, level ? level->levelPoints : _score);
    gameOverShown += 1;
    if (!HarbourRuns::Watching()) CalmSeas::NoteResult(id + 1, false, calm);
    if (onShowGameOver) onShowGameOver();
    if (GameButton* pause = PauseMc.Get()) pause->SetTouchEnabled(false);
    if (WindowsBase* w = OpenWindow(over_link)) {
        overObj = w->SelfRef<WindowsBase>();
        // Asked after NoteResult, so the loss just noted can count towards the offer.
        if (auto* over = dynamic_cast<GameOver*>(w)) over->CalmOffered = CalmSeas::Offered(id + 1);
        w->init();
    }
}

void MainPage::OverWinsCloseHandle(const std::string& type) {
    if (WindowsBase* w = overObj.Get()) w->Dispose();
    overObj = nullptr;
    if (type == "Back") BackToMap();
    else if (type == "Retry") PlayAgain();
    else if (type == "Calm") {
        // Must be set before PlayAgain: initLevel of the next start reads the flag and clears it.
        CalmSeas::nextTry = true;
        PlayAgain();
    }
}

// --- End

void MainPage::clear() {
    // Dispose and OnDestroy both come here, so Level::clear must stand being called twice.
    if (level) level->clear();
}

void MainPage::Dispose() {
    // A page that was prepared for a slide but never started has begun no run, so there is none to
    // abandon.
    if (init) HarbourRuns::Abandon();
    shift_.StopFollowing(*this);
    clear();
    PageInterface::Dispose();
}

// Covers a page object that is destroyed without going through Dispose.
void MainPage::OnDestroy() { clear(); }
