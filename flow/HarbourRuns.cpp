#include "flow/HarbourRuns.h"

#include "foundation/CoordinateSystem.h"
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
}

void HarbourRuns::Ask(const std::string& level) {
    if (!client_) return;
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

uint64_t HarbourRuns::Begin(platform::Engine& engine, const std::string& level) {
    Stop();
    if (!client_ || !fixedStep_) return 0;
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
        if (!recording_ || !engine_) return;
        // Handled in engine frame startFrame + 1 + f: the simulator's frame f.
        const uint64_t now = engine_->FrameCount();
        if (now <= startFrame_) return;
        const platform::Vec3 world = engine_->camera().ScreenToWorld(px, py);
        const platform::Vec3 design = CoordinateSystem::SceneToFlash(world);
        touchlog::TouchEvent t;
        t.frame = static_cast<long>(now - startFrame_ - 1);
        t.kind = kind == 0 ? touchlog::TouchKind::Down : kind == 1 ? touchlog::TouchKind::Drag : touchlog::TouchKind::Up;
        // Map coordinates, as every touch log keeps them.
        t.x = design.x + 100.0f * ScreenAdaptation::clip_width;
        t.y = design.y;
        touches_.push_back(t);
    };
    return running_.seed;
}

void HarbourRuns::Paused() {
    if (recording_ && !paused_) {
        paused_ = true;
        if (engine_) engine_->log().Write("harbour: the run was paused; it is kept as unranked");
    }
}

void HarbourRuns::Stop() {
    if (engine_) engine_->touchObserver = nullptr;
    engine_ = nullptr;
    recording_ = false;
}

void HarbourRuns::Abandon() { Stop(); }

void HarbourRuns::End(bool won, long long points) {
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
