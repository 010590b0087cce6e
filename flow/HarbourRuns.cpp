#include "flow/HarbourRuns.h"

#include "foundation/CoordinateSystem.h"
#include "foundation/RulesVersion.h"
#include "foundation/ScreenAdaptation.h"
#include "platform/Engine.h"

HarbourClient* HarbourRuns::client_ = nullptr;
bool HarbourRuns::fixedStep_ = false;
std::string HarbourRuns::askedLevel_;
int HarbourRuns::askSerial_ = 0;
bool HarbourRuns::ticketReady_ = false;
HarbourClient::Ticket HarbourRuns::ticket_;
bool HarbourRuns::recording_ = false;
bool HarbourRuns::paused_ = false;
std::string HarbourRuns::level_;
HarbourClient::Ticket HarbourRuns::running_;
platform::Engine* HarbourRuns::engine_ = nullptr;
uint64_t HarbourRuns::startFrame_ = 0;
std::vector<touchlog::TouchEvent> HarbourRuns::touches_;
HarbourClient::Finished HarbourRuns::last_;
bool HarbourRuns::watchPending_ = false;
bool HarbourRuns::watching_ = false;
HarbourClient::Watch HarbourRuns::watch_;
std::vector<touchlog::TouchEvent> HarbourRuns::replay_;
size_t HarbourRuns::nextReplay_ = 0;
std::vector<HarbourRuns::Expected> HarbourRuns::expected_;

// Hands the watched run's touches to the engine, one frame ahead of the
// frame that handles them (as the simulator queues them before its step).
struct HarbourRuns::Feeder : platform::Component {
    BROADSIDE_NO_HANDLERS(Feeder, platform::Component)
public:
    void LateUpdate() override { HarbourRuns::Feed(engine().FrameCount()); }
};

namespace {
platform::ObjectRef ribbon;
}  // namespace

void HarbourRuns::Attach(HarbourClient* client, bool fixedStep) {
    Reset();
    client_ = client;
    fixedStep_ = fixedStep;
}

void HarbourRuns::Reset() {
    Stop();
    client_ = nullptr;
    askedLevel_.clear();
    ++askSerial_;
    ticketReady_ = false;
    ticket_ = {};
    running_ = {};
    level_.clear();
    touches_.clear();
    last_ = {};
    watchPending_ = false;
    watch_ = {};
}

void HarbourRuns::Watch(HarbourClient::Watch run) {
    if (!client_ || !run.ok) return;
    if (run.rules != Rules::kVersion) {
        // Played by other rules, it would not play out as it was ranked.
        if (engine_) engine_->log().Write("harbour: that run was played by rules version " + std::to_string(run.rules) +
                                          ", this game plays version " + std::to_string(Rules::kVersion));
        return;
    }
    std::string error;
    replay_.clear();
    if (!touchlog::ParseTouchLog(run.touches, "run " + run.level, replay_, error)) {
        replay_.clear();
        return;
    }
    watch_ = std::move(run);
    watchPending_ = true;
}

void HarbourRuns::Ask(const std::string& level) {
    if (!client_ || watchPending_) return;
    askedLevel_ = level;
    ticketReady_ = false;
    ticket_ = {};
    const int serial = ++askSerial_;
    client_->StartRun(level, 0, [serial](HarbourClient::Ticket t) {
        // An answer to an older question (another level picked since) is dropped.
        if (serial != askSerial_) return;
        ticketReady_ = true;
        ticket_ = std::move(t);
    });
}

uint64_t HarbourRuns::Begin(platform::Engine& engine, const std::string& level, platform::GameObject* page) {
    Stop();
    if (!client_) return 0;
    if (watchPending_ && watch_.level == level) {
        watchPending_ = false;
        watching_ = true;
        engine_ = &engine;
        startFrame_ = engine.FrameCount();
        nextReplay_ = 0;
        expected_.clear();
        engine.random().Seed(watch_.seed);
        engine.log().Write("harbour: watching a ranked run of level " + level);
        // The ribbon over the header, and the feeder that plays the touches.
        platform::GameObject& o = engine.scene().Create("HarbourReplay", page);
        o.AddComponent<Feeder>();
        // Under the header's level box: design (100, 72).
        o.SetLocalPosition({-3.0f, 1.68f, 0});
        auto* r = o.AddComponent<platform::SpriteRenderer>();
        r->texture = "replay_ribbon";
        r->size = {1.52f, 0.4f, 0};
        r->sortingLayer = "header_l_mc";
        r->sortingOrder = 20;
        ribbon = o.ref();
        // The player's touches are dropped, but the header's (the pause
        // button leads back to the map).
        engine.touchObserver = [](int kind, float px, float py) {
            if (!expected_.empty() && expected_.front().kind == kind && expected_.front().px == px &&
                expected_.front().py == py) {
                expected_.erase(expected_.begin());
                return true;
            }
            if (!engine_) return true;
            const platform::Vec3 design = CoordinateSystem::SceneToFlash(engine_->camera().ScreenToWorld(px, py));
            return design.y <= 50;
        };
        Feed(startFrame_);
        return watch_.seed;
    }
    watchPending_ = false;
    // Only a level picked on the map is played for the harbour: one started
    // straight from the command line (or a replay of a touch log) is not.
    if (!fixedStep_ || askedLevel_ != level) {
        askedLevel_.clear();
        ticketReady_ = false;
        ++askSerial_;
        return 0;
    }
    running_ = {};
    if (ticketReady_ && askedLevel_ == level && !ticket_.run.empty()) {
        running_ = ticket_;
    } else {
        // No server seed in time: the run is played on a seed of our own and
        // kept as unranked.
        running_.seed = engine.random().Next() & 0xffffffffull;
        engine.log().Write("harbour: no server seed for level " + level + "; this run is unranked");
    }
    // One ticket, one run: playing the level again asks again.
    ticketReady_ = false;
    ticket_ = {};
    askedLevel_.clear();
    ++askSerial_;

    engine.random().Seed(running_.seed);
    level_ = level;
    engine_ = &engine;
    startFrame_ = engine.FrameCount();
    touches_.clear();
    recording_ = true;
    paused_ = false;
    engine.touchObserver = [](int kind, float px, float py) {
        if (!recording_ || !engine_) return true;
        // Handled in engine frame startFrame + 1 + f: the simulator's frame f.
        const uint64_t now = engine_->FrameCount();
        if (now <= startFrame_) return true;
        const platform::Vec3 world = engine_->camera().ScreenToWorld(px, py);
        const platform::Vec3 design = CoordinateSystem::SceneToFlash(world);
        touchlog::TouchEvent t;
        t.frame = static_cast<long>(now - startFrame_ - 1);
        t.kind = kind == 0 ? touchlog::TouchKind::Down : kind == 1 ? touchlog::TouchKind::Drag : touchlog::TouchKind::Up;
        // Map coordinates, as every touch log keeps them.
        t.x = design.x + 100.0f * ScreenAdaptation::clip_width;
        t.y = design.y;
        touches_.push_back(t);
        return true;
    };
    return running_.seed;
}

void HarbourRuns::Paused() {
    if (recording_ && !paused_) {
        paused_ = true;
        if (engine_) engine_->log().Write("harbour: the run was paused; it is kept as unranked");
    }
}

void HarbourRuns::Feed(uint64_t frame) {
    if (!watching_ || !engine_ || frame < startFrame_) return;
    platform::Engine& e = *engine_;
    const long f = static_cast<long>(frame - startFrame_);
    while (nextReplay_ < replay_.size() && replay_[nextReplay_].frame <= f) {
        const touchlog::TouchEvent& t = replay_[nextReplay_++];
        const float x = t.x - 100.0f * ScreenAdaptation::clip_width;
        const platform::Vec3 scene{CoordinateSystem::FlashXToSceneX(x) / 100.0f,
                                   CoordinateSystem::FlashYToSceneY(t.y) / 100.0f, 0};
        const platform::Vec3 px = e.camera().WorldToScreen(scene);
        const int kind = t.kind == touchlog::TouchKind::Down ? 0 : t.kind == touchlog::TouchKind::Drag ? 1 : 2;
        expected_.push_back({kind, px.x, px.y});
        if (kind == 0) e.TouchDown(px.x, px.y);
        else if (kind == 1) e.TouchDrag(px.x, px.y);
        else e.TouchUp(px.x, px.y);
    }
}

void HarbourRuns::Stop() {
    if (engine_) {
        engine_->touchObserver = nullptr;
        if (platform::GameObject* o = ribbon.Get()) engine_->scene().Destroy(o);
    }
    ribbon = {};
    engine_ = nullptr;
    recording_ = false;
    watching_ = false;
    expected_.clear();
}

void HarbourRuns::Abandon() { Stop(); }

void HarbourRuns::End(bool won, long long points) {
    if (watching_) {
        // The replay is over; the ribbon stays until the page goes.
        if (engine_) engine_->touchObserver = nullptr;
        nextReplay_ = replay_.size();
        return;
    }
    if (!recording_ || !client_) return;
    platform::Engine* engine = engine_;
    Stop();
    HarbourClient::Finished f;
    f.level = level_;
    f.ticket = running_;
    // A paused run cannot be replayed as it was played: no harbour can rank it.
    if (paused_) f.ticket.run.clear();
    for (const touchlog::TouchEvent& t : touches_) f.touches += touchlog::FormatTouch(t);
    f.outcome = won ? "won" : "lost";
    f.points = points;
    f.fps = 60;
    last_ = f;
    client_->Submit(f, [engine, level = f.level](int status, const std::string& body) {
        if (!engine || status == 0) return;
        if (status == 200) engine->log().Write("harbour: run of level " + level + " verified: " + body);
        else engine->log().Write("harbour: run of level " + level + " refused (" + std::to_string(status) + "): " + body);
    });
}
