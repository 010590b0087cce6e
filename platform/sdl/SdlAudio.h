#pragma once
// --- Sound through SDL2_mixer
// Clips are "<assets>/sounds/<name>.wav", loaded once by name. A player is a
// set of mixer channels it started: plays overlap, mute silences (and unmute
// restores) the sounds still ringing, stop cuts them. The music loops on a
// channel of its own. Without an audio device the store still resolves clip
// names (unknown ones are logged) and every play is silent.
#include <string>
#include <vector>

#include "platform/Services.h"

struct Mix_Chunk;

namespace platform::desktop {

class SdlAudio : public Audio {
public:
    // Opens the default audio device unless `silent`; one log line when none.
    SdlAudio(std::string assetsDir, Log& log, bool silent);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    ClipId LoadClip(std::string_view name) override;
    PlayerId CreatePlayer() override;
    void PlayOnce(PlayerId player, ClipId clip, float volume) override;
    void SetMuted(PlayerId player, bool muted) override;
    void StopPlayer(PlayerId player) override;
    void PlayMusic(ClipId clip, float volume) override;
    void StopMusic() override;
    void SetMusicMuted(bool muted) override;
    void SetMusicVolume(float volume) override;

    bool deviceOpen() const { return open_; }
    // Opens the audio device now (a constructor made `silent` leaves it
    // closed: the browser build opens it at the first touch, when the page
    // may start sound). Sounds played before are dropped quietly; music
    // asked for before starts. False (and one log line) when there is none.
    bool OpenDevice();
    // Sound-effect plays started (or, without a device, accepted) so far.
    int playsStarted() const { return playsStarted_; }
    // Pauses or resumes every sound (the application lost or regained focus).
    void PauseAll(bool paused);
    // Deferred loading (the browser build, where decoding every clip before
    // the first frame would hold it up): LoadClip only checks that the file
    // is there; a clip is decoded when first played, or by LoadPending, which
    // the backend calls once per frame after the first. Music asked for
    // before its clip is decoded starts as soon as it is.
    void SetDeferredLoading(bool deferred) { deferred_ = deferred; }
    // Decodes one clip still waiting (the music first, when it is wanted);
    // false when none is left.
    bool LoadPending();
    // What a player has ringing right now (tests): sounds playing, and how
    // many of them can be heard (not muted).
    struct PlayerState {
        int playing = 0, audible = 0;
    };
    PlayerState State(PlayerId player) const;
    bool musicPlaying() const;

private:
    struct Clip {
        std::string name;
        Mix_Chunk* chunk = nullptr;
        std::string path;        // deferred loading: the file, until it is decoded
    };
    // The clip's sound, decoded now when it was deferred (nullptr: none).
    Mix_Chunk* Chunk(ClipId clip);
    void StartMusic(ClipId clip);
    struct Channel {
        PlayerId owner = 0;
        int volume = 0;          // mixer volume (0..128) the sound was started at
    };
    int MixVolume(float volume) const;

    std::string assetsDir_;
    Log& log_;
    bool open_ = false;
    std::vector<Clip> clips_{Clip{}};     // index = ClipId; 0 = none
    std::vector<bool> playerMuted_{false}; // index = PlayerId
    std::vector<Channel> channels_;        // effect channels (music is channel 0)
    ClipId music_ = 0;
    int musicVolume_ = 0;
    bool musicMuted_ = false;
    bool warnedBusy_ = false;
    int playsStarted_ = 0;
    bool deferred_ = false;
    bool paused_ = false;
    ClipId musicWanted_ = 0;     // deferred: music asked for before its clip was decoded
    size_t nextPending_ = 1;
};

}  // namespace platform::desktop
