/*
 * Animates the number of the score display held in Target: one effect counts up in steps, the
 * other pulses the scale. For both, init stores the display and the starting number, Change starts
 * a frame method by its registered name, and that method takes itself off when the work is done.
 * ShowScore writes the current score to the display and does nothing once the display is gone.
 */
#include "ui/NumEffect.h"

#include <algorithm>

#include "foundation/BaseEase.h"
#include "platform/Engine.h"
#include "ui/GameScoreScript.h"

// --- NumEffect

void NumEffect::init(platform::Ref<GameScoreScript> aTarget, int aScore, const platform::Params& Value) {
    (void)Value;
    Target = aTarget;
    score = aScore;
}

void NumEffect::ShowScore() {
    if (GameScoreScript* t = Target.Get()) t->setNumber(score);
}

// --- ChangeTweenNum

void ChangeTweenNum::init(platform::Ref<GameScoreScript> aTarget, int aScore, const platform::Params& Value) {
    Target = aTarget;
    score = aScore;
    Callback = Value.GetString("Callback");
    CallbackTarget = Value.GetObject("CallbackTarget");
    AddScore = 0;
    ShowScore();
}

void ChangeTweenNum::Change(const platform::Params& Value) {
    const int s = Value.GetInt("Score");
    int a = Value.GetInt("add");
    // A step of nothing (or less) would never finish: count in fives instead.
    if (a <= 0) a = 5;
    tmp_add = a;
    // Amounts add up, so a call during a count extends it and picks the pace again from the new
    // total. With 20 left and a Score of 60 the total is 80, and an add of 5 becomes steps of 15
    // every 0.02 s.
    AddScore += s;
    if (AddScore < 30) {
        DalayTime = 0.2f;
    } else if (AddScore <= 99) {
        DalayTime = 0.02f;
        if (a <= 14) tmp_add = 15;
    } else if (AddScore <= 150) {
        DalayTime = 0.01f;
    } else {
        DalayTime = 0.01f;
        if (a < 30) tmp_add = 30;
    }
    // Stops a running count, so it rests during the delay and restarts at the new interval.
    RemoveEnterFrame();
    if (Value.Has("delay")) delay = Value.GetFloat("delay");
    // Change, reInit and Dispose all raise this number, so a waiting start that finds a different
    // value does nothing. Otherwise an earlier call could start the count before the later delay
    // is over.
    const uint32_t generation = ++waitGeneration_;
    if (delay > 0) {
        platform::Ref<ChangeTweenNum> self = SelfRef<ChangeTweenNum>();
        engine().Wait(objectRef(), delay, [self, generation] {
            if (ChangeTweenNum* e = self.Get(); e && e->waitGeneration_ == generation) e->onEnterFrame("ScoreAddScore");
        });
    } else {
        onEnterFrame("ScoreAddScore");
    }
}

void ChangeTweenNum::ScoreAddScore() {
    if (AddScore > 0) {
        // The smaller value keeps the last step from overshooting: 40 in steps of 15 goes 15, 15,
        // 10.
        const int step = std::min(tmp_add, AddScore);
        score += step;
        AddScore -= step;
        ShowScore();
        return;
    }
    // The handler is removed before the callback runs, so a callback that calls Change keeps the
    // count it starts.
    RemoveEnterFrame();
    AddScore = 0;
    if (!Callback.empty())
        if (platform::GameObject* target = CallbackTarget.Get()) target->SendMessage(Callback);
}

// Drops the rest of the count without calling Callback; Callback and delay stay set for the next
// Change.
void ChangeTweenNum::reInit(int initScore) {
    ++waitGeneration_;
    RemoveEnterFrame();
    score = initScore;
    AddScore = 0;
    tmp_add = 5;
    ShowScore();
}

void ChangeTweenNum::Dispose() {
    ++waitGeneration_;
    Callback.clear();
    CallbackTarget = {};
    NumEffect::Dispose();
}

// --- SaleTweenNum

void SaleTweenNum::init(platform::Ref<GameScoreScript> aTarget, int aScore, const platform::Params& Value) {
    (void)Value;
    Target = aTarget;
    score = aScore;
}

void SaleTweenNum::Change(const platform::Params& Value) {
    score = Value.GetInt("Score");
    ShowScore();
    DoBack = false;
    SaleCurTime = 0;
    onEnterFrame("UpdateTween");
}

void SaleTweenNum::UpdateTween() {
    GameScoreScript* t = Target.Get();
    if (!t) {
        RemoveEnterFrame();
        return;
    }
    const double now = engine().Now();
    // Zero makes the first call of each half take its own start time, so elapsed begins at 0.
    if (SaleCurTime == 0) SaleCurTime = now;
    const float elapsed = static_cast<float>(now - SaleCurTime);
    if (elapsed < SaledoTime) {
        // With 0.3 s per half, 0.15 s into the growth gives f = 0.5 and a scale of 1.25.
        const float f = elapsed / SaledoTime;
        const float s = 1 + (DoBack ? BaseEase::linear(0.5f, 0, f) : BaseEase::linear(0, 0.5f, f));
        t->gameObject().SetLocalScale({s, s, s});
        return;
    }
    if (!DoBack) {
        DoBack = true;
        SaleCurTime = 0;
        return;
    }
    Stop();
}

void SaleTweenNum::reInit() {
    Stop();
    score = 0;
}

void SaleTweenNum::Stop() {
    if (GameScoreScript* t = Target.Get()) t->gameObject().SetLocalScale({1, 1, 1});
    RemoveEnterFrame();
    DoBack = false;
    SaleCurTime = 0;
}
