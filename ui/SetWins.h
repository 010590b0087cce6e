#pragma once
// --- SetWins: the settings window over the main menu
// The sound button flips the sound setting (for this run only) and keeps the
// window open; "close" makes the menu dispose of the window (CloseSet).
#include "platform/Handle.h"
#include "ui/WindowsBase.h"

class AimGuideSwitch;
class GameButton;

class SetWins : public WindowsBase {
    BROADSIDE_NO_HANDLERS(SetWins, WindowsBase)
public:
    platform::Ref<GameButton> Close;
    platform::Ref<GameButton> SoundSelect;
    platform::ObjectRef SoundOk;        // tick mark shown while sound is on
    platform::Ref<AimGuideSwitch> AimGuide;   // optional: the aim-guide setting

    void init() override;
    void WindowsIn() override;
    void CloseHandle();
    void SoundHandle();
    void MoreHandle();
    void WindowsOut(const std::string& Type) override;
    // The button click, for the window's own extra switches.
    void Click() const { PlayClick(); }
};
