/*
 * Turns the leaderboard text into rows of glyph sprites inside a window. SetList parses the text
 * into best and rows, and init builds the sprites once from what those fields hold at that moment,
 * so a later SetList changes no picture. WindowsIn makes the buttons live. World hides the glyphs
 * while its board is open, and Close sends its answer to the page through WindowsOut.
 */
#include "ui/RankWins.h"

#include <algorithm>
#include <cstring>

#include "flow/HarbourRuns.h"
#include "foundation/Events.h"
#include "platform/Engine.h"
#include "platform/Text.h"
#include "platform/Render.h"
#include "ui/GameButton.h"
#include "ui/GameControl.h"
#include "ui/PageInterface.h"
#include "ui/WorldBoard.h"

namespace {
// Design units from the window's centre, y down.
constexpr float kRowTop = -78, kRowStep = 18, kRowHeight = 17;
// These are column centres, not left edges, because Line centres each text on its x.
constexpr float kRankX = -165, kPointsX = -70, kLevelX = 30, kDateX = 125;
constexpr float kBestX = 60, kBestY = 121, kBestHeight = 20;
}  // namespace

// The high score and the runs are read independently: "x|500,2,2024-01-05" leaves best at 0 but
// still gives one row. Without a bar there are no rows at all.
void RankWins::SetList(const std::string& list) {
    rows.clear();
    best = 0;
    const size_t bar = list.find('|');
    int v = 0;
    if (bar == std::string::npos || !platform::ParseWhole(std::string_view(list).substr(0, bar), v) || v < 0) {
        engine().log().Write("RankWins: the leaderboard list does not start with a high score; none shown");
    } else {
        best = v;
    }
    if (bar == std::string::npos) return;
    int bad = 0;
    for (std::string_view part : platform::Split(std::string_view(list).substr(bar + 1), ';')) {
        // Empty parts are not counted as bad, so a trailing semicolon or a list with no runs logs
        // nothing.
        if (part.empty()) continue;
        const auto fields = platform::Split(part, ',');   // points,level,date
        Row row;
        if (fields.size() != 3 || !platform::ParseWhole(fields[0], row.points) ||
            !platform::ParseWhole(fields[1], row.level) || row.points < 0 || row.level < 1 || fields[2].size() > 10) {
            ++bad;
            continue;
        }
        // The date is checked only by length and characters, not as a calendar date. The accepted
        // characters all exist in kGlyphs, so Line can draw each of them.
        row.date = std::string(fields[2]);
        if (row.date.find_first_not_of("0123456789-.") != std::string::npos) {
            ++bad;
            continue;
        }
        // Runs keep the order of the list; nothing is sorted here, so the rank shown is simply the
        // position. Runs beyond kRows are dropped silently.
        if (rows.size() < kRows) rows.push_back(row);
    }
    if (bad) engine().log().Write("RankWins: " + std::to_string(bad) + " part(s) of the leaderboard list are not runs; left out");
}

void RankWins::init() {
    closeButtons_ = {Close};
    if (Close) Close->SetTouchEnabled(false);
    const GameControl* control = nullptr;
    if (PageInterface* page = Game.Get()) control = page->Control;
    // Levels count from 1 and levelList from 0. Without a controller, or with a level outside the
    // list, the plain number is shown.
    auto levelName = [&](int level) {
        if (control && level >= 1 && level <= static_cast<int>(control->levelList.size()))
            return control->levelList[static_cast<size_t>(level - 1)];
        return std::to_string(level);
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        // The first row sits at -78 and the tenth at -78 + 9 x 18 = 84, which leaves room above
        // the high score at 121.
        const float y = kRowTop + kRowStep * static_cast<float>(i);
        Line(std::to_string(i + 1), kRankX, y, kRowHeight);
        Line(std::to_string(rows[i].points), kPointsX, y, kRowHeight);
        Line(levelName(rows[i].level), kLevelX, y, kRowHeight);
        Line(rows[i].date, kDateX, y, kRowHeight);
    }
    if (rows.empty()) {
        // No run yet: say so in words across the list.
        platform::GameObject& note = scene().Create("Empty", &gameObject());
        // Design y runs down and scene y runs up, hence the minus: -78 + 45 = -33 design units
        // becomes 0.33 scene units above the centre.
        note.SetLocalPosition({0, -(kRowTop + kRowStep * 2.5f) / 100, 0});
        auto* r = note.AddComponent<platform::SpriteRenderer>();
        r->texture = "rank_empty";
        r->size = {3.2f, 0.6f, 0};
        r->sortingLayer = "window";
        r->sortingOrder = 2;
    }
    Line(std::to_string(best), kBestX, kBestY, kBestHeight);
    if (World) {
        World->SetTouchEnabled(false);
        World->gameObject().SetActive(HarbourRuns::client() != nullptr);
    }
    SetKeyTargets({Close.Object()}, Close.Object());
    WindowsBase::init();
}

void RankWins::WindowsIn() {
    if (Closing()) return;
    if (Close) {
        Close->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &RankWins::CloseHandle));
        Close->SetTouchEnabled(true);
    }
    if (World && HarbourRuns::client()) {
        World->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &RankWins::WorldHandle));
        World->SetTouchEnabled(true);
    }
}

void RankWins::WorldHandle() {
    HarbourClient* client = HarbourRuns::client();
    if (Closing() || !client) return;
    PlayClick();
    GameControl* control = nullptr;
    if (PageInterface* page = Game.Get()) control = page->Control;
    ShowOwnRows(false);
    WorldBoard& board = WorldBoard::Open(gameObject(), *client, control);
    // The callback holds an object reference instead of this, so if the window is gone when the
    // board closes, it does nothing.
    const platform::ObjectRef self = gameObject().ref();
    board.onClose = [self] {
        if (platform::GameObject* o = self.Get())
            if (auto* w = o->GetComponent<RankWins>()) w->ShowOwnRows(true);
    };
}

void RankWins::ShowOwnRows(bool shown) {
    // Line gives its sprites this name as direct children of the window; a different name or
    // parent there would leave them visible behind the board.
    for (platform::GameObject* c : gameObject().children())
        if (c->name() == "Glyph") c->SetActive(shown);
    if (World) World->gameObject().SetActive(shown);
}

void RankWins::CloseHandle() {
    if (Closing()) return;
    PlayClick();
    Hide("close");
}

void RankWins::WindowsOut(const std::string& Type) {
    if (PageInterface* page = Game.Get()) page->gameObject().SendMessage("RankWinCloseHandle", Type);
}

void RankWins::Line(const std::string& text, float x, float y, float height) {
    const size_t cells = std::strlen(kGlyphs);
    const float w = height * 32.0f / 44.0f, advance = w * 0.8f;
    // The first glyph's centre lies half the text's span left of x. At height 17 a glyph is about
    // 12.4 wide and advances about 9.9, so four characters start about 14.8 left of x.
    float left = x - advance * static_cast<float>(text.size() - 1) / 2;
    for (char ch : text) {
        const char* at = std::strchr(kGlyphs, ch);
        // strchr also finds the terminating zero, so a zero character is ruled out separately. A
        // character missing from the sheet leaves a gap, since left still advances.
        if (ch != 0 && at) {
            platform::GameObject& g = scene().Create("Glyph", &gameObject());
            g.SetLocalPosition({left / 100, -y / 100, 0});
            auto* r = g.AddComponent<platform::SpriteRenderer>();
            r->texture = "rank_glyphs";
            r->uv = {static_cast<float>(at - kGlyphs) / static_cast<float>(cells), 0, 1.0f / static_cast<float>(cells), 1};
            r->size = {w / 100, height / 100, 0};
            r->sortingLayer = "window";
            r->sortingOrder = 2;
        }
        left += advance;
    }
}
