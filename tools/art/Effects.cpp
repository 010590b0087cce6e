// --- Effect pictures: the spiral's small star, sparks, the row-blast flash
// and the trail head.
#include <cmath>

#include "Paint.h"

namespace art {
namespace {

// One length, c, is both the centre and half the picture's side, so the picture has to be square.
// At 48 px c is 24: the star's points reach 19.2 px out and its notches 8.16 px. The thin white
// star comes last, as a glint over the body.
void SparkStar(cairo_t* cr, double c, Rgb fill, Rgb edge) {
    Glow(cr, c, c, c, fill, 0.55);
    Star(cr, c, c, c * 0.8, c * 0.34, 5);
    SetRgb(cr, fill);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    SetRgb(cr, edge);
    cairo_stroke(cr);
    Star(cr, c, c, c * 0.95, c * 0.06, 4, 0);
    SetRgb(cr, {1, 1, 1}, 0.85);
    cairo_fill(cr);
}

void PaintRowFlash(cairo_t* cr, int w, int h) {
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0);
    // Stretches a round gradient to the picture's shape: at 256 x 64 the circle has radius 32 and
    // x is scaled by 4, so it reaches 128, half the width.
    cairo_scale(cr, w / static_cast<double>(h), 1);
    SetRadial(cr, 0, 0, 0, 0, 0, h / 2.0, {{0, {1, 1, 0.95}, 1}, {0.3, {1, 0.85, 0.4}, 0.85}, {1, {1, 0.4, 0.05}, 0}});
    Circle(cr, 0, 0, h / 2.0);
    cairo_fill(cr);
    cairo_restore(cr);
}

void PaintTrailHead(cairo_t* cr, int w, int h) {
    // A comet head pointing along +x with a short fading tail.
    cairo_move_to(cr, 0, h / 2.0);
    cairo_line_to(cr, w * 0.62, h / 2.0 - 10);
    cairo_line_to(cr, w * 0.62, h / 2.0 + 10);
    cairo_close_path(cr);
    // The tail is clear at x = 0 and strongest at its wide end, where the glows below hide the
    // blunt edge.
    SetLinear(cr, 0, 0, w * 0.6, 0, {{0, {1, 0.8, 0.3}, 0}, {1, {1, 0.9, 0.5}, 0.8}});
    cairo_fill(cr);
    Glow(cr, w * 0.66, h / 2.0, 22, Hex(0xffd860), 1);
    Glow(cr, w * 0.66, h / 2.0, 9, {1, 1, 1}, 1);
}

}  // namespace

void AddEffects(Pictures& out) {
    out.push_back({"star_small", 48, 48, [](cairo_t* cr, int w, int) { SparkStar(cr, w / 2.0, Hex(0xfff6c0), Hex(0xc08a20)); }});
    out.push_back({"spark_0", 48, 48, [](cairo_t* cr, int w, int) { SparkStar(cr, w / 2.0, Hex(0xffffff), Hex(0x8ab0d0)); }});
    out.push_back({"spark_1", 48, 48, [](cairo_t* cr, int w, int) { SparkStar(cr, w / 2.0, Hex(0xffd23a), Hex(0x8a4a00)); }});
    out.push_back({"rowbomb_flash", 256, 64, PaintRowFlash});
    out.push_back({"trail_head", 64, 64, PaintTrailHead});
}

}  // namespace art
