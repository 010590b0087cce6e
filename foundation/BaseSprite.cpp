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

void BaseSprite::visible(bool value) {
    if (value) {
        if (_alpha != 1) alpha(1);
    } else {
        if (_alpha == 0) return;
        alpha(0);
    }
    foundation_detail::SetColliderEnabled(gameObject(), value);
}

float BaseSprite::scale() const { return gameObject().localScale().x; }

void BaseSprite::scale(float value) { gameObject().SetLocalScale({value, value, value}); }

void BaseSprite::SetPostion(float x, float y) { gameObject().SetPosition({x / 100.0f, y / 100.0f, 0}); }

void BaseSprite::SetLocalPostion(float x, float y) { gameObject().SetLocalPosition({x / 100.0f, y / 100.0f, 0}); }

void BaseSprite::SetFlashPostion(float x, float y) {
    _x = x;
    _y = y;
    SetPostion(CoordinateSystem::FlashXToSceneX(x), CoordinateSystem::FlashYToSceneY(y));
}

void BaseSprite::SetFlashRotation() {
    if (std::isnan(_rotation)) {
        engine().log().Write("is Nan============" + std::to_string(_rotation));
        return;
    }
    gameObject().SetRotation(CoordinateSystem::RotationFlashToScene(_rotation));
}

void BaseSprite::alphaTo(platform::GameObject* target, float a) { foundation_detail::AlphaTo(target, a); }

void BaseSprite::onEnterFrame(std::string_view updateHandle, std::optional<platform::Params> updatePara) {
    LastTime = 0;
    UpdateHandle = updateHandle;
    handler_.SetParams(UpdatePara, std::move(updatePara));
    Runing = true;
    handler_.Install(UpdateHandle);
}

void BaseSprite::RemoveEnterFrame() {
    Runing = false;
    UpdateHandle.clear();
    handler_.SetParams(UpdatePara, std::nullopt);
    handler_.Clear();
}

void BaseSprite::Dispose() {
    RemoveEnterFrame();
    if (!gameObject().destroyed()) scene().Destroy(&gameObject());
}

void BaseSprite::DoEnterEvent() { handler_.Step(*this, LastTime, DalayTime, UpdatePara); }

void BaseSprite::Update() {
    if (Runing && !PauseRuning) DoEnterEvent();
}
