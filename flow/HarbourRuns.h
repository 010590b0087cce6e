#pragma once
// --- HarbourRuns: the runs the game plays for a harbour's leaderboards
// With a harbour set (HarbourHost attaches its client), picking a level on
// the map asks the harbour for the run's seed. The gameplay page starts its
// level with Begin: the gameplay random source is seeded with the server's
// seed and every touch the engine handles is written down on the frame the
// simulator replays it on (frame 0 is the first frame after the page made
// its level, the simulator's first step). When the level is won or lost the
// run goes to the harbour, which replays it and ranks what it saw; a run the
// harbour could not be reached for is kept and submitted at the next start
// (HarbourClient). A run with no server seed (asked offline, or the answer
// came after the level started) is kept as unranked.
//
// The simulator replays a level played without pauses on the fixed 1/60 s
// step: a run that was paused (or lost focus) is kept as unranked, and a
// run on another clock than the fixed step is not recorded at all.
//
// Watching: a ranked run fetched from the harbour is played again in the
// gameplay page (Watch, then the page's Begin): the level starts on the
// run's seed, its touches are handed to the engine on the frames they were
// played on, the player's own touches are dropped (but the header's, so the
// pause button still leads back to the map), a "Replay" ribbon shows over
// the header, and the page saves nothing (Watching()).
//
// Without a harbour every call does nothing and the game plays as without.
#include <cstdint>
#include <string>
#include <vector>

#include "flow/HarbourClient.h"
#include "foundation/TouchLog.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

class HarbourRuns {
public:
    // The client of the harbour set for this run of the game (null: none).
    static void Attach(HarbourClient* client, bool fixedStep);
    static HarbourClient* client() { return client_; }

    // The map, when the player picks `level`: asks for the run's seed.
    static void Ask(const std::string& level);
    // The gameplay page, right before its level starts: seeds the gameplay
    // random source and starts writing down the touches, if the level was
    // picked on the map (Ask). Returns the random seed used (0 when no run is
    // recorded).
    // `page` holds the "Replay" ribbon of a watched run.
    static uint64_t Begin(platform::Engine& engine, const std::string& level, platform::GameObject* page = nullptr);
    // The page was paused: the run can no longer be ranked.
    static void Paused();
    // The level ended: the run is submitted (or kept).
    static void End(bool won, long long points);
    // The page went without an end (back to the map from the pause window).
    static void Abandon();

    // The next gameplay page plays this run instead of the player (a run of
    // another rules version is refused: it would not play out the same).
    static void Watch(HarbourClient::Watch run);
    // A watched run is being played: the page saves no progress.
    static bool Watching() { return watching_; }
    static bool WatchPending() { return watchPending_; }

    static bool Recording() { return recording_; }
    static const std::vector<touchlog::TouchEvent>& touches() { return touches_; }
    // Forgets everything (tests, a new game).
    static void Reset();

    // Tests: the last run handed to the client.
    static const HarbourClient::Finished& lastFinished() { return last_; }

private:
    struct Feeder;
    static void Stop();
    static void Feed(uint64_t frame);

    static HarbourClient* client_;
    static bool fixedStep_;
    static std::string askedLevel_;
    static int askSerial_;
    static bool ticketReady_;
    static HarbourClient::Ticket ticket_;
    static bool recording_, paused_;
    static std::string level_;
    static HarbourClient::Ticket running_;
    static platform::Engine* engine_;
    static uint64_t startFrame_;
    static std::vector<touchlog::TouchEvent> touches_;
    static HarbourClient::Finished last_;
    static bool watchPending_, watching_;
    static HarbourClient::Watch watch_;
    static std::vector<touchlog::TouchEvent> replay_;
    static size_t nextReplay_;
    struct Expected {
        int kind;
        float px, py;
    };
    static std::vector<Expected> expected_;
};
