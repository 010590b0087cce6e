#include "foundation/CoordinateSystem.h"

void CoordinateSystem::Reset() {
    Game_Width = 8;
    Game_Height = 4.8f;
    Game_DesignW = 800;
    Game_DesignH = 480;
    XRatio = 1;
    YRatio = 1;
    Clip_width = 800;
    Clip_height = 480;
}

void CoordinateSystem::Reinit(float ClipW, float ClipH) {
    // A clip with no area would give infinite ratios; keep the last good ones.
    if (!(ClipW > 0) || !(ClipH > 0)) return;
    Clip_width = ClipW;
    Clip_height = ClipH;
    XRatio = 800.0f / ClipW;
    YRatio = 480.0f / ClipH;
}
