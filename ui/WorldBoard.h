#pragma once
// --- WorldBoard: the World tab of the Best Voyages window
// With a harbour set, the window shows a "World" button; it opens this board
// over the window's own rows: the harbour's top 10 of one level (or of all
// levels together, "Overall", the first page), the player's own rank below
// them, arrows to page through the levels and a Watch button beside every
// ranked run, which plays that run in the gameplay page as a replay
// (flow/HarbourRuns.h). "Mine" goes back to the player's own runs. A board
// the harbour did not answer says so. Text is set in the "world_glyphs"
// characters (printable ASCII).
#include <functional>
#include <string>
#include <vector>

#include "flow/HarbourClient.h"
#include "platform/Handle.h"
#include "platform/Scene.h"

class GameButton;
class GameControl;

class WorldBoard : public platform::Component {
    BROADSIDE_NO_HANDLERS(WorldBoard, platform::Component)
public:
    // Builds the board as a child of `window` (design units from its centre).
    static WorldBoard& Open(platform::GameObject& window, HarbourClient& client, GameControl* control);
    // Removes it (the window's own rows show again).
    void Close();

    // The page shown: 0 the overall board, k level k's.
    size_t page = 0;
    std::vector<std::string> levels;   // "" (overall), then the level names
    HarbourClient::Board board;
    bool answered = false;
    // Called when the board goes (Mine pressed).
    std::function<void()> onClose;

    void Show(size_t newPage);
    void Previous();
    void Next();
    // Lays out the rows of the current answer (tests call it with a board).
    void Draw();
    void WatchRow(size_t row);

    static constexpr size_t kRows = 10;

private:
    void Text(const std::string& text, float x, float y, float height, bool centred);
    void Clear();

    HarbourClient* client_ = nullptr;
    GameControl* control_ = nullptr;
    platform::ObjectRef rowsObj_;
    int serial_ = 0;
};
