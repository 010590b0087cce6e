// --- Interface pictures: loading screen, header, labels, badge, windows,
// buttons, the eight digit sets, popups and hints.
//
// Sections: Panels, Buttons, Loading, Header, Labels and badge, Windows,
// Digit sets, Popups, Hints, Registry.
#include <algorithm>
#include <cmath>

#include "Paint.h"
#include "Ui.h"

namespace art {


// --- Panels

void ParchmentFill(cairo_t* cr, double x, double y, double w, double h, int seed) {
    // The rectangle is cut to whole pixels for the fill, while the callback keeps the unrounded x,
    // y, w and h. Because it subtracts x and y from px and py, the points have to arrive in the
    // same coordinates as the rectangle, not counted from its corner.
    PixelFillRect(cr, static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h),
                  [=](double px, double py) -> Rgba {
                      // Two layers of noise: n varies slowly (90 pixels to a step) and makes the
                      // broad blotches, f varies quickly (14 pixels) and makes the fine mottling.
                      // The shifted seed keeps the second from following the first.
                      double n = Fbm(px / 90, py / 90, seed, 5);
                      double f = Fbm(px / 14, py / 14, seed + 3, 3);
                      // Stretching n before the clamp leaves patches of both plain end colours: n
                      // below about 0.15 comes out as 0 and n above about 0.92 comes out as 1.
                      Rgb c = Mix(Hex(0xf4e4bc), Hex(0xd8bc84), Clamp01(n * 1.3 - 0.2));
                      c = Mix(c, Hex(0xb89050), f * 0.15);
                      // Distance to the nearest side in units of 40 pixels, so the darker border
                      // is 40 wide: 10 pixels in from the left gives ex = 0.25, and from 40
                      // inwards the clamp holds it at 1. A sheet under 80 pixels in either
                      // direction never reaches the plain colour, not even in its middle.
                      double ex = std::min(px - x, x + w - px) / 40, ey = std::min(py - y, y + h - py) / 40;
                      double edge = Clamp01(std::min(ex, ey));
                      c = Mix(Hex(0xb08850), c, Smooth(0, 1, edge));
                      return {c.r, c.g, c.b, 1};
                  });
}

// A wooden frame with a parchment inset and gold corner studs.
void Panel(cairo_t* cr, double x, double y, double w, double h, double r, int seed) {
    // The layers go down from back to front: shadow, wood, grain, parchment, gold lines, studs.
    // Each one covers the edges of the one before, so the order can't be changed freely.
    Shadow(cr, x + w / 2 + 6, y + h / 2 + 10, w * 0.55, h * 0.55, 0.5);
    RoundRect(cr, x, y, w, h, r);
    SetLinear(cr, 0, y, 0, y + h, {{0, {0.55, 0.34, 0.16}}, {0.5, {0.42, 0.25, 0.11}}, {1, {0.3, 0.17, 0.07}}});
    // The preserve form keeps the outline for the stroke that follows; a plain fill would clear
    // the path and leave nothing to stroke.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    SetRgb(cr, Hex(0x24120a));
    cairo_stroke(cr);
    // Wood grain on the frame.
    cairo_save(cr);
    // The stroke above used up the path, so the same outline is built again, this time as a clip.
    // Without it the grain lines, which run the full width, would stick out past the rounded
    // corners.
    RoundRect(cr, x, y, w, h, r);
    cairo_clip(cr);
    // The grain is seeded by the caller, and the same number seeds the parchment below, so one
    // value sets the whole look of a panel.
    Rand rnd(seed);
    cairo_set_line_width(cr, 1.2);
    for (int i = 0; i < 30; ++i) {
        // A line starts and ends at the same height and only bends in between, by control points
        // up to 6 pixels off, so the grain stays roughly level.
        double yy = y + rnd.Uniform(0, h);
        cairo_move_to(cr, x, yy);
        cairo_curve_to(cr, x + w * 0.3, yy + rnd.Uniform(-6, 6), x + w * 0.7, yy + rnd.Uniform(-6, 6), x + w, yy);
        SetRgb(cr, Hex(0x2a160a), 0.25);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // Width of the wooden band: 7% of the shorter side plus 8. The 440 by 300 loading panel gets
    // 300 * 0.07 + 8 = 29, which leaves a parchment of 382 by 242. Text laid on a panel has to
    // allow for this margin.
    double m = std::min(w, h) * 0.07 + 8;
    cairo_save(cr);
    // ParchmentFill paints a plain rectangle, so the rounded corners of the inset come from this
    // clip alone.
    RoundRect(cr, x + m, y + m, w - 2 * m, h - 2 * m, r * 0.6);
    cairo_clip(cr);
    ParchmentFill(cr, x + m, y + m, w - 2 * m, h - 2 * m, seed);
    // The clip has to go before the gold line is drawn, because that line is centred on the same
    // edge and its outer half would be cut off.
    cairo_restore(cr);
    RoundRect(cr, x + m, y + m, w - 2 * m, h - 2 * m, r * 0.6);
    cairo_set_line_width(cr, 3);
    SetRgb(cr, kGoldDark);
    cairo_stroke(cr);
    RoundRect(cr, x + m - 4, y + m - 4, w - 2 * m + 8, h - 2 * m + 8, r * 0.6 + 4);
    cairo_set_line_width(cr, 2);
    SetRgb(cr, kGold, 0.8);
    cairo_stroke(cr);
    // The studs sit in the middle of the wooden band, half a margin in from both sides: with m =
    // 29 that is 14.5 pixels from each edge.
    for (double cx : {x + m * 0.5, x + w - m * 0.5})
        for (double cy : {y + m * 0.5, y + h - m * 0.5}) {
            Circle(cr, cx, cy, 7);
            SetRadial(cr, cx - 2, cy - 2, 0, cx, cy, 7, {{0, {1, 0.95, 0.7}}, {1, {0.5, 0.32, 0.08}}});
            cairo_fill(cr);
        }
}

// A red ribbon banner with a title across the top of a panel.
void Banner(cairo_t* cr, double cx, double cy, double w, double h, const std::string& title) {
    // The caller gives the middle of the ribbon; the tails reach a further 0.55 h beyond w on both
    // sides. A ribbon 300 wide and 64 high therefore takes about 370 pixels across, plus its
    // outlines.
    double x = cx - w / 2, y = cy - h / 2;
    // Tails.
    for (int s = -1; s <= 1; s += 2) {
        // The outer end of the tail lies 0.55 h beyond the ribbon and the inner end 0.3 h inside
        // it. The inner end is hidden because the ribbon's body is painted after the tails.
        double tx = s < 0 ? x - h * 0.55 : x + w + h * 0.55;
        double ix = s < 0 ? x + h * 0.3 : x + w - h * 0.3;
        cairo_move_to(cr, ix, y + h * 0.25);
        cairo_line_to(cr, tx, y + h * 0.25);
        // The notch of the swallowtail. The sign works out so that the point moves back towards
        // the ribbon on both sides: for s = -1 it shifts right by 0.3 h, for s = 1 it shifts left
        // by as much.
        cairo_line_to(cr, tx + s * -h * 0.3, y + h * 0.75);
        cairo_line_to(cr, tx, y + h * 1.2);
        cairo_line_to(cr, ix, y + h * 1.2);
        cairo_close_path(cr);
        SetRgb(cr, Hex(0x7a1010));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 2.5);
        SetRgb(cr, Hex(0x3a0606));
        cairo_stroke(cr);
    }
    RoundRect(cr, x, y, w, h, 8);
    SetLinear(cr, 0, y, 0, y + h, {{0, {0.85, 0.2, 0.16}}, {1, {0.55, 0.07, 0.06}}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    SetRgb(cr, Hex(0x3a0606));
    cairo_stroke(cr);
    RoundRect(cr, x + 5, y + 5, w - 10, h - 10, 5);
    cairo_set_line_width(cr, 1.5);
    SetRgb(cr, kGold, 0.7);
    double dash[] = {6, 4};
    // Six pixels of stitch, four of gap. Cairo keeps the dash pattern in its state, so it is
    // switched off again right after the stroke, or later outlines on this context would come out
    // dashed.
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    TextStyle st;
    st.font = Font::SerifBold;
    st.size = h * 0.55;
    st.top = Hex(0xfff6c0);
    st.bottom = kGold;
    st.outline = Hex(0x3a0606);
    st.outlineWidth = h * 0.09;
    st.shadow = 3;
    // Leaves 15 pixels free at both ends, so a title at this limit stays clear of the stitching.
    st.maxWidth = w - 30;
    Text(cr, title, cx, cy, st);
}

// A line of ink text on parchment.
void InkText(cairo_t* cr, const std::string& t, double cx, double cy, double size) {
    // No outline, shadow or width limit is set here, so the caller has to choose a size at which
    // the words fit.
    TextStyle st;
    st.font = Font::SerifBold;
    st.size = size;
    st.top = Hex(0x6a3a14);
    st.bottom = Hex(0x3a1e08);
    Text(cr, t, cx, cy, st);
}

// A recessed slot where a number is shown.
void NumberSlot(cairo_t* cr, double cx, double cy, double w, double h) {
    // Only the empty slot is painted, centred on (cx, cy). No digits are drawn into it, so the
    // pictures that use it stay good for any number.
    RoundRect(cr, cx - w / 2, cy - h / 2, w, h, h * 0.3);
    SetRgb(cr, Hex(0x3a2410), 0.8);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    SetRgb(cr, kGoldDark);
    cairo_stroke(cr);
}

// --- Buttons

void PlankButton(cairo_t* cr, double w, double h, Rgb face, const std::string& label) {
    // The face keeps 6 pixels free on the left, top and right and 8 below, which makes room for
    // the shadow. With h = 112 the face runs from 6 to 104, and the shadow, moved down by 6, ends
    // at 110, still inside the picture.
    double x = 6, y = 6, bw = w - 12, bh = h - 14;
    RoundRect(cr, x + 2, y + 6, bw, bh, bh * 0.3);
    SetRgb(cr, {0, 0, 0}, 0.45);
    cairo_fill(cr);
    RoundRect(cr, x, y, bw, bh, bh * 0.3);
    SetLinear(cr, 0, y, 0, y + bh, {{0, Lighter(face, 0.35)}, {0.5, face}, {1, Darker(face, 0.35)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    SetRgb(cr, Darker(face, 0.7));
    cairo_stroke(cr);
    // The shine covers only the upper 42% of the face, and it is laid on before the gold line so
    // that it doesn't wash the line out.
    RoundRect(cr, x + 5, y + 5, bw - 10, bh * 0.42, bh * 0.2);
    SetRgb(cr, {1, 1, 1}, 0.18);
    cairo_fill(cr);
    RoundRect(cr, x + 4, y + 4, bw - 8, bh - 8, bh * 0.26);
    cairo_set_line_width(cr, 2);
    SetRgb(cr, kGold, 0.85);
    cairo_stroke(cr);
    TextStyle st;
    st.font = Font::SerifBold;
    st.size = bh * 0.5;
    st.top = Hex(0xffffff);
    st.bottom = Hex(0xffe6a0);
    st.outline = Darker(face, 0.75);
    st.outlineWidth = bh * 0.1;
    st.shadow = 2;
    st.maxWidth = bw - 24;
    // The phone's twin: narrower letters, so the larger words fit the plank.
    if (TextScale() > 1) {
        st.font = Font::SerifCondensedBold;
        // The limit is eased along with the narrower face: a plank 400 wide has a face of 388, so
        // the word may take 378 instead of 364.
        st.maxWidth = bw - 10;
    }
    // Centred on the face and not on the picture: the free strip is deeper below than above, so
    // the middle is at y + bh / 2, one pixel above h / 2.
    Text(cr, label, w / 2, y + bh / 2, st);
}

// A round button with a gold rim; the icon is drawn by `icon` around (0, 0)
// with radius 1 units scaled to the face.
void RoundButton(cairo_t* cr, double w, Rgb face, const std::function<void(cairo_t*, double r)>& icon) {
    // Only the width is used, so the picture has to be square. The 6 pixels taken off the radius
    // leave room for the shadow: moved down by 4, it ends 2 pixels above the lower edge.
    double c = w / 2, r = w / 2 - 6;
    Circle(cr, c + 1.5, c + 4, r);
    SetRgb(cr, {0, 0, 0}, 0.45);
    cairo_fill(cr);
    Circle(cr, c, c, r);
    SetLinear(cr, c - r, c - r, c + r, c + r,
              {{0, {1, 0.92, 0.55}}, {0.5, {0.85, 0.58, 0.15}}, {1, {0.45, 0.26, 0.05}}});
    cairo_fill(cr);
    // The gold rim takes the outer 18% of the radius. In a picture 96 wide, r is 42 and the
    // coloured face inside has a radius of about 34.
    double ri = r * 0.82;
    Circle(cr, c, c, ri);
    SetRadial(cr, c - ri * 0.3, c - ri * 0.4, ri * 0.1, c, c, ri, {{0, Lighter(face, 0.35)}, {1, Darker(face, 0.4)}});
    cairo_fill(cr);
    cairo_set_line_width(cr, 2);
    Circle(cr, c, c, r);
    SetRgb(cr, Hex(0x3a2006));
    cairo_stroke(cr);
    Circle(cr, c, c, ri);
    SetRgb(cr, Darker(face, 0.6));
    cairo_stroke(cr);
    // Icons change line caps, joins and widths freely; the save and restore keep those settings
    // from reaching the gloss or whatever is drawn next.
    cairo_save(cr);
    cairo_translate(cr, c, c);
    // No scaling is applied: the icon is handed its radius in pixels (about 21 for a button 96
    // wide) and has to size its strokes and shapes by it.
    icon(cr, ri * 0.62);
    cairo_restore(cr);
    // Gloss.
    cairo_save(cr);
    // The circle is added under a squashed scale, which turns it into a flat ellipse. Cairo
    // doesn't save the path with the state, so the ellipse survives the restore and is filled in
    // normal coordinates.
    cairo_translate(cr, c, c - ri * 0.45);
    cairo_scale(cr, 1, 0.5);
    Circle(cr, 0, 0, ri * 0.7);
    cairo_restore(cr);
    SetRgb(cr, {1, 1, 1}, 0.16);
    cairo_fill(cr);
}

// Fill and outline the current path as a white icon.
void IconInk(cairo_t* cr, double r) {
    // The dark stroke comes first and the white fill covers its inner half, so the visible outline
    // is half the line width, 0.08 r. The path has to enclose an area; open lines would get no
    // white at all.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, r * 0.16);
    SetRgb(cr, Hex(0x2a1606), 0.9);
    cairo_stroke_preserve(cr);
    SetRgb(cr, {1, 1, 1});
    cairo_fill(cr);
}

// --- Loading

void ShipWheel(cairo_t* cr, double cx, double cy, double r, double angle) {
    Rgb wood = Hex(0x8a5a2e);
    // r is the reach of the spokes, not of the whole wheel: the handles go out to 1.18 r. With r =
    // 62 that is about 73, which fits a cell of 160 drawn around its middle at 80.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    // Spokes with handles.
    for (int i = 0; i < 8; ++i) {
        cairo_save(cr);
        // Eight spokes, 45 degrees apart, each drawn pointing up in its own turned coordinates.
        // The wheel's shape therefore repeats after an eighth of a turn, which the loading
        // animation relies on.
        cairo_rotate(cr, i * M_PI / 4);
        RoundRect(cr, -r * 0.06, -r, r * 0.12, r * 0.75, r * 0.05);
        SetRgb(cr, Darker(wood, 0.1));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.5);
        SetRgb(cr, Hex(0x2a1608));
        cairo_stroke(cr);
        cairo_move_to(cr, -r * 0.05, -r);
        cairo_curve_to(cr, -r * 0.12, -r * 1.08, r * 0.12, -r * 1.08, r * 0.05, -r);
        RoundRect(cr, -r * 0.085, -r * 1.18, r * 0.17, r * 0.26, r * 0.08);
        SetRgb(cr, wood);
        cairo_fill_preserve(cr);
        SetRgb(cr, Hex(0x2a1608));
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    // Rim.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // Both circles go into one path. Under the even-odd rule the inside of the smaller one counts
    // twice and stays unpainted, which leaves a ring from 0.66 r to 0.8 r with the spokes showing
    // through the middle.
    Circle(cr, 0, 0, r * 0.8);
    Circle(cr, 0, 0, r * 0.66);
    SetLinear(cr, -r, -r, r, r, {{0, {0.7, 0.46, 0.24}}, {1, {0.35, 0.2, 0.08}}});
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_line_width(cr, 2);
    Circle(cr, 0, 0, r * 0.8);
    SetRgb(cr, Hex(0x2a1608));
    cairo_stroke(cr);
    Circle(cr, 0, 0, r * 0.66);
    cairo_stroke(cr);
    // Hub.
    Circle(cr, 0, 0, r * 0.2);
    SetRadial(cr, -r * 0.05, -r * 0.05, 0, 0, 0, r * 0.2, {{0, {1, 0.9, 0.55}}, {1, {0.55, 0.35, 0.08}}});
    cairo_fill(cr);
    cairo_restore(cr);
}

namespace {

void PaintLoadingBg(cairo_t* cr, int w, int h) {
    PixelFill(cr, [w, h](double x, double y) -> Rgba {
        double n = Fbm(x / 200, y / 200, 71, 5);
        Rgb c = Mix(Hex(0x08203a), Hex(0x1a4a6a), Clamp01(n * 1.4 - 0.2));
        // Offsets from the middle as a share of the size, so the darkening follows the shape of
        // the picture. The middle of a side has 0.25 * 1.6 = 0.4; a corner would have 0.8 and is
        // held at 0.6.
        double dx = (x - w / 2.0) / w, dy = (y - h / 2.0) / h;
        // Darker towards the edges, never to black (wide screens show far out).
        c = Darker(c, std::min(0.6, (dx * dx + dy * dy) * 1.6));
        return {c.r, c.g, c.b, 1};
    });
    Panel(cr, w / 2.0 - 220, h / 2.0 - 150, 440, 300, 24, 72);
    TextStyle st;
    st.font = Font::SerifBold;
    st.size = 40;
    st.top = Hex(0x7a4214);
    st.bottom = Hex(0x3a1e08);
    // The words keep clear of the wheel above and of the frame's inner line
    // below (the parchment ends 121 below the middle).
    Text(cr, "Loading\xE2\x80\xA6", w / 2.0, h / 2.0 + 56, st);
    // The same style is used again with only size and face changed, so the second line keeps the
    // ink colours of the first.
    st.size = 18;
    st.font = Font::Serif;
    Text(cr, "Hoist the colours, ready the guns!", w / 2.0, h / 2.0 + 92, st);
}

void PaintLoadingWheel(cairo_t* cr, int, int) {
    // Four columns by two rows of 160 pixel cells, which has to agree with the 640 by 320 the
    // picture is registered with.
    Sheet(cr, 4, 2, 160, 160, [](cairo_t* c, int k, int, int) {
        Shadow(c, 84, 86, 66, 66, 0.35);
        // A frame turns the wheel by an eighth of the 45 degrees between spokes, 5.625 degrees.
        // Frame 7 stands at 39.375, and one more step would put the spokes where frame 0 has them,
        // so the loop runs on without a jump in their places.
        ShipWheel(c, 80, 80, 62, k * (M_PI / 4) / 8);
    });
}

// --- Header

void PaintHeaderBar(cairo_t* cr, int w, int h) {
    // A dark wooden beam across the top with a rope along its lower edge.
    cairo_rectangle(cr, 0, 0, w, h - 14);
    SetLinear(cr, 0, 0, 0, h - 14,
              {{0, {0.32, 0.19, 0.09}, 0.96}, {0.6, {0.24, 0.14, 0.06}, 0.96}, {1, {0.14, 0.08, 0.03}, 0.96}});
    cairo_fill(cr);
    Rand r(3);
    cairo_set_line_width(cr, 1.5);
    for (int i = 0; i < 14; ++i) {
        // The lowest grain lines may run under the rope, whose upper edge is at h - 23. That
        // doesn't show, because the rope is painted afterwards.
        double y = r.Uniform(4, h - 20);
        cairo_move_to(cr, 0, y);
        cairo_curve_to(cr, w * 0.3, y + r.Uniform(-5, 5), w * 0.7, y + r.Uniform(-5, 5), w, y);
        SetRgb(cr, {0, 0, 0}, 0.18);
        cairo_stroke(cr);
    }
    // Lower shadow onto the play area.
    cairo_rectangle(cr, 0, h - 14, w, 14);
    SetLinear(cr, 0, h - 14, 0, h, {{0, {0, 0, 0}, 0.45}, {1, {0, 0, 0}, 0}});
    cairo_fill(cr);
    // Rope.
    double y = h - 17;
    // The rope reaches from h - 23 to h - 11, so it covers the joint at h - 14 where the wooden
    // beam stops and the soft shadow begins.
    cairo_rectangle(cr, 0, y - 6, w, 12);
    SetRgb(cr, Hex(0x9a7a44));
    cairo_fill(cr);
    cairo_set_line_width(cr, 4);
    // The strands are gathered into one path and stroked together after the loop. They repeat
    // every 10 pixels and lean 8 across, which gives the twisted look.
    for (double x = -10; x < w; x += 10) {
        cairo_move_to(cr, x, y - 6);
        cairo_line_to(cr, x + 8, y + 6);
    }
    SetRgb(cr, Hex(0xd8b878));
    cairo_stroke(cr);
}

void PaintPause(cairo_t* cr, int w, int) {
    RoundButton(cr, w, Hex(0xb02a20), [](cairo_t* c, double r) {
        // The bars run from -0.62 r to -0.17 r and from 0.17 r to 0.62 r, so the pair is centred.
        // Both are in one path, and IconInk outlines and fills them in one go.
        RoundRect(c, -r * 0.62, -r * 0.75, r * 0.45, r * 1.5, r * 0.12);
        RoundRect(c, r * 0.17, -r * 0.75, r * 0.45, r * 1.5, r * 0.12);
        IconInk(c, r);
    });
}

void HeaderFrame(cairo_t* cr, int w, int h, const std::string& label, double labelW) {
    // A corner radius of half the height turns the frame's ends into half circles.
    RoundRect(cr, 3, 5, w - 6, h - 8, (h - 8) / 2.0);
    SetRgb(cr, {0, 0, 0}, 0.4);
    cairo_fill(cr);
    RoundRect(cr, 2, 2, w - 6, h - 8, (h - 8) / 2.0);
    SetLinear(cr, 0, 2, 0, h - 6, {{0, {0.2, 0.12, 0.06}}, {1, {0.08, 0.05, 0.02}}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    SetRgb(cr, kGold);
    cairo_stroke(cr);
    TextStyle st;
    st.font = Font::SerifCondensedBold;
    st.size = (h - 8) * 0.42;
    st.top = Hex(0xfff0b0);
    st.bottom = kGold;
    st.outline = Hex(0x1a0e06);
    st.outlineWidth = 2;
    if (TextScale() > 1) {
        // The phone's twin: the larger word takes the room it needs.
        SelectFont(cr, st.font, st.size * TextScale());
        // TextWidth measures with the font selected on the context, so the face has to be selected
        // first, at the scaled size. The label area can only grow here; the separator moves right
        // with it and the room for the number shrinks by as much.
        labelW = std::max(labelW, TextWidth(cr, label) + st.outlineWidth + 4);
    }
    // The label is centred in the strip from 8 to 8 + labelW. The frame's body runs from 2 to h -
    // 6, so its middle is h / 2 - 2, not h / 2.
    Text(cr, label, 8 + labelW / 2, h / 2.0 - 2, st);
    // Separator before the number area.
    cairo_move_to(cr, 14 + labelW, 10);
    // To the right of this line the frame stays empty for the number. For "LEVEL" with labelW 110
    // the line stands at 124 and the body ends at 276, which leaves about 150 pixels.
    cairo_line_to(cr, 14 + labelW, h - 14);
    cairo_set_line_width(cr, 1.5);
    SetRgb(cr, kGold, 0.5);
    cairo_stroke(cr);
}

// --- Labels and badge

void PaintLabel(cairo_t* cr, int w, int h, const std::string& word, Rgb top, Rgb bottom, Rgb outline) {
    TextStyle st;
    st.font = Font::SerifBold;
    // Letter size and outline both follow the picture's height: 64 pixels give letters of about 40
    // with an outline setting of about 7. The width only sets the limit, 4 pixels in from both
    // sides.
    st.size = h * 0.62;
    st.top = top;
    st.bottom = bottom;
    st.outline = outline;
    st.outlineWidth = h * 0.11;
    st.shadow = 3;
    st.maxWidth = w - 8;
    Text(cr, word, w / 2.0, h / 2.0, st);
}

void PaintNewRecord(cairo_t* cr, int w, int h) {
    double cx = w / 2.0, cy = h / 2.0 - 6;
    // Star burst behind.
    Glow(cr, cx, cy, 120, Hex(0xfff0a0), 0.6);
    Star(cr, cx, cy, 112, 70, 14, -90);
    SetRgb(cr, Hex(0xffc830), 0.9);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    SetRgb(cr, Hex(0x8a4a00));
    cairo_stroke(cr);
    // The second star is turned 13 degrees against the first. With 14 points there are about 25.7
    // degrees from one to the next, so the pale points fall nearly midway between the darker ones.
    Star(cr, cx, cy, 92, 60, 14, -77);
    SetRgb(cr, Hex(0xffe680), 0.9);
    cairo_fill(cr);
    // Ribbon.
    Banner(cr, cx, cy + 10, 300, 64, "New Record!");
    // Sparkles.
    Rand r(9);
    for (int i = 0; i < 8; ++i) {
        double a = r.Uniform(0, 2 * M_PI), d = r.Uniform(70, 110);
        // The ring of sparkles is stretched sideways to suit the wide picture. At the largest d,
        // 110, they lie up to 165 across and 99 up or down from the middle, which still falls
        // inside 400 by 240.
        Star(cr, cx + d * std::cos(a) * 1.5, cy + d * std::sin(a) * 0.9, 9, 2, 4, 0);
        SetRgb(cr, {1, 1, 1}, 0.9);
        cairo_fill(cr);
    }
}

// --- Windows

void PaintWinPause(cairo_t* cr, int w, int h) {
    // The panel starts 40 pixels down so that the ribbon can straddle its upper edge: the ribbon
    // is 76 high around y = 58 and runs from 20 to 96.
    Panel(cr, 8, 40, w - 16, h - 48, 30, 81);
    Banner(cr, w / 2.0, 58, w * 0.62, 76, "Paused");
    // An anchor watermark.
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0 + 60);
    cairo_set_line_width(cr, 14);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 0, -150);
    cairo_line_to(cr, 0, 110);
    cairo_move_to(cr, -70, -110);
    cairo_line_to(cr, 70, -110);
    cairo_arc_negative(cr, 0, 20, 120, M_PI * 0.95, M_PI * 0.05);
    // The parts of the anchor are one path with a single stroke. At 0.18 opacity, separate strokes
    // would show darker patches wherever they cross.
    SetRgb(cr, Hex(0x8a6a3a), 0.18);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void PaintWinGameOver(cairo_t* cr, int w, int h) {
    Panel(cr, 8, 40, w - 16, h - 48, 30, 82);
    Banner(cr, w / 2.0, 58, w * 0.64, 76, "Game Over");
    InkText(cr, "High Score", w / 2.0 - 170, h / 2.0 - 20, 34);
    // The slot is on the same row as its words and stays blank. It runs from 40 left of the middle
    // to 200 right of it; move both calls together.
    NumberSlot(cr, w / 2.0 + 80, h / 2.0 - 20, 240, 88);
}

void PaintWinComplete(cairo_t* cr, int w, int h) {
    Panel(cr, 8, 40, w - 16, h - 48, 30, 83);
    // A slimmer banner than the other windows': the won stars sit under it
    // with a clear gap, then the two slots, then the buttons' row well inside
    // the frame (the template's places, in pixels here: 2 a design unit).
    Banner(cr, w / 2.0, 54, w * 0.7, 64, "Level Complete");
    InkText(cr, "Score", w / 2.0 - 150, h / 2.0 - 76, 36);
    // The two slots are 80 high and 102 apart, so a gap of 22 stays between them. In the 880 wide
    // picture both run from x = 360 to x = 680.
    NumberSlot(cr, w / 2.0 + 80, h / 2.0 - 76, 320, 80);
    InkText(cr, "Best", w / 2.0 - 150, h / 2.0 + 26, 36);
    NumberSlot(cr, w / 2.0 + 80, h / 2.0 + 26, 320, 80);
    // Three gold stars over the banner's ends.
    for (int i = -1; i <= 1; i += 2) {
        // The loop takes only -1 and 1, so two stars are drawn, 250 pixels to either side of the
        // middle. On the 880 wide picture they land at 190 and 690, on the ribbon itself, which
        // spans 132 to 748.
        Star(cr, w / 2.0 + i * 250, 54, 24, 10, 5);
        SetRgb(cr, kGold);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 2.5);
        SetRgb(cr, kGoldDark);
        cairo_stroke(cr);
    }
}

// Two cells: the empty socket of a star, and the lit star that grows in over it.
void PaintWinStar(cairo_t* cr, int, int h) {
    // Cells are squares of the picture's height, so the picture has to be twice as wide as it is
    // high, as 192 by 96 is.
    Sheet(cr, 2, 1, h, h, [](cairo_t* c, int k, int cw, int ch) {
        const double cx = cw / 2.0, cy = ch / 2.0 + 2, r = ch * 0.46;
        // Cell 0 is the socket: a faint shadow 2 pixels lower, then the hollow itself. The return
        // ends the drawing of this cell only; the lit star below belongs to cell 1.
        if (k == 0) {
            Star(c, cx, cy + 2, r, r * 0.45, 5);
            SetRgb(c, Hex(0x3a2410), 0.35);
            cairo_fill(c);
            Star(c, cx, cy, r * 0.92, r * 0.42, 5);
            SetRgb(c, Hex(0x6a4a2a), 0.45);
            cairo_fill_preserve(c);
            cairo_set_line_width(c, 3);
            SetRgb(c, Hex(0x8a6a3a), 0.8);
            cairo_stroke(c);
            return;
        }
        Glow(c, cx, cy, r * 1.05, Hex(0xfff0a0), 0.55);
        // Drawn around the same centre as the hollow but at the full r instead of 0.92 r, so laid
        // over the socket at full size it covers the hollow.
        Star(c, cx, cy, r, r * 0.45, 5);
        SetRadial(c, cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r, {{0, Hex(0xfff6b0)}, {0.6, kGold}, {1, Hex(0xe89a10)}});
        cairo_fill_preserve(c);
        cairo_set_line_width(c, 3.5);
        SetRgb(c, kGoldDark);
        cairo_stroke(c);
        Star(c, cx - r * 0.18, cy - r * 0.22, r * 0.16, r * 0.06, 4, 0);
        SetRgb(c, {1, 1, 1}, 0.85);
        cairo_fill(c);
    });
}

// The "again" icon: an arrow curling round to where it began.
void AgainIcon(cairo_t* c, double r) {
    // Angles run clockwise on screen because y points down. From -63 to 225 degrees the arc covers
    // 288 degrees and leaves a gap of 72 near the top.
    const double a0 = -M_PI * 0.35, a1 = M_PI * 1.25, rr = r * 0.62;
    cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
    cairo_arc(c, 0, 0, rr, a0, a1);
    cairo_set_line_width(c, r * 0.42);
    SetRgb(c, Hex(0x2a1606), 0.9);
    cairo_stroke(c);
    // A stroke clears the path, so the arc is added a second time. The white line is narrower than
    // the dark one under it, which leaves a dark edge of 0.09 r on both sides.
    cairo_arc(c, 0, 0, rr, a0, a1);
    cairo_set_line_width(c, r * 0.24);
    SetRgb(c, {1, 1, 1});
    cairo_stroke(c);
    // The arrow head at the start of the curl, pointing along it (clockwise).
    const double hx = rr * std::cos(a0), hy = rr * std::sin(a0);
    const double tx = -std::sin(a0), ty = std::cos(a0);     // tangent, clockwise
    const double nx = std::cos(a0), ny = std::sin(a0);      // outward
    // s is half the width of the arrow head. Its tip is 0.9 s ahead of the arc's end point and its
    // base 0.35 s behind, so the head is 1.25 s long and overlaps the line.
    const double s = r * 0.42;
    cairo_move_to(c, hx + tx * s * 0.9, hy + ty * s * 0.9);
    cairo_line_to(c, hx - tx * s * 0.35 + nx * s, hy - ty * s * 0.35 + ny * s);
    cairo_line_to(c, hx - tx * s * 0.35 - nx * s, hy - ty * s * 0.35 - ny * s);
    cairo_close_path(c);
    IconInk(c, r);
}

// The one look of "play this level again" (pause Restart, game-over Retry,
// level-complete Replay): a blue plank with the again icon before its word.
void AgainPlank(cairo_t* cr, int w, int h, const std::string& word) {
    PlankButton(cr, w, h, Hex(0x2a6aa8), "");
    // These repeat the face measures of PlankButton (6 from the top, h - 14 high). If the plank's
    // margins change, they have to change here too, or icon and word leave the middle of the face.
    const double bh = h - 14, r = bh * 0.28, cy = 6 + bh / 2;
    TextStyle st;
    st.font = Font::SerifBold;
    st.size = bh * 0.5;   // the size of every plank's word
    st.top = Hex(0xffffff);
    st.bottom = Hex(0xffe6a0);
    st.outline = Darker(Hex(0x2a6aa8), 0.75);
    st.outlineWidth = bh * 0.1;
    st.shadow = 2;
    SelectFont(cr, st.font, st.size);
    // Icon, gap and word together are allowed w - 36. For a plank 256 by 104, r is 25.2 and the
    // gap 12.6, so the word may take at most 157. SelectFont has to come first, since the width is
    // measured in the selected font.
    const double gap = r * 0.5, textW = std::min(TextWidth(cr, word), w - 36 - 2 * r - gap);
    st.maxWidth = textW;
    // Icon and word are centred as one group, so a short word pulls the icon inwards too. At the
    // width limit the group starts 18 pixels from the left edge.
    const double left = (w - (2 * r + gap + textW)) / 2;
    cairo_save(cr);
    cairo_translate(cr, left + r, cy);
    AgainIcon(cr, r);
    cairo_restore(cr);
    Text(cr, word, left + 2 * r + gap + textW / 2, cy, st);
}

// --- Aim guide and progress bar

void PaintGuideDot(cairo_t* cr, int w, int) {
    const double c = w / 2.0;
    Glow(cr, c, c, c, {1, 1, 1}, 0.3);
    // The dark disc is wider than the pale one painted over it, so a dark rim of 0.09 w remains,
    // and the dot stands out on light ground as well as on dark.
    Circle(cr, c, c, w * 0.36);
    SetRgb(cr, Hex(0x1a1008), 0.6);
    cairo_fill(cr);
    Circle(cr, c, c, w * 0.27);
    SetRgb(cr, Hex(0xfffbe8));
    cairo_fill(cr);
}

void PaintGuideRing(cairo_t* cr, int w, int) {
    const double c = w / 2.0, r = w * 0.4;
    Circle(cr, c, c, r);
    cairo_set_line_width(cr, w * 0.08);
    SetRgb(cr, Hex(0x1a1008), 0.45);
    cairo_stroke(cr);
    // A dashed white ring: a ghost of the ball where the shot lands.
    const double dashes[] = {r * 0.42, r * 0.22};
    // The unbroken dark ring below is wider than the dashes, so it also shows in their gaps. A
    // dash and a gap take 0.64 r, and the circle holds about 9.8 of these, so the last gap is
    // shorter than the others.
    cairo_set_dash(cr, dashes, 2, 0);
    Circle(cr, c, c, r);
    cairo_set_line_width(cr, w * 0.045);
    SetRgb(cr, Hex(0xfffbe8), 0.95);
    cairo_stroke(cr);
    // Dashing stays in the cairo state until it is changed, so it is turned off for whatever is
    // drawn next.
    cairo_set_dash(cr, nullptr, 0, 0);
}

// The slot the progress bar fills: a dark groove with a gold rim.
void PaintBarTrack(cairo_t* cr, int w, int h) {
    RoundRect(cr, 2, 3, w - 4, h - 4, (h - 4) / 2.0);
    SetRgb(cr, {0, 0, 0}, 0.35);
    cairo_fill(cr);
    RoundRect(cr, 2, 2, w - 4, h - 5, (h - 5) / 2.0);
    SetLinear(cr, 0, 2, 0, h - 3, {{0, {0.06, 0.04, 0.02}}, {1, {0.18, 0.11, 0.05}}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    SetRgb(cr, kGold, 0.85);
    cairo_stroke(cr);
}

// The fill: sea-green to gold, with a shine along its top. Drawn to the
// slot's inner size, so any share of it can be shown by cropping.
void PaintBarFill(cairo_t* cr, int w, int h) {
    // Inset further than the track's rim, whose inner edge is a little over 3 pixels in. Track and
    // fill are both registered at 400 by 40, so laid at the same place they line up.
    RoundRect(cr, 5, 6, w - 10, h - 12, (h - 12) / 2.0);
    // The gradient spans the whole bar and not the part on show, so a colour belongs to a
    // position: cropped to half its length the bar ends in green, and gold appears only past 55%.
    SetLinear(cr, 0, 0, w, 0, {{0, Hex(0x1f9a8a)}, {0.55, Hex(0x7ac83a)}, {1, Hex(0xffd54a)}});
    cairo_fill(cr);
    RoundRect(cr, 9, 8, w - 18, (h - 12) * 0.35, (h - 12) * 0.17);
    SetRgb(cr, {1, 1, 1}, 0.35);
    cairo_fill(cr);
}

// The mark at the bar's end once the target is reached: a gold star.
void PaintBarMark(cairo_t* cr, int w, int) {
    const double c = w / 2.0;
    Glow(cr, c, c, c, Hex(0xfff0a0), 0.7);
    Star(cr, c, c + 1, w * 0.4, w * 0.18, 5);
    // The highlight's offset and inner radius are in pixels and fit the 64 pixel picture, while
    // the rest scales with w. Another picture size needs these numbers adjusted.
    SetRadial(cr, c - 6, c - 6, 2, c, c, w * 0.4, {{0, Hex(0xfff6b0)}, {1, Hex(0xf0a818)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    SetRgb(cr, Hex(0x6a3a06));
    cairo_stroke(cr);
}

// The settings window's aim-guide switch: three cells, one per setting.
void PaintAimGuideSwitch(cairo_t* cr, int w, int h) {
    static const char* kLabels[3] = {"Stages 1-2", "Always", "Off"};
    static const Rgb kFaces[3] = {Hex(0x2a6aa8), Hex(0x3a9a2a), Hex(0xa0602a)};
    // Whole-number division: 600 gives three cells of 200. A width that can't be divided by three
    // would leave a thin empty strip at the right.
    const int cw = w / 3;
    for (int k = 0; k < 3; ++k) {
        cairo_save(cr);
        // PlankButton draws from its own (0, 0), so the origin is moved to the cell first.
        cairo_translate(cr, k * cw, 0);
        PlankButton(cr, cw, h, kFaces[k], kLabels[k]);
        cairo_restore(cr);
    }
}


void PaintSoundBox(cairo_t* cr, int w, int h) {
    RoundRect(cr, 8, 10, w - 16, h - 16, 16);
    SetRgb(cr, {0, 0, 0}, 0.35);
    cairo_fill(cr);
    RoundRect(cr, 6, 6, w - 16, h - 16, 16);
    SetLinear(cr, 0, 6, 0, h - 10, {{0, {0.98, 0.93, 0.78}}, {1, {0.82, 0.7, 0.48}}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    SetRgb(cr, kGoldDark);
    cairo_stroke(cr);
    // A small speaker in the corner, so the box reads as the sound switch.
    double s = 0.28 * w, x = w - 6 - s - 6, y = h - 10 - s - 4;
    // The outline is a box 0.3 s wide that opens into a cone at 0.62 s. At 112 pixels s is about
    // 31, which puts the speaker in the lower right part of the box.
    cairo_move_to(cr, x, y + s * 0.35);
    cairo_line_to(cr, x + s * 0.3, y + s * 0.35);
    cairo_line_to(cr, x + s * 0.62, y);
    cairo_line_to(cr, x + s * 0.62, y + s);
    cairo_line_to(cr, x + s * 0.3, y + s * 0.65);
    cairo_line_to(cr, x, y + s * 0.65);
    cairo_close_path(cr);
    SetRgb(cr, Hex(0x6a4a2a), 0.55);
    cairo_fill(cr);
}

void PaintTick(cairo_t* cr, int w, int h) {
    cairo_move_to(cr, w * 0.18, h * 0.52);
    cairo_line_to(cr, w * 0.42, h * 0.76);
    cairo_line_to(cr, w * 0.86, h * 0.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, w * 0.2);
    SetRgb(cr, Hex(0x0a3a0a));
    // One path, stroked twice: the green line is narrower than the dark one beneath, which leaves
    // an edge of 0.035 w, about 4 pixels at 112.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, w * 0.13);
    SetRgb(cr, Hex(0x3ac040));
    cairo_stroke(cr);
}

void PaintClose(cairo_t* cr, int w, int) {
    RoundButton(cr, w, Hex(0xb02a20), [](cairo_t* c, double r) {
        // The cross is made of open lines, which enclose no area, so IconInk with its white fill
        // would not work here. A dark stroke and a narrower white one take its place.
        cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(c, -r * 0.6, -r * 0.6);
        cairo_line_to(c, r * 0.6, r * 0.6);
        cairo_move_to(c, r * 0.6, -r * 0.6);
        cairo_line_to(c, -r * 0.6, r * 0.6);
        cairo_set_line_width(c, r * 0.5);
        SetRgb(c, Hex(0x2a1606), 0.9);
        cairo_stroke_preserve(c);
        cairo_set_line_width(c, r * 0.3);
        SetRgb(c, {1, 1, 1});
        cairo_stroke(c);
    });
}

// --- Digit sets

struct DigitSet {
    // Goes into the picture's name after "digits_", so a change here renames the picture as well.
    const char* name;
    // Size of one digit's cell; the whole strip is ten cells wide.
    int cw, ch;
    Font font;
    Rgb top, bottom, outline;
    // Outline width as a share of the cell's height: 0.14 of 56 gives 7.84.
    double outlineFrac;
};

// The table has to live as long as the program does: AddInterface registers painters that refer to
// these entries directly instead of copying them.
const DigitSet kDigitSets[8] = {
    {"LevelNum", 40, 56, Font::SansBold, Hex(0xffffff), Hex(0xdde6f0), Hex(0x1a1410), 0.14},
    {"LevelScore", 40, 56, Font::SansBold, Hex(0xfff6b0), Hex(0xf0a818), Hex(0x2a1404), 0.14},
    {"LevelHScore", 40, 56, Font::SansBold, Hex(0xffffff), Hex(0xa8b8c8), Hex(0x141a22), 0.14},
    {"WinNum", 56, 80, Font::SerifBold, Hex(0xfff2a0), Hex(0xe89a10), Hex(0x4a2208), 0.13},
    {"ScoreNum2", 36, 52, Font::SansBold, Hex(0xffffff), Hex(0xd8f0ff), Hex(0x12307a), 0.16},
    {"ScoreNum3", 36, 52, Font::SansBold, Hex(0xfff27a), Hex(0xff8a10), Hex(0x8a1008), 0.16},
    {"ScoreNum4", 28, 40, Font::SerifBold, Hex(0x5a3010), Hex(0x2a1404), Hex(0xfff0c8), 0.14},
    {"ScoreNum5", 24, 36, Font::SansCondensedBold, Hex(0xfff2a0), Hex(0xe8a020), Hex(0x2a1404), 0.16},
};

void PaintDigits(cairo_t* cr, const DigitSet& d) {
    // Cell k holds the digit k and the cells are equally wide, so a digit's left edge is simply k
    // * cw.
    Sheet(cr, 10, 1, d.cw, d.ch, [&](cairo_t* c, int k, int cw, int ch) {
        TextStyle st;
        st.font = d.font;
        st.size = ch * 0.82;
        st.top = d.top;
        st.bottom = d.bottom;
        st.outline = d.outline;
        st.outlineWidth = ch * d.outlineFrac;
        // Leaves half a pixel free on both sides of the cell, so that a digit at the limit stays
        // out of its neighbour's cell.
        st.maxWidth = cw - 1;
        Text(c, std::string(1, static_cast<char>('0' + k)), cw / 2.0, ch / 2.0, st);
    });
}

// --- Popups

void PaintPopupBg(cairo_t* cr, int w, int h) { Panel(cr, 8, 8, w - 16, h - 16, 28, 91); }

void PaintPopupText(cairo_t* cr, int w, int h, const std::string& t, bool title) {
    // Titles share the outlined look of the header labels at 0.62 of the height; messages are
    // plain ink at 0.42. That makes about 52 pixels for a title of 84 and about 34 for a message
    // of 80.
    if (title) {
        PaintLabel(cr, w, h, t, Hex(0xfff6c0), kGold, Hex(0x3a1806));
    } else {
        TextStyle st;
        st.font = Font::Serif;
        st.size = h * 0.42;
        st.top = Hex(0x5a3414);
        st.bottom = Hex(0x3a1e08);
        st.maxWidth = w - 10;
        Text(cr, t, w / 2.0, h / 2.0, st);
    }
}

// --- Hints

void HintBall(cairo_t* cr, double x, double y, double r, Rgb c) {
    Circle(cr, x, y, r);
    SetRadial(cr, x - r * 0.35, y - r * 0.4, r * 0.1, x, y, r, {{0, Lighter(c, 0.55)}, {1, Darker(c, 0.45)}});
    cairo_fill(cr);
}

// The input a hint's words speak to.
enum class HintInput { Touch, Keys, Pad };

// A cannon seen from above, turned `deg` from up, its ring radius r.
void HintCannon(cairo_t* cr, double x, double y, double r, double deg, bool lit) {
    // The glow goes under everything else, so it shows only as a halo round the cannon.
    if (lit) Glow(cr, x, y, r * 1.7, Hex(0xfff0a0), 0.8);
    Shadow(cr, x + 2, y + 4, r, r * 0.9, 0.35);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, deg * M_PI / 180);
    // The barrel runs from 0.25 r to 1.75 r from the centre and is painted before the ring, which
    // hides its inner part; 0.75 r stays in view. It is drawn pointing up, so the rotation turns
    // it clockwise by deg.
    RoundRect(cr, -r * 0.22, -r * 1.75, r * 0.44, r * 1.5, r * 0.1);
    SetLinear(cr, -r * 0.22, 0, r * 0.22, 0, {{0, Hex(0x2a2e34)}, {0.5, Hex(0x7a8290)}, {1, Hex(0x2a2e34)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    SetRgb(cr, Hex(0x14161a));
    cairo_stroke(cr);
    // The rotation ends here, so the highlight on the round base stays at the upper left whichever
    // way the barrel points.
    cairo_restore(cr);
    Circle(cr, x, y, r);
    SetRadial(cr, x - r * 0.3, y - r * 0.3, r * 0.1, x, y, r, {{0, Hex(0xb07a3a)}, {1, Hex(0x5a3414)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    SetRgb(cr, kGold);
    cairo_stroke(cr);
    Circle(cr, x, y, r * 0.5);
    SetRgb(cr, Hex(0x2a1606));
    cairo_fill(cr);
}

// A key cap with its word.
void HintKey(cairo_t* cr, double cx, double cy, double w, double h, const std::string& word) {
    RoundRect(cr, cx - w / 2 + 1, cy - h / 2 + 3, w, h, 7);
    SetRgb(cr, {0, 0, 0}, 0.35);
    cairo_fill(cr);
    RoundRect(cr, cx - w / 2, cy - h / 2, w, h, 7);
    SetLinear(cr, 0, cy - h / 2, 0, cy + h / 2, {{0, Hex(0xfffaf0)}, {1, Hex(0xcfc2a6)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    SetRgb(cr, Hex(0x3a2a18));
    cairo_stroke(cr);
    TextStyle st;
    st.font = Font::SerifBold;
    st.size = h * 0.5;
    st.top = Hex(0x3a2a18);
    st.bottom = Hex(0x1a1008);
    st.maxWidth = w - 8;
    Text(cr, word, cx, cy, st);
}

// A round pad button with its letter.
void HintPadButton(cairo_t* cr, double cx, double cy, double r, Rgb face, const std::string& letter) {
    Circle(cr, cx + 1, cy + 3, r);
    SetRgb(cr, {0, 0, 0}, 0.35);
    cairo_fill(cr);
    Circle(cr, cx, cy, r);
    SetRadial(cr, cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r, {{0, Lighter(face, 0.5)}, {1, Darker(face, 0.3)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    SetRgb(cr, Darker(face, 0.6));
    cairo_stroke(cr);
    TextStyle st;
    st.font = Font::SerifBold;
    st.size = r * 1.1;
    // Only outline and size are set here; the fill colours of the letter are the defaults of
    // TextStyle.
    st.outline = Darker(face, 0.7);
    st.outlineWidth = 2;
    Text(cr, letter, cx, cy, st);
}

// A fingertip touching (cx, cy), with the ripple of the touch.
void HintFinger(cairo_t* cr, double cx, double cy, double s) {
    // Two rings, the outer one twice as wide and half as strong: radius 0.35 s at 0.8 opacity,
    // then 0.7 s at 0.4.
    for (int k = 1; k <= 2; ++k) {
        Circle(cr, cx, cy, s * 0.35 * k);
        cairo_set_line_width(cr, 2);
        SetRgb(cr, {1, 1, 1}, 0.8 / k);
        cairo_stroke(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Turns the hand by about 20 degrees so that it comes in from the lower right. The pivot is
    // the touched point, so the fingertip, which starts just 0.05 s above it, stays in place.
    cairo_rotate(cr, -0.35);
    RoundRect(cr, -s * 0.18, -s * 0.05, s * 0.36, s * 0.9, s * 0.18);
    RoundRect(cr, -s * 0.2, s * 0.45, s * 0.85, s * 0.7, s * 0.25);
    SetLinear(cr, -s * 0.2, 0, s * 0.6, 0, {{0, Hex(0xf6d2b0)}, {1, Hex(0xd8a880)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    SetRgb(cr, Hex(0x5a3414));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Two lines of words, dark ink, each kept inside the picture.
void HintWords(cairo_t* cr, int w, const std::string& a, const std::string& b) {
    TextStyle st;
    st.font = Font::SerifBold;
    st.size = 34;
    st.top = Hex(0x5a3414);
    st.bottom = Hex(0x3a1e08);
    st.maxWidth = w - 36;
    // A single line goes at 150, between the two places (128 and 170) that a pair of lines takes.
    // An empty b means there is no second line.
    Text(cr, a, w / 2.0, b.empty() ? 150 : 128, st);
    if (!b.empty()) Text(cr, b, w / 2.0, 170, st);
}

void PaintHint(cairo_t* cr, int w, int h, int n, HintInput input = HintInput::Touch) {
    // The row number is the n of the picture's name, so the order must not change on its own. The
    // branches below also choose their drawing by n, and n has to be from 0 to 11.
    static const char* kTips[12][2] = {
        {"Drag to aim,", "let go to fire!"},         {"Match three of a colour", "to burst them!"},
        {"Close a gap of one colour:", "combo!"},     {"Burst with every shot:", "chain bonus!"},
        {"Tap another cannon", "to fire from it."},  {"Hit the coin", "for 400 points."},
        {"Backwards ball:", "the chain rolls back."}, {"Bomb ball: it blasts", "every ball near it."},
        {"Clock ball: the chain", "stops for 5 s."},  {"Keep the balls", "out of the hole!"},
        {"Reach the target:", "no new balls come."},  {"Clear the track", "to win the level!"}};
    static const Rgb kCol[4] = {Hex(0xe3262b), Hex(0x2c62e6), Hex(0x2fb33a), Hex(0xf6cf1c)};
    RoundRect(cr, 4, 4, w - 8, h - 8, 20);
    SetRgb(cr, Hex(0xf4e4bc), 0.92);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    SetRgb(cr, kGoldDark);
    cairo_stroke(cr);
    const double cx = w / 2.0;
    // Copies, because the branches for keys and pad put other words in their place. For touch, the
    // words of the table stay.
    std::string a = kTips[n][0], b = kTips[n][1];
    // The picture above the words, a quarter larger than drawn below.
    cairo_save(cr);
    // Moves the origin to (cx, 58), scales, and moves it back, so that point stays put and the
    // rest grows around it. In a picture 480 by 200, shapes may go at most 192 to either side of
    // cx and no higher than y = 11.6, or they leave the picture.
    cairo_translate(cr, cx, 58);
    cairo_scale(cr, 1.25, 1.25);
    cairo_translate(cr, -cx, -58);
    if (n == 0) {
        // The cannon, its dotted aim and the ball on its way; then the input.
        HintCannon(cr, cx - 130, 62, 24, 65, false);
        for (int i = 0; i < 6; ++i) {
            // The dots climb 5 pixels for every 22 across and stop at cx + 20, short of the ball
            // at cx + 50.
            Circle(cr, cx - 90 + i * 22, 66 - i * 5, 3.5);
            SetRgb(cr, Hex(0x5a3414), 0.7);
            cairo_fill(cr);
        }
        HintBall(cr, cx + 50, 36, 15, kCol[0]);
        if (input == HintInput::Touch) {
            HintFinger(cr, cx + 130, 52, 44);
        } else if (input == HintInput::Keys) {
            HintKey(cr, cx + 105, 44, 34, 30, "\xE2\x97\x80");
            HintKey(cr, cx + 145, 44, 34, 30, "\xE2\x96\xB6");
            HintKey(cr, cx + 125, 80, 92, 24, "Space");
            a = "Arrow keys aim,";
            b = "Space fires!";
        } else {
            Circle(cr, cx + 108, 60, 22);
            SetRgb(cr, Hex(0x2a2e34));
            cairo_fill(cr);
            Circle(cr, cx + 108, 60, 13);
            SetRgb(cr, Hex(0x6a7280));
            cairo_fill(cr);
            HintPadButton(cr, cx + 160, 60, 18, Hex(0x3a9a2a), "A");
            a = "The stick aims,";
            b = "A fires!";
        }
    } else if (n == 1) {
        // Three of a colour meet and burst: a spark behind them, a shot
        // arriving at the end of the run.
        Glow(cr, cx + 10, 58, 70, Hex(0xfff0a0), 0.9);
        Star(cr, cx + 10, 58, 44, 20, 8);
        SetRgb(cr, Hex(0xffe070), 0.55);
        cairo_fill(cr);
        HintBall(cr, cx - 110, 58, 20, kCol[1]);
        for (int i = 0; i < 2; ++i) HintBall(cr, cx - 30 + i * 40, 58, 20, kCol[0]);
        HintBall(cr, cx + 110, 58, 20, kCol[3]);
        // The third red ball is about 46 pixels from its nearest neighbour, and two radii make 40,
        // so a small gap shows that it is still arriving. The short line behind it marks where it
        // came from.
        HintBall(cr, cx + 52, 40, 20, kCol[0]);
        cairo_move_to(cr, cx + 88, 14);
        cairo_line_to(cr, cx + 66, 28);
        cairo_set_line_width(cr, 4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetRgb(cr, Hex(0x5a3414), 0.6);
        cairo_stroke(cr);
    } else if (n == 4) {
        // Two cannons, the other one lit, and the way to pick it.
        HintCannon(cr, cx - 120, 62, 24, 20, false);
        HintCannon(cr, cx + 10, 62, 24, -20, true);
        if (input == HintInput::Touch) {
            HintFinger(cr, cx + 22, 66, 40);
        } else if (input == HintInput::Keys) {
            HintKey(cr, cx + 130, 58, 70, 34, "Tab");
            a = "Tab picks";
            b = "another cannon.";
        } else {
            HintKey(cr, cx + 95, 58, 48, 28, "LB");
            HintKey(cr, cx + 150, 58, 48, 28, "RB");
            a = "The shoulder buttons";
            b = "switch the cannon.";
        }
    } else {
        // A small row of balls as illustration; the tip's own colour leads.
        for (int i = 0; i < 5; ++i) HintBall(cr, cx - 88 + i * 44, 58, 20, kCol[(n + (i < 3 ? 0 : i)) % 4]);
    }
    // Ends the enlargement before the words are written, so their size and places are in plain
    // picture pixels. It also drops the round line caps set in the burst picture.
    cairo_restore(cr);
    HintWords(cr, w, a, b);
}

void PaintHintArrow(cairo_t* cr, int, int) {
    Sheet(cr, 4, 1, 128, 128, [](cairo_t* c, int k, int, int) {
        // The four frames are shifted by 0, 10, 0 and -10 pixels, so the arrow bobs and the loop
        // closes smoothly. At the lowest the tip is at 120, which leaves room for the outline in
        // the 128 pixel cell.
        double dy = 10 * std::sin(k * M_PI / 2);
        cairo_move_to(c, 64, 110 + dy);
        cairo_line_to(c, 104, 62 + dy);
        cairo_line_to(c, 78, 62 + dy);
        cairo_line_to(c, 78, 14 + dy);
        cairo_line_to(c, 50, 14 + dy);
        cairo_line_to(c, 50, 62 + dy);
        cairo_line_to(c, 24, 62 + dy);
        cairo_close_path(c);
        cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(c, 6);
        SetRgb(c, Hex(0x5a0a06));
        cairo_stroke_preserve(c);
        SetRgb(c, Hex(0xe8402a));
        cairo_fill(c);
    });
}

}  // namespace

// An entry is a name, a size in pixels and a painter called with that size. Painters that need a
// word or a colour as well are wrapped in a small lambda. Sheets must be registered at cells times
// cell size, or their frames won't fill the picture exactly.
void AddInterface(Pictures& out) {
    out.push_back(Bleed("loading_bg", 800, 480, PaintLoadingBg));
    out.push_back({"loading_wheel", 640, 320, PaintLoadingWheel});
    // The page's 800 units and the bleed at both sides and above (Paint.h).
    out.push_back({"header_bar", 2 * (800 + 2 * kBleedX), 2 * (50 + kBleedY), PaintHeaderBar});
    out.push_back({"btn_pause", 96, 96, PaintPause});
    out.push_back({"frame_level", 280, 72, [](cairo_t* cr, int w, int h) { HeaderFrame(cr, w, h, "LEVEL", 110); }});
    out.push_back({"frame_score", 360, 72, [](cairo_t* cr, int w, int h) { HeaderFrame(cr, w, h, "SCORE", 112); }});
    out.push_back({"frame_best", 360, 72, [](cairo_t* cr, int w, int h) { HeaderFrame(cr, w, h, "BEST", 112); }});
    out.push_back({"label_combo", 160, 64, [](cairo_t* cr, int w, int h) {
                       PaintLabel(cr, w, h, "Combo", Hex(0xfff27a), Hex(0xff8a10), Hex(0x8a1008));
                   }});
    out.push_back({"label_chain", 160, 64, [](cairo_t* cr, int w, int h) {
                       PaintLabel(cr, w, h, "Chain", Hex(0xd8ffff), Hex(0x30c0ff), Hex(0x0a2a6a));
                   }});
    out.push_back({"label_coin", 160, 64, [](cairo_t* cr, int w, int h) {
                       PaintLabel(cr, w, h, "Coin", Hex(0xfff6c0), Hex(0xf0b020), Hex(0x5a2a04));
                   }});
    out.push_back({"new_record", 400, 240, PaintNewRecord});
    out.push_back({"win_pause", 720, 560, PaintWinPause});
    out.push_back({"win_gameover", 800, 600, PaintWinGameOver});
    out.push_back({"win_complete", 880, 640, PaintWinComplete});
    // Plank colours carry meaning across the windows: green goes on, brown leaves or declines, and
    // the blue of AgainPlank plays the level again.
    out.push_back({"btn_resume", 400, 112, [](cairo_t* cr, int w, int h) { PlankButton(cr, w, h, Hex(0x3a9a2a), "Resume"); }});
    out.push_back({"btn_menu", 400, 112, [](cairo_t* cr, int w, int h) { PlankButton(cr, w, h, Hex(0xa0602a), "Menu"); }});
    out.push_back({"btn_back", 400, 112, [](cairo_t* cr, int w, int h) { PlankButton(cr, w, h, Hex(0xa0602a), "Back"); }});
    out.push_back({"btn_next", 400, 112, [](cairo_t* cr, int w, int h) { PlankButton(cr, w, h, Hex(0x3a9a2a), "Next"); }});
    // Playing a level again: retry after a loss, restart from the pause
    // window, replay after a win.
    out.push_back({"btn_retry", 300, 104, [](cairo_t* cr, int w, int h) { AgainPlank(cr, w, h, "Retry"); }});
    out.push_back({"btn_replay", 300, 104, [](cairo_t* cr, int w, int h) { AgainPlank(cr, w, h, "Replay"); }});
    out.push_back({"btn_restart", 256, 104, [](cairo_t* cr, int w, int h) { AgainPlank(cr, w, h, "Restart"); }});
    // A calm try (the chains at three quarters of their speed), offered on
    // the game-over window after three losses in a row; the same plank marks
    // the level-complete window of a calm win.
    out.push_back({"btn_calm", 320, 96, [](cairo_t* cr, int w, int h) { PlankButton(cr, w, h, Hex(0x1f7a8c), "Calm Seas"); }});
    out.push_back({"calm_mark", 320, 96, [](cairo_t* cr, int w, int h) { PlankButton(cr, w, h, Hex(0x5aa8b8), "Calm Seas"); }});
    out.push_back({"btn_menu_short", 224, 104, [](cairo_t* cr, int w, int h) { PlankButton(cr, w, h, Hex(0xa0602a), "Menu"); }});
    out.push_back({"win_star", 192, 96, PaintWinStar});
    out.push_back({"guide_dot", 32, 32, PaintGuideDot});
    out.push_back({"guide_ring", 96, 96, PaintGuideRing});
    out.push_back({"bar_track", 400, 40, PaintBarTrack});
    out.push_back({"bar_fill", 400, 40, PaintBarFill});
    out.push_back({"bar_mark", 64, 64, PaintBarMark});
    out.push_back({"btn_aimguide", 600, 88, PaintAimGuideSwitch});
    // The settings window's third row label, in the ink and size of the
    // backdrop's "Music" and "Effects".
    out.push_back({"label_aimguide", 280, 64, [](cairo_t* cr, int w, int h) {
                       // Ends at the picture's right edge (the window puts that at x -62).
                       // Two words where the others have one: in the condensed cut
                       // of the same serif, so they keep clear of the parchment's
                       // inner border on their left.
                       TextStyle st;
                       st.font = Font::SerifCondensedBold;
                       st.size = 32;
                       st.top = Hex(0x6a3a14);
                       st.bottom = Hex(0x3a1e08);
                       // The width is needed to place the text by its right edge, so the font is
                       // selected first, with TextScale included.
                       SelectFont(cr, st.font, st.size * TextScale());
                       // Text is centred on the x it gets, so half the measured width is taken off
                       // the right edge, w - 2. Longer words would grow to the left.
                       Text(cr, "Aim guide", w - 2 - TextWidth(cr, "Aim guide") / 2, h / 2.0, st);
                   }});
    out.push_back({"btn_close", 88, 88, PaintClose});
    out.push_back({"btn_sound", 112, 112, PaintSoundBox});
    out.push_back({"tick", 112, 112, PaintTick});
    // The painter keeps a reference to the entry of the static table, not to a loop copy, so it
    // stays valid after the loop. With "auto d" it would be left dangling.
    for (const auto& d : kDigitSets)
        out.push_back({std::string("digits_") + d.name, d.cw * 10, d.ch, [&d](cairo_t* cr, int, int) { PaintDigits(cr, d); }});
    out.push_back({"popup_bg", 640, 480, PaintPopupBg});
    // Static, because the painters read these arrays after AddInterface has returned. Only the
    // index i is captured, by value.
    static const char* kTitles[3] = {"Enjoying Broadside?", "Thank you!", "Try this game"};
    static const char* kMessages[3] = {"Please rate us!", "We will do better.", "Another voyage awaits"};
    static const char* kButtons[4] = {"Like", "No", "Download", "Later"};
    for (int i = 0; i < 3; ++i) {
        out.push_back({"popup_title_" + std::to_string(i), 480, 84,
                       [i](cairo_t* cr, int w, int h) { PaintPopupText(cr, w, h, kTitles[i], true); }});
        out.push_back({"popup_message_" + std::to_string(i), 560, 80,
                       [i](cairo_t* cr, int w, int h) { PaintPopupText(cr, w, h, kMessages[i], false); }});
    }
    for (int i = 0; i < 4; ++i)
        out.push_back({"popup_button_" + std::to_string(i), 240, 70, [i](cairo_t* cr, int w, int h) {
                           // Buttons 0 and 2, "Like" and "Download", are the green ones; "No" and
                           // "Later" get the brown of the buttons that leave.
                           PlankButton(cr, w, h, i == 0 || i == 2 ? Hex(0x3a9a2a) : Hex(0xa0602a), kButtons[i]);
                       }});
    out.push_back({"popup_bottom", 320, 80, [](cairo_t* cr, int w, int h) { PlankButton(cr, w, h, Hex(0xa0602a), "Close"); }});
    out.push_back({"popup_bg_short", 640, 380, PaintPopupBg});
    out.push_back({"popup_icon_frame", 160, 160, [](cairo_t* cr, int w, int h) {
                       // A stand-in icon until (or unless) the real one arrives:
                       // a little ship under sail on a round of sea.
                       RoundRect(cr, 10, 10, w - 20, h - 20, 20);
                       SetLinear(cr, 0, 10, 0, h - 10, {{0, Hex(0x8fd0f0)}, {0.6, Hex(0x2a7ab8)}, {1, Hex(0x12406a)}});
                       cairo_fill(cr);
                       cairo_save(cr);
                       // The origin moves to the middle and a little below half height, so the
                       // ship is drawn in coordinates around its own hull.
                       cairo_translate(cr, w / 2.0, h * 0.56);
                       cairo_move_to(cr, -44, 10);
                       cairo_line_to(cr, 44, 10);
                       cairo_line_to(cr, 30, 30);
                       cairo_line_to(cr, -32, 30);
                       cairo_close_path(cr);
                       SetRgb(cr, Hex(0x6a3a14));
                       cairo_fill(cr);
                       cairo_rectangle(cr, -3, -52, 6, 62);
                       SetRgb(cr, Hex(0x3a2008));
                       cairo_fill(cr);
                       for (int k = 0; k < 2; ++k) {
                           // The second sail starts 30 lower and is 4 narrower on each side. A
                           // sail bellies down to about 28.5 below its start, so the two don't
                           // touch.
                           const double y0 = -48 + k * 30, half = 26 - k * 4;
                           cairo_move_to(cr, -half, y0);
                           cairo_curve_to(cr, -half + 6, y0 + 12, half - 6, y0 + 12, half, y0);
                           cairo_line_to(cr, half - 4, y0 + 24);
                           cairo_curve_to(cr, half - 10, y0 + 30, -half + 10, y0 + 30, -half + 4, y0 + 24);
                           cairo_close_path(cr);
                           SetRgb(cr, Hex(0xfff6e0));
                           cairo_fill(cr);
                       }
                       cairo_restore(cr);
                       // The rim is painted last. Its dark stroke covers 2 to 10 pixels from the
                       // edge and so meets the border of the sea at 10; the narrow gold stroke
                       // then runs along its middle.
                       RoundRect(cr, 6, 6, w - 12, h - 12, 22);
                       cairo_set_line_width(cr, 8);
                       SetRgb(cr, kGoldDark);
                       cairo_stroke_preserve(cr);
                       cairo_set_line_width(cr, 3);
                       SetRgb(cr, kGold);
                       cairo_stroke(cr);
                   }});
    // The hints test scene's texts, one row and four rows, in the hints' ink.
    out.push_back({"scene_hint_short", 480, 60, [](cairo_t* cr, int w, int h) {
                       TextStyle st;
                       st.font = Font::SerifBold;
                       st.size = 34;
                       st.top = Hex(0x5a3414);
                       st.bottom = Hex(0x3a1e08);
                       Text(cr, "Fire!", w / 2.0, h / 2.0, st);
                   }});
    out.push_back({"scene_hint_long", 480, 216, [](cairo_t* cr, int w, int) {
                       static const char* kLines[4] = {"Match three of a colour", "to burst them; close a", "gap of one colour for",
                                                       "a combo. Keep them out!"};
                       TextStyle st;
                       st.font = Font::SerifBold;
                       st.size = 32;
                       st.top = Hex(0x5a3414);
                       st.bottom = Hex(0x3a1e08);
                       st.maxWidth = w - 24;
                       // Rows 52 apart, at 30, 82, 134 and 186, which fills the height of 216
                       // evenly.
                       for (int i = 0; i < 4; ++i) Text(cr, kLines[i], w / 2.0, 30 + i * 52, st);
                   }});
    out.push_back({"hint_bg", 560, 320, [](cairo_t* cr, int w, int h) { Panel(cr, 6, 6, w - 12, h - 12, 24, 95); }});
    // The count has to match the rows of kTips in PaintHint. These are the touch versions, as no
    // input is given.
    for (int i = 0; i < 12; ++i)
        out.push_back({"hint_" + std::to_string(i), 480, 200, [i](cairo_t* cr, int w, int h) { PaintHint(cr, w, h, i); }});
    // The first hints that name a control, worded for the keys and for a pad.
    for (int i : {0, 4}) {
        // Gives names such as "hint_0_keys" and "hint_4_pad". Tips 0 and 4 are the only ones where
        // PaintHint looks at the input; for the others these pictures would be plain copies.
        out.push_back({"hint_" + std::to_string(i) + "_keys", 480, 200,
                       [i](cairo_t* cr, int w, int h) { PaintHint(cr, w, h, i, HintInput::Keys); }});
        out.push_back({"hint_" + std::to_string(i) + "_pad", 480, 200,
                       [i](cairo_t* cr, int w, int h) { PaintHint(cr, w, h, i, HintInput::Pad); }});
    }
    out.push_back({"hint_arrow", 512, 128, PaintHintArrow});
}

}  // namespace art
