#include "foundation/ScreenAdaptation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/CoordinateSystem.h"
#include "foundation/Events.h"
#include "platform/Engine.h"

void ScreenAdaptation::ResetStatics() {
    width = 800;
    height = 480;
    clip_width = 0;
    maxRatio = 0.68f;
    SourceX = 0;
    SourceY = 0;
    visible_width = 800;
    visible_height = 480;
    CoordinateSystem::Reset();
}

void ScreenAdaptation::init() {
    if (!subscribed_) {
        subscribed_ = true;
        engine().OnScreenResize(objectRef(), [this] { Adaptation(); });
    }
    Adaptation();
}

void ScreenAdaptation::Adaptation() {
    platform::Camera* camera = gameObject().GetComponent<platform::Camera>();
    if (!camera) camera = &engine().camera();
    platform::GameObject& cameraObject = camera->gameObject();

    // Fits are measured from where the camera and the backdrop rested before
    // the first one, so a refit replaces the last fit instead of adding to it.
    if (!haveRest_) {
        cameraRestX_ = cameraObject.position().x;
        haveRest_ = true;
    }
    if (!(Bg == bgAtRest_)) {
        bgAtRest_ = Bg;
        if (platform::GameObject* bg = Bg.Get()) bgRestX_ = bg->position().x;
    }

    const float screenW = static_cast<float>(engine().ScreenWidth());
    const float screenH = static_cast<float>(engine().ScreenHeight());
    if (!(screenW > 0) || !(screenH > 0)) {
        engine().log().Write("ScreenAdaptation: screen size " + std::to_string(engine().ScreenWidth()) + "x" +
                             std::to_string(engine().ScreenHeight()) + " has no area; fit skipped");
        return;
    }
    const float W = width, H = height;
    const float r = screenH / screenW;

    // The camera takes the screen's own shape (within the range the art is
    // made for), so no shape in that range shows bars.
    const float shape = std::clamp(screenW / screenH, kTallestShape, kWidestShape);
    float crop = 0;
    if (H / W >= r) {
        // 5:3 or wider: the whole design area shows, nothing is cropped; a
        // wider screen shows more of the page at both sides.
        camera->orthographicSize = H / 100.0f * 0.5f;
        camera->aspect = shape;
        visible_width = H * shape;
        visible_height = H;
        if (clip_width != 0) CoordinateSystem::Reinit(W, H);  // undo an earlier crop
    } else {
        const float clipW = r > maxRatio ? H / maxRatio : H * screenW / screenH;
        // Taller than the fitted shape: the crop stays as for maxRatio and
        // the camera shows more of the page above and below.
        visible_width = clipW;
        visible_height = std::max(H, clipW / shape);
        camera->orthographicSize = visible_height / 100.0f * 0.5f;
        camera->aspect = clipW / visible_height;
        crop = (W - clipW) * 0.5f / 100.0f;
        CoordinateSystem::Reinit(std::trunc(clipW), H);
    }
    clip_width = crop;
    SourceX = cameraRestX_ - crop;
    SourceY = 0;

    platform::Vec3 p = cameraObject.position();
    p.x = cameraRestX_ - crop;
    cameraObject.SetPosition(p);
    if (platform::GameObject* bg = Bg.Get()) {
        platform::Vec3 b = bg->position();
        b.x = bgRestX_ + crop;
        bg->SetPosition(b);
    }

    dispatchEvent(BaseEvent::CHANGED);
}
