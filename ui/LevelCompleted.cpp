/*
 * Runs the window over a won level in stages. init stores the figures and sets the starting look,
 * WindowsIn starts the count-ups and the star pops, and the end of the best score's count calls
 * showInfoComplete by name, which hooks up the buttons. Their handlers hide the window with a
 * type, and WindowsOut sends the type it is given to the page.
 */
#include "ui/LevelCompleted.h"

#include "flow/GameData.h"
#include "foundation/Events.h"
#include "foundation/Utility.h"
#include "platform/Engine.h"
#include "ui/GameButton.h"
#include "ui/GameScoreScript.h"
#include "ui/PageInterface.h"

void LevelCompleted::init(int score, int best) {
    TmpScore = score;
    TmpBest = best;
    closeButtons_ = {Next, Replay};
    // Touch stays off until showInfoComplete adds the listeners, so neither button takes a tap
    // during the count.
    if (Replay) Replay->SetTouchEnabled(false);
    if (levelscore) levelscore->init();
    if (levelbest) levelbest->init();
    if (Next) Next->SetTouchEnabled(false);
    for (auto& lit : StarLit)
        if (platform::GameObject* o = lit.Get()) o->SetLocalScale({0, 0, 0});
    if (platform::GameObject* o = CalmMark.Get()) o->SetActive(Calm);
    SetKeyTargets({Next.Object(), Replay.Object()}, Next.Object());
    WindowsBase::init();
}

void LevelCompleted::WindowsIn() {
    if (Closing()) return;
    if (levelscore) levelscore->TweenToNumber(TmpScore, {{"addNum", CountUpStep(TmpScore)}});
    for (int k = 0; k < static_cast<int>(StarLit.size()) && k < Stars; ++k) {
        platform::TweenArgs pop;
        pop.time = 0.35f;
        // Each star starts 0.3 s after the one before: the third (k = 2) begins at 0.75 s and
        // reaches full size at 1.1 s.
        pop.delay = 0.15f + 0.3f * static_cast<float>(k);
        pop.easeType = "easeOutBack";
        pop.value = {1, 1, 1};
        pop.isLocal = true;
        if (StarLit[static_cast<size_t>(k)]) engine().tweens().ScaleTo(StarLit[static_cast<size_t>(k)], pop);
    }
    // Without a best display no count would end and call back, so the buttons are hooked up here
    // at once.
    if (!levelbest) {
        showInfoComplete();
        return;
    }
    levelbest->TweenToNumber(TmpBest, {{"addNum", CountUpStep(TmpBest)},
                                       {"delay", 0.5f},
                                       {"callback", std::string("showInfoComplete")},
                                       {"callbackTarget", gameObject().ref()}});
}

void LevelCompleted::showInfoComplete() {
    // wired_ lets the rest run once; a second run would add the listeners again and could ask for
    // another popup.
    if (wired_ || Closing()) return;
    wired_ = true;
    if (PageInterface* page = Game.Get(); page && page->PlayingLevelId() >= 5) {
        const int r = Utility::randRange(engine().random(), 0, 9);
        if (r > 4)
            page->showTuijianApp(false);
        else
            page->ShowPopUpRate(false);
    }
    if (Next) {
        Next->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &LevelCompleted::NextHandle));
        Next->SetTouchEnabled(true);
    }
    if (Replay) {
        Replay->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &LevelCompleted::ReplayHandle));
        Replay->SetTouchEnabled(true);
    }
}

void LevelCompleted::NextHandle() {
    if (Closing()) return;
    PlayClick();
    Hide("next");
}

void LevelCompleted::ReplayHandle() {
    if (Closing()) return;
    PlayClick();
    Hide("replay");
}

void LevelCompleted::MoreHandle() {
    PlayClick();
    GameData::ShowMoreGame();
}

void LevelCompleted::WindowsOut(const std::string& Type) {
    if (PageInterface* page = Game.Get()) page->gameObject().SendMessage("CompletedCloseHandle", Type);
}
