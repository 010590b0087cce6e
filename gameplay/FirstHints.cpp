#include "gameplay/FirstHints.h"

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

bool FirstHints::Shown(int n) {
    // Without a loaded hint list (a page run on its own) nothing is asked.
    if (n < 0 || n >= static_cast<int>(GameData::HintArr.size())) return true;
    return GameData::HintArr[static_cast<size_t>(n)] < GameData::kHintStart;
}

bool FirstHints::Wanted(const MainPage& page) {
    if (page.TmpLevelName != kLevel || HarbourRuns::Watching()) return false;
    for (int n : kHints)
        if (!Shown(n)) return true;
    return false;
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
    open_ = w->SelfRef<TipWIndowsScript>();
    openNumber_ = n;
    openedAt_ = engine().Now();
    GameData::SaveHint(n, 0);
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
        step_ = static_cast<int>(kHints.size());
        return;
    }
    if (!level->levelLoaded || !level->allIntrosDone || page->isPaused) return;
    const double now = engine().Now();
    const Connon* active = level->activeCannon.Get();

    if (openNumber_ >= 0) {
        // What ends each hint: the thing it teaches, done.
        bool done = now - openedAt_ >= kHintSeconds;
        if (openNumber_ == kHints[0]) done = done || (active && active->Out);
        if (openNumber_ == kHints[1]) done = done || level->levelPoints > pointsAtOpen_;
        if (openNumber_ == kHints[2]) done = done || level->activeCannonIndex != cannonAtOpen_;
        if (done || !open_) CloseHint();
        return;
    }
    if (now < nextAt_) return;
    const int n = kHints[static_cast<size_t>(step_)];
    if (Shown(n)) {
        ++step_;
        return;
    }
    if (n == kHints[0]) {
        if (active && !active->Out) Open(n, active->x(), active->y());
    } else if (n == kHints[1]) {
        // Once the first shot has landed (no ball in flight).
        if (active && active->Out) return;
        const Ball* front = nullptr;
        for (const auto& line : level->ballLines)
            for (int i = 0; i < line->BallCount() && !front; ++i)
                if (const Ball* b = line->BallAt(i); b && b->x() > 60 && b->x() < 740 && b->y() > 80 && b->y() < 440)
                    front = b;
        if (!front) return;
        pointsAtOpen_ = level->levelPoints;
        Open(n, front->x(), front->y());
    } else {
        const Connon* other = nullptr;
        for (const auto& ref : level->cannons)
            if (const Connon* c = ref.Get(); c && !c->Active()) other = c;
        if (!other) {
            ++step_;   // one cannon: nothing to switch to
            return;
        }
        cannonAtOpen_ = level->activeCannonIndex;
        Open(n, other->x(), other->y());
    }
}
