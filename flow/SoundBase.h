#pragma once
// The sound players' shared base: one engine audio source per player, mute,
// and the repeat gap. An id played with a wait above 0 is blocked for that
// long; further plays of the id are dropped (not queued) until the frame
// handler "updateTime" releases it. The handler runs every 0.02 s while any
// id is blocked and releases at most one expired id per call, so an id is
// blocked for a little more than its wait, rounded up to the handler tick,
// plus one tick for every other id that expired in the same tick.
//
// The players live for the whole run (on the controller); blocked ids and the
// mute state survive page switches.
#include <map>

#include "foundation/Sprite.h"
#include "platform/Services.h"

// One blocked sound id.
struct SoundUO {
    int id = 0;
    float lastTime = 0;   // game time (s) when the sound was played
    float waitTime = 0;   // seconds during which the id stays blocked
};

class SoundBase : public Sprite {
    BROADSIDE_HANDLERS(SoundBase, Sprite,
        Handler("updateTime", &SoundBase::updateTime));

public:
    // Interval of the release handler, seconds.
    static constexpr float kUpdateInterval = 0.02f;

    // Blocked ids by sound id.
    std::map<int, SoundUO> WaitHash;

    // Claims `SoundId` for `WaitTime` seconds. False (and nothing changes)
    // when the id is still blocked.
    bool CheckSoundById(int SoundId, float WaitTime);
    // Frame handler: releases the first expired id; stops itself when none
    // is blocked.
    void updateTime();

    // Mute or unmute this player's audio source (all its sounds).
    void Mute();
    void UnMute();
    bool muted() const { return muted_; }
    // Stop the source and forget all blocked ids / play the source again.
    void Pause();
    void Resume();

    void Awake() override;

protected:
    // The source operations differ between the effects player (an audio
    // player of its own) and the music player (the engine's looping source).
    virtual void SetSourceMuted(bool muted);
    virtual void StopSource();
    virtual void PlaySource() {}

    platform::PlayerId source_ = 0;

private:
    bool muted_ = false;
};
