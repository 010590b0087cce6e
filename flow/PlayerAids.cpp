/*
 * Keeps the aim guide setting in the bound engine's preference store and decides from it whether a
 * stage shows the guide; no copy is held here, so a change counts from the next read.
 */
#include "flow/PlayerAids.h"

#include <string>

#include "flow/GameData.h"
#include "platform/Engine.h"

PlayerAids::AimGuide PlayerAids::aimGuide() {
    platform::Engine* engine = GameData::BoundEngine();
    if (!engine) return AimGuide::EarlyStages;
    const int v = engine->prefs().GetInt(kAimGuideKey);
    // Checked before the cast: a stored 3 is logged and read as EarlyStages, but stays in the
    // store.
    if (v >= 0 && v <= 2) return static_cast<AimGuide>(v);
    engine->log().Write("PlayerAids: stored aimGuide " + std::to_string(v) +
                        " is not a setting (0, 1 or 2); the guide shows in the early stages");
    return AimGuide::EarlyStages;
}

void PlayerAids::setAimGuide(AimGuide setting) {
    // With no engine bound, the new setting is dropped without a log line.
    if (platform::Engine* engine = GameData::BoundEngine())
        engine->prefs().SetInt(kAimGuideKey, static_cast<int>(setting));
}

PlayerAids::AimGuide PlayerAids::Next(AimGuide setting) {
    switch (setting) {
        case AimGuide::EarlyStages: return AimGuide::Always;
        case AimGuide::Always: return AimGuide::Never;
        case AimGuide::Never: return AimGuide::EarlyStages;
    }
    return AimGuide::EarlyStages;
}

bool PlayerAids::AimGuideOn(int stage) { return AimGuideOn(aimGuide(), stage); }

bool PlayerAids::AimGuideOn(AimGuide setting, int stage) {
    switch (setting) {
        case AimGuide::Always: return true;
        case AimGuide::Never: return false;
        // Stage 0 and below get no guide; stage kGuideStages still does.
        case AimGuide::EarlyStages: return stage >= 1 && stage <= kGuideStages;
    }
    return false;
}
