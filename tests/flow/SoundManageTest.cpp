/*
 * Drives the sound effect player and the music player on a headless runner and checks what arrives
 * in its recorded audio. The fixture attaches both components and completes one frame before a
 * test body begins. A test then calls PlaySound with an id, a volume and a gap in seconds,
 * advances the simulated clock, and reads the recorded plays or WaitHash, which holds the ids
 * still held back. How far the clock is stepped between two calls decides whether the second one
 * is heard.
 */
#include "flow/SoundManage.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "flow/GameConfig.h"
#include "flow/MusicManage.h"
#include "platform/Engine.h"

namespace {

// The two players on their own objects, as the controller holds them; the
// fixed-step clock runs at 60 frames per second.
class SoundTest : public ::testing::Test {
protected:
    SoundTest() {
        auto& sounds = runner.engine().scene().Create("Sound");
        Sound = sounds.AddComponent<SoundManage>();
        auto& music = runner.engine().scene().Create("Music");
        Music = music.AddComponent<MusicManage>();
        // MusicLoopsFromTheStart makes no call of its own, so the music it looks for must have
        // begun by the end of this frame.
        runner.Step();
    }
    // Counts by clip name over everything recorded since the fixture was built. The record is not
    // cleared between calls, so a second accepted play of an id shows as 2, not 1.
    int Plays(int id) {
        const std::string clip = "sound_" + std::to_string(id);
        int n = 0;
        for (auto& p : runner.audio().plays) n += p.clip == clip;
        return n;
    }
    platform::HeadlessRunner runner;
    SoundManage* Sound = nullptr;
    MusicManage* Music = nullptr;
};

TEST_F(SoundTest, EveryIdPlaysItsOwnClip) {
    for (int id = GameConfig::kFirstSoundId; id <= GameConfig::kLastSoundId; ++id) Sound->PlaySound(id, 1, 0);
    // Id n is expected at index n - 1. The size is asserted first because a shorter record would
    // be read past its end below.
    ASSERT_EQ(runner.audio().plays.size(), 19u);
    std::set<std::string> clips;
    for (int id = 1; id <= 19; ++id) {
        EXPECT_EQ(runner.audio().plays[id - 1].clip, "sound_" + std::to_string(id));
        clips.insert(runner.audio().plays[id - 1].clip);
    }
    EXPECT_EQ(clips.size(), 19u);
    EXPECT_EQ(Sound->ComboClip[0], Sound->ClipOf(7));
    EXPECT_EQ(Sound->ComboClip[4], Sound->ClipOf(11));
}

TEST_F(SoundTest, IdsOutsideTheTablePlayNothing) {
    // 0 and 20 lie just outside the range 1 to 19. The gap is above zero, so an accepted id would
    // be entered in WaitHash; the empty container shows that a refused id is not booked either.
    for (int id : {0, -1, 20, 100}) Sound->PlaySound(id, 1, 0.5f);
    EXPECT_TRUE(runner.audio().plays.empty());
    EXPECT_TRUE(Sound->WaitHash.empty());
}

TEST_F(SoundTest, PlaysWithoutAGapOverlap) {
    for (int i = 0; i < 10; ++i) Sound->PlaySound(GameConfig::CurshClip, 1, 0);
    EXPECT_EQ(Plays(6), 10);
    EXPECT_FLOAT_EQ(runner.audio().plays[0].volume, 1.0f);
    Sound->PlaySound(GameConfig::ButtonClip, 0.5f, 0);
    EXPECT_FLOAT_EQ(runner.audio().plays.back().volume, 0.5f);
}

TEST_F(SoundTest, AWarningRepeatsOnlyAfterItsGap) {
    Sound->PlaySound(GameConfig::WarnClip, 1, 1.5f);   // t0
    runner.RunFor(1.0);
    // A dropped call must not restart the gap. If it did, the id would stay blocked until t0 + 2.5
    // s and the call at t0 + 2 s would be silent.
    Sound->PlaySound(GameConfig::WarnClip, 1, 1.5f);   // t0 + 1 s: dropped
    EXPECT_EQ(Plays(13), 1);
    runner.RunFor(1.0);
    Sound->PlaySound(GameConfig::WarnClip, 1, 1.5f);   // t0 + 2 s: plays
    EXPECT_EQ(Plays(13), 2);
    // Other ids are not held back by it.
    Sound->PlaySound(GameConfig::ClockClip, 1, 1);
    EXPECT_EQ(Plays(17), 1);
}

TEST_F(SoundTest, AGapEndsOnTheFirstHandlerTickPastIt) {
    const double start = runner.engine().Now();
    Sound->PlaySound(GameConfig::BombClip, 1, 0.3f);
    ASSERT_TRUE(Sound->isRunning());
    double released = 0;
    ASSERT_TRUE(runner.RunUntil([&] { return Sound->WaitHash.empty(); }, 2.0));
    released = runner.engine().Now() - start;
    // 0.3 s is 18 frames and the handler runs every second frame, so the release is at most about
    // 0.033 s late; the upper bound leaves one more frame of room.
    EXPECT_GT(released, 0.3);
    EXPECT_LT(released, 0.3 + 0.05);   // within the handler's tick (two frames at 60 fps)
    // With nothing blocked the handler stops itself at its next tick.
    runner.RunFor(0.1);
    EXPECT_FALSE(Sound->isRunning());
}

TEST_F(SoundTest, ThreeIdsBlockedAlikeAreReleasedOnThreeConsecutiveTicks) {
    // All three gaps run out at the same moment, but a tick frees one id at most, so the last is
    // freed two ticks, or four frames, after the first.
    for (int id : {GameConfig::BombClip, GameConfig::BackClip, GameConfig::ClockClip}) Sound->PlaySound(id, 1, 0.3f);
    std::vector<double> releases;
    std::vector<size_t> sizes;
    size_t blocked = 3;
    for (int frame = 0; frame < 120 && blocked > 0; ++frame) {
        runner.Step();
        if (Sound->WaitHash.size() != blocked) {
            EXPECT_EQ(Sound->WaitHash.size(), blocked - 1) << "two ids released in one tick";
            blocked = Sound->WaitHash.size();
            releases.push_back(runner.engine().Now());
        }
    }
    ASSERT_EQ(releases.size(), 3u);
    // The handler runs every other frame at 60 fps: one tick is two steps.
    const double tick = 2 * runner.step();
    EXPECT_NEAR(releases[1] - releases[0], tick, 1e-6);
    EXPECT_NEAR(releases[2] - releases[1], tick, 1e-6);
}

TEST_F(SoundTest, AnIdClaimedAtTimeZeroIsReleasedToo) {
    // The fixture's own runner has already stepped, so a new one is needed to make a claim at time
    // 0. That zero must count as a real start time, not as an empty entry.
    platform::HeadlessRunner fresh;
    auto* early = fresh.engine().scene().Create("Sound").AddComponent<SoundManage>();
    ASSERT_EQ(fresh.engine().Now(), 0.0);
    early->PlaySound(GameConfig::LevelBeginClip, 1, 0.5f);   // before the first frame
    fresh.RunFor(1.0);
    EXPECT_TRUE(early->WaitHash.empty());
    early->PlaySound(GameConfig::LevelBeginClip, 1, 0.5f);
    EXPECT_EQ(fresh.audio().plays.size(), 2u);
}

TEST_F(SoundTest, BlockedIdsSurviveUntilPausedAndPauseForgetsThem) {
    Sound->PlaySound(GameConfig::LevelShowClip, 1, 5);
    Sound->Pause();
    EXPECT_TRUE(Sound->WaitHash.empty());
    // No time has passed since the first call, so this one is heard only because Pause emptied
    // WaitHash.
    Sound->PlaySound(GameConfig::LevelShowClip, 1, 5);
    EXPECT_EQ(Plays(3), 2);
}

TEST_F(SoundTest, MusicLoopsFromTheStart) { EXPECT_EQ(runner.audio().music, "music"); }

TEST_F(SoundTest, TurningSoundOffMutesTheEffectsButNotTheMusic) {
    Sound->Mute();
    Sound->PlaySound(GameConfig::ShootClip, 1, 0);
    // A muted effect is still recorded, with its flag set, instead of being dropped. Entry 0 is
    // this shot and entry 1 the one after UnMute.
    ASSERT_EQ(runner.audio().playMuted.size(), 1u);
    EXPECT_TRUE(runner.audio().playMuted[0]);
    EXPECT_TRUE(Sound->muted());
    EXPECT_FALSE(runner.audio().musicMuted);

    Music->Mute();
    EXPECT_TRUE(runner.audio().musicMuted);
    Sound->UnMute();
    Sound->PlaySound(GameConfig::ShootClip, 1, 0);
    EXPECT_FALSE(runner.audio().playMuted[1]);
    EXPECT_TRUE(runner.audio().musicMuted);
    Music->UnMute();
    EXPECT_FALSE(runner.audio().musicMuted);
}

TEST_F(SoundTest, TheReleaseHandlerCanBeCalledByName) {
    Sound->PlaySound(GameConfig::CoinClip, 1, 0.01f);
    // The gap of 0.01 s is shorter than one frame of about 0.0167 s, so it has run out by the time
    // the handler is called by hand.
    runner.Step();
    EXPECT_EQ(Sound->gameObject().SendMessage("updateTime"), 1);
}

}  // namespace
