// Pictures of the harbour's leaderboards: the World board of the Best
// Voyages window (its backdrop, the tab buttons, the watch button, the
// lettering its rows are set in) and the "Replay" ribbon over a watched run.
#include <string>

#include "Paint.h"
#include "Ui.h"

namespace art {

namespace {

// Printable ASCII, character 32 + k in cell k of 16 x 6 cells of 32 x 44:
// dark ink with a light edge, as the Best Voyages rows.
void PaintWorldGlyphs(cairo_t* cr, int, int) {
    Sheet(cr, 16, 6, 32, 44, [](cairo_t* c, int k, int w, int hh) {
        const int code = 32 + k;
        if (code > 126 || code == 32) return;
        TextStyle st;
        st.font = Font::SansBold;
        st.size = hh * 0.66;
        st.top = Hex(0x5a3010);
        st.bottom = Hex(0x2a1404);
        st.outline = Hex(0xfff0c8);
        st.outlineWidth = hh * 0.06;
        Text(c, std::string(1, static_cast<char>(code)), w / 2.0, hh / 2.0, st);
    });
}

void Rule(cairo_t* cr, double x0, double x1, double y) {
    cairo_move_to(cr, x0, y);
    cairo_line_to(cr, x1, y);
    cairo_set_line_width(cr, 2);
    SetRgb(cr, Hex(0x6a3a14), 0.6);
    cairo_stroke(cr);
}

void PaintWinWorld(cairo_t* cr, int w, int h) {
    Panel(cr, 8, 40, w - 16, h - 48, 30, 91);
    Banner(cr, w / 2.0, 58, w * 0.62, 76, "World");
    const double top = 186;
    InkText(cr, "Captain", 330, top, 26);
    InkText(cr, "Points", 620, top, 26);
    Rule(cr, 70, w - 70, top + 20);
    for (int i = 0; i < 10; i += 2) {
        cairo_rectangle(cr, 70, top + 26 + i * 40, w - 140, 40);
        SetRgb(cr, Hex(0x8a5a2a), 0.1);
        cairo_fill(cr);
    }
    Rule(cr, 70, w - 70, h - 104);
    InkText(cr, "You", 130, h - 70, 30);
}

void PaintWatch(cairo_t* cr, int w, int) {
    RoundButton(cr, w, Hex(0x2a7a3a), [](cairo_t* c, double r) {
        cairo_move_to(c, -r * 0.45, -r * 0.6);
        cairo_line_to(c, r * 0.65, 0);
        cairo_line_to(c, -r * 0.45, r * 0.6);
        cairo_close_path(c);
        IconInk(c, r);
    });
}

void PaintArrow(cairo_t* cr, int w, bool right) {
    RoundButton(cr, w, Hex(0x8a5a2a), [right](cairo_t* c, double r) {
        const double s = right ? 1 : -1;
        cairo_move_to(c, -s * r * 0.35, -r * 0.6);
        cairo_line_to(c, s * r * 0.45, 0);
        cairo_line_to(c, -s * r * 0.35, r * 0.6);
        cairo_close_path(c);
        IconInk(c, r);
    });
}

// A red ribbon with swallow-tail ends and the word on it.
void PaintReplayRibbon(cairo_t* cr, int w, int h) {
    const double m = 6, notch = h * 0.3;
    cairo_move_to(cr, m, m);
    cairo_line_to(cr, w - m, m);
    cairo_line_to(cr, w - m - notch, h / 2.0);
    cairo_line_to(cr, w - m, h - m);
    cairo_line_to(cr, m, h - m);
    cairo_line_to(cr, m + notch, h / 2.0);
    cairo_close_path(cr);
    SetLinear(cr, 0, m, 0, h - m, {{0, Hex(0xd84a3a)}, {1, Hex(0x8a1e16)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    SetRgb(cr, kGold);
    cairo_stroke(cr);
    TextStyle st;
    st.font = Font::SansBold;
    st.size = h * 0.5;
    st.top = Hex(0xfff4c0);
    st.bottom = kGold;
    st.outline = Hex(0x3a0a06);
    st.outlineWidth = h * 0.05;
    Text(cr, "Replay", w / 2.0, h / 2.0, st);
}

}  // namespace

void AddWorld(Pictures& out) {
    out.push_back({"world_glyphs", 512, 264, PaintWorldGlyphs});
    out.push_back({"win_world", 880, 720, PaintWinWorld});
    out.push_back({"btn_world", 240, 96, [](cairo_t* cr, int w, int h) { PlankButton(cr, w, h, Hex(0x2a6a9a), "World"); }});
    out.push_back({"btn_mine", 240, 96, [](cairo_t* cr, int w, int h) { PlankButton(cr, w, h, Hex(0x8a5a2a), "Mine"); }});
    out.push_back({"btn_watch", 72, 72, PaintWatch});
    out.push_back({"btn_world_prev", 72, 72, [](cairo_t* cr, int w, int) { PaintArrow(cr, w, false); }});
    out.push_back({"btn_world_next", 72, 72, [](cairo_t* cr, int w, int) { PaintArrow(cr, w, true); }});
    out.push_back({"replay_ribbon", 380, 100, PaintReplayRibbon});
}

}  // namespace art
