/*
 * Passes alpha, visibility, handler and disposal work on to the foundation_detail helpers and
 * places the object through CoordinateSystem. While Runing is set, Update calls DoEnterEvent,
 * which steps handler_ with the sprite's own timing fields and argument; once it is clear, Update
 * takes the sprite out of the frame pass.
 */
#include "foundation/Sprite.h"

#include "foundation/CoordinateSystem.h"
#include "platform/Engine.h"

void Sprite::alpha(float value) {
    _alpha = value;
    alphaTo(&gameObject(), value);
}

void Sprite::visible(bool value) { foundation_detail::SetVisible(*this, value); }

float Sprite::scale() const { return gameObject().localScale().x; }

// All three axes get the same value, so scale() can read back x alone.
void Sprite::scale(float value) { gameObject().SetLocalScale({value, value, value}); }

void Sprite::SetPostion(float x, float y) {
    gameObject().SetPosition({CoordinateSystem::getRealPos(x), CoordinateSystem::getRealPos(y), 0});
}

void Sprite::SetLocalPostion(float x, float y) {
    gameObject().SetLocalPosition({CoordinateSystem::getRealPos(x), CoordinateSystem::getRealPos(y), 0});
}

void Sprite::alphaTo(platform::GameObject* target, float a) { foundation_detail::AlphaTo(target, a); }

void Sprite::onEnterFrame(std::string_view updateHandle, std::optional<platform::Params> updatePara) {
    foundation_detail::InstallEnterFrame(*this, handler_, updateHandle, std::move(updatePara));
    // Update may have put the sprite to sleep while it had no handler, so it must be woken to have
    // the new one stepped.
    WakeUpdate();
}

void Sprite::RemoveEnterFrame() { foundation_detail::RemoveEnterFrame(*this, handler_); }

void Sprite::Dispose() { foundation_detail::DisposeSprite(*this); }

void Sprite::DoEnterEvent() { handler_.Step(*this, LastTime, DalayTime, UpdatePara); }

// Without a handler there is nothing to do each frame: the sprite leaves the
// frame pass until onEnterFrame installs one.
void Sprite::Update() {
    if (!Runing) {
        SleepUpdate();
        return;
    }
    DoEnterEvent();
}
