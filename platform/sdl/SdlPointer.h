#pragma once
// --- SDL's mouse and fingers as the game's one pointer
// Shared by every SDL front end (the desktop window, the browser build's
// canvas). The left mouse button, or the first finger down, owns the pointer
// until it lifts; other fingers, and the mouse while a finger is down, are
// ignored. Touch-generated mouse events are left out, so a finger is never
// seen twice. What owns the pointer becomes Engine::TouchDown / TouchDrag /
// TouchUp in the drawing target's pixels.
#include <SDL.h>

#include "platform/Engine.h"

namespace platform::desktop {

class SdlPointer {
public:
    // Handles a mouse-button, mouse-motion or finger event; `toPixels(x, y,
    // px, py)` turns window coordinates into drawing-target pixels (fingers
    // come normalised and are scaled to the engine's screen).
    template <class ToPixels>
    void Handle(const SDL_Event& e, Engine& engine, ToPixels&& toPixels) {
        float px = 0, py = 0;
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID || fingerDown_) break;
                toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y), px, py);
                mouseDown_ = true;
                engine.TouchDown(px, py);
                break;
            case SDL_MOUSEMOTION:
                if (!mouseDown_ || e.motion.which == SDL_TOUCH_MOUSEID) break;
                toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), px, py);
                engine.TouchDrag(px, py);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
                toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y), px, py);
                mouseDown_ = false;
                engine.TouchUp(px, py);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                px = e.tfinger.x * engine.ScreenWidth();
                py = e.tfinger.y * engine.ScreenHeight();
                if (e.type == SDL_FINGERDOWN) {
                    if (fingerDown_ || mouseDown_) break;
                    fingerDown_ = true;
                    finger_ = e.tfinger.fingerId;
                    engine.TouchDown(px, py);
                } else if (fingerDown_ && e.tfinger.fingerId == finger_) {
                    if (e.type == SDL_FINGERMOTION) {
                        engine.TouchDrag(px, py);
                    } else {
                        fingerDown_ = false;
                        engine.TouchUp(px, py);
                    }
                }
                break;
            default:
                break;
        }
    }

    // Forgets a button or finger held (the game was not shown meanwhile: a
    // pointer held through it starts afresh).
    void Release() { mouseDown_ = fingerDown_ = false; }

private:
    bool mouseDown_ = false;
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
};

}  // namespace platform::desktop
