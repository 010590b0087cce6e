/*
 * Carries one press from touch to release: the dimming, the event, then the optional one-click
 * lock, which is kept nowhere but in the collider's enabled flag.
 */
#include "ui/GameButton.h"

#include "foundation/Events.h"
#include "platform/Engine.h"

void GameButton::Awake() { sr = gameObject().GetComponent<platform::SpriteRenderer>(); }

void GameButton::SetTouchEnabled(bool on) {
    if (auto* col = gameObject().GetComponent<platform::Collider2D>()) col->SetEnabled(on);
}

bool GameButton::TouchEnabled() const {
    auto* col = gameObject().GetComponent<platform::Collider2D>();
    return col && col->enabled();
}

void GameButton::OnEnable() {
    if (onceClick) SetTouchEnabled(true);
}

void GameButton::OnTouchDown(const platform::TouchPoint&) {
    pressed_ = true;
    if (sr) sr->color = {1, 1, 1, PressAlpha};
}

void GameButton::OnTouchUp(const platform::TouchPoint&) {
    pressed_ = false;
    if (sr) sr->color = {1, 1, 1, 1};
    dispatchEvent(Event::EVENT_MOUSE_UP);
    // A listener may have destroyed or hidden the button during the dispatch; a hidden one needs
    // no lock, as OnEnable would lift it.
    if (gameObject().destroyed() || !onceClick || !gameObject().activeInHierarchy()) return;
    SetTouchEnabled(false);
    if (!ButtonWait) return;
    // Only the newest wait may unlock: after a hide, a show and a second release the count is 2,
    // so a timer holding 1 does nothing.
    const uint32_t generation = ++waitGeneration_;
    platform::Ref<GameButton> self = SelfRef<GameButton>();
    engine().Wait(objectRef(), ButtonWaitTime, [self, generation] {
        if (GameButton* b = self.Get(); b && b->waitGeneration_ == generation) b->SetTouchEnabled(true);
    });
}

void GameButton::OnTouchCancel() {
    pressed_ = false;
    if (sr) sr->color = {1, 1, 1, 1};
}

void GameButton::OnDestroy() {
    ++waitGeneration_;
    EventDispatcher::OnDestroy();
}
