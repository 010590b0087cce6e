#include "flow/SoundBase.h"

#include "platform/Engine.h"

void SoundBase::Awake() {
    DalayTime = kUpdateInterval;
    WaitHash.clear();
}

bool SoundBase::CheckSoundById(int SoundId, float WaitTime) {
    if (WaitHash.contains(SoundId)) return false;
    WaitHash[SoundId] = SoundUO{SoundId, static_cast<float>(engine().Now()), WaitTime};
    if (!Runing) onEnterFrame("updateTime");
    return true;
}

void SoundBase::updateTime() {
    if (WaitHash.empty()) {
        RemoveEnterFrame();
        return;
    }
    const double now = engine().Now();
    for (auto it = WaitHash.begin(); it != WaitHash.end(); ++it) {
        // A sound claimed at game time 0 expires like any other; treating
        // lastTime 0 as "not timed" would block that id for the whole run.
        if (now - it->second.lastTime > it->second.waitTime) {
            WaitHash.erase(it);
            break;   // one release per tick
        }
    }
}

void SoundBase::Mute() {
    muted_ = true;
    SetSourceMuted(true);
}

void SoundBase::UnMute() {
    muted_ = false;
    SetSourceMuted(false);
}

void SoundBase::Pause() {
    StopSource();
    WaitHash.clear();
}

void SoundBase::Resume() { PlaySource(); }

void SoundBase::SetSourceMuted(bool muted) {
    if (source_ != 0) engine().audio().SetMuted(source_, muted);
}

void SoundBase::StopSource() {
    if (source_ != 0) engine().audio().StopPlayer(source_);
}
