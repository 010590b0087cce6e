#pragma once
// --- HumanBot: the simulator's player with a person's limits
// The built-in Bot plays close to perfectly: it looks at every ball from
// every cannon, predicts every chain and reacts in 0.4 s. To tell how hard a
// level is for a person, this player has the limits of one (figures and
// their sources in tools/sim/README.md, "The human player"):
//
// - Perception and reaction: once its ball is back in the cannon it thinks
//   (a base choice time plus a Hick-Hyman term for the options it weighs)
//   and moves the finger (a Fitts-law time), each with a spread. The hand
//   acts on what the eye saw one simple reaction earlier (0.2 s): the shot
//   is chosen and aimed on that look, led on over the delay and the flight,
//   and whatever the chain did since goes unseen.
// - Aim: the finger lands beside the point aimed at (a normal spread across
//   the line of fire), and the lead it gives a moving chain is a guess.
// - Look-ahead: it weighs at most four groups of the loaded colour (the most
//   striking ones, working-memory size), sees the burst a shot makes but not
//   the combos that would follow, and judges blocked lines on the chain as it
//   stands. It switches cannons (a touch with its own choice and reach time)
//   when the active one offers nothing or when another chain will reach its
//   danger zone before the player could switch and fire twice, and another
//   cannon can burst there; it hits the coin when nothing bursts, and puts
//   an unwanted ball at the back of a chain rather than throw it away.
//
// Like Bot it acts only through touches and never draws from the run's
// random source, so its runs record and replay.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Services.h"
#include "foundation/TouchLog.h"

class MainPage;
class Level;

namespace sim {

struct Seen;   // one look at the tracks (HumanBot.cpp)

class HumanBot {
public:
    struct Settings {
        double baseChoiceSeconds = 0.35;   // choice reaction, one option
        double hickSecondsPerBit = 0.12;   // Hick-Hyman slope
        double fittsBaseSeconds = 0.05;    // Fitts-law intercept (touch)
        double fittsSecondsPerBit = 0.10;  // Fitts-law slope (touch)
        double timeSpread = 0.25;          // log-normal spread of each time
        double perceptionSeconds = 0.2;    // how old the look is that the hand acts on
        float aimSpread = 9;               // design units, one standard deviation across the line
        float leadSpread = 0.15f;          // the lead given to a moving chain: factor 1 +- this (1 sd)
        int attention = 4;                 // groups of the loaded colour weighed per shot
        uint64_t seed = 1;
    };

    // The action being prepared: what the player saw, and when it will act.
    struct Plan {
        double seenAt = 0;        // game seconds of the look it acts on
        double actAt = 0;         // when the finger comes down
        bool switching = false;   // a touch on another cannon rather than a shot
        int cannon = -1;
        float aimX = 0, aimY = 0; // the point aimed at (the lead given)
        int chain = -1;           // the chain it means to hit (-1 none, -2 the coin)
        int ball = -1;            // the ball of that chain it aimed beside, as seen
        float seenWaypoint = 0;   // where that ball was when seen
    };
    HumanBot() : HumanBot(Settings{}) {}
    explicit HumanBot(Settings settings)
        : settings_(settings), hand_(settings.seed * 0x2545F4914F6CDD1Dull + 0x632BE59BD9B4E019ull) {}

    // Appends the touches for `frame` (the frame about to run) to `out`.
    void Decide(long frame, const MainPage& page, std::vector<touchlog::TouchEvent>& out);

    int shotsFired() const { return shots_; }
    // The action in preparation (none between the shot and the ball's return).
    const std::optional<Plan>& plan() const { return plan_; }
    // The last action carried out.
    const std::optional<Plan>& lastAction() const { return last_; }
    const Settings& settings() const { return settings_; }

    // One normal draw (mean 0, sd 1) from the player's own hand.
    float Normal();

private:
    struct Looks;
    double ThinkSeconds(int options, float fingerTravel);
    double ShotSeconds() const;
    double SwitchSeconds() const;
    // Makes up its mind on a look, leading moving chains by `leadSeconds`
    // (and the flight) times `leadFactor`; false when there is nothing to do.
    bool Choose(const Seen& seen, const Level& level, double leadSeconds, float leadFactor, Plan& plan, int& options);
    std::shared_ptr<Looks> looks_;
    Settings settings_;
    platform::Random hand_;
    std::optional<Plan> plan_, last_;
    int shots_ = 0;
    float fingerX_ = 400, fingerY_ = 300;
};

}  // namespace sim
