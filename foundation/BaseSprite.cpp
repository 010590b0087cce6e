/*
 * Turns design-space settings into scene transforms and runs the sprite's timed handler. Setters
 * store the design value first and then apply the converted one. Installing a handler wakes the
 * sprite for the frame pass, where Update either steps the handler or puts the sprite back to
 * sleep.
 */
#include "foundation/BaseSprite.h"

#include <cmath>
#include <string>

#include "foundation/CoordinateSystem.h"
#include "platform/Engine.h"

void BaseSprite::rotation(float value) {
    _rotation = value;
    SetFlashRotation();
}

void BaseSprite::alpha(float value) {
    _alpha = value;
    alphaTo(&gameObject(), value);
}

void BaseSprite::visible(bool value) { foundation_detail::SetVisible(*this, value); }

float BaseSprite::scale() const { return gameObject().localScale().x; }

void BaseSprite::scale(float value) { gameObject().SetLocalScale({value, value, value}); }

void BaseSprite::SetPostion(float x, float y) { gameObject().SetPosition({x / 100.0f, y / 100.0f, 0}); }

void BaseSprite::SetLocalPostion(float x, float y) { gameObject().SetLocalPosition({x / 100.0f, y / 100.0f, 0}); }

// Design point (500, 140) becomes centred (100, 100), which SetPostion divides by 100 to give
// scene (1, 1, 0).
void BaseSprite::SetFlashPostion(float x, float y) {
    _x = x;
    _y = y;
    SetPostion(CoordinateSystem::FlashXToSceneX(x), CoordinateSystem::FlashYToSceneY(y));
}

void BaseSprite::SetFlashRotation() {
    // The stored value stays NaN, while the object keeps its previous rotation.
    if (std::isnan(_rotation)) {
        engine().log().Write("is Nan============" + std::to_string(_rotation));
        return;
    }
    gameObject().SetRotation(CoordinateSystem::RotationFlashToScene(_rotation));
}

void BaseSprite::alphaTo(platform::GameObject* target, float a) { foundation_detail::AlphaTo(target, a); }

void BaseSprite::onEnterFrame(std::string_view updateHandle, std::optional<platform::Params> updatePara) {
    foundation_detail::InstallEnterFrame(*this, handler_, updateHandle, std::move(updatePara));
    // Needed because Update puts a sprite without a handler to sleep.
    WakeUpdate();
}

void BaseSprite::RemoveEnterFrame() { foundation_detail::RemoveEnterFrame(*this, handler_); }

void BaseSprite::Dispose() { foundation_detail::DisposeSprite(*this); }

void BaseSprite::DoEnterEvent() { handler_.Step(*this, LastTime, DalayTime, UpdatePara); }

void BaseSprite::CallEnterHandler() { handler_.Call(*this, UpdatePara); }

// Without a handler there is nothing to do each frame: the sprite leaves the
// frame pass until onEnterFrame installs one.
void BaseSprite::Update() {
    if (!Runing) {
        SleepUpdate();
        return;
    }
    // A paused sprite stays awake, so clearing PauseRuning is enough to resume.
    if (!PauseRuning) DoEnterEvent();
}
