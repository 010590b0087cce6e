#pragma once
// --- ScreenAdaptation
// Sits on the camera object and fits the camera to the screen's shape. On a
// 5:3 or wider screen the camera shows the whole design area. On a narrower
// one it shows the full height and crops the right-hand side: the camera
// moves left by `clip_width` scene units, so the design area's left edge
// stays at the screen's left edge, and `Bg` moves right by as much. Content
// placed from map coordinates shifts left by 100 x clip_width design units;
// items anchored to the right edge shift left by 2 x clip_width scene units.
//
// Every shape from 5:4 to 2.7:1 fills the whole screen: the play layout
// keeps its place, and the camera shows more of the page around it (at the
// sides of a screen wider than 5:3, above and below the cropped design area
// of a screen taller than the fitted shape), where the pages' art bleeds.
// `visible_width` and `visible_height` tell how much shows; shapes outside
// that range keep the nearest one, with bars.
//
// init() fits once at start-up and from then on refits whenever the screen
// size changes (a resized window). A refit starts from the camera's and the
// backdrop's resting places, so fits never add up, and after each fit it
// dispatches BaseEvent::CHANGED so that open pages can re-place their items.
#include <algorithm>
#include <vector>

#include "foundation/AdapteInterface.h"
#include "platform/Camera.h"
#include "platform/Handle.h"

class ScreenAdaptation : public AdapteInterface {
    BROADSIDE_NO_HANDLERS(ScreenAdaptation, AdapteInterface)
public:
    std::vector<platform::Ref<platform::Camera>> cameras;  // not read
    platform::ObjectRef Bg;         // backdrop moved with the crop

    static inline float width = 800;
    static inline float height = 480;
    static inline float clip_width = 0;     // crop in scene units (0 = none)
    static inline float maxRatio = 0.68f;   // tallest shape fitted exactly (height / width)
    static inline float SourceX = 0;        // the camera's resting x after the fit
    static inline float SourceY = 0;
    // What the camera shows, in design units (800 x 480 on a 5:3 screen).
    static inline float visible_width = 800;
    static inline float visible_height = 480;
    static constexpr float kWidestShape = 2.7f;     // width / height
    static constexpr float kTallestShape = 1.25f;
    // The visible rectangle in the page's design coordinates (x right, y
    // down; a page's own point 0 is the left edge of its 800 x 480 layout).
    static float VisibleLeft() { return (width - 200 * clip_width - visible_width) * 0.5f; }
    static float VisibleRight() { return VisibleLeft() + visible_width; }
    static float VisibleTop() { return (height - visible_height) * 0.5f; }
    static float VisibleBottom() { return VisibleTop() + visible_height; }
    // How far a page slides (scene units): the visible width, so the page
    // coming in takes the place of the page being left edge to edge.
    static float SlideDistance() { return visible_width / 100; }
    // The part of the screen a page owns, round the page's origin (scene
    // units): the visible rectangle, one design unit wider on every side so
    // that two pages side by side leave no seam. A page draws only inside it.
    static platform::GameObject::ClipBox PageBox() {
        constexpr float kSeam = 1;
        return {(VisibleLeft() - kSeam - width * 0.5f) / 100, (height * 0.5f - VisibleBottom() - kSeam) / 100,
                (VisibleRight() + kSeam - width * 0.5f) / 100, (height * 0.5f - VisibleTop() + kSeam) / 100};
    }
    // Back to the start values (also resets CoordinateSystem).
    static void ResetStatics();

    // Fits now and subscribes to screen-size changes (once).
    void init();
    // Fits the camera to the current screen size.
    void Adaptation() override;

private:
    bool subscribed_ = false;
    bool haveRest_ = false;
    float cameraRestX_ = 0;
    float bgRestX_ = 0;
    platform::ObjectRef bgAtRest_;
};
