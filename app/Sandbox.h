#pragma once
// --- The sandbox scene (`broadside --sandbox`)
// A test bench for the engine on a real screen: coloured balls rolling on
// rings, a cannon in the middle that turns towards the pointer while it is
// dragged and fires on release (shoot and pop sounds, tweens), and a panel
// that can be dragged anywhere and keeps its place across window resizes.
// Plain coloured pins mark the visible edges so screenshots can be checked:
//   red    at the visible left edge, design (8, 240);
//   blue   at the visible right edge (follows the crop), design (792 - crop, 240);
//   green  at the design area's right edge, design (792, 400) (cropped away
//          on screens narrower than 5:3);
//   magenta above the rings, design (400 - crop / 2, 14): the centre of the
//          visible area, as map content is.
// (crop = 200 x ScreenAdaptation::clip_width design units.)
#include "platform/Engine.h"

namespace sandbox {

struct Options {
    int balls = 24;
};

// Builds the scene into the engine (call once, before the first frame).
void Build(platform::Engine& engine, const Options& options);

}  // namespace sandbox
