#pragma once
// --- Calm Seas: an easier try after three losses in a row
// A player who loses one level three times running is offered a calm try on
// the game-over window: the same level with its chains at three quarters of
// their speed. A calm win unlocks the next level like any win but earns one
// star at most, and the level's saved best is marked as a calm one until a
// win at full speed. Stars already stored never go down.
//
// Kept in the preference store beside the saved data, under keys of its own
// ("calmLossRun": the level and its losses in a row; "calmLevelString": one 0
// or 1 per level, joined by "|"), so the existing keys keep their formats.
#include <vector>

class CalmSeas {
public:
    static constexpr int kLossesBeforeOffer = 3;
    static constexpr float kSpeed = 0.75f;

    // The next level start is a calm try (set when the player takes the offer).
    static inline bool nextTry = false;

    // A level (1 ... total) was lost or won; `calm` for a calm try. A loss
    // adds to that level's run of losses (another level's starts a new run),
    // a win ends it. A calm win marks the best as calm unless the level was
    // already won at full speed; a full-speed win clears the mark.
    static void NoteResult(int lev, bool won, bool calm);
    // Whether the game-over window of level `lev` offers a calm try.
    static bool Offered(int lev);
    // Whether level `lev`'s saved best is a calm win.
    static bool BestIsCalm(int lev);
    // Forgets what was read (tests; the next use reads the store again).
    static void Reset();

private:
    static void Load();
    static inline bool loaded_ = false;
    static inline int runLevel_ = 0, runLosses_ = 0;
    static inline std::vector<int> calm_;
};
