#include "flow/SoundManage.h"

#include <string>

#include "platform/Engine.h"

void SoundManage::Awake() {
    SoundBase::Awake();
    auto& audio = engine().audio();
    source_ = audio.CreatePlayer();
    auto load = [&audio](int id) { return audio.LoadClip("sound_" + std::to_string(id)); };
    ButtonClip = load(GameConfig::ButtonClip);
    LevelBeginClip = load(GameConfig::LevelBeginClip);
    LevelShowClip = load(GameConfig::LevelShowClip);
    ShootClip = load(GameConfig::ShootClip);
    HitedClip = load(GameConfig::HitedClip);
    CurshClip = load(GameConfig::CurshClip);
    for (int i = 0; i < GameConfig::kComboClipCount; ++i) ComboClip[i] = load(GameConfig::kFirstComboClip + i);
    LevelCompletedClip = load(GameConfig::LevelCompletedClip);
    WarnClip = load(GameConfig::WarnClip);
    LostClip = load(GameConfig::LostClip);
    BombClip = load(GameConfig::BombClip);
    BackClip = load(GameConfig::BackClip);
    ClockClip = load(GameConfig::ClockClip);
    NewRecordClip = load(GameConfig::NewRecordClip);
    CoinClip = load(GameConfig::CoinClip);
}

platform::ClipId SoundManage::ClipOf(int SoundId) const {
    switch (SoundId) {
        case GameConfig::ButtonClip: return ButtonClip;
        case GameConfig::LevelBeginClip: return LevelBeginClip;
        case GameConfig::LevelShowClip: return LevelShowClip;
        case GameConfig::ShootClip: return ShootClip;
        case GameConfig::HitedClip: return HitedClip;
        case GameConfig::CurshClip: return CurshClip;
        case GameConfig::LevelCompletedClip: return LevelCompletedClip;
        case GameConfig::WarnClip: return WarnClip;
        case GameConfig::LostClip: return LostClip;
        case GameConfig::BombClip: return BombClip;
        case GameConfig::BackClip: return BackClip;
        case GameConfig::ClockClip: return ClockClip;
        case GameConfig::NewRecordClip: return NewRecordClip;
        case GameConfig::CoinClip: return CoinClip;
        default: break;
    }
    if (SoundId >= GameConfig::kFirstComboClip && SoundId < GameConfig::kFirstComboClip + GameConfig::kComboClipCount)
        return ComboClip[SoundId - GameConfig::kFirstComboClip];
    return 0;
}

void SoundManage::PlaySound(int SoundId, float v, float wait) {
    if (SoundId < GameConfig::kFirstSoundId || SoundId > GameConfig::kLastSoundId) return;
    Play(ClipOf(SoundId), v, wait, SoundId);
}

void SoundManage::Play(platform::ClipId SoundClip, float v, float wait, int SoundId) {
    if (wait > 0 && !CheckSoundById(SoundId, wait)) return;
    // A missing asset was logged when it was loaded; the id is still claimed
    // so the gap behaves the same with or without the clip.
    if (SoundClip == 0 || source_ == 0) return;
    engine().audio().PlayOnce(source_, SoundClip, v);
}
