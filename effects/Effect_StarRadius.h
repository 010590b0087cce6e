#pragma once
// --- Effect_StarRadius: a spiral of sixteen small stars
// Every 0.03 s the stars turn by a twentieth of a circle and close in on the
// centre (faster each tick); once the spiral is nearly closed the centre star
// fades out and the effect removes itself with its stars.
#include <map>
#include <string>

#include "effects/Effect_starDis.h"
#include "foundation/Sprite.h"
#include "platform/Handle.h"

class Effect_StarRadius : public Sprite {
    BROADSIDE_HANDLERS(Effect_StarRadius, Sprite,
        Handler("UpdateEffectBegin", &Effect_StarRadius::UpdateEffectBegin),
        Handler("UpdateEffectEnd", &Effect_StarRadius::UpdateEffectEnd))
public:
    std::string StarObj = "Star_Small";     // star template
    float radius = 1.8f;                     // scene units
    float angle = 0;                         // radians
    float step = 0.03f;
    std::map<std::string, platform::Ref<Star_Small>> NameTable;  // "obj_1" ... "obj_16"
    platform::Ref<Star_Small> center;

    void init();
    void UpdateEffectBegin();
    void UpdateEffectEnd();
    void Dispose() override;

private:
    Star_Small* MakeStar(const std::string& name);
};
