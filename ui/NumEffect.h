#pragma once
// --- The change effects of a number display
// NumEffect is the base; its `Name` tells the display which kind it is.
// ChangeTweenNum counts the display up in steps on its frame handler, with an
// interval and a step chosen from the amount still to add:
//
//   still to add   interval   step
//   below 30       0.2 s      a
//   30 ... 99      0.02 s     15 when a <= 14, else a
//   100 ... 150    0.01 s     a
//   above 150      0.01 s     30 when a < 30, else a
//
// (a = the "add" asked for; 0 or less counts as 5). The first step shows one
// interval after counting starts; the completion call comes one interval
// after the last step. SaleTweenNum shows the new number at once and pulses
// the display's scale up by half and back, 0.3 s each way.
#include <cstdint>
#include <string>

#include "foundation/Sprite.h"
#include "platform/Handle.h"
#include "platform/Value.h"

class GameScoreScript;

class NumEffect : public Sprite {
    BROADSIDE_NO_HANDLERS(NumEffect, Sprite)
public:
    std::string Name = "NumEffect";

    NumEffect() { DalayTime = 0.018f; }
    virtual void reInit() { score = 0; }
    virtual void init(platform::Ref<GameScoreScript> aTarget, int aScore, const platform::Params& Value);
    virtual void Change(const platform::Params& Value) { (void)Value; }
    virtual void reInit(int initScore) { (void)initScore; }
    void ShowScore();

    // The number the effect wants the display to show.
    int Score() const { return score; }

protected:
    platform::Ref<GameScoreScript> Target;
    int score = 0;
};

class ChangeTweenNum : public NumEffect {
    BROADSIDE_HANDLERS(ChangeTweenNum, NumEffect, Handler("ScoreAddScore", &ChangeTweenNum::ScoreAddScore));
public:
    int AddScore = 0;               // still to add
    std::string Callback;           // method called on CallbackTarget when the count ends
    platform::ObjectRef CallbackTarget;
    int tmp_add = 5;                // the step
    float delay = 0;                // wait before counting starts; kept between calls

    ChangeTweenNum() { Name = "ChangeTweenNum"; }
    using NumEffect::reInit;
    void init(platform::Ref<GameScoreScript> aTarget, int aScore, const platform::Params& Value) override;
    // "Score" (amount to add), "add" (the step), "delay" (optional).
    void Change(const platform::Params& Value) override;
    void ScoreAddScore();
    void reInit(int initScore) override;
    void Dispose() override;

private:
    uint32_t waitGeneration_ = 0;   // bumps cancel a waiting start
};

class SaleTweenNum : public NumEffect {
    BROADSIDE_HANDLERS(SaleTweenNum, NumEffect, Handler("UpdateTween", &SaleTweenNum::UpdateTween));
public:
    float SaledoTime = 0.3f;        // seconds of each half of the pulse
    double SaleCurTime = 0;         // start of the current half; 0 = not started
    bool DoBack = false;            // shrinking

    SaleTweenNum() {
        Name = "SaleTweenNum";
        DalayTime = 0.01f;
    }
    void init(platform::Ref<GameScoreScript> aTarget, int aScore, const platform::Params& Value) override;
    // "Score": the new number.
    void Change(const platform::Params& Value) override;
    void UpdateTween();
    using NumEffect::reInit;
    void reInit() override;
    // Stops a running pulse at scale 1.
    void Stop();
};
