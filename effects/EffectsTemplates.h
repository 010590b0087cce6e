#pragma once
// --- The effect templates
// Registers, when nobody registered them first: the burst explosions
// "Exp_0" ... "Exp_7" (sheets exp_0 ... exp_7 played by Explosion, each with
// an "ExpSmoke" puff that fades and removes itself through RemoveScript), the
// spark pictures "Spark_0"/"Spark_1", the spark "Effect_starDis", the star
// "Star_Small", the row blast "Effect_RowBomb" with its flash "RowBomb_BG",
// the star spiral "Effect_StarRadius", the pop-up labels "Label_Combo",
// "Label_Chain", "Label_Coin", the trail "TrailLine1" with its line
// "TrailLine_style" and head "TrailHead", and the timer "Timer".
//
// The score pop-ups ("PopScore_style", "PopScore_style2") and the flying
// score ("FlyScore_style") need a number display, which a higher layer
// owns; that layer registers them, with a child "Txt" carrying the display.
#include "platform/Engine.h"

void RegisterEffectsTemplates(platform::Engine& engine);
