#pragma once
// --- SetWins: the settings window over the main menu
// Music and effects each have a switch (a box with a tick while on) and a
// volume slider. Every change takes effect at once and is stored, so it
// lasts beyond this run; the window stays open until "close" makes the menu
// dispose of it (CloseSet).
#include "platform/Handle.h"
#include "ui/WindowsBase.h"

class AimGuideSwitch;
class GameButton;
class VolumeSlider;

class SetWins : public WindowsBase {
    BROADSIDE_NO_HANDLERS(SetWins, WindowsBase)
public:
    platform::Ref<GameButton> Close;
    platform::Ref<GameButton> SoundSelect;
    platform::ObjectRef SoundOk;        // tick mark shown while sound is on
    platform::Ref<GameButton> MusicSelect;
    platform::ObjectRef MusicOk;        // tick mark shown while music is on
    platform::Ref<VolumeSlider> MusicVolume, SoundVolume;
    platform::Ref<AimGuideSwitch> AimGuide;   // optional: the aim-guide setting

    void init() override;
    void WindowsIn() override;
    void CloseHandle();
    void SoundHandle();
    void MusicHandle();
    void MoreHandle();
    void WindowsOut(const std::string& Type) override;
    // Left and Right move a focused slider; otherwise as every window.
    void OnCommand(const GameCommand& c) override;
    // The button click, for the window's own extra switches.
    void Click() const { PlayClick(); }
};
