/*
 * Turns three buttons into one reply to the page. The buttons stay untouchable until WindowsIn
 * attaches their handlers, and a press clicks and passes its name to Hide. That name comes out
 * again in WindowsOut, which sends it to the page's PauseWinCloseHandle.
 */
#include "ui/Pausewins.h"

#include "foundation/Events.h"
#include "ui/GameButton.h"
#include "ui/PageInterface.h"

void Pausewins::init() {
    closeButtons_ = {Resume, Menu, Restart};
    if (Resume) Resume->SetTouchEnabled(false);
    if (Menu) Menu->SetTouchEnabled(false);
    if (Restart) Restart->SetTouchEnabled(false);
    // The second argument is the Back target: backing out of the pause resumes play rather than
    // leaving the level.
    SetKeyTargets({Resume.Object(), Restart.Object(), Menu.Object()}, Resume.Object());
    WindowsBase::init();
}

void Pausewins::WindowsIn() {
    if (Closing()) return;
    if (Resume) {
        Resume->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &Pausewins::ResumeHandle));
        Resume->SetTouchEnabled(true);
    }
    if (Menu) {
        Menu->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &Pausewins::MenuHandle));
        Menu->SetTouchEnabled(true);
    }
    if (Restart) {
        Restart->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &Pausewins::RestartHandle));
        Restart->SetTouchEnabled(true);
    }
}

void Pausewins::ResumeHandle() {
    if (Closing()) return;
    PlayClick();
    Hide("Resume");
}

void Pausewins::MenuHandle() {
    if (Closing()) return;
    PlayClick();
    Hide("Menu");
}

void Pausewins::RestartHandle() {
    if (Closing()) return;
    PlayClick();
    Hide("Restart");
}

void Pausewins::WindowsOut(const std::string& Type) {
    // The method is named by text, so the page needs a PauseWinCloseHandle entry in its handler
    // table.
    if (PageInterface* page = Game.Get()) page->gameObject().SendMessage("PauseWinCloseHandle", Type);
}
