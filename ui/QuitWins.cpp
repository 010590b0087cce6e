/*
 * Asks a two-button question and passes the answer to the page as a word. Both buttons ignore
 * touches from init until WindowsIn has attached their mouse-up listeners. A press then calls Hide
 * with "quit" or "stay", and WindowsOut sends the Type it is given to the page's object as a
 * QuitWinCloseHandle message.
 */
#include "ui/QuitWins.h"

#include "foundation/Events.h"
#include "ui/GameButton.h"
#include "ui/PageInterface.h"

void QuitWins::init() {
    closeButtons_ = {Yes, No};
    if (Yes) Yes->SetTouchEnabled(false);
    if (No) No->SetTouchEnabled(false);
    // The focus starts on Stay: Esc by mistake and then Enter keeps the game.
    SetKeyTargets({Yes.Object(), No.Object()}, No.Object(), 1);
    WindowsBase::init();
}

void QuitWins::WindowsIn() {
    if (Closing()) return;
    if (Yes) {
        Yes->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &QuitWins::YesHandle));
        Yes->SetTouchEnabled(true);
    }
    if (No) {
        No->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &QuitWins::NoHandle));
        No->SetTouchEnabled(true);
    }
}

void QuitWins::YesHandle() {
    if (Closing()) return;
    PlayClick();
    Hide("quit");
}

void QuitWins::NoHandle() {
    if (Closing()) return;
    PlayClick();
    Hide("stay");
}

void QuitWins::WindowsOut(const std::string& Type) {
    if (PageInterface* page = Game.Get()) page->gameObject().SendMessage("QuitWinCloseHandle", Type);
}
