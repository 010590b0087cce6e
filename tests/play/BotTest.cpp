// The bot's judgement of a shot: what a ball of a colour does where it lands.
#include "play/Bot.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Case {
    const char* name;
    std::vector<int> colour;        // front first
    std::vector<float> waypoint;
    int index;                      // the ball hit
    bool ahead;                     // the shot takes its place ahead of it
    int shot;
    int burst, combos, run;
};

TEST(BotJudge, ReadsRunsGapsAndCombosAsTheChainDoes) {
    const Case cases[] = {
        {"between two of its colour", {1, 1}, {500, 464}, 0, false, 1, 3, 0, 3},
        {"ahead of a pair", {1, 1, 2}, {500, 464, 428}, 0, true, 1, 3, 0, 3},
        {"a mismatch", {1, 2}, {500, 464}, 0, false, 3, 0, 0, 1},
        {"builds a pair", {1, 2}, {500, 464}, 1, false, 2, 0, 0, 2},
        // 2 2 | 1 1 | 2: the gap closes onto the 2s and bursts again.
        {"combo", {2, 2, 1, 1, 2}, {572, 536, 500, 464, 428}, 2, false, 1, 6, 1, 3},
        // Two combos in a row.
        {"double combo", {3, 2, 2, 1, 1, 2, 3, 3}, {644, 608, 572, 536, 500, 464, 428, 392}, 3, false, 1, 9, 2, 3},
        // Different colours either side of the gap: no second burst.
        {"no combo across colours", {2, 2, 1, 1, 3}, {572, 536, 500, 464, 428}, 2, false, 1, 3, 0, 3},
        // A gap wider than 45 splits a run: 1 1 ... (60) ... 1
        {"gap splits the run", {1, 1}, {560, 500}, 1, false, 1, 0, 0, 2},
        // 40 apart still bridges: one run.
        {"gap of 40 bridges", {1, 1}, {540, 500}, 1, false, 1, 3, 0, 3},
        // A shot at the rear of the chain.
        {"at the rear", {2, 1, 1}, {500, 464, 428}, 2, false, 1, 3, 0, 3},
    };
    for (const Case& c : cases) {
        const sim::Bot::Insertion r = sim::Bot::Judge(c.colour, c.waypoint, c.index, c.shot, c.ahead);
        EXPECT_EQ(r.burst, c.burst) << c.name;
        EXPECT_EQ(r.combos, c.combos) << c.name;
        EXPECT_EQ(r.run, c.run) << c.name;
    }
}

}  // namespace
