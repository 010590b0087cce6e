#pragma once
// --- RankWins: the leaderboard window over the main menu
// Shows the player's ten best runs (rank, points, level, date) and the
// overall high score, as the host's list gives them (SetList, before init):
//   "BEST|POINTS,LEVEL,YYYY-MM-DD;POINTS,LEVEL,YYYY-MM-DD;..."
// LEVEL is the level number; the window shows its stage-level name. The
// rows are set in the "rank_glyphs" characters. "close" replies to the
// menu's RankWinCloseHandle. With a harbour set, the "World" button opens the
// harbour's leaderboards over the rows (ui/WorldBoard.h); without one it is
// hidden.
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "ui/WindowsBase.h"

class GameButton;

class RankWins : public WindowsBase {
    BROADSIDE_HANDLERS(RankWins, WindowsBase, Handler("SetList", &RankWins::SetList));
public:
    struct Row {
        int points = 0;
        int level = 0;
        std::string date;
    };
    static constexpr size_t kRows = 10;

    platform::Ref<GameButton> Close;
    platform::Ref<GameButton> World;   // shown only with a harbour
    int best = 0;
    std::vector<Row> rows;

    // Reads the host's list; a part that is not a run is logged and left out.
    void SetList(const std::string& list);
    void init() override;
    void WindowsIn() override;
    void CloseHandle();
    void WorldHandle();
    void WindowsOut(const std::string& Type) override;

    // Characters of the glyph sheet, in its order.
    static constexpr const char* kGlyphs = "0123456789-.#";

private:
    void ShowOwnRows(bool shown);
    // One line of glyphs `height` design units tall centred on (x, y).
    void Line(const std::string& text, float x, float y, float height);
};
