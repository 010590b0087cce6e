#include "gameplay/MainPage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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
#include "gameplay/Levels.h"
#include "gameplay/Loading.h"
#include "gameplay/TargetBar.h"
#include "content/MapRules.h"
#include "content/MapText.h"
#include "gameplay/MouseEvent.h"
#include "gameplay/PowerBall.h"
#include "gameplay/coinScript.h"
#include "effects/PopScore_style.h"
#include "platform/Assert.h"
#include "platform/Camera.h"
#include "platform/Render.h"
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

// Touches at or above this design y belong to the header strip.
constexpr float kHeaderBottom = 50;

platform::Vec3 DesignToScene(float x, float y) {
    return {CoordinateSystem::FlashXToSceneX(x) / 100.0f, CoordinateSystem::FlashYToSceneY(y) / 100.0f, 0};
}

// Counts a header display up from `from` to `to`; a drop is shown at once.
void CountUp(GameScoreScript* display, int from, int to) {
    if (!display || from == to) return;
    if (to < from) display->setNumber(to);
    else display->TweenToNumber(to - from, platform::Params{{"addNum", MainPage::AddNumFor(to - from)}});
}

}  // namespace

// --- Creation and start

MainPage::MainPage() {
    windowLayer = "dialog_l_mc";
    mapSource = [](std::string_view name) { return Utility::GetLevelDataClass(name); };
    savedScoreOf = [](int levelNumber) { return GameData::getScoreOflevel(levelNumber); };
}

MainPage::~MainPage() = default;

MainPage& MainPage::Create(platform::Engine& engine, std::string_view levelName,
                           std::function<std::unique_ptr<baseleveldata>(std::string_view)> maps) {
    RegisterGameplayTemplates(engine);
    platform::GameObject& obj = engine.templates().Instantiate(kMainPageTemplate);
    MainPage* page = obj.GetComponent<MainPage>();
    page->TmpLevelName = std::string(levelName);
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

template <class T>
T& MainPage::MakeWith(const std::string& templateName, platform::GameObject* parent, std::string_view fallbackName) {
    platform::GameObject& obj = Make(templateName, parent, fallbackName);
    if (T* component = obj.GetComponent<T>()) return *component;
    BROADSIDE_ASSERT(templateName.empty(), "template '" + templateName + "' carries no " + std::string(fallbackName) +
                                               "; add the component where the template is registered");
    return *obj.AddComponent<T>();
}

platform::GameObject* MainPage::Layer(const platform::ObjectRef& layer) {
    platform::GameObject* o = layer.Get();
    return o ? o : &gameObject();
}

void MainPage::OnInit(GameControl* game) {
    if (init) return;
    init = true;
    PageName = "MainPage";
    Control = game;
    if (TmpLevelName.empty()) TmpLevelName = LevelPage::TmpLevelName;
    // A run for the harbour's leaderboards starts here, as the simulator's
    // replay of it does: the server's seed, and the touches from here on.
    HarbourRuns::Begin(engine(), TmpLevelName, &gameObject());
    laidOutShift_ = MapText::ClipShift();
    Sound();
    if (!prepared_) InitHeader();
    platform::ObjectRef* layers[] = {&background_l_mc, &arrow_l_mc, &activeCannonIndicator_l_mc, &coin_l_mc,
                                     &cannon_top_l_mc, &cannon_ball_l_mc, &cannon_l_mc, &ball_l_mc,
                                     &flag_l_mc, &smoke_l_mc, &explosion_l_mc, &score_l_mc,
                                     &header_l_mc, &dialog_l_mc, &free_l_mc};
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
            platform::SetSortingLayerTree(d->gameObject(), "header_l_mc", 3);
        }
}

void MainPage::PrepareSlide(GameControl* game) {
    (void)game;
    if (init || prepared_) return;
    prepared_ = true;
    if (TmpLevelName.empty()) TmpLevelName = LevelPage::TmpLevelName;
    InitHeader();
    // The values the level will show once it starts: its number and its
    // saved best (the best then counts on from there, by nothing).
    const int id = Levels().GetLevelId(TmpLevelName);
    if (id >= 0) {
        if (GameScoreScript* d = LevelNum.Get()) d->setNumber(id + 1);
        const int best = savedScoreOf ? savedScoreOf(id + 1) : 0;
        BeforeHighScore = _highscore = best;
        if (GameScoreScript* d = BestNum.Get()) d->setNumber(best);
    }
    // The loading screen the level opens with, still: the level's own
    // replaces it in the frame the slide ends.
    Loading& still = MakeWith<Loading>(Load_Link, &gameObject(), "Loading");
    LoadingObj = still.SelfRef<Loading>();
    still.ShowStill();
}

void MainPage::MakePlayerAids() {
    platform::GameObject& o = scene().Create("AimGuide", Layer(arrow_l_mc));
    AimGuide* guide = o.AddComponent<AimGuide>();
    guide->page = this;
    guide->enabled = PlayerAids::AimGuideOn(stageStart + 1);
    aimGuide = guide->SelfRef<AimGuide>();

    platform::GameObject& bar = scene().Create("TargetBar", &gameObject());
    bar.SetLocalPosition({(TargetBar::kX - 400) / 100, (240 - TargetBar::kY) / 100, 0});
    TargetBar* target = bar.AddComponent<TargetBar>();
    target->page = this;
    target->Build();
    targetBar = target->SelfRef<TargetBar>();

    if (FirstHints::Wanted(*this)) {
        FirstHints* hints = gameObject().AddComponent<FirstHints>();
        hints->page = this;
        firstHints = hints->SelfRef<FirstHints>();
    }
}

void MainPage::CloseTipHandle() {
    if (FirstHints* hints = firstHints.Get()) hints->CloseHint();
}

void MainPage::initLevel() {
    StopWatch* sw = &MakeWith<StopWatch>(Watch_link, &gameObject(), "StopWatch");
    stopWatch = sw->SelfRef<StopWatch>();

    level = std::make_unique<Level>(this);
    int stage = 0, lev = 0;
    const size_t dash = TmpLevelName.find('-');
    if (dash != std::string::npos) {
        stage = std::atoi(TmpLevelName.substr(0, dash).c_str());
        lev = std::atoi(TmpLevelName.substr(dash + 1).c_str());
    }
    stageStart = stage - 1;
    levelStart = lev - 1;
    level->stageIndex = stage - 1;
    level->levelIndex = lev - 1;
    level->Init();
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
    Adaptation();
    shift_.FollowScreen(*this);
}

void MainPage::Adaptation() {
    shift_.Apply();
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

void MainPage::Relayout(float dx) {
    if (dx == 0) return;
    // What keeps to the screen by itself: the header, the touch surface
    // (it covers the play area wherever the camera is) and the windows.
    std::vector<const platform::GameObject*> keep;
    for (const platform::ObjectRef& o : {PauseMc.Object(), ScoreBg, BestBg, ScoreNum.Object(), BestNum.Object(),
                                         LevelNum.Object(), mouseEventObj.Object()})
        if (const platform::GameObject* g = o.Get()) keep.push_back(g);
    auto kept = [&](const platform::GameObject* o) {
        return std::find(keep.begin(), keep.end(), o) != keep.end() || o->name() == "HeaderBar" ||
               o->name() == "LevelBg" || o->name() == "Veil" || o->GetComponent<WindowsBase>() != nullptr;
    };
    std::vector<const platform::GameObject*> layers;
    for (const platform::ObjectRef* l : {&background_l_mc, &arrow_l_mc, &activeCannonIndicator_l_mc, &coin_l_mc,
                                         &cannon_top_l_mc, &cannon_ball_l_mc, &cannon_l_mc, &ball_l_mc, &flag_l_mc,
                                         &smoke_l_mc, &explosion_l_mc, &score_l_mc, &header_l_mc, &dialog_l_mc,
                                         &free_l_mc})
        if (const platform::GameObject* g = l->Get()) layers.push_back(g);
    auto move = [&](platform::GameObject& o) {
        MoveBx(&o, dx / 100.0f);
        ShiftDesignX(o, dx);
    };
    for (platform::GameObject* child : gameObject().children()) {
        if (kept(child)) continue;
        if (std::find(layers.begin(), layers.end(), child) != layers.end()) {
            for (platform::GameObject* item : child->children())
                if (!kept(item)) move(*item);
        } else {
            move(*child);
        }
    }
    if (!level) return;
    for (auto& line : level->ballLines)
        for (Waypoint& p : line->points) p.x += dx;
    for (auto& ref : level->cannons)
        if (Connon* c = ref.Get()) c->xbase += dx;
    // Coin places are whole units, moved by the change of the rounded crop.
    const float placeDx = std::floor(laidOutShift_) - std::floor(laidOutShift_ - dx);
    for (std::string& place : level->coinLocations) {
        float x = 0, y = 0;
        if (MapText::ParsePoint(place, x, y)) place = MapText::FormatPoint(x + placeDx, y);
    }
}

SoundManage* MainPage::Sound() {
    if (Control)
        if (SoundManage* s = Control->Sound.Get()) return s;
    if (SoundManage* s = sound_.Get()) return s;
    platform::GameObject& obj = scene().Create("Sound", &gameObject());
    SoundManage* s = obj.AddComponent<SoundManage>();
    sound_ = s->SelfRef<SoundManage>();
    return s;
}

SoundManage* MainPage::PageSound() const {
    if (Control)
        if (SoundManage* s = Control->Sound.Get()) return s;
    return sound_.Get();
}

int MainPage::PlayingLevelId() const { return level ? level->levelId : -1; }

// --- Loading

void MainPage::ShowLoad() {
    if (Loading* old = LoadingObj.Get()) old->Dispose();
    Loading* loading = &MakeWith<Loading>(Load_Link, &gameObject(), "Loading");
    LoadingObj = loading->SelfRef<Loading>();
    loading->init(this);
}

void MainPage::unloadLoading() {
    if (Loading* loading = LoadingObj.Get()) loading->Dispose();
    LoadingObj = nullptr;
    if (!level) return;
    for (size_t i = 0; i < level->cannons.size(); ++i) {
        Connon* c = level->cannons[i].Get();
        if (!c) continue;
        c->Out = false;
        c->xbase = c->x();
        c->ybase = c->y();
        if (i == 0) {
            c->Active(true);
            level->activeCannon = level->cannons[i];
        } else {
            c->Active(false);
        }
    }
    level->levelLoaded = true;
    UnPause();
}

// --- Factories used by the running level

Connon* MainPage::AddConnon(float p_x, float p_y, float ro) {
    platform::GameObject& base = Make(ConnonBg_link, &gameObject(), "ConnonBg");
    Connon* cannon = &MakeWith<Connon>(Connon_link, Layer(cannon_l_mc), "Connon");
    cannon->init(this, p_x - MapText::ClipShift(), p_y, ro);
    platform::Vec3 p = cannon->gameObject().position();
    base.SetPosition({p.x, p.y, 0});
    return cannon;
}

Ball* MainPage::AddBall(int type) {
    platform::GameObject* parent = type == 1 ? Layer(cannon_ball_l_mc) : type == 2 ? Layer(ball_l_mc) : &gameObject();
    return &MakeWith<Ball>(Ball_link, parent, "Ball");
}

PowerBall* MainPage::AddPower() {
    return &MakeWith<PowerBall>(Power_link, &gameObject(), "PowerBall");
}

BoomEffect* MainPage::AddBoomEffect() {
    return &MakeWith<BoomEffect>(BoomEffect_link, Layer(explosion_l_mc), "BoomEffect");
}

void MainPage::AddExplode(float xx, float yy) {
    if (BombExplosion.empty() || !engine().templates().Has(BombExplosion)) return;
    platform::GameObject& fx = engine().templates().Instantiate(BombExplosion, Layer(explosion_l_mc));
    fx.SetPosition(DesignToScene(xx, yy));
    fx.SetRotation(0);
    if (auto* e = fx.GetComponentInChildren<platform::ParticleEmitter>()) e->settings.sortingLayer = "particle";
}

coinScript* MainPage::AddCoinUI() {
    return &MakeWith<coinScript>(Coin_Link, Layer(coin_l_mc), "coinScript");
}

void MainPage::ShowCoinEffect(float xx, float yy) {
    FlyCoin* burst = &MakeWith<FlyCoin>(FlyCoin_link, &gameObject(), "FlyCoin");
    burst->init(xx, yy, "flash");
    ShowPoints(xx, yy, 400, "Coin", -1, 0);
}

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
    obj.SetPosition(DesignToScene(f_x, f_y));
    if (auto* anim = obj.GetComponentInChildren<platform::Animator>()) anim->SetBool("show", false);
    return obj.ref();
}

void MainPage::SetBackGround(const std::string& BackName, int bgIndex, float xx, float yy) {
    (void)BackName;
    auto& templates = engine().templates();
    if (bgIndex >= 0 && bgIndex < static_cast<int>(Bg_link.size()) && templates.Has(Bg_link[static_cast<size_t>(bgIndex)])) {
        platform::GameObject& bg = templates.Instantiate(Bg_link[static_cast<size_t>(bgIndex)], Layer(background_l_mc));
        bg.SetPosition({(xx - 400) / 100.0f - ScreenAdaptation::clip_width, (240 - yy) / 100.0f, 0});
    }
    if (bgIndex >= 0 && bgIndex < static_cast<int>(BgBg_link.size()) && templates.Has(BgBg_link[static_cast<size_t>(bgIndex)])) {
        platform::GameObject& extra = templates.Instantiate(BgBg_link[static_cast<size_t>(bgIndex)], Layer(background_l_mc));
        extra.SendMessage("init");
    }
    if (!level) return;
    for (auto& line : level->ballLines) {
        if (line->points.empty()) continue;
        Hole* hole = &MakeWith<Hole>(Hole_link, Layer(smoke_l_mc), "Hole");
        hole->init();
        const int at = std::max(0, content::HoleIndex(static_cast<int>(line->points.size())));
        const Waypoint& p = line->points[static_cast<size_t>(at)];
        hole->SetFlashPostion(p.x, p.y);
        AddTrackEntry(*line);
    }
}

void MainPage::AddTrackEntry(const BallLine& line) {
    // Tracks start just beyond the 5:3 page, where a wider screen shows
    // them: a culvert over the first waypoints hides each ball until it
    // rolls out (a start beyond every screen shape needs none).
    constexpr int kAhead = 36;
    if (TrackEntry_link.empty() || line.points.size() <= static_cast<size_t>(kAhead)) return;
    const Waypoint& start = line.points.front();
    const Waypoint& ahead = line.points[kAhead];
    const float mapX = start.x + MapText::ClipShift();
    const float reach = 60;   // the culvert's size and a ball's
    if (mapX < -176 - reach || mapX > 800 + 176 + reach || start.y < -32 - reach || start.y > 480 + 32 + reach) return;
    BaseSprite& cover = MakeWith<BaseSprite>(TrackEntry_link, Layer(flag_l_mc), "TrackEntry");
    // The picture faces +x; the mouth sits 16 units past the start, so a
    // ball at the start is wholly inside.
    const float heading = Utility::GetAngle(start.x, start.y, ahead.x, ahead.y);
    const float rad = heading * 0.017453292f;
    cover.SetFlashPostion(start.x - 8 * std::sin(rad), start.y + 8 * std::cos(rad));
    cover.rotation(heading - 90);
}

void MainPage::showExplosion(float xx, float yy, int color) {
    if (color < 0 || color >= static_cast<int>(Exp_link.size())) return;
    const std::string& link = Exp_link[static_cast<size_t>(color)];
    if (link.empty() || !engine().templates().Has(link)) return;
    platform::GameObject& fx = engine().templates().Instantiate(link, Layer(explosion_l_mc));
    fx.SetPosition({xx, yy, 0});
}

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
        pop.textX = std::clamp(xx, 100.0f, 700.0f);
        pop.textY = yy + static_cast<float>(Utility::randRange(engine().decorRandom(), 10, 19));
    }
    // The pop-ups themselves, when the game has their templates.
    auto& templates = engine().templates();
    if (Score > 0 && templates.Has(PopScore_link2)) {
        platform::GameObject& obj = templates.Instantiate(PopScore_link2, &gameObject());
        if (auto* number = obj.GetComponent<PopScore_style>()) {
            const float y = ClearPopUpPlace(xx, yy, Score, obj.ref());
            number->SetFlashPostion(xx, y);
            number->init(Score);
        }
    }
    if (pop.textShown && templates.Has(PopScore_link1)) {
        platform::GameObject& obj = templates.Instantiate(PopScore_link1, &gameObject());
        if (auto* text = obj.GetComponent<PopScore_style>()) {
            text->SetFlashPostion(pop.textX, pop.textY);
            text->init2(pointsDisplay, ComboNum);
        }
    }
    if (onShowPoints) onShowPoints(pop);
}

float MainPage::ClearPopUpPlace(float x, float y, int score, platform::ObjectRef popUp) {
    // The balls of one run pay together, 36 units apart, and their numbers
    // (18 units a digit, more while they pop in) would run into one another
    // ("121212"): a number that would overlap one still shown goes up above
    // it instead, so a run's numbers rise as a little stair.
    constexpr double kLife = 0.7;            // seconds a number stays in the way
    constexpr float kDigitW = 18 * 1.15f, kRowH = 28;
    const double now = engine().Now();
    std::erase_if(recentPops_, [&](const RecentPopUp& r) { return !r.object || now - r.shownAt > kLife; });
    int digits = 1;
    for (int v = score; v >= 10; v /= 10) ++digits;
    const float halfW = digits * kDigitW * 0.5f;
    for (int tries = 0; tries < 6; ++tries) {
        const auto hit = std::find_if(recentPops_.begin(), recentPops_.end(), [&](const RecentPopUp& r) {
            return std::fabs(r.x - x) < r.halfW + halfW && std::fabs(r.y - y) < kRowH;
        });
        if (hit == recentPops_.end()) break;
        y = hit->y - kRowH;
    }
    y = std::max(y, 60.0f);  // below the header
    recentPops_.push_back({popUp, x, y, halfW, now});
    return y;
}

// --- Frame and touch

void MainPage::EnterFrameHandle() {
    if (level && level->levelLoaded && !isPaused && !level->youWin) level->EnterFrame();
}

platform::Vec3 MainPage::TouchPointDesign() const {
    const platform::InputState& in = engine().input();
    const platform::Vec3 world = engine().camera().ScreenToWorld(in.pixelX, in.pixelY);
    return CoordinateSystem::SceneToFlash(world);
}

void MainPage::TouchDesign(Touch kind, float x, float y) {
    const platform::Vec3 px = engine().camera().WorldToScreen(DesignToScene(x, y));
    switch (kind) {
        case Touch::Down: engine().TouchDown(px.x, px.y); break;
        case Touch::Drag: engine().TouchDrag(px.x, px.y); break;
        case Touch::Up: engine().TouchUp(px.x, px.y); break;
    }
}

void MainPage::MouseDownHandle() {
    const platform::Vec3 p = TouchPointDesign();
    MouseDownAt(p.x, p.y);
}

void MainPage::MouseDragHandle() {
    const platform::Vec3 p = TouchPointDesign();
    MouseDragAt(p.x, p.y);
}

void MainPage::MouseUpHandle() {
    const platform::Vec3 p = TouchPointDesign();
    MouseUpAt(p.x, p.y);
}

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
    if (!MouseDown || !level || level->loseLevel) return;
    for (auto& ref : level->cannons) {
        Connon* c = ref.Get();
        if (!c || !c->Active()) continue;
        if (c->x() == x && c->y() == y) continue;  // no bearing: keep the aim
        c->rotation(Utility::GetAngle(c->x(), c->y(), x, y));
    }
}

void MainPage::MouseUpAt(float x, float y) {
    if (MouseDown && !isPaused && y > kHeaderBottom && level) {
        for (auto& ref : level->cannons) {
            Connon* c = ref.Get();
            if (c && !c->Active() && c->hitTest(x, y)) return;  // keeps MouseDown set
        }
        FireAt(x, y);
    }
    MouseDown = false;
}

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
    cannon->Out = true;
    Ball* shot = AddBall(2);
    shot->ballColor(loaded->ballColor());
    shot->init(loaded->x(), loaded->y(), this);
    shot->waypoint = 1;
    shot->speed = 0;
    shot->fireAngle = bearing;
    loaded->Dispose();
    cannon->ball = shot->SelfRef<Ball>();
    cannon->Shoot();
    cannon->angle = bearing;
    shot->rotation(0);
}

// --- Keys and pads

WindowsBase* MainPage::KeyWindow() const {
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
            if (GameButton* pause = PauseMc.Get()) engine().Tap(pause->gameObject());
            break;
        case Command::Confirm:
            if (!c.repeat) FireByKeys();
            break;
        // A tap of an arrow turns a step; holding it turns on (OnSteer).
        case Command::Left:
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
        const float off = std::remainder(s.stickBearing - cannon->rotation(), 360.0f);
        if (std::fabs(off) > 0.25f) AimByKeys(s.stickBearing);
    } else if (s.turn != 0 && dt > 0) {
        AimByKeys(cannon->rotation() + s.turn * std::min(dt, 0.1f));
    }
}

void MainPage::OnFocusLost() {
    if (!level || KeyWindow() || level->youWin || level->loseLevel) return;
    // Loading ends by un-pausing the page: a pause now would not hold.
    if (!level->levelLoaded) {
        pauseWhenLoaded_ = true;
        return;
    }
    if (GameButton* pause = PauseMc.Get()) engine().Tap(pause->gameObject());
}

platform::Vec3 MainPage::AimPoint(const Connon& cannon, float bearing) const {
    const float rad = bearing * 0.017453292f;
    const float sx = std::sin(rad), sy = -std::cos(rad);
    platform::Vec3 fallback{cannon.x() + sx * 20, cannon.y() + sy * 20, 0};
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
    MouseDragAt(p.x, p.y);
    if (!wasDown) MouseDown = false;
}

void MainPage::FireByKeys() {
    Connon* cannon = level ? level->activeCannon.Get() : nullptr;
    if (!cannon) return;
    const platform::Vec3 p = AimPoint(*cannon, cannon->rotation());
    if (!MouseDown) MouseDownAt(p.x, p.y);
    MouseUpAt(p.x, p.y);
}

void MainPage::TouchCannon(int index) {
    if (!level || index < 0 || index >= static_cast<int>(level->cannons.size())) return;
    Connon* c = level->cannons[static_cast<size_t>(index)].Get();
    if (!c || c->Active()) return;
    // A tap on the cannon: the touch-down switches to it, the release on it fires nothing.
    const bool wasDown = MouseDown;
    MouseDownAt(c->x(), c->y());
    if (!wasDown) MouseUpAt(c->x(), c->y());
}

// --- Pause

void MainPage::Pause() {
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
    if (GameButton* pause = PauseMc.Get()) pause->SetTouchEnabled(false);
    HarbourRuns::Paused();
    Pause();
    if (WindowsBase* w = OpenWindow(PauseWin_link)) {
        PausewinsObj = w->SelfRef<WindowsBase>();
        w->init();
    }
}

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
    playAgainAsked += 1;
    if (Control) Control->ReplayLevel(levelName.empty() ? TmpLevelName : levelName);
}

// --- Score

void MainPage::score(int v) {
    BeforeScore = _score;
    _score = v;
    if (onScoreDisplay) onScoreDisplay(BeforeScore, v, AddNumFor(v - BeforeScore));
    CountUp(ScoreNum.Get(), BeforeScore, v);
    if (_highscore < v) {
        if (_highscore == 0) newRecord = true;
        else if (!newRecord) showNewRecord();
        highscore(v);
    }
}

void MainPage::highscore(int v) {
    BeforeHighScore = _highscore;
    _highscore = v;
    if (onBestDisplay) onBestDisplay(BeforeHighScore, v, AddNumFor(v - BeforeHighScore));
    CountUp(BestNum.Get(), BeforeHighScore, v);
}

void MainPage::showNewRecord() {
    Sound()->PlaySound(GameConfig::NewRecordClip, 1, 0);
    newRecord = true;
    if (onNewRecord) onNewRecord();
    if (record_link.empty() || !engine().templates().Has(record_link)) return;
    platform::GameObject& badge = engine().templates().Instantiate(record_link, &gameObject());
    platform::TweenArgs grow;
    grow.time = 0.6f;
    grow.easeType = "easeOutBack";
    grow.value = {0.1f, 0.1f, 0.1f};
    grow.onComplete.method = "ShowNewScordWindows";
    grow.onComplete.target = objectRef();
    grow.onComplete.params = platform::Params{{"badge", badge.ref()}};
    engine().tweens().ScaleFrom(badge.ref(), grow);
}

void MainPage::ShowNewScordWindows(const platform::Params& para) {
    platform::ObjectRef badge = para.GetObject("badge");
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
    const int id = level ? level->levelId : topLevel;
    if (!GameData::ShowMainAd || id < GameData::AdMinLevel) GameData::ShowAd();
    starsWon = LevelStars::ForWin(_score, level ? static_cast<long long>(level->stopScore) : 0);
    HarbourRuns::End(true, level ? level->levelPoints : _score);
    // A watched run is someone's ranked run: nothing of it is saved.
    if (!HarbourRuns::Watching()) {
        GameData::SaveLevelStar(id + 1, starsWon);
        GameData::saveLevelScore(id + 1, _score);
    }
    completedShown += 1;
    if (onShowCompleted) onShowCompleted();
    if (completedObj) return;
    // The header's pause button would open a second window over this one.
    if (GameButton* pause = PauseMc.Get()) pause->SetTouchEnabled(false);
    if (WindowsBase* w = OpenWindow(Complete_Link)) {
        completedObj = w->SelfRef<WindowsBase>();
        if (auto* done = dynamic_cast<LevelCompleted*>(w)) {
            done->Stars = starsWon;
            done->init(_score, GameData::getScoreOflevel(id + 1));
        }
        else w->init();
    }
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
    if (overObj) return;
    const int id = level ? level->levelId : topLevel;
    if (!GameData::ShowMainAd || id < GameData::AdMinLevel) GameData::ShowAd();
    HarbourRuns::End(false, level ? level->levelPoints : _score);
    gameOverShown += 1;
    if (onShowGameOver) onShowGameOver();
    if (GameButton* pause = PauseMc.Get()) pause->SetTouchEnabled(false);
    if (WindowsBase* w = OpenWindow(over_link)) {
        overObj = w->SelfRef<WindowsBase>();
        w->init();
    }
}

void MainPage::OverWinsCloseHandle(const std::string& type) {
    if (WindowsBase* w = overObj.Get()) w->Dispose();
    overObj = nullptr;
    if (type == "Back") BackToMap();
    else if (type == "Retry") PlayAgain();
}

// --- End

void MainPage::clear() {
    if (level) level->clear();
}

void MainPage::Dispose() {
    if (init) HarbourRuns::Abandon();
    shift_.StopFollowing(*this);
    clear();
    PageInterface::Dispose();
}

void MainPage::OnDestroy() { clear(); }
