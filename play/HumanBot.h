#pragma once
// --- HumanBot: the simulator's player with a person's limits
// The built-in Bot plays close to perfectly: it looks at every ball from
// every cannon, predicts every chain and reacts in 0.4 s. To tell how hard a
// level is for a person, this player has the limits of one (figures and
// their sources in tools/sim/README.md, "The human player"):
//
// - Reaction: after its ball is back in the cannon it thinks before it acts:
//   a base choice time plus a Hick-Hyman term for the options it weighs, then
//   a Fitts-law time to move the finger to the target; each with a spread.
// - Aim: the finger lands beside the point aimed at (a normal spread across
//   the line of fire), and the lead it gives a moving chain is a guess.
// - Look-ahead: it weighs at most four groups of the loaded colour (the most
//   striking ones, working-memory size), sees the burst a shot makes but not
//   the combos that would follow, and judges blocked lines on the chain as it
//   stands. It switches cannons when the active one offers nothing or when
//   another chain nears its hole and another cannon can burst on it; it hits
//   the coin when nothing bursts, and puts an unwanted ball at the back of a
//   chain rather than throw it away.
//
// Like Bot it acts only through touches and never draws from the run's
// random source, so its runs record and replay.
#include <cstdint>
#include <vector>

#include "platform/Services.h"
#include "play/TouchLog.h"

class MainPage;

namespace sim {

class HumanBot {
public:
    struct Settings {
        double baseChoiceSeconds = 0.35;   // choice reaction, one option
        double hickSecondsPerBit = 0.12;   // Hick-Hyman slope
        double fittsBaseSeconds = 0.05;    // Fitts-law intercept (touch)
        double fittsSecondsPerBit = 0.10;  // Fitts-law slope (touch)
        double timeSpread = 0.25;          // log-normal spread of each time
        double switchSeconds = 0.5;        // extra time to touch another cannon
        float aimSpread = 9;               // design units, one standard deviation across the line
        float leadSpread = 0.3f;           // the lead given to a moving chain: factor 1 +- this (1 sd)
        int attention = 4;                 // groups of the loaded colour weighed per shot
        uint64_t seed = 1;
    };

    HumanBot() : HumanBot(Settings{}) {}
    explicit HumanBot(Settings settings)
        : settings_(settings), hand_(settings.seed * 0x2545F4914F6CDD1Dull + 0x632BE59BD9B4E019ull) {}

    // Appends the touches for `frame` (the frame about to run) to `out`.
    void Decide(long frame, const MainPage& page, std::vector<touchlog::TouchEvent>& out);

    int shotsFired() const { return shots_; }
    const Settings& settings() const { return settings_; }

    // One normal draw (mean 0, sd 1) from the player's own hand.
    float Normal();

private:
    double ThinkSeconds(int options, float fingerTravel);
    Settings settings_;
    platform::Random hand_;
    double readyAt_ = -1;        // game seconds at which the planned action happens; -1 none planned
    bool switching_ = false;     // the planned action is a cannon switch
    int shots_ = 0;
    float fingerX_ = 400, fingerY_ = 300;
};

}  // namespace sim
