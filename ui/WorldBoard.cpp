/*
 * Shows the harbour's ranking one page at a time and starts the replay of a listed run. Open
 * builds the fixed buttons and the page list, then shows the first page. Show drops the old
 * answer, draws a waiting text and asks the client; the reply fills board and draws again. What
 * Draw makes hangs under one "Rows" object that is replaced on each draw, while the backdrop, tab
 * and arrows stay. Replies hold an object reference instead of a pointer, because the board may be
 * gone when they arrive.
 */
#include "ui/WorldBoard.h"

#include "flow/HarbourRuns.h"
#include "foundation/Events.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "ui/GameButton.h"
#include "ui/GameControl.h"
#include "ui/UiTemplates.h"

// The Watch button of one row.
struct WatchPick : platform::Component {
    BROADSIDE_NO_HANDLERS(WatchPick, platform::Component)
public:
    WorldBoard* board = nullptr;
    // An index into the board's current answer, which WatchRow checks again when the button is
    // pressed.
    size_t row = 0;
    void Pressed() {
        if (board) board->WatchRow(row);
    }
};

namespace {
// Design units from the window's centre, y down.
constexpr float kTitleY = -112, kArrowX = 150, kArrowSize = 30;
// Row i lies at -62 + 20 * i, so the tenth is at 118, clear of the player's own line at 145.
constexpr float kRowTop = -62, kRowStep = 20, kRowHeight = 14;
constexpr float kRankX = -175, kNameX = -150, kPointsX = 130, kWatchX = 188, kWatchSize = 18;
constexpr float kYouY = 145, kYouX = -105;
constexpr float kTabX = -170, kTabY = -150, kTabW = 72, kTabH = 30;
constexpr size_t kNameChars = 20;
}  // namespace

WorldBoard& WorldBoard::Open(platform::GameObject& window, HarbourClient& client, GameControl* control) {
    platform::GameObject& o = window.scene().Create("WorldBoard", &window);
    ui::AddPicture(o, "Backdrop", "win_world", 440, 360, 0, 0, "window", 1);
    auto* b = o.AddComponent<WorldBoard>();
    b->client_ = &client;
    b->control_ = control;
    // The overall page goes in even without a control, so levels is never empty here and the
    // remainders in Previous and Next have a divisor. It also puts level k at index k.
    b->levels.push_back("");
    if (control)
        for (const std::string& name : control->levelList) b->levels.push_back(name);
    GameButton& mine = ui::AddButton(o, "Mine", "btn_mine", kTabW, kTabH, kTabX, kTabY, "window", 3);
    mine.addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(b, &WorldBoard::Close));
    GameButton& prev = ui::AddButton(o, "Prev", "btn_world_prev", kArrowSize, kArrowSize, -kArrowX, kTitleY, "window", 3);
    prev.addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(b, &WorldBoard::Previous));
    GameButton& next = ui::AddButton(o, "Next", "btn_world_next", kArrowSize, kArrowSize, kArrowX, kTitleY, "window", 3);
    next.addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(b, &WorldBoard::Next));
    b->Show(0);
    return *b;
}

void WorldBoard::Close() {
    // Called before the destroy, while the board and its object still exist.
    if (onClose) onClose();
    scene().Destroy(&gameObject());
}

// The size is added first because size_t cannot go below zero: with five pages, page 0 gives (0 +
// 4) % 5 = 4, the last one.
void WorldBoard::Previous() { Show((page + levels.size() - 1) % levels.size()); }
void WorldBoard::Next() { Show((page + 1) % levels.size()); }

void WorldBoard::Show(size_t newPage) {
    page = newPage < levels.size() ? newPage : 0;
    answered = false;
    board = {};
    // Drawn before the request, so an answer is always drawn after the waiting text, even one that
    // comes at once.
    Draw();
    if (!client_) return;
    // Each request takes a new number. After two quick presses of Next, the reply to the first
    // carries an older number than serial_ and is dropped, so it can't fill the wrong page.
    const int serial = ++serial_;
    const platform::ObjectRef self = gameObject().ref();
    client_->Top(levels[page], [self, serial](HarbourClient::Board b) {
        platform::GameObject* o = self.Get();
        WorldBoard* w = o ? o->GetComponent<WorldBoard>() : nullptr;
        // Gone, or another page was asked for since.
        if (!w || serial != w->serial_) return;
        w->answered = true;
        w->board = std::move(b);
        w->Draw();
    });
}

void WorldBoard::Clear() {
    // Destroying the parent removes the old glyphs and Watch buttons together. Text writes under
    // rowsObj_, so Draw calls this first.
    if (platform::GameObject* rows = rowsObj_.Get()) scene().Destroy(rows);
    platform::GameObject& rows = scene().Create("Rows", &gameObject());
    rowsObj_ = rows.ref();
}

void WorldBoard::Draw() {
    Clear();
    const std::string& level = page < levels.size() ? levels[page] : levels.front();
    Text(level.empty() ? "Overall" : "Level " + level, 0, kTitleY, 20, true);
    if (!answered) {
        Text("Asking the harbour...", 0, kRowTop + kRowStep * 3, kRowHeight, true);
        return;
    }
    if (!board.ok) {
        Text("The harbour cannot be reached", 0, kRowTop + kRowStep * 3, kRowHeight, true);
        return;
    }
    if (board.top.empty()) Text("No ranked runs yet", 0, kRowTop + kRowStep * 3, kRowHeight, true);
    platform::GameObject& rows = *rowsObj_.Get();
    for (size_t i = 0; i < board.top.size() && i < kRows; ++i) {
        const HarbourClient::Entry& e = board.top[i];
        const float y = kRowTop + kRowStep * static_cast<float>(i);
        Text(std::to_string(e.rank), kRankX, y, kRowHeight, true);
        Text(e.name.empty() ? "Captain " + e.player.substr(0, 6) : e.name.substr(0, kNameChars), kNameX, y, kRowHeight,
             false);
        Text(std::to_string(e.points), kPointsX, y, kRowHeight, true);
        // A Watch button needs a run to ask for and a single level's page; the overall page gets
        // none.
        if (!e.run.empty() && !level.empty()) {
            GameButton& watch = ui::AddButton(rows, "Watch" + std::to_string(i + 1), "btn_watch", kWatchSize, kWatchSize,
                                              kWatchX, y, "window", 3);
            auto* pick = watch.gameObject().AddComponent<WatchPick>();
            pick->board = this;
            pick->row = i;
            watch.addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(pick, &WatchPick::Pressed));
        }
    }
    if (board.you) Text("#" + std::to_string(board.you->rank) + "   " + std::to_string(board.you->points), kYouX, kYouY, 18, false);
    else Text("not ranked yet", kYouX, kYouY, 16, false);
}

void WorldBoard::WatchRow(size_t row) {
    // The row is checked against the answer held now, as Show may have emptied the board since the
    // button was made.
    if (!client_ || row >= board.top.size() || board.top[row].run.empty()) return;
    const platform::ObjectRef self = gameObject().ref();
    client_->WatchRun(board.top[row].run, [self](HarbourClient::Watch w) {
        platform::GameObject* o = self.Get();
        WorldBoard* b = o ? o->GetComponent<WorldBoard>() : nullptr;
        if (!b) return;
        if (!w.ok) {
            b->engine().log().Write("WorldBoard: the harbour did not hand out the run to watch");
            return;
        }
        // Copied out first, because w is moved away on the next line and the level is still needed
        // for ReplayLevel.
        const std::string level = w.level;
        HarbourRuns::Watch(std::move(w));
        // Watch returns nothing that is used here, so a pending run is the sign that it was
        // accepted; only then does the level start.
        if (!HarbourRuns::WatchPending())
            b->engine().log().Write("WorldBoard: that run cannot be watched here (played by other rules)");
        else if (b->control_)
            b->control_->ReplayLevel(level);
    });
}

void WorldBoard::Text(const std::string& text, float x, float y, float height, bool centred) {
    platform::GameObject* parent = rowsObj_.Get();
    if (!parent) return;
    const float w = height * 32.0f / 44.0f, advance = w * 0.78f;
    // A centred text starts half its run to the left, counted between glyph centres: "Overall" has
    // 7 characters, so its first glyph sits 3 advances left of x. Otherwise the first glyph sits
    // at x itself.
    float left = centred ? x - advance * static_cast<float>(text.size() - 1) / 2 : x;
    for (char ch : text) {
        // Plain char may be signed; the cast keeps bytes above 127 from turning negative.
        const int code = static_cast<unsigned char>(ch);
        // A space or a character outside the sheet draws nothing but still takes its advance
        // below.
        if (code > 32 && code < 127) {
            const int k = code - 32;
            platform::GameObject& g = scene().Create("Glyph", parent);
            // Design units become scene units at 100 to 1, and y turns from down to up: -62
            // becomes 0.62.
            g.SetLocalPosition({left / 100, -y / 100, 0});
            auto* r = g.AddComponent<platform::SpriteRenderer>();
            r->texture = "world_glyphs";
            // The sheet has 16 columns and 6 rows, starting at code 32. 'A' is 65, so k = 33 gives
            // column 1, row 2; the whole-number division for the row is intended.
            r->uv = {static_cast<float>(k % 16) / 16.0f, static_cast<float>(k / 16) / 6.0f, 1.0f / 16, 1.0f / 6};
            r->size = {w / 100, height / 100, 0};
            r->sortingLayer = "window";
            r->sortingOrder = 2;
        }
        left += advance;
    }
}
