/*
 * Takes the window from a locked start to one reply. init disables the buttons, WindowsIn starts
 * the count, and showInfoComplete adds the listeners and unlocks them. Each closing handler then
 * passes Hide a reply name, and WindowsOut forwards the name it receives to the page.
 */
#include "ui/GameOver.h"

#include "flow/GameData.h"
#include "foundation/Events.h"
#include "ui/GameButton.h"
#include "ui/GameScoreScript.h"
#include "ui/PageInterface.h"

void GameOver::init() {
    closeButtons_ = {Back, Retry, Calm};
    if (ScoreNum) ScoreNum->init();
    if (Back) Back->SetTouchEnabled(false);
    if (Retry) Retry->SetTouchEnabled(false);
    if (Calm) {
        Calm->SetTouchEnabled(false);
        Calm->gameObject().SetActive(CalmOffered);
    }
    if (CalmOffered && Calm)
        SetKeyTargets({Calm.Object(), Back.Object(), Retry.Object()}, Calm.Object());
    else
        SetKeyTargets({Back.Object(), Retry.Object()}, Back.Object());
    WindowsBase::init();
}

void GameOver::WindowsIn() {
    if (Closing()) return;
    const int high = GameData::getHighScore();
    // Without a score display no callback would arrive and the buttons would stay locked, so they
    // are wired directly.
    if (!ScoreNum) {
        showInfoComplete();
        return;
    }
    // The callback travels as text and must match the handler name declared in the class.
    ScoreNum->TweenToNumber(high, {{"addNum", CountUpStep(high)},
                                   {"delay", 0.5f},
                                   {"callback", std::string("showInfoComplete")},
                                   {"callbackTarget", gameObject().ref()}});
}

void GameOver::showInfoComplete() {
    // A second call would add each listener again, and a window already closing must not come
    // alive.
    if (wired_ || Closing()) return;
    wired_ = true;
    if (Back) {
        Back->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &GameOver::BackHandle));
        Back->SetTouchEnabled(true);
    }
    if (Retry) {
        Retry->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &GameOver::RetryHandle));
        Retry->SetTouchEnabled(true);
    }
    if (Calm && CalmOffered) {
        Calm->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &GameOver::CalmHandle));
        Calm->SetTouchEnabled(true);
    }
}

void GameOver::BackHandle() {
    if (Closing()) return;
    PlayClick();
    Hide("Back");
}

void GameOver::RetryHandle() {
    if (Closing()) return;
    PlayClick();
    Hide("Retry");
}

void GameOver::CalmHandle() {
    if (Closing()) return;
    PlayClick();
    Hide("Calm");
}

// Unlike the other handlers this one leaves the window open and sends the page no reply.
void GameOver::MoreHandle() {
    PlayClick();
    GameData::ShowMoreGame();
}

void GameOver::WindowsOut(const std::string& Type) {
    if (PageInterface* page = Game.Get()) page->gameObject().SendMessage("OverWinsCloseHandle", Type);
}
