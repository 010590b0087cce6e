#pragma once
// --- Bot: a built-in player for unattended runs
// Plays the way a decent human does: waits until the last shot has landed and
// the chains have settled, looks at every ball it could reach from every
// loaded cannon, and fires where its colour bursts the most (combos first),
// builds a pair when nothing bursts, hits the coin when the tracks are calm,
// and otherwise throws an unhelpful ball away rather than lengthen a chain.
// A shot whose line passes another ball first is judged by the ball it would
// really hit, so blocked shots are never taken for good ones. It switches
// cannons when another one offers a clearly better shot. Like a finger, its
// aim is a few units off now and then, and it takes a moment to react.
//
// The bot acts only through touches (design coordinates) returned for the
// frame about to run, so its runs record and replay like a person's. It
// reads the page's state but never changes it and never draws from the
// run's random source.
//
// Sections (Bot.cpp): the chain model / shot prediction / judging an
// outcome / choosing and touching.
#include <cstdint>
#include <vector>

#include "platform/Services.h"
#include "foundation/TouchLog.h"

class Connon;
class Level;
class MainPage;

namespace sim {

// True when a touch at design (x, y) reaches the page as an aim for `active`:
// the page's rule (below MainPage::kHeaderBottom, on no other cannon's touch
// box) with a unit of margin for the round trip through pixels, inside the
// play area, and far enough from `active` to give it a bearing. Both built-in
// players aim through it.
bool AimTouchOk(const Level& level, const Connon& active, float x, float y);

class Bot {
public:
    struct Settings {
        double reactionSeconds = 0.4;   // pause after a shot has landed before the next
        double switchPenalty = 1.5;     // how much better a shot on another cannon must be
        // A finger is not exact: the line of fire passes up to this many
        // design units beside the point aimed at (0 = a perfect aim).
        float aimError = 3;
        uint64_t seed = 1;              // the bot's own hand, apart from the run's random source
    };

    // What the bot chose last (for tests and the curious).
    struct Plan {
        int cannon = -1;
        float bearing = 0;
        float x = 0, y = 0;         // the touch point
        double value = 0;
        int chain = -1, ball = -1;  // the ball it expects to hit (-1: none / the coin)
        bool coin = false;
        int burst = 0;              // balls it expects to burst, combos included
        bool switched = false;      // the touches only switch cannons
    };

    Bot() : Bot(Settings{}) {}
    explicit Bot(Settings settings) : settings_(settings), hand_(settings.seed ^ 0x9E3779B97F4A7C15ull) {}

    // Appends the touches for `frame` (the frame about to run) to `out`.
    void Decide(long frame, const MainPage& page, std::vector<touchlog::TouchEvent>& out);

    const Plan& lastPlan() const { return plan_; }
    int shotsFired() const { return shots_; }

    // --- The prediction model, public for the tests.

    // The chain as the bot sees it: colours and waypoints front first, and
    // how far each ball moves per level tick.
    struct ChainModel {
        int index = 0;
        std::vector<int> colour;
        std::vector<float> waypoint;
        std::vector<float> velocity;
        float dangerZone = 0;
        float length = 0;           // number of waypoints
        float urgency = 0;          // 0 calm ... 1 the front is at the danger zone
    };

    // What a shot of `shotColour` would do when it takes its place ahead of
    // (`ahead`) or behind the ball at `index` of a chain with these colours
    // and waypoints (front first): the balls burst in all, how many of those
    // bursts were combos (gaps closing onto a run), and the length of the
    // run the shot ends in.
    struct Insertion {
        int burst = 0;
        int combos = 0;
        int run = 1;
    };
    static Insertion Judge(const std::vector<int>& colour, const std::vector<float>& waypoint, int index,
                           int shotColour, bool ahead);

private:
    Settings settings_;
    platform::Random hand_;     // aim errors; never the run's random source
    Plan plan_;
    double readyAt_ = 0;        // game seconds before which the bot does not act
    int shots_ = 0;
};

}  // namespace sim
