#pragma once
// --- Hole
// The drawing of the hole at the end of a track (one of two variants).
#include <array>
#include <string>

#include "foundation/BaseSprite.h"

class Hole : public BaseSprite {
    BROADSIDE_NO_HANDLERS(Hole, BaseSprite)
public:
    std::array<std::string, 2> Hole_link;  // art variants
    platform::ObjectRef bg;

    int variant = -1;                      // the art shown

    // Picks variant 0 or 1 with equal odds and makes it a child of the hole.
    void init();
    // Shows variant `v` instead (all holes of a level look alike).
    void ShowVariant(int v);
    void Dispose() override;
};
