/*
 * Shows the coin's art and plays its two closing animations. gotoAndPlay hands tweens to the
 * engine, whose completion callback comes back by name to HideCompleted, which tells the level.
 * Dispose clears the level pointer first, so a callback after that does nothing.
 */
#include "gameplay/coinScript.h"

#include "gameplay/Level.h"
#include "platform/Engine.h"

void coinScript::init() {
    addTime = 0;
    if (!ConinObj && !Coin_link.empty() && engine().templates().Has(Coin_link))
        ConinObj = engine().templates().Instantiate(Coin_link, &gameObject()).ref();
}

void coinScript::gotoAndPlay(const std::string& Frame) {
    // Without art the animations act on the coin itself.
    platform::ObjectRef art = ConinObj ? ConinObj : objectRef();
    platform::TweenCallback done;
    done.method = "HideCompleted";
    done.target = objectRef();
    if (Frame == "coinTimeout") {
        platform::TweenArgs a;
        a.time = 0.4f;
        a.easeType = "easeInBack";
        a.value = {0, 0, 0};
        a.onComplete = done;
        engine().tweens().ScaleTo(art, a);
    } else if (Frame == "hitCoin") {
        platform::TweenArgs grow;
        grow.time = 0.5f;
        grow.easeType = "easeInBack";
        grow.value = {3, 3, 3};
        engine().tweens().ScaleTo(art, grow);
        // The fade runs 0.02 s longer than the growth and alone carries the callback, so the level
        // hears once, after the growth has had its time.
        platform::TweenArgs fade;
        fade.time = 0.52f;
        fade.value = {0.1f, 0, 0};
        fade.onComplete = done;
        engine().tweens().FadeTo(art, fade);
    }
}

void coinScript::HideCompleted() {
    if (Tmp_level) Tmp_level->CoinHideCallBack();
}

void coinScript::Dispose() {
    Tmp_level = nullptr;
    if (ConinObj) scene().Destroy(ConinObj);
    ConinObj = {};
    BaseSprite::Dispose();
}
