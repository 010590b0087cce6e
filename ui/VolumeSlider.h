#pragma once
// --- VolumeSlider: a volume from 0 to 100 on a track with a knob
// A finger (or the mouse) sets it where it touches the track and drags the
// knob along; keys step it by 10. The gold fill runs from the track's left
// end to the knob. Each change calls `onChange` with the new value.
#include <functional>

#include "platform/Handle.h"
#include "platform/Scene.h"

class VolumeSlider : public platform::Component {
    BROADSIDE_NO_HANDLERS(VolumeSlider, platform::Component)
public:
    float trackWidth = 1.4f;            // scene units, the knob's run
    platform::ObjectRef knob, fill;
    std::function<void(int)> onChange;

    int value() const { return value_; }
    // Shows `v` (clamped to 0 ... 100) without calling onChange.
    void Show(int v);
    // Moves by `delta` and reports the change.
    void Step(int delta);

    void OnTouchDown(const platform::TouchPoint&) override { FollowTouch(); }
    void OnTouchDrag(const platform::TouchPoint&) override { FollowTouch(); }

private:
    void FollowTouch();
    void Set(int v);
    int value_ = 100;
};
