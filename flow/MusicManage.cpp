/*
 * Loads the music clip and passes play, volume, mute and stop requests on to the engine's audio.
 */
#include "flow/MusicManage.h"

#include "flow/GameData.h"
#include "platform/Engine.h"

void MusicManage::Start() {
    clip_ = engine().audio().LoadClip(kMusicClip);
    PlaySource();
}

void MusicManage::PlaySource() {
    // Skipped while the clip id is 0; a musicVolume of 50 plays at 0.5.
    if (clip_ != 0) engine().audio().PlayMusic(clip_, kVolume * GameData::musicVolume / 100.0f);
}

void MusicManage::ApplyVolume() { engine().audio().SetMusicVolume(kVolume * GameData::musicVolume / 100.0f); }

void MusicManage::SetSourceMuted(bool muted) { engine().audio().SetMusicMuted(muted); }

void MusicManage::StopSource() { engine().audio().StopMusic(); }
