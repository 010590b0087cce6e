/*
 * Spawns a burst of small coins from a timer and moves each one by its own speed and gravity every
 * frame. Timer ticks call ShowCoin, and each coin made there keeps a handle to the burst and
 * reports to ParticleDone once it has fallen. Born and finished coins are counted apart, so the
 * burst outlasts its timer until the last coin is done.
 */
#include "gameplay/FlyCoin.h"

#include "foundation/CoordinateSystem.h"
#include "foundation/Utility.h"
#include "platform/Engine.h"

void FlyCoin::init(float init_x, float init_y, const std::string& posType) {
    Tmp_x = init_x;
    Tmp_y = init_y;
    Pos_Type = posType;
    if (!PopTimer) {
        if (IntervalTimer* t = IntervalTimer::Create(gameObject(), TimerLink)) {
            t->ClearInterval();
            PopTimer = t->SelfRef<IntervalTimer>();
        }
    }
    if (IntervalTimer* t = PopTimer.Get()) t->StartIntervalLoop("ShowCoin", std::nullopt, objectRef(), 0.015f, 0);
}

void FlyCoin::ShowCoin() {
    if (Utility::randRange(engine().decorRandom(), 0, 6) > 3) return;
    if (CurrCoin >= maxCoin) return;
    CurrCoin += 1;
    // With no usable template a bare object is made, which gets its CoinBase below.
    platform::GameObject& obj = Coin.empty() || !engine().templates().Has(Coin)
                                    ? scene().Create("CoinBase", &gameObject())
                                    : engine().templates().Instantiate(Coin, &gameObject());
    CoinBase* particle = obj.GetComponent<CoinBase>();
    if (!particle) particle = obj.AddComponent<CoinBase>();
    particle->Home = SelfRef<FlyCoin>();
    particle->init(Tmp_x, Tmp_y, Pos_Type);
    if (CurrCoin >= maxCoin) {
        if (IntervalTimer* t = PopTimer.Get()) {
            t->ClearInterval();
            t->Dispose();
        }
        PopTimer = nullptr;
    }
}

void FlyCoin::ParticleDone() {
    c_num += 1;
    if (c_num >= maxCoin) Dispose();
}

void FlyCoin::Dispose() {
    if (IntervalTimer* t = PopTimer.Get()) t->Dispose();
    PopTimer = nullptr;
    BaseSprite::Dispose();
}

void CoinBase::init(float init_x, float init_y, const std::string& posType) {
    float x = init_x, y = init_y;
    if (posType != "flash") {
        x = CoordinateSystem::SceneXToFlashX(init_x);
        y = CoordinateSystem::SceneYToFlashY(init_y);
    }
    b_y = y;
    SetFlashPostion(x, y);
    DalayTime = 0.01f;
    platform::Random& random = engine().decorRandom();
    // Flash y grows downward, so -6 rises. With a_y at 0.12 the speed reaches 0 after 50 frames,
    // about 147 units up; at 0.24, after 25 frames and about 72 units.
    r_y = -6;
    a_y = random.Range(0.0f, 0.12f) + 0.12f;
    if (Utility::randRange(random, 0, 1) == 1) r_x = random.Range(-0.6f, -0.4f) - 0.2f;
    else r_x = random.Range(0.4f, 0.6f) + 0.2f;
    onEnterFrame("UpdatePostion");
}

void CoinBase::UpdatePostion() {
    r_y += a_y;
    const float x = _x + r_x;
    const float y = _y + r_y;
    SetFlashPostion(x, y);
    // The limit is drawn anew each frame, so the depth at which a coin ends varies.
    if (y > b_y + static_cast<float>(Utility::randRange(engine().decorRandom(), 10, 99))) {
        RemoveEnterFrame();
        // Taken before Dispose, so that no member of this coin is needed afterwards.
        FlyCoin* home = Home.Get();
        Dispose();
        if (home) home->ParticleDone();
    }
}
