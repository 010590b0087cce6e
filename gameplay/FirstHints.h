#pragma once
// --- FirstHints: guidance on the very first play of level 1-1
// Three short hints in the game's hint windows, one after the other:
//   1. "Drag to aim, lift to fire!" pointing at the active cannon, from the
//      moment the chains have rolled in until the first shot is fired;
//   2. "Match three of a colour to burst them." pointing at the front of the
//      chain, once the first shot has landed, until the first burst;
//   3. "Tap another cannon to use it." pointing at a cannon that is not the
//      active one (on a map with more than one), until the player switches.
// Each closes when the player has done what it teaches, or after
// kHintSeconds of play (the chains keep rolling meanwhile). A window over
// the page (pause, an offer) puts the open hint away; it comes back, with
// the time it had left, once the window has gone. The words follow the
// input in use: touch (and mouse), keys, or a game pad. The arrow follows
// what it names and ends at its rim. The hints show only on a real first
// play: a saved game that has 1-1 won already knows them. The hints take no touch
// (their close control is left out), so play goes on under them and a touch
// log replays the same with or without them. A hint counts as shown as soon as it
// opens: it is used up in the saved hint list ("HintString", the hint
// counters of the saved data, which start at 2 and are lowered by one), so
// it never opens again, also on a later play of 1-1 or after a restart. A
// hint not yet shown (a level lost early) waits for the next play of 1-1.
#include <array>
#include <string>

#include "platform/Handle.h"
#include "platform/Scene.h"

class Ball;
class MainPage;
class TipWIndowsScript;

class FirstHints : public platform::Component {
    BROADSIDE_NO_HANDLERS(FirstHints, platform::Component)
public:
    // The hint pictures used, in order of showing.
    static constexpr std::array<int, 3> kHints = {0, 1, 4};
    static constexpr const char* kLevel = "1-1";
    static constexpr double kHintSeconds = 8;
    static constexpr double kGapSeconds = 1.2;    // between one hint closing and the next opening

    MainPage* page = nullptr;

    // Whether hint picture `n` was shown before (in the saved hint list).
    static bool Shown(int n);
    // Whether the hints run on this page at all (1-1 not yet won, with hints
    // still to show).
    static bool Wanted(const MainPage& page);

    void Update() override;
    // Closes the open hint (also the page's CloseTipHandle) and moves on.
    void CloseHint();
    void OnDestroy() override;

    // The step reached (0 ... 3; 3 = done) and the open hint window, if any.
    int step() const { return step_; }
    TipWIndowsScript* OpenHint() const { return open_.Get(); }
    int OpenNumber() const { return openNumber_; }

    // How the player plays now, for the hints' words.
    enum class Input { Touch, Keys, Pad };
    Input InputInUse() const;
    // The picture of hint `n` for that input ("hint_0", "hint_0_keys", ...).
    static std::string PictureFor(int n, Input input);

private:
    bool Open(int n, float designX, float designY);
    // Where the open hint points now (design units) and how far from that
    // point its arrow stops; false when what it names has gone.
    bool Target(int n, float& designX, float& designY, float& reach);
    void PutAway();
    int step_ = 0;
    int openNumber_ = -1;
    double openedAt_ = 0;
    double nextAt_ = 0;
    int pointsAtOpen_ = 0;
    int cannonAtOpen_ = 0;
    platform::Ref<TipWIndowsScript> open_;
    int awayNumber_ = -1;          // the hint put away under a window
    double awayLeft_ = 0;          // ... and the seconds it had left
    const Ball* pointedBall_ = nullptr;   // hint 2: the ball it names
    Input pictureInput_ = Input::Touch;
};
