/*
 * Runs a row or column blast from a single interval timer. init creates the timer and the flash,
 * each tick then hands OnMoveFonting a "Percent" that drives the fade, the growth and one spark,
 * and the completion call disposes of the blast. Timer and flash are held as handles and looked up
 * again at each use, so a blast without a flash still throws sparks.
 */
#include "effects/Effect_RowBomb.h"

#include "effects/Effect_starDis.h"
#include "platform/Engine.h"

void Effect_RowBomb::init(int Direct) {
    Bomb_direct = Direct;
    if (IntervalTimer* timer = IntervalTimer::Create(gameObject(), TimerLink)) {
        timer->ClearInterval();
        moving2 = timer->SelfRef<IntervalTimer>();
    }
    if (engine().templates().Has(RowBomb_BG_link)) {
        platform::GameObject& flash = engine().templates().Instantiate(RowBomb_BG_link, &gameObject());
        const platform::Vec3 at = gameObject().position();
        flash.SetPosition({at.x, at.y, 0});
        // The flash stretches along its own x axis, so a quarter turn makes it a column with the
        // same scale values.
        if (Bomb_direct == 2) flash.SetLocalRotation(90);
        RowBomb_BG_Obj = flash.ref();
    }
    if (IntervalTimer* timer = moving2.Get())
        timer->StartIntervalLoopInTimer("OnMoveFonting", std::nullopt, objectRef(), "OnMoveFontComplete", std::nullopt,
                                        0.4f, 0);
}

float Effect_RowBomb::easeOutBack(float start, float end, float value) {
    const float q = value - 1;
    // Gives start at value 0 and end at 1. The peak lies at value 2/3, where q = -1/3 yields 1/27
    // + 1, about 1.037 of the way.
    return (end - start) * (q * q * (2 * q + 1) + 1) + start;
}

void Effect_RowBomb::OnMoveFonting(const platform::Params& Para) {
    const float p = Para.GetFloat("Percent", 0);
    platform::GameObject* flash = RowBomb_BG_Obj.Get();
    if (flash && p > 0.6f) alphaTo(flash, (1 - p) / 0.6f);

    const float e = easeOutBack(0, 1, p);
    platform::Random& rnd = engine().decorRandom();
    const platform::Vec3 at = gameObject().position();
    // The range widens with the flash, from the centre up to about 3 scene units each way. The
    // sign of `along` also picks the flight direction, so sparks head away from the centre.
    const float along = rnd.Range(-3 * e, 3 * e);
    const float across = rnd.Range(-0.25f, 0.05f);
    if (Bomb_direct == 1)
        CreateDisStar(at.x + along, at.y + across, along > 0 ? 0.06f : -0.06f);
    else
        CreateDisStar(at.x + across, at.y + along, along > 0 ? 0.06f : -0.06f);

    if (flash)
        flash->SetLocalScale({InitScaleX - e * (InitScaleX - MaxScaleX), InitScaleY - e * (InitScaleY - MaxScaleY), 1});
}

void Effect_RowBomb::CreateDisStar(float tmp_x, float tmp_y, float pow_add) {
    if (!engine().templates().Has(StarDis_link)) return;
    platform::GameObject& o = engine().templates().Instantiate(StarDis_link, gameObject().parent());
    o.SetPosition({tmp_x, tmp_y, 0});
    Effect_starDis* spark = o.GetComponent<Effect_starDis>();
    if (!spark) return;
    // The axis codes are swapped between the classes: a row blast is 1 here, while a spark moves
    // along x for anything but 1. ShowPer 0 drops a spark only on a draw of 0, about one in ten.
    spark->init(platform::Params{{"Type", 1}, {"ShowPer", 0}, {"power_direct", Bomb_direct == 1 ? 2 : 1},
                                 {"power_add", pow_add}});
}

void Effect_RowBomb::OnMoveFontComplete() { Dispose(); }

void Effect_RowBomb::Dispose() {
    if (platform::GameObject* flash = RowBomb_BG_Obj.Get()) scene().Destroy(flash);
    // With the handle emptied, a repeated call skips the flash.
    RowBomb_BG_Obj = {};
    Sprite::Dispose();
}
