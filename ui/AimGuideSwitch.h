#pragma once
// --- AimGuideSwitch: the aim-guide setting in the settings window
// One button showing the setting ("Stages 1-2", "Always", "Off"); each press
// plays the click and moves to the next setting, which is stored at once
// (PlayerAids). The settings window switches its touch area on when it has
// popped in, like its other buttons.
#include "platform/Handle.h"
#include "platform/Scene.h"

class GameButton;
class SetWins;

class AimGuideSwitch : public platform::Component {
    BROADSIDE_NO_HANDLERS(AimGuideSwitch, platform::Component)
public:
    platform::Ref<GameButton> Button;
    SetWins* window = nullptr;      // plays the click; optional

    // Wires the button and shows the stored setting.
    void Wire();
    void PressHandle();
    // Shows the stored setting on the button.
    void Show();
};
