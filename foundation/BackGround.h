#pragma once
// --- BackGround: a backdrop picture; a plain Sprite.
#include "foundation/Sprite.h"

class BackGround : public Sprite {
    BROADSIDE_NO_HANDLERS(BackGround, Sprite)
};
