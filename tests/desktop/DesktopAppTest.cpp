// The desktop run's event handling, offscreen: mouse and finger events
// become the engine's touches in pixels (one pointer at a time), focus and
// minimising become application pauses, and the preference file and log
// land in the chosen folder.
#include "platform/desktop/DesktopApp.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Touch.h"

namespace fs = std::filesystem;
using platform::desktop::DesktopApp;
using platform::desktop::DesktopConfig;

namespace {

// Records what reaches the object under the touch.
class TouchRecorder : public platform::Component {
    BROADSIDE_NO_HANDLERS(TouchRecorder, platform::Component)
public:
    // Borrowed from the test, which must set it before the first touch or pause arrives: neither
    // path checks for null.
    std::vector<std::string>* out = nullptr;
    void OnTouchDown(const platform::TouchPoint&) override { Note("down"); }
    void OnTouchDrag(const platform::TouchPoint&) override { Note("drag"); }
    void OnTouchUp(const platform::TouchPoint&) override { Note("up"); }
    void OnApplicationPause(bool paused) override { out->push_back(paused ? "paused" : "resumed"); }

private:
    // The position comes from the engine's input state and not from the TouchPoint argument, so
    // the test sees the pixels the engine worked out. The casts drop any fraction.
    void Note(const char* what) {
        const auto& in = engine().input();
        out->push_back(std::string(what) + " " + std::to_string(static_cast<int>(in.pixelX)) + "," +
                       std::to_string(static_cast<int>(in.pixelY)));
    }
};

// SDL_Event is a union, and motion and button events lay out their fields differently, so only the
// member that matches the type is filled. A which of SDL_TOUCH_MOUSEID marks a mouse event that
// SDL derived from a finger.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
    }
    return e;
}

// SDL gives finger positions as fractions of the window, not pixels: on an 800x480 window, 0.75,
// 0.5 means pixel 600,240.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

class DesktopAppTest : public ::testing::Test {
protected:
    // The process id keeps test programs running side by side apart. The folder is only cleared,
    // not created, so the app has to make it.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("broadside-app-" + std::to_string(::getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(DesktopAppTest, PointerAndWindowEventsReachTheGame) {
    DesktopConfig config;
    config.offscreen = true;
    config.prefsDir = (dir / "nested" / "prefs").string();  // made on demand
    config.at = 0.5;
    DesktopApp app(config);
    ASSERT_TRUE(app.Init());

    std::vector<std::string> seen;
    auto& surface = app.engine().scene().Create("Surface");
    // Large enough for both presses, at 100,50 and 400,240, to land on the object.
    surface.AddComponent<platform::Collider2D>()->size = {100, 100, 0};
    surface.AddComponent<TouchRecorder>()->out = &seen;

    // Events pushed before frame n are handled in frame n + 1.
    std::map<uint64_t, std::vector<SDL_Event>> script = {
        {2, {Mouse(SDL_MOUSEBUTTONDOWN, 100, 50)}},
        {3, {Mouse(SDL_MOUSEMOTION, 200, 60)}},
        {4, {Mouse(SDL_MOUSEBUTTONUP, 300, 70)}},
        // Mouse events SDL makes up from touches are not a second pointer.
        {5, {Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID)}},
        {6, {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f)}},
        // A second finger while the first is down is ignored, and so is the mouse.
        {7, {Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), Mouse(SDL_MOUSEBUTTONDOWN, 5, 5)}},
        {8, {Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f), Finger(SDL_FINGERMOTION, 7, 0.75f, 0.5f)}},
        {9, {Finger(SDL_FINGERUP, 8, 0.2f, 0.2f)}},
        {10, {Finger(SDL_FINGERUP, 7, 0.25f, 0.75f)}},
        {12, {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_MINIMIZED)}},
        {13, {Window(SDL_WINDOWEVENT_RESTORED)}},
        {14, {Window(SDL_WINDOWEVENT_FOCUS_GAINED)}},
    };
    // The hook looks up the current frame number and queues that frame's events in order; frames
    // without an entry, such as 11, pass with no input.
    app.beforeFrame = [&](platform::Engine& e) {
        auto it = script.find(e.FrameCount());
        if (it == script.end()) return;
        // SDL_PushEvent copies the event into its queue, so a pointer to the loop variable is
        // enough.
        for (SDL_Event ev : it->second) SDL_PushEvent(&ev);
    };
    EXPECT_EQ(app.Run(), 0);

    // The second row is finger 7 alone: 0.5 x 800 = 400 and 0.5 x 480 = 240, then 600,240, then
    // 200,360. Finger 8 would have shown as 160,96 in frame 8. Losing focus and being minimised
    // together give one "paused", and the two events that undo them give one "resumed".
    const std::vector<std::string> expected = {
        "down 100,50", "drag 200,60", "up 300,70",
        "down 400,240", "drag 600,240", "up 200,360",
        "paused", "resumed",
    };
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(fs::exists(dir / "nested" / "prefs" / "broadside.log"));
    // The file is looked for straight after SetInt, with no separate save in between.
    app.prefs().SetInt("HIGHSCORES", 10);
    EXPECT_TRUE(fs::exists(dir / "nested" / "prefs" / "prefs.txt"));
}

TEST_F(DesktopAppTest, LogFileKeepsTheRunAndThePreviousOne) {
    // Each app is destroyed at the end of its round, before the next one opens the same folder.
    for (int run = 0; run < 2; ++run) {
        DesktopConfig config;
        config.offscreen = true;
        config.prefsDir = dir.string();
        config.at = 0;
        DesktopApp app(config);
        ASSERT_TRUE(app.Init());
        app.log().Write("run " + std::to_string(run));
        EXPECT_EQ(app.Run(), 0);
    }
    // A file that cannot be opened reads as an empty string, so a missing log fails the checks
    // that look for a run's text.
    auto read = [](const fs::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    EXPECT_NE(read(dir / "broadside.log").find("run 1"), std::string::npos);
    // The second run must start a fresh log, not append to the first one's.
    EXPECT_EQ(read(dir / "broadside.log").find("run 0"), std::string::npos);
    EXPECT_NE(read(dir / "broadside.log.old").find("run 0"), std::string::npos);
}

TEST(RealClockTest, StandsStillWhileStopped) {
    platform::desktop::RealClock clock;
    clock.SetStopped(true);
    const double t = clock.Now();
    SDL_Delay(300);
    // Exact equality is meant: a stopped clock returns the same value, not one that is merely
    // close.
    EXPECT_EQ(clock.Now(), t);
    clock.SetStopped(false);
    SDL_Delay(20);
    // One millisecond of slack under the 20 ms delay. If the stopped time were counted, the
    // difference would be about 0.32 s, above the 0.25 allowed below, which still leaves room for
    // a slow machine.
    EXPECT_GE(clock.Now() - t, 0.019);
    EXPECT_LT(clock.Now() - t, 0.25);  // the 300 ms stopped are not counted
}

}  // namespace
