// Sound through SDL_mixer on SDL's dummy audio driver: clips by name,
// overlapping plays, mute and unmute of what is still ringing, stop, the
// looping music, and a machine without any audio device.
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using platform::MemoryLog;
using platform::desktop::SdlAudio;

namespace {

// A mono 16-bit tone of `seconds`.
void WriteWav(const fs::path& path, double seconds) {
    const uint32_t rate = 44100, n = static_cast<uint32_t>(rate * seconds);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + n * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(n * 2);
    for (uint32_t i = 0; i < n; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.05))));
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("broadside-audio-" + std::to_string(::getpid()));
        fs::create_directories(dir / "sounds");
        WriteWav(dir / "sounds" / "sound_4.wav", 3);
        WriteWav(dir / "sounds" / "music.wav", 3);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        fs::remove_all(dir);
        SDL_setenv("SDL_AUDIODRIVER", "", 1);
    }
    fs::path dir;
    MemoryLog log;
};

TEST_F(SdlAudioTest, ClipsByNameAndUnknownNames) {
    SdlAudio audio(dir.string(), log, false);
    ASSERT_TRUE(audio.deviceOpen()) << (log.lines.empty() ? "" : log.lines[0]);
    const platform::ClipId shoot = audio.LoadClip("sound_4");
    EXPECT_GT(shoot, 0);
    EXPECT_EQ(audio.LoadClip("sound_4"), shoot);
    EXPECT_NE(audio.LoadClip("music"), shoot);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(audio.LoadClip("sound_99"), 0);
    EXPECT_EQ(log.Count("missing sound \"sound_99\""), 1);
    EXPECT_EQ(audio.LoadClip("../sounds/sound_4"), 0);
}

TEST_F(SdlAudioTest, PlaysOverlapAndMuteSilencesWhatRings) {
    SdlAudio audio(dir.string(), log, false);
    ASSERT_TRUE(audio.deviceOpen());
    const platform::ClipId shoot = audio.LoadClip("sound_4");
    const platform::PlayerId effects = audio.CreatePlayer(), other = audio.CreatePlayer();
    audio.PlayOnce(effects, shoot, 1.0f);
    audio.PlayOnce(effects, shoot, 0.5f);
    audio.PlayOnce(other, shoot, 1.0f);
    EXPECT_EQ(audio.State(effects).playing, 2);
    EXPECT_EQ(audio.State(effects).audible, 2);

    audio.SetMuted(effects, true);
    EXPECT_EQ(audio.State(effects).playing, 2);   // still running, silently
    EXPECT_EQ(audio.State(effects).audible, 0);
    EXPECT_EQ(audio.State(other).audible, 1);     // mute is per player
    audio.PlayOnce(effects, shoot, 1.0f);         // a muted player's new sound starts silent
    EXPECT_EQ(audio.State(effects).audible, 0);
    audio.SetMuted(effects, false);
    EXPECT_EQ(audio.State(effects).audible, 3);

    audio.StopPlayer(effects);
    EXPECT_EQ(audio.State(effects).playing, 0);
    EXPECT_EQ(audio.State(other).playing, 1);
}

TEST_F(SdlAudioTest, ManyOverlappingPlaysGetChannels) {
    SdlAudio audio(dir.string(), log, false);
    ASSERT_TRUE(audio.deviceOpen());
    const platform::ClipId shoot = audio.LoadClip("sound_4");
    const platform::PlayerId p = audio.CreatePlayer();
    for (int i = 0; i < 60; ++i) audio.PlayOnce(p, shoot, 0.2f);
    EXPECT_EQ(audio.State(p).playing, 60);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SdlAudioTest, MusicLoopsUntilStopped) {
    SdlAudio audio(dir.string(), log, false);
    ASSERT_TRUE(audio.deviceOpen());
    const platform::ClipId music = audio.LoadClip("music");
    audio.PlayMusic(music, 0.4f);
    EXPECT_TRUE(audio.musicPlaying());
    audio.SetMusicMuted(true);
    EXPECT_TRUE(audio.musicPlaying());
    audio.PlayMusic(music, 0.4f);  // the same music again keeps playing
    EXPECT_TRUE(audio.musicPlaying());
    audio.StopMusic();
    EXPECT_FALSE(audio.musicPlaying());
}

TEST_F(SdlAudioTest, DeferredClipsDecodeWhenPlayedOrPendingAndTheMusicWaitsForItsClip) {
    SdlAudio audio(dir.string(), log, false);
    ASSERT_TRUE(audio.deviceOpen());
    audio.SetDeferredLoading(true);
    const platform::ClipId shoot = audio.LoadClip("sound_4");
    const platform::ClipId music = audio.LoadClip("music");
    EXPECT_EQ(audio.LoadClip("sound_99"), 0);   // a missing file is still found out at once
    EXPECT_EQ(log.Count("missing sound \"sound_99\""), 1);
    // Asked for before it is decoded: the music starts with the next pending load.
    audio.PauseAll(true);
    audio.PlayMusic(music, 0.4f);
    EXPECT_FALSE(audio.musicPlaying());
    EXPECT_TRUE(audio.LoadPending());
    EXPECT_TRUE(audio.musicPlaying());   // started, and paused with everything else
    audio.PauseAll(false);
    // An effect played before its turn is decoded on the spot.
    const platform::PlayerId p = audio.CreatePlayer();
    audio.PlayOnce(p, shoot, 1.0f);
    EXPECT_EQ(audio.State(p).playing, 1);
    EXPECT_FALSE(audio.LoadPending());   // nothing left
    EXPECT_EQ(log.Count("cannot be read"), 0);
}

TEST_F(SdlAudioTest, NoDeviceMeansOneLineAndSilence) {
    SDL_setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    SdlAudio audio(dir.string(), log, false);
    EXPECT_FALSE(audio.deviceOpen());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("no audio device"), std::string::npos) << log.lines[0];
    // Names still resolve (so a missing file is still reported) and plays are accepted silently.
    const platform::ClipId shoot = audio.LoadClip("sound_4");
    EXPECT_GT(shoot, 0);
    EXPECT_EQ(audio.LoadClip("nothing"), 0);
    const platform::PlayerId p = audio.CreatePlayer();
    audio.PlayOnce(p, shoot, 1);
    audio.SetMuted(p, true);
    audio.PlayMusic(audio.LoadClip("music"), 1);
    audio.StopMusic();
    EXPECT_EQ(audio.playsStarted(), 1);
    EXPECT_EQ(log.lines.size(), 2u);
}

}  // namespace
