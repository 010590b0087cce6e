#include "foundation/Sprite.h"

#include "foundation/CoordinateSystem.h"
#include "platform/Engine.h"

void Sprite::alpha(float value) {
    _alpha = value;
    alphaTo(&gameObject(), value);
}

void Sprite::visible(bool value) {
    if (value) {
        if (_alpha != 1) alpha(1);
    } else {
        if (_alpha == 0) return;
        alpha(0);
    }
    foundation_detail::SetColliderEnabled(gameObject(), value);
}

float Sprite::scale() const { return gameObject().localScale().x; }

void Sprite::scale(float value) { gameObject().SetLocalScale({value, value, value}); }

void Sprite::SetPostion(float x, float y) {
    gameObject().SetPosition({CoordinateSystem::getRealPos(x), CoordinateSystem::getRealPos(y), 0});
}

void Sprite::SetLocalPostion(float x, float y) {
    gameObject().SetLocalPosition({CoordinateSystem::getRealPos(x), CoordinateSystem::getRealPos(y), 0});
}

void Sprite::alphaTo(platform::GameObject* target, float a) { foundation_detail::AlphaTo(target, a); }

void Sprite::onEnterFrame(std::string_view updateHandle, std::optional<platform::Params> updatePara) {
    LastTime = 0;
    UpdateHandle = updateHandle;
    handler_.SetParams(UpdatePara, std::move(updatePara));
    Runing = true;
    handler_.Install(UpdateHandle);
}

void Sprite::RemoveEnterFrame() {
    Runing = false;
    UpdateHandle.clear();
    handler_.SetParams(UpdatePara, std::nullopt);
    handler_.Clear();
}

void Sprite::Dispose() {
    RemoveEnterFrame();
    if (!gameObject().destroyed()) scene().Destroy(&gameObject());
}

void Sprite::DoEnterEvent() { handler_.Step(*this, LastTime, DalayTime, UpdatePara); }

void Sprite::Update() {
    if (Runing) DoEnterEvent();
}
