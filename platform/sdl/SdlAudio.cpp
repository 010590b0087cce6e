/*
 * Plays sound effects and one looping piece of music through SDL2_mixer, using small integer ids
 * for clips and players. LoadClip turns a name into an index into clips_, and PlayOnce puts that
 * clip on a free effect channel and records which player owns it, so that SetMuted, StopPlayer and
 * State can find the sound later. Music has its own channel and its own volume, mute and
 * wanted-clip state. With deferred loading a clip carries its path until Chunk decodes it, either
 * on first play or from LoadPending. Requests made while the device is closed are remembered where
 * OpenDevice can apply them: the pause, the music and its volume.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace platform::desktop {

namespace {
constexpr int kMusicChannel = 0;
// A tag for the effect channels, not a channel number.
constexpr int kEffectGroup = 1;
constexpr int kStartChannels = 32;
// Integer arithmetic from left to right: 128 * 6 = 768, and 768 / 10 = 76 out of 128.
constexpr int kMasterVolume = MIX_MAX_VOLUME * 6 / 10;   // about -4.4 dB for the whole mix
constexpr int kMaxChannels = 128;
}  // namespace

SdlAudio::SdlAudio(std::string assetsDir, Log& log, bool silent) : assetsDir_(std::move(assetsDir)), log_(log) {
    if (!silent) OpenDevice();
}

bool SdlAudio::OpenDevice() {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_.Write(std::string("audio: no audio device (") + SDL_GetError() + "); the game runs silent");
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log_.Write(std::string("audio: no audio device (") + Mix_GetError() + "); the game runs silent");
        // Undoes the successful SDL_InitSubSystem above, so a failed attempt leaves nothing
        // started and a later call can try again.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Must be set before PlayMusic is called below, which with open_ false would only note the
    // clip and return.
    open_ = true;
    // Headroom: each sound peaks near full scale on its own, and a burst of
    // pops over the music would otherwise clip into clicks.
    Mix_MasterVolume(kMasterVolume);
    Mix_AllocateChannels(kStartChannels);
    Mix_ReserveChannels(1);  // channel 0 is the music's alone
    // Channels 1 to 31 join the group, so a search for a free effect channel cannot return the
    // music's channel 0.
    Mix_GroupChannels(1, kStartChannels - 1, kEffectGroup);
    channels_.resize(kStartChannels);
    if (paused_) Mix_Pause(-1);
    // Music asked for while there was no device starts now.
    if (music_ != 0) {
        const ClipId clip = music_;
        music_ = 0;
        PlayMusic(clip, static_cast<float>(musicVolume_) / MIX_MAX_VOLUME);
    }
    return true;
}

SdlAudio::~SdlAudio() {
    // Sounds are halted before their chunks are freed, so the mixer is not reading samples that go
    // away. The mixer and the audio subsystem then close in the reverse of their opening order.
    if (open_) Mix_HaltChannel(-1);
    for (Clip& c : clips_)
        if (c.chunk) Mix_FreeChunk(c.chunk);
    if (open_) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

int SdlAudio::MixVolume(float volume) const {
    // Out-of-range volumes are clamped first: 0.5 gives 64, and 2.0 gives 128 rather than 256.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

ClipId SdlAudio::LoadClip(std::string_view name) {
    // Slot 0 is the empty placeholder that means "none", so the search starts at 1. Clips are only
    // ever appended, which keeps ids already handed out valid.
    for (size_t i = 1; i < clips_.size(); ++i)
        if (clips_[i].name == name) return static_cast<ClipId>(i);
    Clip clip{std::string(name), nullptr};
    // A sound may come as Ogg Vorbis instead (the browser build packs them so).
    std::string path = assetsDir_ + "/sounds/" + clip.name + ".wav";
    // The .wav wins when both files exist. When neither can be read, the path stays .wav, and that
    // is the name the log shows.
    if (::access(path.c_str(), R_OK) != 0 && ::access((assetsDir_ + "/sounds/" + clip.name + ".ogg").c_str(), R_OK) == 0)
        path = assetsDir_ + "/sounds/" + clip.name + ".ogg";
    if (name.empty() || name.find("..") != std::string_view::npos || name.front() == '/') {
        log_.Write("audio: \"" + clip.name + "\" is not a sound name");
        return 0;
    }
    if (deferred_) {
        if (::access(path.c_str(), R_OK) != 0) {
            log_.Write("audio: missing sound \"" + clip.name + "\" (" + path + " not found)");
            return 0;
        }
        // A non-empty path marks the clip as waiting to be decoded; Chunk, PlayMusic and
        // LoadPending all test for it.
        clip.path = path;
    } else if (open_) {
        clip.chunk = Mix_LoadWAV(path.c_str());
        if (!clip.chunk) {
            log_.Write("audio: missing sound \"" + clip.name + "\" (" + Mix_GetError() + ")");
            return 0;
        }
    } else if (::access(path.c_str(), R_OK) != 0) {
        log_.Write("audio: missing sound \"" + clip.name + "\" (" + path + " not found)");
        return 0;
    }
    clips_.push_back(std::move(clip));
    return static_cast<ClipId>(clips_.size() - 1);
}

Mix_Chunk* SdlAudio::Chunk(ClipId clip) {
    Clip& c = clips_[clip];
    if (!c.chunk && !c.path.empty()) {
        c.chunk = Mix_LoadWAV(c.path.c_str());
        if (!c.chunk) log_.Write("audio: sound \"" + c.name + "\" cannot be read (" + Mix_GetError() + ")");
        // Cleared after a failure too, so a broken file is tried and logged once instead of on
        // every play.
        c.path.clear();
    }
    return c.chunk;
}

bool SdlAudio::LoadPending() {
    if (!open_) return false;
    if (musicWanted_ != 0) {
        const ClipId clip = musicWanted_;
        musicWanted_ = 0;
        Chunk(clip);
        // Other music may have been asked for since this clip was queued; then the clip is only
        // decoded, not started.
        if (music_ == clip) StartMusic(clip);
        return true;
    }
    while (nextPending_ < clips_.size() && clips_[nextPending_].path.empty()) ++nextPending_;
    if (nextPending_ >= clips_.size()) return false;
    // One decode per call keeps the cost of a frame small. Chunk empties the path, so the next
    // call moves past this clip even if it could not be read.
    Chunk(static_cast<ClipId>(nextPending_));
    return true;
}

void SdlAudio::StartMusic(ClipId clip) {
    // Halting comes first, so music that has no decoded sound leaves silence instead of the
    // previous track.
    Mix_HaltChannel(kMusicChannel);
    if (!clips_[clip].chunk) return;
    Mix_PlayChannel(kMusicChannel, clips_[clip].chunk, -1);
    // A newly started channel runs even when the others were paused, so it has to be paused
    // itself.
    if (paused_) Mix_Pause(kMusicChannel);
}

PlayerId SdlAudio::CreatePlayer() {
    playerMuted_.push_back(false);
    return static_cast<PlayerId>(playerMuted_.size() - 1);
}

void SdlAudio::PlayOnce(PlayerId player, ClipId clip, float volume) {
    if (clip <= 0 || clip >= static_cast<ClipId>(clips_.size())) return;
    if (player <= 0 || player >= static_cast<PlayerId>(playerMuted_.size())) return;
    // Counted before the device check, so plays accepted without a device are included, as are
    // those dropped for want of a channel.
    ++playsStarted_;
    if (!open_) return;
    int ch = Mix_GroupAvailable(kEffectGroup);
    if (ch < 0 && static_cast<int>(channels_.size()) < kMaxChannels) {
        // Every channel rings: make room for more overlapping sounds.
        int n = static_cast<int>(channels_.size()) * 2;
        Mix_AllocateChannels(n);
        Mix_GroupChannels(1, n - 1, kEffectGroup);
        channels_.resize(n);
        ch = Mix_GroupAvailable(kEffectGroup);
    }
    if (ch < 0) {
        if (!warnedBusy_) log_.Write("audio: all " + std::to_string(kMaxChannels) + " channels busy; dropping sounds");
        warnedBusy_ = true;
        return;
    }
    const int v = MixVolume(volume);
    // The unmuted volume is kept even for a muted player, so SetMuted can restore it while the
    // sound still rings.
    channels_[ch] = {player, v};
    // The volume is set before the sound starts so a muted player's sound never blips.
    Mix_Volume(ch, playerMuted_[player] ? 0 : v);
    Mix_Chunk* chunk = Chunk(clip);
    // Player ids start at 1, so owner 0 belongs to nobody.
    if (!chunk || Mix_PlayChannel(ch, chunk, 0) < 0) channels_[ch].owner = 0;
}

void SdlAudio::SetMuted(PlayerId player, bool muted) {
    if (player <= 0 || player >= static_cast<PlayerId>(playerMuted_.size())) return;
    playerMuted_[player] = muted;
    if (!open_) return;
    // An owner stays recorded after its sound has ended, hence the Mix_Playing test. A sound
    // started at 64 goes to 0 when muted and back to 64 when unmuted, not to full volume.
    for (size_t ch = 1; ch < channels_.size(); ++ch)
        if (channels_[ch].owner == player && Mix_Playing(static_cast<int>(ch)))
            Mix_Volume(static_cast<int>(ch), muted ? 0 : channels_[ch].volume);
}

void SdlAudio::StopPlayer(PlayerId player) {
    if (!open_) return;
    for (size_t ch = 1; ch < channels_.size(); ++ch)
        if (channels_[ch].owner == player && Mix_Playing(static_cast<int>(ch))) Mix_HaltChannel(static_cast<int>(ch));
}

void SdlAudio::PlayMusic(ClipId clip, float volume) {
    if (clip <= 0 || clip >= static_cast<ClipId>(clips_.size())) return;
    musicVolume_ = MixVolume(volume);
    if (!open_) {
        music_ = clip;
        return;
    }
    // Set before the early return below, so asking for the same music again can change its volume
    // without restarting it.
    Mix_Volume(kMusicChannel, musicMuted_ ? 0 : musicVolume_);
    if (music_ == clip && Mix_Playing(kMusicChannel)) return;  // already looping: keep its place
    music_ = clip;
    if (!clips_[clip].chunk && !clips_[clip].path.empty()) {
        // Not decoded yet: it starts once LoadPending has decoded it.
        Mix_HaltChannel(kMusicChannel);
        musicWanted_ = clip;
        return;
    }
    StartMusic(clip);
}

void SdlAudio::StopMusic() {
    music_ = 0;
    // Without this, LoadPending would still decode the stopped music ahead of the other waiting
    // clips.
    musicWanted_ = 0;
    if (open_) Mix_HaltChannel(kMusicChannel);
}

void SdlAudio::SetMusicVolume(float volume) {
    musicVolume_ = MixVolume(volume);
    // While muted, the new volume is only stored; SetMusicMuted(false) applies it.
    if (open_ && !musicMuted_) Mix_Volume(kMusicChannel, musicVolume_);
}

void SdlAudio::SetMusicMuted(bool muted) {
    musicMuted_ = muted;
    if (open_) Mix_Volume(kMusicChannel, muted ? 0 : musicVolume_);
}

SdlAudio::PlayerState SdlAudio::State(PlayerId player) const {
    PlayerState st;
    if (!open_) return st;
    for (size_t ch = 1; ch < channels_.size(); ++ch) {
        if (channels_[ch].owner != player || !Mix_Playing(static_cast<int>(ch))) continue;
        ++st.playing;
        // A volume of -1 asks for the current value without changing it. A sound started at volume
        // 0 counts as playing but not as audible, even if its player is not muted.
        if (Mix_Volume(static_cast<int>(ch), -1) > 0) ++st.audible;
    }
    return st;
}

bool SdlAudio::musicPlaying() const { return open_ && music_ != 0 && Mix_Playing(kMusicChannel); }

void SdlAudio::PauseAll(bool paused) {
    // Remembered even with no device, because OpenDevice and StartMusic read it when they start
    // something later.
    paused_ = paused;
    if (!open_) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace platform::desktop
