/*
 * Keeps page items in place as the visible width changes. Add records an object's local x, and
 * Apply works out its position from that x, the crop, the visible edges and the safe insets.
 * FollowScreen ties the owner's Adaptation to the camera's fit, and StopFollowing removes the same
 * listener.
 */
#include "ui/ScreenShift.h"

#include <algorithm>

#include "foundation/AdapteInterface.h"
#include "foundation/Events.h"
#include "foundation/ScreenAdaptation.h"
#include "platform/Engine.h"

void ScreenShift::Add(platform::ObjectRef item, int crops) {
    // Call this while the item is at rest: after an Apply it would record the shifted x as the
    // resting one.
    if (platform::GameObject* o = item.Get()) items_.push_back({item, o->localPosition().x, crops});
}

void ScreenShift::SafeInsets(const platform::GameObject& any, float& left, float& right) {
    const platform::Engine& engine = any.scene().engine();
    // Pixels to scene units: the camera shows visible_height design units
    // over the screen's height.
    const float perPixel = ScreenAdaptation::visible_height / 100.0f / static_cast<float>(std::max(1, engine.ScreenHeight()));
    left = engine.safeArea().left * perPixel;
    right = engine.safeArea().right * perPixel;
}

// With rest x 3, a crop of 0.4 and a right inset of 0.1, a kRight item lands at 3 - 0.8 - 0.1 =
// 2.1. The negative and edge codes need their own branches, since the last one multiplies the code
// by the crop.
void ScreenShift::Apply() const {
    for (const Item& i : items_)
        if (platform::GameObject* o = i.object.Get()) {
            platform::Vec3 p = o->localPosition();
            float safeLeft = 0, safeRight = 0;
            if (safe_) SafeInsets(*o, safeLeft, safeRight);
            if (i.crops == kLeftEdge)
                p.x = i.restX + ScreenAdaptation::VisibleLeft() / 100.0f + safeLeft;
            else if (i.crops == kLeft)
                p.x = i.restX + safeLeft;
            else if (i.crops == kRightEdge)
                p.x = i.restX + (ScreenAdaptation::VisibleRight() - ScreenAdaptation::width) / 100.0f - safeRight;
            else
                p.x = i.restX - static_cast<float>(i.crops) * ScreenAdaptation::clip_width - (i.crops == kRight ? safeRight : 0);
            o->SetLocalPosition(p);
        }
}

void ScreenShift::FollowScreen(Sprite& owner) {
    if (following_) return;
    auto* page = dynamic_cast<AdapteInterface*>(&owner);
    if (!page) return;
    auto* fit = owner.engine().cameraObject().GetComponent<ScreenAdaptation>();
    if (!fit) return;
    following_ = true;
    fit_ = fit->objectRef();
    fit->addEventListener(BaseEvent::CHANGED, EventHandlerFunction(page, &AdapteInterface::Adaptation));
}

void ScreenShift::StopFollowing(Sprite& owner) {
    if (!following_) return;
    following_ = false;
    auto* page = dynamic_cast<AdapteInterface*>(&owner);
    // The camera is looked up again through the stored reference, as it may already be gone.
    platform::GameObject* camera = fit_.Get();
    auto* fit = camera ? camera->GetComponent<ScreenAdaptation>() : nullptr;
    if (page && fit) fit->removeEventListener(BaseEvent::CHANGED, EventHandlerFunction(page, &AdapteInterface::Adaptation));
}
