#include "ui/WindowsBase.h"

#include "foundation/ScreenAdaptation.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Touch.h"
#include "ui/GameButton.h"
#include "ui/PageInterface.h"

namespace {

void SetLayerTree(platform::GameObject& o, const std::string& layer) {
    for (auto& c : o.components())
        if (auto* r = dynamic_cast<platform::SpriteRenderer*>(c.get())) r->sortingLayer = layer;
    for (platform::GameObject* child : o.children()) SetLayerTree(*child, layer);
}

}  // namespace

void WindowsBase::init() {
    MoveBx(&gameObject(), -ScreenAdaptation::clip_width);
    if (PageInterface* page = Game.Get(); page && !page->windowLayer.empty()) SetLayerTree(gameObject(), page->windowLayer);
    SetOwnTouch(false);
    platform::TweenArgs a;
    a.time = 0.4f;
    a.easeType = "easeOutBack";
    a.value = {0, 0, 0};
    a.onComplete.method = "WindowsIn";
    engine().tweens().ScaleFrom(objectRef(), a);
}

void WindowsBase::Hide(const std::string& Type) {
    if (closing_) return;
    closing_ = true;
    SetOwnTouch(false);
    for (auto& b : closeButtons_)
        if (b) b->SetTouchEnabled(false);
    platform::TweenArgs a;
    a.time = 0.4f;
    a.easeType = "easeInBack";
    a.value = {0, 0, 0};
    a.onComplete.method = "WindowsOut";
    a.onComplete.text = Type;
    engine().tweens().ScaleTo(objectRef(), a);
}

void WindowsBase::Dispose() {
    Game = nullptr;
    AdapteInterface::Dispose();
}

void WindowsBase::PlayClick() const {
    if (PageInterface* page = Game.Get()) page->PlayClick(1);
}

void WindowsBase::PopInEnded() {
    if (!closing_) SetOwnTouch(true);
    WindowsIn();
}

void WindowsBase::SetOwnTouch(bool on) {
    if (auto* col = gameObject().GetComponent<platform::Collider2D>()) col->SetEnabled(on);
}
