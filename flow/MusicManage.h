#pragma once
// The music player: loops the asset "music" on the engine's music source from
// the moment it starts, for the whole run. Mute / UnMute act on the music
// source only, so the music switch and the sound switch are independent.
#include "flow/SoundBase.h"

class MusicManage : public SoundBase {
    BROADSIDE_NO_HANDLERS(MusicManage, SoundBase)

public:
    static constexpr const char* kMusicClip = "music";
    static constexpr float kVolume = 1.0f;

    void Start() override;
    // The music's volume from the settings (GameData::musicVolume).
    void ApplyVolume();

protected:
    void SetSourceMuted(bool muted) override;
    void StopSource() override;
    void PlaySource() override;

private:
    platform::ClipId clip_ = 0;
};
