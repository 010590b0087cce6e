/*
 * Shifts scene objects along one axis by reading the whole position, changing one coordinate and
 * writing it back, which keeps the other two. The Local variants do this relative to the parent.
 * Shifts are relative, so repeated calls add up.
 */
#include "foundation/AdapteInterface.h"

void AdapteInterface::MoveBx(platform::GameObject* Obj, float bxNum) {
    if (!Obj) return;
    platform::Vec3 p = Obj->position();
    p.x += bxNum;
    Obj->SetPosition(p);
}

void AdapteInterface::MoveBy(platform::GameObject* Obj, float byNum) {
    if (!Obj) return;
    platform::Vec3 p = Obj->position();
    p.y += byNum;
    Obj->SetPosition(p);
}

void AdapteInterface::MoveLocalBx(platform::GameObject* Obj, float bxNum) {
    if (!Obj) return;
    platform::Vec3 p = Obj->localPosition();
    p.x += bxNum;
    Obj->SetLocalPosition(p);
}

void AdapteInterface::MoveLocalBy(platform::GameObject* Obj, float byNum) {
    if (!Obj) return;
    platform::Vec3 p = Obj->localPosition();
    p.y += byNum;
    Obj->SetLocalPosition(p);
}
