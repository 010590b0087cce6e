// --- Pictures of the desktop's own controls: the focus ring that keys
// and pads move about, the menu's quit button and its question, the
// settings window's music switch and volume sliders, and the leaderboard
// window with the glyphs its rows are set in.
//
// Sections: Focus, Quit, Settings, Leaderboard, Registry.
#include <cmath>
#include <string>
#include <utility>

#include "Paint.h"
#include "Ui.h"

namespace art {

namespace {

// --- Focus

// A gold ring with a soft glow, drawn over what has the focus (stretched to
// its size, so it stays thin at the edges and clear in the middle).
void PaintFocusRing(cairo_t* cr, int w, int h) {
    const double m = 16, r = std::min(w, h) * 0.28;
    // An outer glow, then a dark edge and a bright gold band.
    for (int i = 0; i < 8; ++i) {
        RoundRect(cr, m - i * 1.8, m - i * 1.8, w - 2 * m + i * 3.6, h - 2 * m + i * 3.6, r + i * 1.8);
        cairo_set_line_width(cr, 3);
        SetRgb(cr, Hex(0xfff0a0), 0.3 - i * 0.035);
        cairo_stroke(cr);
    }
    RoundRect(cr, m, m, w - 2 * m, h - 2 * m, r);
    cairo_set_line_width(cr, 12);
    SetRgb(cr, Hex(0x3a1e02), 0.95);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 8);
    SetLinear(cr, 0, m, 0, h - m, {{0, Hex(0xffffff)}, {0.35, Hex(0xffe36a)}, {1, Hex(0xf0a010)}});
    cairo_stroke(cr);
}

// The same ring for round buttons and the map's thumbs.
void PaintFocusRingRound(cairo_t* cr, int w, int) {
    const double c = w / 2.0, r = w / 2.0 - 22;
    for (int i = 0; i < 10; ++i) {
        Circle(cr, c, c, r + 4 + i * 1.8);
        cairo_set_line_width(cr, 3);
        SetRgb(cr, Hex(0xffffff), 0.45 - i * 0.045);
        cairo_stroke(cr);
    }
    Circle(cr, c, c, r);
    cairo_set_line_width(cr, 18);
    SetRgb(cr, Hex(0x2a1402), 0.95);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 12);
    SetLinear(cr, 0, c - r, 0, c + r, {{0, Hex(0xffffff)}, {0.5, Hex(0xfff2a0)}, {1, Hex(0xffc840)}});
    cairo_stroke(cr);
}

// --- Quit

void PaintQuitButton(cairo_t* cr, int w, int) {
    RoundButton(cr, w, Hex(0x9a2a1c), [](cairo_t* c, double r) {
        // A door ajar with an arrow leaving through it.
        cairo_rectangle(c, -r * 0.75, -r * 0.85, r * 0.85, r * 1.7);
        cairo_set_line_width(c, r * 0.18);
        SetRgb(c, Hex(0x2a1606), 0.9);
        cairo_stroke_preserve(c);
        SetRgb(c, {1, 1, 1}, 0.25);
        cairo_fill(c);
        cairo_rectangle(c, -r * 0.75, -r * 0.85, r * 0.85, r * 1.7);
        cairo_set_line_width(c, r * 0.1);
        SetRgb(c, {1, 1, 1});
        cairo_stroke(c);
        cairo_move_to(c, -r * 0.35, 0);
        cairo_line_to(c, r * 0.55, 0);
        cairo_move_to(c, r * 0.2, -r * 0.4);
        cairo_line_to(c, r * 0.62, 0);
        cairo_line_to(c, r * 0.2, r * 0.4);
        cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(c, r * 0.36);
        SetRgb(c, Hex(0x2a1606), 0.9);
        cairo_stroke_preserve(c);
        cairo_set_line_width(c, r * 0.2);
        SetRgb(c, {1, 1, 1});
        cairo_stroke(c);
    });
}

void PaintWinQuit(cairo_t* cr, int w, int h) {
    Panel(cr, 8, 40, w - 16, h - 48, 30, 86);
    Banner(cr, w / 2.0, 58, w * 0.66, 76, "Leave the Ship?");
    InkText(cr, "Your progress is saved.", w / 2.0, h / 2.0 - 4, 34);
}

// --- Settings

void PaintMusicBox(cairo_t* cr, int w, int h) {
    RoundRect(cr, 8, 10, w - 16, h - 16, 16);
    SetRgb(cr, {0, 0, 0}, 0.35);
    cairo_fill(cr);
    RoundRect(cr, 6, 6, w - 16, h - 16, 16);
    SetLinear(cr, 0, 6, 0, h - 10, {{0, {0.98, 0.93, 0.78}}, {1, {0.82, 0.7, 0.48}}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    SetRgb(cr, kGoldDark);
    cairo_stroke(cr);
    // A small note in the corner, so the box reads as the music switch.
    const double s = 0.3 * w, x = w - 6 - s - 4, y = h - 10 - s - 2;
    cairo_save(cr);
    cairo_translate(cr, x + s * 0.28, y + s * 0.8);
    cairo_scale(cr, 1, 0.75);
    Circle(cr, 0, 0, s * 0.2);
    cairo_restore(cr);
    SetRgb(cr, Hex(0x6a4a2a), 0.55);
    cairo_fill(cr);
    cairo_rectangle(cr, x + s * 0.42, y, s * 0.1, s * 0.8);
    cairo_fill(cr);
    cairo_move_to(cr, x + s * 0.52, y);
    cairo_curve_to(cr, x + s * 0.75, y + s * 0.1, x + s * 0.95, y + s * 0.25, x + s * 0.8, y + s * 0.5);
    cairo_curve_to(cr, x + s * 0.85, y + s * 0.3, x + s * 0.7, y + s * 0.22, x + s * 0.52, y + s * 0.2);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void PaintSliderTrack(cairo_t* cr, int w, int h) {
    const double r = h * 0.3;
    RoundRect(cr, 4, h / 2.0 - r + 3, w - 8, 2 * r, r);
    SetRgb(cr, {0, 0, 0}, 0.3);
    cairo_fill(cr);
    RoundRect(cr, 4, h / 2.0 - r, w - 8, 2 * r, r);
    SetLinear(cr, 0, h / 2.0 - r, 0, h / 2.0 + r, {{0, Hex(0x3a2410)}, {1, Hex(0x6a4a26)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    SetRgb(cr, kGoldDark);
    cairo_stroke(cr);
}

// The filled part of a track, shown from its left end to the knob.
void PaintSliderFill(cairo_t* cr, int w, int h) {
    const double r = h * 0.3 - 4;
    RoundRect(cr, 8, h / 2.0 - r, w - 16, 2 * r, r);
    SetLinear(cr, 0, h / 2.0 - r, 0, h / 2.0 + r, {{0, Hex(0xfff0a0)}, {0.5, Hex(0xf2b632)}, {1, Hex(0xb0700e)}});
    cairo_fill(cr);
}

void PaintSliderKnob(cairo_t* cr, int w, int) {
    RoundButton(cr, w, Hex(0xc8482a), [](cairo_t* c, double r) {
        Circle(c, 0, 0, r * 0.35);
        SetRgb(c, {1, 1, 1}, 0.85);
        cairo_fill(c);
    });
}

void PaintWinSettings(cairo_t* cr, int w, int h) {
    Panel(cr, 8, 40, w - 16, h - 48, 30, 84);
    Banner(cr, w / 2.0, 58, w * 0.62, 76, "Settings");
    // Rows: label, switch box, volume slider (the switches and sliders are
    // sprites of their own).
    // The labels end 22 units before the switches (design x -62), like the
    // "Aim guide" label below them (its own picture), all at one size.
    SelectFont(cr, Font::SerifBold, 32);
    for (auto [word, y] : {std::pair{"Music", h / 2.0 - 100}, std::pair{"Effects", h / 2.0 + 24}})
        InkText(cr, word, w / 2.0 - 124 - TextWidth(cr, word) / 2, y, 32);
}

// --- Leaderboard

void PaintWinRank(cairo_t* cr, int w, int h) {
    Panel(cr, 8, 40, w - 16, h - 48, 30, 87);
    Banner(cr, w / 2.0, 58, w * 0.62, 76, "Best Voyages");
    const double top = 150;
    InkText(cr, "Points", 300, top, 28);
    InkText(cr, "Level", 500, top, 28);
    InkText(cr, "Date", 690, top, 28);
    cairo_move_to(cr, 70, top + 22);
    cairo_line_to(cr, w - 70, top + 22);
    cairo_set_line_width(cr, 2);
    SetRgb(cr, Hex(0x6a3a14), 0.6);
    cairo_stroke(cr);
    // Faint stripes behind every other row (rows 36 pixels apart, the first
    // centred 204 down), and below them the high score, well inside the frame.
    for (int i = 0; i < 10; i += 2) {
        cairo_rectangle(cr, 70, 186 + i * 36, w - 140, 36);
        SetRgb(cr, Hex(0x8a5a2a), 0.1);
        cairo_fill(cr);
    }
    cairo_move_to(cr, 70, h - 160);
    cairo_line_to(cr, w - 70, h - 160);
    cairo_set_line_width(cr, 2);
    SetRgb(cr, Hex(0x6a3a14), 0.6);
    cairo_stroke(cr);
    InkText(cr, "High Score", 270, h - 118, 30);
    // A pale inset: the dark ink of the rows' characters reads on it.
    RoundRect(cr, 420, h - 144, 280, 52, 16);
    SetRgb(cr, Hex(0xfff4d6), 0.55);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    SetRgb(cr, kGoldDark);
    cairo_stroke(cr);
}

// What the list shows before the first voyage is logged.
void PaintRankEmpty(cairo_t* cr, int w, int h) {
    TextStyle st;
    st.font = Font::SerifBold;
    st.size = h * 0.42;
    st.top = Hex(0x6a3a14);
    st.bottom = Hex(0x3a1e08);
    st.maxWidth = w - 8;
    Text(cr, "No voyage is logged yet.", w / 2.0, h * 0.3, st);
    st.font = Font::Serif;
    st.size = h * 0.28;
    Text(cr, "Finish a level and it is written here.", w / 2.0, h * 0.76, st);
}

// The rows' characters: 0 ... 9, "-", "." and "#", dark ink on parchment.
constexpr const char* kGlyphs = "0123456789-.#";

void PaintGlyphs(cairo_t* cr, int cw, int ch) {
    const int n = static_cast<int>(std::string(kGlyphs).size());
    Sheet(cr, n, 1, cw, ch, [&](cairo_t* c, int k, int w, int hh) {
        TextStyle st;
        st.font = Font::SerifBold;
        st.size = hh * 0.84;
        st.top = Hex(0x5a3010);
        st.bottom = Hex(0x2a1404);
        st.outline = Hex(0xfff0c8);
        st.outlineWidth = hh * 0.06;
        Text(c, std::string(1, kGlyphs[k]), w / 2.0, hh / 2.0, st);
    });
}

}  // namespace

// --- Registry

void AddDesktop(Pictures& out) {
    out.push_back({"focus_ring", 256, 160, PaintFocusRing});
    out.push_back({"focus_ring_round", 192, 192, PaintFocusRingRound});
    out.push_back({"btn_quit", 88, 88, PaintQuitButton});
    out.push_back({"win_quit", 720, 400, PaintWinQuit});
    out.push_back({"btn_yes", 400, 112, [](cairo_t* cr, int w, int h) { PlankButton(cr, w, h, Hex(0xa8302a), "Quit"); }});
    out.push_back({"btn_no", 400, 112, [](cairo_t* cr, int w, int h) { PlankButton(cr, w, h, Hex(0x3a9a2a), "Stay"); }});
    out.push_back({"win_settings", 720, 600, PaintWinSettings});
    out.push_back({"btn_music", 112, 112, PaintMusicBox});
    out.push_back({"slider_track", 320, 48, PaintSliderTrack});
    out.push_back({"slider_fill", 320, 48, PaintSliderFill});
    out.push_back({"slider_knob", 72, 72, PaintSliderKnob});
    out.push_back({"win_rank", 880, 720, PaintWinRank});
    out.push_back({"rank_empty", 640, 120, PaintRankEmpty});
    out.push_back({"rank_glyphs", 13 * 32, 44, [](cairo_t* cr, int, int) { PaintGlyphs(cr, 32, 44); }});
}

}  // namespace art
