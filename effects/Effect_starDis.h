#pragma once
// --- Sparks and stars
// Effect_starDis is one spark: a picture that drifts along one axis while it
// spins and shrinks, and removes itself once it is gone (below scale 0.01).
// Star_Small is one star of the star spiral. Both are plain Sprites.
#include <string>
#include <vector>

#include "foundation/Sprite.h"
#include "platform/Handle.h"
#include "platform/Value.h"

class Star_Small : public Sprite {
    BROADSIDE_NO_HANDLERS(Star_Small, Sprite)
};

class Effect_starDis : public Sprite {
    BROADSIDE_HANDLERS(Effect_starDis, Sprite, Handler("UpdateEffectBegin", &Effect_starDis::UpdateEffectBegin))
public:
    float pos_tmp = 0;              // the moving coordinate (y or x), scene units
    float Rot = 0;                  // degrees
    float Rot_add = 12;             // degrees per tick
    float Scale = 1;
    float Scale_add = 0.04f;        // scale lost per tick
    float pos_add = -0.04f;         // movement per tick along the moving axis
    std::vector<std::string> Bg{"Spark_0", "Spark_1"};  // picture templates by type
    platform::ObjectRef BG;         // the picture
    int power_direct = 1;           // 1: moves along y; otherwise along x

    // Keys: "Type" (picture index, required), "ShowPer" (default 5: the spark
    // shows when a draw of 0..9 comes above it), "power_direct" with
    // "power_add", "Scale_begin" (0.25), "Scale_Cha" (0.16).
    void init(const platform::Params& Para);
    void UpdateEffectBegin();
};
