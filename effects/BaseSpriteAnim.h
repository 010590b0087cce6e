#pragma once
// --- BaseSpriteAnim: a menu sprite that moves by itself while the page idles
// Kind 1 bobs up and down around its rest y, kind 3 pulses its size around
// its rest scale, kind 4 gives a short scale shake now and then. Kinds 1 and
// 3 run a four-phase cycle (out, back, the other way, back) with a wait of
// `CenterPaused` between cycles; PauseAnim stops at the end of the current
// cycle (the shake at its next tick), ResumeAnim goes on. Other kinds name
// the object and stay still.
//
//   anim->init(platform::Params{{"Type", 3}});   // the play button's pulse
#include "foundation/BaseSprite.h"
#include "platform/Value.h"

class BaseSpriteAnim : public BaseSprite {
    BROADSIDE_HANDLERS(BaseSpriteAnim, BaseSprite, Handler("UpdateAnimhandle", &BaseSpriteAnim::UpdateAnimhandle))
public:
    static inline int Base_Id = 0;  // running number in the objects' names
    static void ResetStatics() { Base_Id = 0; }

    int Anim_Type = 1;              // 1 bob, 3 pulse, 4 shake
    float Source_Loc_Y = 0;         // rest local y (bob)
    float Source_Loc_Scale = 1;     // rest local x scale (pulse)
    float S_UpDis = 0, S_DownDis = 0;  // configured bob distances (randomised bobs)
    float UpDis = 0.08f;            // scene units above the rest
    float DownDis = 0.08f;          // scene units below it
    float UpTime = 0.8f;            // seconds up, and back
    float DownTime = 0.8f;          // seconds down, and back
    float ScaleBig = 0.1f;          // scale added at the top of the pulse
    float ScaleSmall = 0.08f;       // scale taken away at the bottom
    float BigTime = 0.4f;           // seconds to grow, and back
    float SmallTime = 0.3f;         // seconds to shrink, and back
    int RanPos = 0;                 // 1: new bob distances every cycle
    int Move_Direct = 0;            // phase 0..3
    double tmp_time = 0;            // start of the phase or wait; 0 = the next tick sets it
    float StartDelay = 0;           // wait before the next phase
    float CenterPaused = 0;         // wait between cycles
    bool isPause = false;           // a pause was asked for
    bool RealPause = false;         // paused: the frame handler is held

    // Keys: "Type" (required), "StartDelay", "CenterPaused"; kind 1 "RanPos",
    // "UpDis", "DownDis", "UpTime", "DownTime"; kind 3 "ScaleBig",
    // "ScaleSmall", "BigTime", "SmallTime"; "Pause" (any value) starts paused.
    void init(const platform::Params& Para);
    void PauseAnim() { isPause = true; }
    void ResumeAnim();
    void PauseEffect() {}
    void ResumeEffect() {}

    void UpdateAnimhandle();

private:
    // The shared start of a bob or pulse tick; false when the tick ends there.
    bool Waited(double now, double& t);
    void EndOfCycle(bool bob);
    // One tick of the four-phase cycle around `rest`: `out` away over
    // `outTime`, back, `back` the other way over `backTime`, back again.
    // True with `value` set while a phase runs; false while waiting and on
    // the tick a phase ends (the next phase, or the cycle's end, follows).
    bool Swing(float rest, float outTime, float out, float backTime, float back, bool bob, float& value);
    void TickBob();
    void TickPulse();
    void TickShake();
};
