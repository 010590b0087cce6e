/*
 * Moves a sprite from a per-frame handler that init registers after reading the settings. Bob and
 * pulse share Swing, which asks Waited for the time since tmp_time and calls EndOfCycle after the
 * fourth phase; the shake keeps its own simpler timing. A tmp_time of 0 means the clock restarts
 * on the next tick, so phases, waits and resumes all reset it that way.
 */
#include "effects/BaseSpriteAnim.h"

#include <algorithm>
#include <string>

#include "platform/Engine.h"

void BaseSpriteAnim::init(const platform::Params& Para) {
    gameObject().SetName("BaseSprite" + std::to_string(Base_Id));
    ++Base_Id;

    Anim_Type = Para.GetInt("Type", Anim_Type);
    StartDelay = Para.GetFloat("StartDelay", StartDelay);
    CenterPaused = Para.GetFloat("CenterPaused", CenterPaused);
    if (Anim_Type == 1) {
        RanPos = Para.GetInt("RanPos", RanPos);
        UpDis = Para.GetFloat("UpDis", UpDis);
        DownDis = Para.GetFloat("DownDis", DownDis);
        UpTime = Para.GetFloat("UpTime", UpTime);
        DownTime = Para.GetFloat("DownTime", DownTime);
        // The configured distances are kept apart because each redraw varies around them; varying
        // the last result would let the bob drift in size.
        if (RanPos == 1) {
            S_UpDis = UpDis;
            S_DownDis = DownDis;
        }
    } else if (Anim_Type == 3) {
        ScaleBig = Para.GetFloat("ScaleBig", ScaleBig);
        ScaleSmall = Para.GetFloat("ScaleSmall", ScaleSmall);
        BigTime = Para.GetFloat("BigTime", BigTime);
        SmallTime = Para.GetFloat("SmallTime", SmallTime);
    }
    if (Para.Has("Pause")) {
        isPause = true;
        RealPause = true;
        PauseRuning = true;
    }
    // The rest value is taken here, so the sprite must be placed and scaled before init.
    if (Anim_Type == 1)
        Source_Loc_Y = gameObject().localPosition().y;
    else if (Anim_Type == 3)
        Source_Loc_Scale = gameObject().localScale().x;
    else if (Anim_Type != 4)
        return;  // not a kind that moves

    tmp_time = engine().Now();
    onEnterFrame("UpdateAnimhandle");
}

// A pause still waiting for its cycle to end is simply cancelled and the motion runs on; a sprite
// already stopped starts over from phase 0.
void BaseSpriteAnim::ResumeAnim() {
    isPause = false;
    if (!RealPause) {
        PauseRuning = false;
        return;
    }
    RealPause = false;
    PauseRuning = false;
    Move_Direct = 0;
    tmp_time = 0;
    // The longer wait wins: with StartDelay 0 and CenterPaused 1.5 the sprite rests 1.5 s, and a
    // pulse rests at least 0.3 s.
    StartDelay = std::max(StartDelay, CenterPaused);
    if (Anim_Type == 3) StartDelay = std::max(StartDelay, 0.3f);
}

void BaseSpriteAnim::UpdateAnimhandle() {
    switch (Anim_Type) {
        case 1: TickBob(); break;
        case 3: TickPulse(); break;
        case 4: TickShake(); break;
        default: break;
    }
}

bool BaseSpriteAnim::Waited(double now, double& t) {
    if (RealPause) return false;
    if (tmp_time == 0) {
        tmp_time = now;
        return false;
    }
    t = now - tmp_time;
    // The tick that ends a wait clears the clock too, so the waited time is not counted into the
    // phase that follows.
    if (StartDelay > 0) {
        if (t > StartDelay) {
            tmp_time = 0;
            StartDelay = 0;
        }
        return false;
    }
    return true;
}

// A requested pause takes hold only here, when the sprite is back near its rest value.
void BaseSpriteAnim::EndOfCycle(bool bob) {
    Move_Direct = 0;
    if (isPause) {
        RealPause = true;
        PauseRuning = true;
        return;
    }
    StartDelay = CenterPaused;
    if (bob && RanPos == 1) {
        platform::Random& rnd = engine().decorRandom();
        // A configured 0.08 gives distances between 0.04 and 0.12.
        UpDis = S_UpDis + rnd.Range(-S_UpDis / 2, S_UpDis / 2);
        DownDis = S_DownDis + rnd.Range(-S_DownDis / 2, S_DownDis / 2);
    }
}

bool BaseSpriteAnim::Swing(float rest, float outTime, float out, float backTime, float back, bool bob,
                           float& value) {
    double t = 0;
    if (!Waited(engine().Now(), t)) return false;
    const float tf = static_cast<float>(t);
    float span = 0;
    // With rest 1, out 0.1 and outTime 0.4, phase 0 gives 1.05 after 0.2 s and phase 1 gives 1.075
    // after 0.1 s.
    switch (Move_Direct) {
        case 0: span = outTime; value = rest + (tf / outTime) * out; break;
        case 1: span = outTime; value = rest + out - (tf / outTime) * out; break;
        case 2: span = backTime; value = rest - (tf / backTime) * back; break;
        default: span = backTime; value = rest - back + (tf / backTime) * back; break;
    }
    // Past the span the computed value overshoots, so false keeps the caller from applying it.
    if (tf > span) {
        tmp_time = 0;
        if (Move_Direct == 3)
            EndOfCycle(bob);
        else
            ++Move_Direct;
        return false;
    }
    return true;
}

void BaseSpriteAnim::TickBob() {
    float y = 0;
    if (!Swing(Source_Loc_Y, UpTime, UpDis, DownTime, DownDis, true, y)) return;
    const platform::Vec3 p = gameObject().localPosition();
    // y is set from the rest value, not added to the current one, so errors do not build up; x
    // stays as other code left it.
    gameObject().SetLocalPosition({p.x, y, 0});
}

void BaseSpriteAnim::TickPulse() {
    float s = 0;
    if (!Swing(Source_Loc_Scale, BigTime, ScaleBig, SmallTime, ScaleSmall, false, s)) return;
    // Depth scale stays 1: a flat sprite, and children can still be placed
    // through the object's inverse transform.
    gameObject().SetLocalScale({s, s, 1});
}

void BaseSpriteAnim::TickShake() {
    if (RealPause) return;
    // The tick that notices the pause still runs on, so a shake due on it plays.
    if (isPause) {
        RealPause = true;
        PauseRuning = true;
    }
    const double now = engine().Now();
    if (tmp_time == 0) {
        tmp_time = now;
        return;
    }
    const double t = now - tmp_time;
    if (StartDelay > 0) {
        if (t > StartDelay) {
            tmp_time = 0;
            StartDelay = 0;
        }
        return;
    }
    platform::TweenArgs shake;
    shake.time = 0.2f;
    shake.value = {0.25f, 0.25f, 0};
    engine().tweens().ShakeScale(objectRef(), shake);
    const float c = CenterPaused / 2;
    // CenterPaused 2 gives a wait of 1 to 2 s; 0 gives 0.3 s, longer than the 0.2 s shake.
    StartDelay = c > 0 ? c + engine().decorRandom().Range(0.0f, c) : 0.3f;
}
