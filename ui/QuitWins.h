#pragma once
// --- QuitWins: "Leave the ship?" over the main menu (desktop only)
// "Quit" and "Stay" reply to the menu's QuitWinCloseHandle with "quit" or
// "stay". The progress needs no saving here: every change was written to
// the preference store when it happened.
#include "platform/Handle.h"
#include "ui/WindowsBase.h"

class GameButton;

class QuitWins : public WindowsBase {
    BROADSIDE_NO_HANDLERS(QuitWins, WindowsBase)
public:
    platform::Ref<GameButton> Yes;
    platform::Ref<GameButton> No;

    void init() override;
    void WindowsIn() override;
    void YesHandle();
    void NoHandle();
    void WindowsOut(const std::string& Type) override;
};
