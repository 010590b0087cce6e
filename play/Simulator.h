#pragma once
// --- Simulator: one headless play of one level
// Builds the gameplay page on a HeadlessRunner, feeds it touches (replayed
// from a log or chosen by the bot) frame by frame, stages a situation once
// the level has loaded, and writes the JSON lines: one per level tick with
// --trace, and always a last one with the outcome.
//
// Frame f of a run: the touches for f are queued (design coordinates turned
// into the engine's pixels by the page, as a finger's would be), then the
// engine runs one fixed step. A seed, a setup and the touch log therefore
// replay a run exactly: the bot reads the state but draws nothing from the
// run's random source.
//
// Sections (Simulator.cpp): set-up / staging / the frame loop / JSON lines.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "play/Bot.h"
#include "play/HumanBot.h"
#include "play/Options.h"
#include "play/SimFiles.h"
#include "play/ViewStats.h"
#include "foundation/TouchLog.h"

class MainPage;
namespace platform {
class HeadlessRunner;
}

namespace sim {

class Simulator {
public:
    enum class Status {
        Ok,         // the run ended (won, lost, or at the time limit)
        BadInput,   // a file or the setup does not fit: exit code 2
        Failed,     // the level could not be played (it never loaded): exit code 1
    };

    // Without --seconds a run stops at this much game time with outcome
    // "running" (a level a replayed log keeps alive for ever, for example).
    static constexpr double kDefaultLimitSeconds = 3600;
    // A level that has not loaded after this much game time has no usable map.
    static constexpr double kLoadLimitSeconds = 30;

    explicit Simulator(Options options);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Reads and checks the --input and --setup files named in the options.
    bool LoadFiles(std::string& error);
    // Or gives them directly (tests).
    void SetInput(std::vector<touchlog::TouchEvent> touches) { input_ = std::move(touches); }
    void SetSetup(Setup setup) { setup_ = std::move(setup); }
    // Keep a fingerprint of the level after every level tick (replay checks).
    bool recordHashes = false;
    const std::vector<uint64_t>& tickHashes() const { return tickHashes_; }

    // Called once with the new page, before the first frame (tests attach
    // their observers of pop-ups and windows here).
    std::function<void(MainPage&)> onPage;
    // Called at the start of every frame, before the player decides (tests
    // change the tracks behind a player's back here).
    std::function<void(long frame, MainPage&)> beforeFrame;

    // Plays the level. Trace lines (with --trace) and the final line go to
    // `out`; on BadInput / Failed, `error` holds one line.
    Status Run(std::ostream& out, std::string& error);

    // --- After a run
    const std::string& finalLine() const { return finalLine_; }
    // Every touch handed to the engine, in order (what --record writes).
    const std::vector<touchlog::TouchEvent>& touches() const { return recorded_; }
    std::string outcome() const;
    const Bot& bot() const { return bot_; }
    const HumanBot& human() const { return human_; }
    // The plain-view figures (with --view-stats; null otherwise).
    const ViewStats* viewStats() const { return viewStats_.get(); }
    MainPage* page() const { return page_; }
    platform::HeadlessRunner* runner() const { return runner_.get(); }
    long frames() const { return frame_; }
    // The first frame that runs with the level loaded (and staged); -1 when
    // it never loaded. Touches for this frame are the first that count.
    long loadedFrame() const { return loadedFrame_; }

private:
    bool Stage(std::string& error);
    void ReloadColours();
    void CountShots();
    std::string TraceLine() const;
    std::string FinalLine() const;

    Options options_;
    std::vector<touchlog::TouchEvent> input_;
    Setup setup_;
    Bot bot_;
    HumanBot human_;
    std::unique_ptr<platform::HeadlessRunner> runner_;
    MainPage* page_ = nullptr;
    std::vector<touchlog::TouchEvent> recorded_;
    std::string finalLine_;
    long frame_ = 0;
    bool staged_ = false;
    long loadedFrame_ = -1;
    int shots_ = 0;
    std::vector<bool> wasOut_;
    // Per staged cannon: colours still to give its next reloads, and the ball
    // it held when last looked at.
    struct ColourQueue {
        int cannon = 0;
        std::vector<int> colours;
        size_t next = 0;
        platform::ObjectRef lastBall;
    };
    std::vector<ColourQueue> queues_;
    std::unique_ptr<ViewStats> viewStats_;
    std::vector<uint64_t> tickHashes_;
};

}  // namespace sim
