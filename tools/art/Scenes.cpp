// Pictures of the test scenes (broadside --scene): the caption font, a sheet
// of the printable ASCII characters that the scenes' labels are set in.
#include <string>

#include "Paint.h"

namespace art {

namespace {

// 16 x 6 cells of 32 x 48 pixels, character 32 + k in cell k (row by row).
// White glyphs with a dark outline, so a tint colours the letter and the
// outline keeps it readable on any background.
void PaintSceneFont(cairo_t* cr, int, int) {
    Sheet(cr, 16, 6, 32, 48, [](cairo_t* c, int k, int cw, int ch) {
        const int code = 32 + k;
        if (code > 126) return;
        const std::string s(1, static_cast<char>(code));
        cairo_select_font_face(c, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(c, 38);
        cairo_font_extents_t fe;
        cairo_font_extents(c, &fe);
        cairo_text_extents_t te;
        cairo_text_extents(c, s.c_str(), &te);
        const double x = (cw - te.x_advance) / 2.0;
        const double y = (ch - (fe.ascent + fe.descent)) / 2.0 + fe.ascent;
        cairo_move_to(c, x, y);
        cairo_text_path(c, s.c_str());
        cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(c, 5);
        SetRgb(c, Hex(0x101010), 0.9);
        cairo_stroke_preserve(c);
        SetRgb(c, Hex(0xffffff));
        cairo_fill(c);
    });
}

}  // namespace

void AddScenes(Pictures& out) { out.push_back({"scene_font", 512, 288, PaintSceneFont}); }

}  // namespace art
