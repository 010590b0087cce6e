#pragma once
// --- One-shot effect components that effect templates carry
// Explosion plays a 4 x 4 sprite sheet tile by tile (one tile at most every
// `speed` seconds, in the late pass) and destroys its object in the tick that
// showed the sixteenth tile. RemoveExplision destroys its object 1.5 s after
// it was created. RemoveScript destroys its object when "Dispose" is called
// on it by name (from an animation or a tween).
#include "platform/Scene.h"

class Explosion : public platform::Component {
    BROADSIDE_NO_HANDLERS(Explosion, platform::Component)
public:
    float speed = 0.03f;    // seconds per tile
    bool end = false;       // the last tile has been shown
    bool rotate = false;    // tumble the object about its x axis, 2 degrees a frame

    // The tile shown last: column 0..3 and row 0..3 from the top.
    int column() const { return x; }
    int row() const { return y; }

    void Start() override;
    void LateUpdate() override;

private:
    int x = 0, y = 0;       // next tile: sheet column and row
    double nextFire = 0;    // game time the next tile is due
    float tumble_ = 0;      // degrees turned about the x axis so far
    float baseScaleY_ = 1;
};

class RemoveExplision : public platform::Component {
    BROADSIDE_NO_HANDLERS(RemoveExplision, platform::Component)
public:
    void Awake() override;
};

class RemoveScript : public platform::Component {
    BROADSIDE_HANDLERS(RemoveScript, platform::Component, Handler("Dispose", &RemoveScript::Dispose))
public:
    void Dispose();
};
