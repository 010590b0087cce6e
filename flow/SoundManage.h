#pragma once
// The sound-effects player: plays the game's short sounds by sound id
// (GameConfig::ButtonClip ... GameConfig::CoinClip, 1 ... 19). One lives on
// the controller for the whole run; the game fires sounds with
//
//     Sound->PlaySound(GameConfig::WarnClip, 1, 1.5f);   // at most one per 1.5 s
//
// The clip of id N is the asset "sound_N"; ids 7 ... 11 are the five combo
// steps (ComboClip[id - 7]). Plays overlap on the player's one audio source,
// so muting the player (the settings' sound switch) silences them all.
#include <array>

#include "flow/GameConfig.h"
#include "flow/SoundBase.h"

class SoundManage : public SoundBase {
    BROADSIDE_NO_HANDLERS(SoundManage, SoundBase)

public:
    // Plays the clip of `SoundId` once at volume `v` (0 ... 1). With
    // `wait` > 0 the id is then blocked for `wait` seconds and plays of it in
    // that time are dropped. Ids outside 1 ... 19 play nothing.
    void PlaySound(int SoundId, float v, float wait);
    // The same for a given clip; `SoundId` is the id the repeat gap blocks.
    void Play(platform::ClipId SoundClip, float v, float wait, int SoundId);

    // The clip of a sound id (0 for ids outside 1 ... 19 or a missing asset).
    platform::ClipId ClipOf(int SoundId) const;

    // Clips, loaded by asset name when the player is created.
    platform::ClipId ButtonClip = 0;
    platform::ClipId LevelBeginClip = 0;
    platform::ClipId LevelShowClip = 0;
    platform::ClipId ShootClip = 0;
    platform::ClipId HitedClip = 0;
    platform::ClipId CurshClip = 0;
    std::array<platform::ClipId, GameConfig::kComboClipCount> ComboClip{};
    platform::ClipId LevelCompletedClip = 0;
    platform::ClipId WarnClip = 0;
    platform::ClipId LostClip = 0;
    platform::ClipId BombClip = 0;
    platform::ClipId BackClip = 0;
    platform::ClipId ClockClip = 0;
    platform::ClipId NewRecordClip = 0;
    platform::ClipId CoinClip = 0;

    void Awake() override;
};
