#pragma once
// --- CoordinateSystem
// Design space: 800 x 480 units, origin top-left, y down, degrees clockwise.
// Scene space: origin at the design area's centre, y up, 1 unit = 100 design
// units, rotations counter-clockwise. scene x = (x - 400) / 100,
// scene y = (240 - y) / 100.
//
// The "Flash" conversions give centred coordinates still in design units;
// the sprite setters divide by 100. The halves always come from the design
// size, never from the clip.
#include "platform/Types.h"

class CoordinateSystem {
public:
    static inline float Game_Width = 8;       // design area width, scene units (also the page slide)
    static inline float Game_Height = 4.8f;
    static inline float Game_DesignW = 800;
    static inline float Game_DesignH = 480;
    static inline float XRatio = 1;           // Game_DesignW / Clip_width
    static inline float YRatio = 1;           // Game_DesignH / Clip_height
    static inline float Clip_width = 800;     // design width the camera shows
    static inline float Clip_height = 480;

    // Back to the start values (tests, and a fit that finds nothing to crop).
    static void Reset();

    static void Reinit(float ClipW, float ClipH);
    static float DesignToRealX(float dX) { return XRatio * dX; }
    static float DesignToRealY(float dY) { return YRatio * dY; }
    // A design length in scene units.
    static float getRealPos(float DesignW) { return DesignW / 100.0f; }
    static float FlashXToSceneX(float x) { return x - Game_DesignW * 0.5f; }
    static float FlashYToSceneY(float y) { return Game_DesignH * 0.5f - y; }
    static float SceneXToFlashX(float x) { return Game_DesignW * 0.5f + x; }
    static float SceneYToFlashY(float y) { return Game_DesignH * 0.5f - y; }
    // A scene point to design coordinates, depth unchanged (touch points).
    static platform::Vec3 SceneToFlash(platform::Vec3 p) {
        return {SceneXToFlashX(p.x * 100.0f), SceneYToFlashY(p.y * 100.0f), p.z};
    }
    static float RotationFlashToScene(float Rot) { return -Rot; }
    // A design point as a scene position at depth 0: the one conversion every
    // placement from design coordinates goes through.
    static platform::Vec3 DesignToScene(float x, float y) {
        return {FlashXToSceneX(x) / 100.0f, FlashYToSceneY(y) / 100.0f, 0};
    }
};
