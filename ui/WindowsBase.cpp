/*
 * Carries a dialog window from pop-in to pop-out, together with the dark veil behind it and the
 * key focus over its buttons. init and Hide each start a scale tween whose end calls a handler by
 * name: the first turns the window's own touch area on, the second passes the type text on. Hide
 * sets closing_, and from then on a second Hide and key taps do nothing. SetKeyTargets fills the
 * list that the focus moves walk, and the focus mark follows the focused object.
 */
#include "ui/WindowsBase.h"

#include <algorithm>

#include "foundation/ScreenAdaptation.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Touch.h"
#include "ui/FocusMark.h"
#include "ui/KeyFocus.h"
#include "ui/GameButton.h"
#include "ui/PageInterface.h"

void WindowsBase::init() {
    std::string layer = "window";
    if (PageInterface* page = Game.Get(); page && !page->windowLayer.empty()) layer = page->windowLayer;
    platform::SetSortingLayerTree(gameObject(), layer);
    // ShowVeil copies the window's position and sets veil_, so it has to run before the shift: the
    // veil then starts from the same spot and can be registered for the same centring.
    ShowVeil(layer);
    // Moved by the crop into the middle of the visible area, now and after
    // every refit.
    shift_.Add(objectRef(), ScreenShift::kCentre);
    shift_.Add(veil_, ScreenShift::kCentre);
    shift_.Apply();
    shift_.FollowScreen(*this);
    SetOwnTouch(false);
    platform::TweenArgs a;
    a.time = 0.4f;
    a.easeType = "easeOutBack";
    a.value = {0, 0, 0};
    // The handler table binds this name to PopInEnded, so the touch area comes on before the
    // virtual WindowsIn runs.
    a.onComplete.method = "WindowsIn";
    engine().tweens().ScaleFrom(objectRef(), a);
}

void WindowsBase::Hide(const std::string& Type) {
    if (closing_) return;
    closing_ = true;
    SetOwnTouch(false);
    FadeVeil(0, 0.4f);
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

void WindowsBase::Adaptation() { shift_.Apply(); }

void WindowsBase::OnDestroy() {
    shift_.StopFollowing(*this);
    if (veil_) scene().Destroy(veil_);
    veil_ = {};
    AdapteInterface::OnDestroy();
}

void WindowsBase::Dispose() {
    Game = nullptr;
    AdapteInterface::Dispose();
}

void WindowsBase::PlayClick() const {
    if (PageInterface* page = Game.Get()) page->PlayClick(1);
}

void WindowsBase::PopInEnded() {
    // If Hide was called during the pop-in, the touch area stays off, though WindowsIn is still
    // called.
    if (!closing_) SetOwnTouch(true);
    WindowsIn();
}

void WindowsBase::SetOwnTouch(bool on) {
    if (auto* col = gameObject().GetComponent<platform::Collider2D>()) col->SetEnabled(on);
}

// --- The veil
// A dark sheet between the window and what lies under it, so the eye goes to
// the window. It is the window's sibling, not its child, so it fades in while
// the window pops in instead of growing with it.

void WindowsBase::ShowVeil(const std::string& layer) {
    if (veil_) return;
    platform::GameObject& veil = scene().Create("Veil", gameObject().parent());
    veil.SetLocalPosition(gameObject().localPosition());
    auto* r = veil.AddComponent<platform::SpriteRenderer>();
    r->size = {kVeilWidth, kVeilHeight, 0};
    r->color = {0.02f, 0.03f, 0.06f, 0};
    r->sortingLayer = layer;
    // The veil shares the window's layer, so only this low order keeps it beneath the window's
    // pictures.
    r->sortingOrder = -10;
    veil_ = veil.ref();
    FadeVeil(kVeilAlpha, 0.3f);
}

void WindowsBase::FadeVeil(float alpha, float seconds) {
    if (!veil_) return;
    platform::TweenArgs a;
    a.time = seconds;
    a.easeType = "linear";
    a.value = {alpha, 0, 0};
    engine().tweens().FadeTo(veil_, a);
}

// --- Keys and pads

void WindowsBase::SetKeyTargets(std::vector<platform::ObjectRef> targets, platform::ObjectRef back, size_t focus) {
    keyTargets_.clear();
    for (const platform::ObjectRef& t : targets)
        if (t.Get()) keyTargets_.push_back(t);
    keyBack_ = back;
    // The index counts only the targets that exist, since missing ones were dropped above. One
    // past the end lands on the last target: 5 with three targets gives 2.
    focus_ = keyTargets_.empty() ? 0 : std::min(focus, keyTargets_.size() - 1);
    FocusMark::Move(scene(), focusMark_, Focused());
}

platform::GameObject* WindowsBase::Focused() const {
    return focus_ < keyTargets_.size() ? keyTargets_[focus_].Get() : nullptr;
}

void WindowsBase::MoveFocus(int step) {
    if (keyTargets_.empty()) return;
    const int n = static_cast<int>(keyTargets_.size());
    // A C++ remainder keeps its sign, so n is added before the second one: from 0 with step -1 and
    // three targets, -1 becomes 2.
    focus_ = static_cast<size_t>(((static_cast<int>(focus_) + step) % n + n) % n);
    FocusMark::Move(scene(), focusMark_, Focused());
}

void WindowsBase::MoveFocusToward(float dx, float dy) {
    if (keyTargets_.empty()) return;
    focus_ = FocusToward(keyTargets_, focus_, dx, dy);
    FocusMark::Move(scene(), focusMark_, Focused());
}

void WindowsBase::TapFocused() {
    if (platform::GameObject* o = Focused(); o && !closing_) engine().Tap(*o);
}

void WindowsBase::TapBack() {
    if (platform::GameObject* o = keyBack_.Get(); o && !closing_) engine().Tap(*o);
}

void WindowsBase::OnCommand(const GameCommand& c) {
    switch (c.what) {
        case Command::Back: TapBack(); break;
        case Command::Confirm:
        case Command::Pause:
            // Repeats of a held key are ignored, so one long press taps only once.
            if (!c.repeat) TapFocused();
            break;
        case Command::Left: MoveFocusToward(-1, 0); break;
        case Command::Right: MoveFocusToward(1, 0); break;
        case Command::Up: MoveFocusToward(0, 1); break;
        case Command::Down: MoveFocusToward(0, -1); break;
        default: break;
    }
}
