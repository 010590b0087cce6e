#pragma once
// --- SDL's game controllers as the game's pad keys and stick
// Shared by every SDL front end (the desktop window, the browser build, where
// SDL reads the page's Gamepad API): a controller is opened when it is
// connected; its buttons become the engine's pad keys (SdlKeys.h), its left
// stick the engine's stick (with a dead zone against drift) and, pushed well
// over to a side, a stick key for the menus. A controller that goes away
// leaves nothing held. `who` starts the log lines ("desktop", "web").
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/sdl/SdlKeys.h"

namespace platform::desktop {

class SdlPads {
public:
    SdlPads() = default;
    SdlPads(const SdlPads&) = delete;
    SdlPads& operator=(const SdlPads&) = delete;
    ~SdlPads() { CloseAll(); }

    void CloseAll() {
        for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
        pads_.clear();
    }
    size_t count() const { return pads_.size(); }

    // True when `e` was a controller event (handled).
    bool Handle(const SDL_Event& e, Engine& engine, Log& log, const char* who) {
        switch (e.type) {
            case SDL_CONTROLLERDEVICEADDED: {
                SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
                if (!pad) {
                    log.Write(std::string(who) + ": a game controller could not be opened: " + SDL_GetError());
                    return true;
                }
                const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                for (auto& [known, open] : pads_)
                    if (known == id) {
                        SDL_GameControllerClose(pad);
                        return true;
                    }
                pads_.emplace_back(id, pad);
                const char* name = SDL_GameControllerName(pad);
                log.Write(std::string(who) + ": game controller connected: " + (name ? name : "unnamed"));
                return true;
            }
            case SDL_CONTROLLERDEVICEREMOVED:
                for (size_t i = 0; i < pads_.size(); ++i)
                    if (pads_[i].first == e.cdevice.which) {
                        SDL_GameControllerClose(pads_[i].second);
                        pads_.erase(pads_.begin() + static_cast<long>(i));
                        log.Write(std::string(who) + ": game controller disconnected");
                        // Nothing stays held by a pad that is gone.
                        for (Key k : {Key::PadA, Key::PadB, Key::PadX, Key::PadY, Key::PadStart, Key::PadBack,
                                      Key::PadLeftShoulder, Key::PadRightShoulder, Key::PadUp, Key::PadDown,
                                      Key::PadLeft, Key::PadRight, Key::StickLeft, Key::StickRight, Key::StickUp,
                                      Key::StickDown})
                            if (engine.keys().Held(k)) engine.KeyUp(k);
                        for (bool& held : stickKeys_) held = false;
                        stickX_ = stickY_ = 0;
                        engine.SetStick(0, 0);
                        break;
                    }
                return true;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                const Key key = PadKeyOf(e.cbutton.button);
                if (key == Key::None) return true;
                if (e.type == SDL_CONTROLLERBUTTONDOWN)
                    engine.KeyDown(key);
                else
                    engine.KeyUp(key);
                return true;
            }
            case SDL_CONTROLLERAXISMOTION: {
                if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) return true;
                const float v = std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f);
                (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? stickX_ : stickY_) = v;
                // A dead zone against drift; the engine sees 0 inside it.
                const float r = std::sqrt(stickX_ * stickX_ + stickY_ * stickY_);
                if (r < 0.25f)
                    engine.SetStick(0, 0);
                else
                    engine.SetStick(stickX_, stickY_);
                // The stick pushed well over to a side is also a key, for the menus.
                const float values[4] = {-stickX_, stickX_, -stickY_, stickY_};
                const Key keys[4] = {Key::StickLeft, Key::StickRight, Key::StickUp, Key::StickDown};
                for (int i = 0; i < 4; ++i) {
                    if (!stickKeys_[i] && values[i] > 0.6f) {
                        stickKeys_[i] = true;
                        engine.KeyDown(keys[i]);
                    } else if (stickKeys_[i] && values[i] < 0.35f) {
                        stickKeys_[i] = false;
                        engine.KeyUp(keys[i]);
                    }
                }
                return true;
            }
            default: return false;
        }
    }

private:
    std::vector<std::pair<int32_t, SDL_GameController*>> pads_;
    bool stickKeys_[4] = {};   // StickLeft, StickRight, StickUp, StickDown held
    float stickX_ = 0, stickY_ = 0;
};

}  // namespace platform::desktop
