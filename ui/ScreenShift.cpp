/*
 * Moves registered items sideways to suit the visible screen width. Add records where an item
 * rests, and Apply computes its place from that. FollowScreen and StopFollowing tie the owner's
 * Adaptation to the camera fit's change event and must be paired.
 */
#include "ui/ScreenShift.h"

#include "foundation/AdapteInterface.h"
#include "foundation/Events.h"
#include "foundation/ScreenAdaptation.h"
#include "platform/Engine.h"

void ScreenShift::Add(platform::ObjectRef item, int crops) {
    if (platform::GameObject* o = item.Get()) items_.push_back({item, o->localPosition().x, crops});
}

void ScreenShift::Apply() const {
    for (const Item& i : items_)
        if (platform::GameObject* o = i.object.Get()) {
            platform::Vec3 p = o->localPosition();
            if (i.crops == kLeftEdge)
                p.x = i.restX + ScreenAdaptation::VisibleLeft() / 100.0f;
            else if (i.crops == kRightEdge)
                p.x = i.restX + (ScreenAdaptation::VisibleRight() - ScreenAdaptation::width) / 100.0f;
            else
                p.x = i.restX - static_cast<float>(i.crops) * ScreenAdaptation::clip_width;
            o->SetLocalPosition(p);
        }
}

void ScreenShift::FollowScreen(Sprite& owner) {
    if (following_) return;
    auto* page = dynamic_cast<AdapteInterface*>(&owner);
    if (!page) return;
    auto* fit = owner.engine().cameraObject().GetComponent<ScreenAdaptation>();
    if (!fit) return;
    // Set after both lookups succeed, so a failed attempt can be repeated, while a second success
    // cannot add a second listener.
    following_ = true;
    fit_ = fit->objectRef();
    fit->addEventListener(BaseEvent::CHANGED, EventHandlerFunction(page, &AdapteInterface::Adaptation));
}

void ScreenShift::StopFollowing(Sprite& owner) {
    if (!following_) return;
    following_ = false;
    auto* page = dynamic_cast<AdapteInterface*>(&owner);
    platform::GameObject* camera = fit_.Get();
    auto* fit = camera ? camera->GetComponent<ScreenAdaptation>() : nullptr;
    if (page && fit) fit->removeEventListener(BaseEvent::CHANGED, EventHandlerFunction(page, &AdapteInterface::Adaptation));
}
