#pragma once
// --- Pausewins: the pause window over the gameplay page
// "Resume" and "Menu" reply to the page's PauseWinCloseHandle.
#include "platform/Handle.h"
#include "ui/WindowsBase.h"

class GameButton;

class Pausewins : public WindowsBase {
    BROADSIDE_NO_HANDLERS(Pausewins, WindowsBase)
public:
    platform::Ref<GameButton> Resume;
    platform::Ref<GameButton> Menu;

    void init() override;
    void WindowsIn() override;
    void ResumeHandle();
    void MenuHandle();
    void WindowsOut(const std::string& Type) override;
};
