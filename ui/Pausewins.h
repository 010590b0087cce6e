#pragma once
// --- Pausewins: the pause window over the gameplay page
// "Resume", "Restart" (the same level from its start) and "Menu" reply to
// the page's PauseWinCloseHandle.
#include "platform/Handle.h"
#include "ui/WindowsBase.h"

class GameButton;

class Pausewins : public WindowsBase {
    BROADSIDE_NO_HANDLERS(Pausewins, WindowsBase)
public:
    platform::Ref<GameButton> Resume;
    platform::Ref<GameButton> Menu;
    platform::Ref<GameButton> Restart;   // optional: the level again from its start

    void init() override;
    void WindowsIn() override;
    void ResumeHandle();
    void MenuHandle();
    void RestartHandle();
    void WindowsOut(const std::string& Type) override;
};
