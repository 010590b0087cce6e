/*
 * Turns a two-button question into the reply "quit" or "stay". The buttons wake in WindowsIn, and
 * the chosen word goes through Hide to WindowsOut, which sends it to the page's
 * QuitWinCloseHandle. Back counts as No.
 */
#include "ui/QuitWins.h"

#include "foundation/Events.h"
#include "ui/GameButton.h"
#include "ui/PageInterface.h"

void QuitWins::init() {
    closeButtons_ = {Yes, No};
    if (Yes) Yes->SetTouchEnabled(false);
    if (No) No->SetTouchEnabled(false);
    // The question follows a deliberate Esc or a press of Quit: Enter answers it.
    SetKeyTargets({Yes.Object(), No.Object()}, No.Object());
    WindowsBase::init();
}

void QuitWins::WindowsIn() {
    // A window already on its way out must not have its buttons switched on again.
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
