#pragma once
// --- PlayerAids: the player's help settings, kept in the preference store
// The aim guide (a dotted line from the active cannon to what a shot would
// hit) has three settings, switched in the settings window:
//   "EarlyStages" (the default): on in stages 1 and 2, off from stage 3 on;
//   "Always": on everywhere; "Never": off everywhere.
// Stored as the integer "aimGuide" (0, 1, 2; a missing key reads 0). Any
// other stored value is logged and read as the default; the store is left
// as it is until the player changes the setting.
#include <string_view>

struct PlayerAids {
    enum class AimGuide { EarlyStages = 0, Always = 1, Never = 2 };
    static constexpr std::string_view kAimGuideKey = "aimGuide";
    static constexpr int kGuideStages = 2;      // stages 1 ... 2 have the guide by default

    // The setting as stored (needs GameData's engine; without one, the default).
    static AimGuide aimGuide();
    static void setAimGuide(AimGuide setting);
    // The setting after this one, in the order the settings window cycles.
    static AimGuide Next(AimGuide setting);
    // Whether the guide shows in `stage` (1-based) under the stored setting.
    static bool AimGuideOn(int stage);
    static bool AimGuideOn(AimGuide setting, int stage);
};
