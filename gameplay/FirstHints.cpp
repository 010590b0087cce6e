#include "gameplay/FirstHints.h"

#include <algorithm>

#include "flow/HarbourRuns.h"
#include "flow/GameData.h"
#include "foundation/CoordinateSystem.h"
#include "gameplay/Ball.h"
#include "gameplay/BallLine.h"
#include "gameplay/Connon.h"
#include "gameplay/Level.h"
#include "gameplay/MainPage.h"
#include "platform/Engine.h"
#include "ui/GameButton.h"
#include "ui/TipWIndowsScript.h"

namespace {
// How far short of what it names the arrow stops: a cannon's ring, a ball.
constexpr float kCannonReach = 0.34f, kBallReach = 0.2f;
}  // namespace

bool FirstHints::Shown(int n) {
    // Without a loaded hint list (a page run on its own) nothing is asked.
    if (n < 0 || n >= static_cast<int>(GameData::HintArr.size())) return true;
    // Counters start at kHintStart and are lowered on showing, so with a start of 2 a stored 1
    // means shown.
    return GameData::HintArr[static_cast<size_t>(n)] < GameData::kHintStart;
}

bool FirstHints::Wanted(const MainPage& page) {
    if (page.TmpLevelName != kLevel || HarbourRuns::Watching()) return false;
    // A player who has won 1-1 (saved before the hints were kept, or copied
    // from another device) knows what they teach.
    if (GameData::getStarOfLevel(1) > 0 || GameData::getScoreOflevel(1) > 0) return false;
    for (int n : kHints)
        if (!Shown(n)) return true;
    return false;
}

FirstHints::Input FirstHints::InputInUse() const {
    const platform::Engine& e = engine();
    if (!e.keysInUse()) return Input::Touch;
    return e.padInUse() ? Input::Pad : Input::Keys;
}

std::string FirstHints::PictureFor(int n, Input input) {
    std::string name = "hint_" + std::to_string(n);
    // Hint 2 (match three) reads alike for every input.
    if (n == kHints[1]) return name;
    if (input == Input::Keys) name += "_keys";
    if (input == Input::Pad) name += "_pad";
    return name;
}

bool FirstHints::Target(int n, float& designX, float& designY, float& reach) {
    Level* level = page ? page->level.get() : nullptr;
    if (!level) return false;
    if (n == kHints[0]) {
        const Connon* active = level->activeCannon.Get();
        if (!active) return false;
        designX = active->x();
        designY = active->y();
        reach = kCannonReach;
        return true;
    }
    if (n == kHints[1]) {
        // The ball named when the hint opened, while it is still on a track
        // and in view; else the chain's front ball in view.
        auto inView = [](const Ball* b) { return b->x() > 60 && b->x() < 740 && b->y() > 80 && b->y() < 440; };
        const Ball* front = nullptr;
        for (const auto& line : level->ballLines)
            for (int i = 0; i < line->BallCount(); ++i) {
                const Ball* b = line->BallAt(i);
                if (!b || !inView(b)) continue;
                if (b == pointedBall_) {
                    front = b;
                    break;
                }
                if (!front) front = b;
            }
        if (!front) return false;
        pointedBall_ = front;
        designX = front->x();
        designY = front->y();
        reach = kBallReach;
        return true;
    }
    const Connon* other = nullptr;
    for (const auto& ref : level->cannons)
        if (const Connon* c = ref.Get(); c && !c->Active()) other = c;
    if (!other) return false;
    designX = other->x();
    designY = other->y();
    reach = kCannonReach;
    return true;
}

bool FirstHints::Open(int n, float designX, float designY) {
    CloseHint();
    auto& templates = engine().templates();
    if (!templates.Has("TipWindows")) return false;
    platform::GameObject& o = templates.Instantiate("TipWindows", &page->gameObject());
    auto* w = o.GetComponent<TipWIndowsScript>();
    if (!w) {
        scene().Destroy(&o);
        return false;
    }
    w->Game = page->SelfRef<PageInterface>();
    const float sx = CoordinateSystem::FlashXToSceneX(designX) / 100.0f;
    const float sy = CoordinateSystem::FlashYToSceneY(designY) / 100.0f;
    w->init({{"N", n}, {"x", sx}, {"y", sy}});
    // These hints take no touch: every touch still reaches the play area, so
    // a touch log plays the same with or without them.
    if (w->CloseButton) w->CloseButton->gameObject().SetActive(false);
    pictureInput_ = InputInUse();
    w->ShowPicture(PictureFor(n, pictureInput_));
    float x = designX, y = designY, reach = 0;
    if (Target(n, x, y, reach))
        w->AimArrow(CoordinateSystem::FlashXToSceneX(x) / 100.0f, CoordinateSystem::FlashYToSceneY(y) / 100.0f, reach);
    open_ = w->SelfRef<TipWIndowsScript>();
    openNumber_ = n;
    openedAt_ = engine().Now();
    GameData::SaveHint(n, 0);
    engine().log().Note("FirstHints: hint " + std::to_string(n) + " open");
    return true;
}

void FirstHints::CloseHint() {
    if (TipWIndowsScript* w = open_.Get()) w->Dispose();
    if (openNumber_ >= 0) {
        ++step_;
        nextAt_ = engine().Now() + kGapSeconds;
    }
    open_ = nullptr;
    openNumber_ = -1;
    pointedBall_ = nullptr;
}

void FirstHints::PutAway() {
    if (openNumber_ < 0) return;
    awayNumber_ = openNumber_;
    awayLeft_ = std::max(2.0, kHintSeconds - (engine().Now() - openedAt_));
    if (TipWIndowsScript* w = open_.Get()) w->Dispose();
    open_ = nullptr;
    openNumber_ = -1;
    engine().log().Note("FirstHints: hint " + std::to_string(awayNumber_) + " put away under a window");
}

void FirstHints::OnDestroy() {
    if (TipWIndowsScript* w = open_.Get()) w->Dispose();
    open_ = nullptr;
}

void FirstHints::Update() {
    Level* level = page ? page->level.get() : nullptr;
    if (!level || step_ >= static_cast<int>(kHints.size())) return;
    if (level->loseLevel || level->youWin || level->reachedScoreStop) {
        // The end of the play: whatever is open goes; the rest waits.
        if (open_) CloseHint();
        awayNumber_ = -1;
        step_ = static_cast<int>(kHints.size());
        return;
    }
    // Never over a window: the hint waits under it and comes back after.
    if (page->isPaused || page->WindowOpen()) {
        PutAway();
        return;
    }
    if (!level->levelLoaded || !level->allIntrosDone) return;
    const double now = engine().Now();
    const Connon* active = level->activeCannon.Get();

    if (awayNumber_ >= 0) {
        const int n = awayNumber_;
        const double left = awayLeft_;
        awayNumber_ = -1;
        float x = 0, y = 0, reach = 0;
        if (Target(n, x, y, reach) && Open(n, x, y)) {
            // The time it had left when it went away.
            openedAt_ = now - (kHintSeconds - left);
        } else {
            ++step_;
        }
        return;
    }

    if (openNumber_ >= 0) {
        TipWIndowsScript* w = open_.Get();
        // What ends each hint: the thing it teaches, done.
        bool done = now - openedAt_ >= kHintSeconds;
        if (openNumber_ == kHints[0]) done = done || (active && active->Out);
        if (openNumber_ == kHints[1]) done = done || level->levelPoints > pointsAtOpen_;
        if (openNumber_ == kHints[2]) done = done || level->activeCannonIndex != cannonAtOpen_;
        float x = 0, y = 0, reach = 0;
        const bool named = Target(openNumber_, x, y, reach);
        if (done || !w || !named) {
            CloseHint();
            return;
        }
        // The arrow follows what it names; the words follow the input.
        w->AimArrow(CoordinateSystem::FlashXToSceneX(x) / 100.0f, CoordinateSystem::FlashYToSceneY(y) / 100.0f, reach);
        if (const Input input = InputInUse(); input != pictureInput_) {
            pictureInput_ = input;
            w->ShowPicture(PictureFor(openNumber_, input));
        }
        return;
    }
    if (now < nextAt_) return;
    const int n = kHints[static_cast<size_t>(step_)];
    if (Shown(n)) {
        ++step_;
        return;
    }
    float x = 0, y = 0, reach = 0;
    if (n == kHints[0]) {
        if (active && !active->Out && Target(n, x, y, reach)) Open(n, x, y);
    } else if (n == kHints[1]) {
        // Once the first shot has landed (no ball in flight).
        if (active && active->Out) return;
        pointedBall_ = nullptr;
        if (!Target(n, x, y, reach)) return;
        pointsAtOpen_ = level->levelPoints;
        Open(n, x, y);
    } else {
        if (!Target(n, x, y, reach)) {
            ++step_;   // one cannon: nothing to switch to
            return;
        }
        cannonAtOpen_ = level->activeCannonIndex;
        Open(n, x, y);
    }
}
