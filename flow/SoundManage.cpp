#include "flow/SoundManage.h"

#include "flow/GameData.h"

#include <string>

#include "platform/Engine.h"

namespace {

// The field that holds the clip of a sound id, or nullptr for ids outside
// 1 ... 19. `Self` is SoundManage or const SoundManage.
template <class Self>
auto* ClipField(Self& s, int SoundId) {
    switch (SoundId) {
        case GameConfig::ButtonClip: return &s.ButtonClip;
        case GameConfig::LevelBeginClip: return &s.LevelBeginClip;
        case GameConfig::LevelShowClip: return &s.LevelShowClip;
        case GameConfig::ShootClip: return &s.ShootClip;
        case GameConfig::HitedClip: return &s.HitedClip;
        case GameConfig::CurshClip: return &s.CurshClip;
        case GameConfig::LevelCompletedClip: return &s.LevelCompletedClip;
        case GameConfig::WarnClip: return &s.WarnClip;
        case GameConfig::LostClip: return &s.LostClip;
        case GameConfig::BombClip: return &s.BombClip;
        case GameConfig::BackClip: return &s.BackClip;
        case GameConfig::ClockClip: return &s.ClockClip;
        case GameConfig::NewRecordClip: return &s.NewRecordClip;
        case GameConfig::CoinClip: return &s.CoinClip;
        default: break;
    }
    if (SoundId >= GameConfig::kFirstComboClip && SoundId < GameConfig::kFirstComboClip + GameConfig::kComboClipCount)
        return &s.ComboClip[SoundId - GameConfig::kFirstComboClip];
    return static_cast<decltype(&s.ButtonClip)>(nullptr);
}

}  // namespace

void SoundManage::Awake() {
    SoundBase::Awake();
    auto& audio = engine().audio();
    source_ = audio.CreatePlayer();
    // In id order: the clip of id N is the asset "sound_N".
    for (int id = GameConfig::kFirstSoundId; id <= GameConfig::kLastSoundId; ++id)
        *ClipField(*this, id) = audio.LoadClip("sound_" + std::to_string(id));
}

platform::ClipId SoundManage::ClipOf(int SoundId) const {
    const platform::ClipId* field = ClipField(*this, SoundId);
    return field ? *field : 0;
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
    engine().audio().PlayOnce(source_, SoundClip, v * GameData::soundVolume / 100.0f);
}
