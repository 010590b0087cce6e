#pragma once
// --- GameButton
// The one touch button of the game. While pressed it dims its picture; when
// the press ends (wherever the finger is lifted) it dispatches "mouse_up"
// (Event::EVENT_MOUSE_UP) to its listeners. With `onceClick` it then switches
// its own touch area off until its object is shown again or, with
// `ButtonWait`, until `ButtonWaitTime` seconds have passed.
//
// The event goes out before the touch area is switched off, so a listener
// that hides or destroys the button still hears the release first.
//
//   button->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &MenuPage::PlayHandle));
#include <cstdint>

#include "foundation/EventDispatcher.h"
#include "platform/Handle.h"
#include "platform/Render.h"
#include "platform/Touch.h"

class GameButton : public EventDispatcher {
    BROADSIDE_NO_HANDLERS(GameButton, EventDispatcher)
public:
    bool onceClick = false;         // after a release, switch the touch area off
    float PressAlpha = 0.8f;        // picture alpha while pressed
    bool ButtonWait = false;        // with onceClick: switch it on again after ButtonWaitTime
    float ButtonWaitTime = 1;       // seconds

    // The button's touch area (its object's Collider2D). Owners switch it off
    // while they animate; a button whose touch area is off receives no touch.
    void SetTouchEnabled(bool on);
    bool TouchEnabled() const;
    bool Pressed() const { return pressed_; }

    void Awake() override;
    void OnEnable() override;
    void OnTouchDown(const platform::TouchPoint&) override;
    void OnTouchUp(const platform::TouchPoint&) override;
    // The touch became a swipe: undimmed, no "mouse_up".
    void OnTouchCancel() override;
    void OnDestroy() override;

private:
    platform::SpriteRenderer* sr = nullptr;   // picture on the button's own object, may be absent
    bool pressed_ = false;
    uint32_t waitGeneration_ = 0;             // bumps cancel a waiting re-enable routine
};
