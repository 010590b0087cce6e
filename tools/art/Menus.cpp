// --- Main menu and level-select pictures.
//
// Sections: Menu backdrop, Title, Menu buttons, Decorations, Map pages,
// Map pieces, Registry.
#include <cmath>

#include "Paint.h"
#include "Ui.h"

namespace art {
namespace {

// --- Menu backdrop: a sunset over the sea with a distant island.

void PaintMenuBg(cairo_t* cr, int w, int h) {
    // Sky, sun, island and palms are all placed from this line. At the registered 800 by 480 it
    // lies at y = 268.8.
    double horizon = h * 0.56;
    PixelFill(cr, [=](double x, double y) -> Rgba {
        Rgb c;
        if (y < horizon) {
            double t = y / horizon;
            // Two blends share the middle colour: at t = 0.5 both give 0xb04a5a, so the sky shows
            // no seam there. At t = 0.25 the result is halfway between the first two colours.
            c = t < 0.5 ? Mix(Hex(0x2a1a4a), Hex(0xb04a5a), t / 0.5) : Mix(Hex(0xb04a5a), Hex(0xffb060), (t - 0.5) / 0.5);
            // The noise is stretched 3.6 times wider than tall (180 against 50), which makes flat
            // bands of cloud. The cloud colour also shifts with t, from dull purple high up to
            // pale orange near the horizon.
            double cl = Fbm(x / 180, y / 50, 301, 5);
            c = Mix(c, Mix(Hex(0x5a2a4a), Hex(0xffc890), t), Smooth(0.55, 0.75, cl) * 0.7);
        } else {
            double t = (y - horizon) / (h - horizon);
            c = Mix(Hex(0x3a4a7a), Hex(0x0a1a3a), t);
            // Ripples grow towards the viewer: the vertical scale is 6 at the horizon and 36 at
            // the bottom edge. The constant 6 also keeps the divisor above zero at t = 0.
            double wv = Fbm(x / 60, (y - horizon) / (6 + 30 * t), 302, 4);
            // A bell curve around the sun's x, 40 units wide at the horizon and 200 at the bottom,
            // so the reflection fans out. Multiplying by the wave noise breaks it into glints.
            double sunGlint = std::exp(-std::pow((x - w * 0.68) / (40 + 160 * t), 2)) * Smooth(0.5, 0.75, wv);
            c = Mix(c, Hex(0xffd080), sunGlint * 0.9);
            c = Mix(c, Hex(0x6a7ab0), Smooth(0.6, 0.8, wv) * 0.3);
        }
        return {c.r, c.g, c.b, 1};
    });
    // Sun on the horizon.
    Glow(cr, w * 0.68, horizon - 8, 170, Hex(0xffd890), 0.6);
    // The clip cuts the sun off at the waterline. Its centre is 8 above the horizon and its radius
    // 44, so the lowest 36 units are hidden.
    cairo_save(cr);
    double bx0, by0, bx1, by1;
    CanvasBox(cr, bx0, by0, bx1, by1);
    // The rectangle uses the canvas box rather than 0 to w, so that the horizon is the edge that
    // cuts the disc, even where the canvas is larger than the nominal picture.
    cairo_rectangle(cr, bx0, by0, bx1 - bx0, horizon - by0);
    cairo_clip(cr);
    Circle(cr, w * 0.68, horizon - 8, 44);
    SetRgb(cr, Hex(0xfff0c0));
    cairo_fill(cr);
    // Dropping the clip here matters for what follows: the island dips 2 below the horizon, and
    // the closing vignette has to cover the sea as well.
    cairo_restore(cr);
    // Island silhouette with two palms.
    cairo_move_to(cr, w * 0.02, horizon + 2);
    // The outline starts and ends 2 units below the horizon, so no strip of sky or water shows
    // between the island and the sea line.
    cairo_curve_to(cr, w * 0.08, horizon - 40, w * 0.2, horizon - 56, w * 0.3, horizon - 20);
    cairo_curve_to(cr, w * 0.34, horizon - 8, w * 0.38, horizon - 4, w * 0.42, horizon + 2);
    cairo_close_path(cr);
    SetRgb(cr, Hex(0x1a1028));
    cairo_fill(cr);
    for (int i = 0; i < 2; ++i) {
        // The palms stand at x = 112 and 176 for w = 800, the second 12 lower. The trunks start at
        // y + 30, which is inside the island's silhouette, so their feet merge with it.
        double x = w * (0.14 + 0.08 * i), y = horizon - 46 + i * 12;
        cairo_move_to(cr, x, y + 30);
        cairo_curve_to(cr, x + 4, y + 10, x - 2, y - 10, x + 6, y - 40);
        cairo_set_line_width(cr, 4);
        SetRgb(cr, Hex(0x1a1028));
        cairo_stroke(cr);
        for (int k = 0; k < 6; ++k) {
            // Six fronds fan out evenly around straight up, from -1.375 to +1.375 radians. The
            // half step in k - 2.5 means that none points exactly upwards.
            double a = -M_PI / 2 + (k - 2.5) * 0.55;
            cairo_move_to(cr, x + 6, y - 40);
            // The growing y offsets (-6, +10, +18) lift the frond near the trunk and pull its tip
            // down, which gives the droop.
            cairo_curve_to(cr, x + 6 + 20 * std::cos(a), y - 40 + 20 * std::sin(a) - 6, x + 6 + 34 * std::cos(a),
                           y - 40 + 30 * std::sin(a) + 10, x + 6 + 40 * std::cos(a), y - 40 + 36 * std::sin(a) + 18);
            // The stroke colour is still the silhouette colour set for the trunk; only the width
            // changes.
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
        }
    }
    // Vignette.
    SetRadial(cr, w / 2.0, h / 2.0, h * 0.4, w / 2.0, h / 2.0, w * 0.65, {{0, {0, 0, 0}, 0}, {1, {0, 0, 0}, 0.45}});
    // Paints without a path, so the darkening reaches whatever the canvas covers and not just 0 to
    // w by 0 to h.
    cairo_paint(cr);
}

// --- Title

void Cutlass(cairo_t* cr, double len) {
    // Along +x from the hilt at the origin.
    cairo_move_to(cr, 0, -5);
    // The back of the blade rises to a tip at (len, -24), and the edge curves back below the axis.
    // Negative y is up, so the blade bends upwards until the caller rotates or mirrors it.
    cairo_curve_to(cr, len * 0.5, -9, len * 0.85, -14, len, -24);
    cairo_curve_to(cr, len * 0.9, -4, len * 0.5, 6, 0, 6);
    cairo_close_path(cr);
    // The shading runs across the blade, in the same local units as the path, so it turns and
    // scales with the sword.
    SetLinear(cr, 0, -14, 0, 8, {{0, {0.95, 0.97, 1}}, {1, {0.45, 0.5, 0.58}}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    SetRgb(cr, Hex(0x1a1e24));
    cairo_stroke(cr);
    // Guard and grip.
    cairo_arc(cr, -6, 0, 16, M_PI * 0.5, M_PI * 1.5);
    // The guard's arc goes from 90 to 270 degrees by way of 180, so it bulges towards the grip,
    // away from the blade.
    cairo_set_line_width(cr, 5);
    SetRgb(cr, kGold);
    cairo_stroke(cr);
    // The grip spans x = -36 to -4 and is drawn over the guard; the pommel then covers its far
    // end.
    RoundRect(cr, -36, -5, 32, 10, 4);
    SetRgb(cr, Hex(0x4a2a10));
    cairo_fill(cr);
    Circle(cr, -38, 0, 6);
    SetRgb(cr, kGold);
    cairo_fill(cr);
}

void Skull(cairo_t* cr, double cx, double cy, double s, Rgb bone, Rgb dark) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    cairo_move_to(cr, -30, 6);
    cairo_curve_to(cr, -34, -42, 34, -42, 30, 6);
    cairo_curve_to(cr, 30, 18, 20, 20, 18, 30);
    cairo_line_to(cr, -18, 30);
    cairo_curve_to(cr, -20, 20, -30, 18, -30, 6);
    cairo_close_path(cr);
    SetRgb(cr, bone);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    SetRgb(cr, dark);
    cairo_stroke(cr);
    Circle(cr, -12, -2, 8.5);
    Circle(cr, 12, -2, 8.5);
    // Eyes, nose and teeth use the dark colour still set from the outline, so the steps after that
    // stroke must not change the source.
    cairo_fill(cr);
    cairo_move_to(cr, 0, 8);
    cairo_line_to(cr, -5, 16);
    cairo_line_to(cr, 5, 16);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 2);
    // Five lines at x = -12 to 12 in steps of 6, ending on the jaw line at y = 30, suggest the
    // teeth.
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, i * 6, 22);
        cairo_line_to(cr, i * 6, 30);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Vertical places such as 178, 74 and 220 are fixed, while the ribbon hangs from h. The swords
// come first because the skull and the word must cover their crossing and hilts.
void PaintTitle(cairo_t* cr, int w, int h) {
    double cx = w / 2.0;
    // Crossed cutlasses behind a skull above the word: hilts low, blades up.
    for (int s = -1; s <= 1; s += 2) {
        cairo_save(cr);
        // The hilts sit 120 to either side of the centre. At an angle of 0.72 the sword axes meet
        // about 120 * tan(0.72) = 105 higher, near y = 73, right behind the skull centred at y =
        // 74.
        cairo_translate(cr, cx + s * 120, 178);
        // A negative angle turns the +x blade up to the right. The other sword needs half a turn
        // more, which points it up to the left.
        cairo_rotate(cr, s < 0 ? -0.72 : M_PI + 0.72);
        // Rotation alone would leave the right sword's curve bending the wrong way. Flipping y
        // first makes it a true mirror image of the left one.
        if (s > 0) cairo_scale(cr, 1, -1);
        // Thickens the blade across its length to suit the large title; the length stays 250.
        cairo_scale(cr, 1, 1.6);
        Cutlass(cr, 250);
        cairo_restore(cr);
    }
    Skull(cr, cx, 74, 1.5, Hex(0xf4ecd8), Hex(0x2a2016));
    // The word on a plank.
    Glow(cr, cx, 230, 280, Hex(0xffc860), 0.25);
    TextStyle st;
    st.font = Font::SerifBold;
    st.size = 132;
    st.top = Hex(0xfff4b0);
    st.bottom = Hex(0xe08a10);
    st.outline = Hex(0x3a1604);
    st.outlineWidth = 14;
    st.shadow = 8;
    st.shadowAlpha = 0.6;
    // Leaves 40 units of the picture's width free: 880 of 920 as registered.
    st.maxWidth = w - 40;
    Text(cr, "Broadside", cx, 220, st);
    // Subtitle ribbon.
    // The phone's twin: a longer ribbon for the larger words.
    Banner(cr, cx, h - 27, TextScale() > 1 ? 520 : 400, 44, "A Pirate Marble Battle");
}

// --- Menu buttons

void PaintPlay(cairo_t* cr, int w, int) {
    // The icon callback draws around the origin in fractions of r, so the same shape suits a
    // button of another size.
    RoundButton(cr, w, Hex(0x2e9a2a), [](cairo_t* c, double r) {
        // The tip reaches 0.75r but the back edge only -0.45r. This puts the triangle's centre of
        // mass at -0.05r, so it looks centred in the round button.
        cairo_move_to(c, -r * 0.45, -r * 0.7);
        cairo_line_to(c, r * 0.75, 0);
        cairo_line_to(c, -r * 0.45, r * 0.7);
        cairo_close_path(c);
        IconInk(c, r * 0.6);
    });
}

void PaintRank(cairo_t* cr, int w, int) {
    RoundButton(cr, w, Hex(0x2a5ab0), [](cairo_t* c, double r) {
        // Trophy.
        cairo_move_to(c, -r * 0.55, -r * 0.7);
        // The outline runs down the right side of the cup, stem and foot and comes back up the
        // left with the same numbers negated. Change both halves together or the trophy becomes
        // lopsided.
        cairo_line_to(c, r * 0.55, -r * 0.7);
        cairo_curve_to(c, r * 0.55, r * 0.05, r * 0.25, r * 0.2, r * 0.12, r * 0.25);
        cairo_line_to(c, r * 0.12, r * 0.5);
        cairo_line_to(c, r * 0.4, r * 0.6);
        cairo_line_to(c, r * 0.4, r * 0.78);
        cairo_line_to(c, -r * 0.4, r * 0.78);
        cairo_line_to(c, -r * 0.4, r * 0.6);
        cairo_line_to(c, -r * 0.12, r * 0.5);
        cairo_line_to(c, -r * 0.12, r * 0.25);
        cairo_curve_to(c, -r * 0.25, r * 0.2, -r * 0.55, r * 0.05, -r * 0.55, -r * 0.7);
        cairo_close_path(c);
        IconInk(c, r * 0.6);
        cairo_set_line_width(c, r * 0.14);
        cairo_arc(c, -r * 0.6, -r * 0.35, r * 0.25, M_PI * 0.5, M_PI * 1.5);
        // Without a new sub-path cairo would join the two handles with a straight line across the
        // cup.
        cairo_new_sub_path(c);
        // The negative direction sweeps from 90 to -90 degrees through 0, so this handle bulges to
        // the right. A plain cairo_arc with these angles would go round through 180 and bulge
        // inwards.
        cairo_arc_negative(c, r * 0.6, -r * 0.35, r * 0.25, M_PI * 0.5, -M_PI * 0.5);
        SetRgb(c, {1, 1, 1});
        cairo_stroke(c);
    });
}

void PaintSettings(cairo_t* cr, int w, int) {
    RoundButton(cr, w, Hex(0x8a5a2e), [](cairo_t* c, double r) {
        // A gear.
        cairo_new_path(c);
        // Sixteen arcs of 22.5 degrees alternate between radius 0.95r and 0.72r, giving eight
        // teeth. cairo_arc draws a line from the current point to its start, and those lines form
        // the sides of the teeth.
        for (int i = 0; i < 16; ++i) {
            double a0 = i * M_PI / 8, a1 = a0 + M_PI / 8;
            double rr = (i % 2 == 0) ? r * 0.95 : r * 0.72;
            cairo_arc(c, 0, 0, rr, a0, a1);
        }
        cairo_close_path(c);
        Circle(c, 0, 0, r * 0.32);
        // With even-odd filling the inner circle becomes a hole whatever direction it is drawn in.
        cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
        IconInk(c, r * 0.5);
        // Back to cairo's default rule, so shapes drawn later on this context don't get holes
        // where they overlap.
        cairo_set_fill_rule(c, CAIRO_FILL_RULE_WINDING);
    });
}

void PaintPlayGlow(cairo_t* cr, int w, int) {
    double c = w / 2.0;
    // The light is a ring: clear at 0.35c, strongest at 0.35c + 0.3 * 0.65c = 0.545c, and gone at
    // c. For w = 400 that is 70, 109 and 200, so the middle stays clear for what lies there.
    SetRadial(cr, c, c, c * 0.35, c, c, c, {{0, {1, 0.9, 0.5}, 0}, {0.3, {1, 0.88, 0.45}, 0.7}, {1, {1, 0.7, 0.2}, 0}});
    Circle(cr, c, c, c);
    cairo_fill(cr);
    // Twelve wedges, 30 degrees apart and 0.14 radians wide, start at the centre.
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        cairo_move_to(cr, c, c);
        cairo_arc(cr, c, c, c * 0.98, a - 0.07, a + 0.07);
        cairo_close_path(cr);
    }
    SetRgb(cr, {1, 0.95, 0.7}, 0.25);
    // Filling the rays as one path keeps the alpha at 0.25 even where they meet; separate fills
    // would pile up there.
    cairo_fill(cr);
}

// --- Decorations

void PaintJollyRoger(cairo_t* cr, int w, int h) {
    // Pole and a waving black flag.
    cairo_rectangle(cr, 16, 10, 8, h - 20);
    SetRgb(cr, Hex(0x5a3a1a));
    cairo_fill(cr);
    Circle(cr, 20, 12, 8);
    SetRgb(cr, kGold);
    cairo_fill(cr);
    // The flag begins at x = 24, the right side of the pole (16 + 8). Its right edge follows w,
    // but the curves, bones and skull have fixed places that suit the 240-unit picture.
    cairo_move_to(cr, 24, 24);
    cairo_curve_to(cr, 90, 6, 150, 44, w - 10, 22);
    cairo_line_to(cr, w - 14, 150);
    cairo_curve_to(cr, 150, 170, 90, 134, 24, 156);
    cairo_close_path(cr);
    SetLinear(cr, 24, 0, w, 0, {{0, {0.12, 0.12, 0.14}}, {0.5, {0.04, 0.04, 0.05}}, {1, {0.16, 0.16, 0.18}}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    SetRgb(cr, {0, 0, 0});
    cairo_stroke(cr);
    // Crossbones and skull.
    for (int s = -1; s <= 1; s += 2) {
        cairo_save(cr);
        cairo_translate(cr, 128, 106);
        cairo_rotate(cr, s * 0.6);
        RoundRect(cr, -46, -5, 92, 10, 5);
        // Two circles at either end, 6 above and below the bone's axis, form the knobs. Bone and
        // knobs are filled as one path.
        Circle(cr, -46, -6, 7);
        Circle(cr, -46, 6, 7);
        Circle(cr, 46, -6, 7);
        Circle(cr, 46, 6, 7);
        SetRgb(cr, Hex(0xf4ecd8));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // Drawn last, over the bones: the chin comes to 80 + 0.9 * 30 = 107, just at their crossing at
    // y = 106.
    Skull(cr, 128, 80, 0.9, Hex(0xf4ecd8), Hex(0x0a0a0c));
}

// Heights are measured up from base, 70 above the bottom edge. The order is back to front: masts,
// sails, flag, then the hull over the mast feet, and last the waves over the keel.
void PaintShip(cairo_t* cr, int w, int h) {
    double base = h - 70;
    // Sails (behind the hull's top line).
    auto sail = [cr](double x, double top, double bw, double sh) {
        cairo_move_to(cr, x - bw / 2, top);
        // Both sides of the sail bend to the right, the left edge inwards and the right edge
        // outwards, so it looks filled by wind from the left.
        cairo_curve_to(cr, x - bw * 0.3, top + sh * 0.5, x - bw * 0.3, top + sh * 0.5, x - bw * 0.55, top + sh);
        cairo_line_to(cr, x + bw * 0.55, top + sh);
        cairo_curve_to(cr, x + bw * 0.65, top + sh * 0.5, x + bw * 0.65, top + sh * 0.5, x + bw / 2, top);
        cairo_close_path(cr);
        SetLinear(cr, x - bw / 2, 0, x + bw / 2, 0,
                  {{0, {0.78, 0.72, 0.6}}, {0.6, {0.98, 0.95, 0.86}}, {1, {0.82, 0.76, 0.64}}});
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 2);
        SetRgb(cr, Hex(0x4a3a2a));
        cairo_stroke(cr);
    };
    // These two arrays go together by index; entry 1 is the main mast, which also carries the
    // flag.
    double masts[3] = {w * 0.3, w * 0.52, w * 0.72};
    double heights[3] = {200, 250, 180};
    for (int i = 0; i < 3; ++i) {
        // The pole stands 40 taller than its height entry. With h = 360 the main mast starts at
        // 290 - 250 - 40 = 0, the very top of the picture, so a larger entry would be cut off.
        cairo_rectangle(cr, masts[i] - 4, base - heights[i] - 40, 8, heights[i] + 40);
        SetRgb(cr, Hex(0x3a2410));
        cairo_fill(cr);
    }
    // A second loop, so that no mast is painted over a neighbour's sail.
    for (int i = 0; i < 3; ++i) {
        double top = base - heights[i] - 20;
        // The upper sail takes 42% of the height, then comes a 4% gap and a lower, wider sail of
        // 40%. On the main mast at h = 360 that is y = 20 to 125 and 135 to 235.
        sail(masts[i], top, 86 - i * 4, heights[i] * 0.42);
        sail(masts[i], top + heights[i] * 0.46, 104 - i * 4, heights[i] * 0.4);
    }
    // Flag on the main mast.
    cairo_move_to(cr, masts[1] + 4, base - 290);
    cairo_curve_to(cr, masts[1] + 24, base - 300, masts[1] + 34, base - 280, masts[1] + 50, base - 288);
    cairo_line_to(cr, masts[1] + 50, base - 262);
    cairo_curve_to(cr, masts[1] + 34, base - 256, masts[1] + 24, base - 274, masts[1] + 4, base - 266);
    cairo_close_path(cr);
    SetRgb(cr, Hex(0x0a0a0c));
    cairo_fill(cr);
    Skull(cr, masts[1] + 27, base - 278, 0.22, Hex(0xf4ecd8), Hex(0x0a0a0c));
    // Hull.
    cairo_move_to(cr, 20, base - 40);
    cairo_line_to(cr, w - 60, base - 50);
    cairo_line_to(cr, w - 10, base - 80);
    cairo_curve_to(cr, w - 40, base + 10, w - 120, base + 40, w * 0.5, base + 44);
    cairo_curve_to(cr, 120, base + 44, 50, base + 20, 20, base - 40);
    cairo_close_path(cr);
    SetLinear(cr, 0, base - 60, 0, base + 44, {{0, {0.5, 0.3, 0.14}}, {1, {0.2, 0.11, 0.05}}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    SetRgb(cr, Hex(0x1a0e06));
    cairo_stroke(cr);
    // Gold stripe and gun ports.
    cairo_move_to(cr, 36, base - 18);
    cairo_curve_to(cr, w * 0.4, base - 6, w * 0.7, base - 10, w - 40, base - 34);
    cairo_set_line_width(cr, 6);
    SetRgb(cr, Hex(0xd8a030));
    cairo_stroke(cr);
    for (int i = 0; i < 6; ++i) {
        // The ports are 55 apart, from x = 90 to 365. The sine lowers them by at most 2 units, a
        // slight bow like that of the stripe.
        double x = 90 + i * 55, y = base - 2 + std::sin(i * 0.5) * 2;
        RoundRect(cr, x - 9, y - 7, 18, 14, 3);
        SetRgb(cr, Hex(0x0a0604));
        cairo_fill(cr);
    }
    // Bowsprit.
    cairo_move_to(cr, w - 30, base - 70);
    cairo_line_to(cr, w - 2, base - 110);
    cairo_set_line_width(cr, 6);
    SetRgb(cr, Hex(0x3a2410));
    cairo_stroke(cr);
    // Waves at the waterline.
    cairo_set_line_width(cr, 5);
    // Nine arches of 52 units run from x = 10 to 478, just within the 480 registered. They start
    // where the last one ended and are stroked together, so the translucent line is even.
    for (int i = 0; i < 9; ++i) {
        double x = 10 + i * 52;
        cairo_move_to(cr, x, base + 46);
        cairo_curve_to(cr, x + 14, base + 30, x + 36, base + 30, x + 52, base + 46);
    }
    SetRgb(cr, Hex(0xe8f4ff), 0.9);
    cairo_stroke(cr);
}

// y is the rim of the box. The front of the box is painted after the lid and the treasure, and
// hides whatever hangs below the rim.
void PaintChest(cairo_t* cr, int w, int h) {
    double x = 30, y = 110, bw = w - 60, bh = h - 130;
    Shadow(cr, w / 2.0, y + bh + 6, bw * 0.6, 14, 0.45);
    // Lid (open, tilted back).
    cairo_move_to(cr, x + 6, y);
    cairo_curve_to(cr, x + 10, y - 80, x + bw - 10, y - 80, x + bw - 6, y);
    cairo_close_path(cr);
    SetRgb(cr, Hex(0x5a3418));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    SetRgb(cr, Hex(0x1a0e06));
    cairo_stroke(cr);
    // Gold heap.
    Glow(cr, w / 2.0, y, 110, Hex(0xffe070), 0.6);
    // A fixed seed gives the same heap on each run. A coin takes three draws (x, height, colour),
    // so adding or removing one changes the coins after it.
    Rand r(21);
    for (int i = 0; i < 40; ++i) {
        // The last term lowers coins by a quarter of their distance from the middle: 22.5 at the
        // far sides for w = 280. This rounds the heap.
        double cx = x + 20 + r.Uniform(0, bw - 40), cy = y - r.Uniform(0, 30) + std::fabs(cx - w / 2.0) * 0.25;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, 1, 0.55);
        Circle(cr, 0, 0, 11);
        // Restoring before the stroke leaves the flattened path in place but draws its outline
        // with an unsquashed pen of even width.
        cairo_restore(cr);
        SetRgb(cr, Mix(Hex(0xffe070), Hex(0xd89a20), r.Uniform()));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.2);
        SetRgb(cr, Hex(0x8a5a08));
        cairo_stroke(cr);
    }
    // A red gem and a pearl string.
    Star(cr, w * 0.36, y - 22, 11, 7, 6);
    SetRgb(cr, Hex(0xe02040));
    cairo_fill(cr);
    // The pearls step 9 units to the right, and the sine raises the middle of the row by 10 to
    // make an arch.
    for (int i = 0; i < 7; ++i) {
        Circle(cr, w * 0.55 + i * 9, y - 14 - std::sin(i * 0.5) * 10, 4.5);
        SetRgb(cr, Hex(0xf4f0ea));
        cairo_fill(cr);
    }
    // Box.
    RoundRect(cr, x, y, bw, bh, 8);
    SetLinear(cr, 0, y, 0, y + bh, {{0, {0.6, 0.36, 0.16}}, {1, {0.32, 0.18, 0.07}}});
    cairo_fill_preserve(cr);
    SetRgb(cr, Hex(0x1a0e06));
    cairo_stroke(cr);
    // Both straps are 12 wide and stand 24 in from their side of the box, hence the 36 on the
    // right.
    for (double bx : {x + 24, x + bw - 36}) {
        cairo_rectangle(cr, bx, y, 12, bh);
        SetRgb(cr, kGoldDark);
        cairo_fill(cr);
    }
    RoundRect(cr, w / 2.0 - 14, y + 10, 28, 34, 5);
    SetRgb(cr, kGold);
    cairo_fill(cr);
    Circle(cr, w / 2.0, y + 24, 4);
    SetRgb(cr, Hex(0x1a0e06));
    cairo_fill(cr);
}

// Shared by the menu decoration and the map pages. The sizes are fractions of r; the pale face at
// 0.84r leaves a gold rim of 0.16r.
void CompassRose(cairo_t* cr, double cx, double cy, double r) {
    Circle(cr, cx, cy, r);
    SetLinear(cr, cx - r, cy - r, cx + r, cy + r, {{0, {1, 0.9, 0.55}}, {1, {0.5, 0.3, 0.06}}});
    cairo_fill(cr);
    Circle(cr, cx, cy, r * 0.84);
    SetRgb(cr, Hex(0xf6ecd0));
    cairo_fill(cr);
    for (int i = 0; i < 8; ++i) {
        // Starts at straight up and goes clockwise in 45-degree steps. Even points are the long
        // main directions, odd ones the short diagonals, and point 0 is the red one at the top.
        double a = i * M_PI / 4 - M_PI / 2;
        double len = (i % 2 == 0) ? r * 0.78 : r * 0.45;
        // The base of the needle passes through the centre at right angles to its direction, 0.11r
        // to either side. The needles overlap there, and the gold hub covers the middle.
        double side = a + M_PI / 2;
        cairo_move_to(cr, cx + len * std::cos(a), cy + len * std::sin(a));
        cairo_line_to(cr, cx + r * 0.11 * std::cos(side), cy + r * 0.11 * std::sin(side));
        cairo_line_to(cr, cx - r * 0.11 * std::cos(side), cy - r * 0.11 * std::sin(side));
        cairo_close_path(cr);
        SetRgb(cr, i == 0 ? Hex(0xc02018) : (i % 2 == 0 ? Hex(0x2a2a3a) : Hex(0x6a6a7a)));
        cairo_fill(cr);
    }
    Circle(cr, cx, cy, r * 0.08);
    SetRgb(cr, kGold);
    cairo_fill(cr);
}

void PaintCompassDeco(cairo_t* cr, int w, int) {
    // The height is ignored, so the picture must be at least as tall as wide. The radius of 0.44w
    // leaves room for the shadow, which is shifted by 4 and 6.
    Shadow(cr, w / 2.0 + 4, w / 2.0 + 6, w * 0.45, w * 0.45, 0.4);
    CompassRose(cr, w / 2.0, w / 2.0, w * 0.44);
}

// --- Map pages
// Old treasure maps: parchment land and a pale ink sea, hatched coastlines,
// and one big illustration per page in a corner away from the road.

struct PageArt {
    // Drives the coast noise, the paper noise (seed + 50) and the scattered marks, so a new seed
    // redraws the page's whole geography. LandValue also checks for 501.
    int seed;
    double landBias;       // more land with higher values
    // cr is a fall-off distance, not a hard shore: at that distance the lift has dropped from 0.35
    // to 0.35 / e, about 0.13.
    double cx, cy, cr;     // an island centre that is pulled up as land
};

// The index is the page number. It must match the names and the switch in PaintMapPage and the
// loop count in AddMenus, so a new page needs a change in all four places.
const PageArt kPages[6] = {
    {501, -0.1, 250, 250, 260},    // 0 coast and lagoon
    {502, -0.08, 420, 250, 180},   // 1 islands
    {503, -0.12, 380, 240, 150},   // 2 sea monster
    {504, -0.06, 300, 280, 220},   // 3 shipwreck
    {505, -0.04, 460, 230, 240},   // 4 volcano isle
    {506, -0.03, 400, 250, 260},   // 5 skull island
};

// Above zero is land, below is sea, and zero is the shoreline. Colouring, hills, wave marks and
// the search for open water all ask this one function, so they agree about the coast. On page 2,
// far from the island, the noise must exceed 0.62 to make land; at the island's centre 0.27 is
// enough.
double LandValue(const PageArt& p, double x, double y) {
    double n = Fbm(x / 170, y / 170, p.seed, 5);
    double dx = (x - p.cx) / p.cr, dy = (y - p.cy) / p.cr;
    double island = std::exp(-(dx * dx + dy * dy)) * 0.35;
    // The edges are given in falling order, so the lift is full at x = 260 and gone at 520. It
    // depends on the seed value, so giving page 0 another seed would remove this coast.
    double coast = p.seed == 501 ? Smooth(520, 260, x) * 0.3 : 0;   // page 0: a coast on the left
    return n + island + coast + p.landBias - 0.5;
}

// (x, y) is the waterline under the first hump. The body reaches about 180 to the right and the
// head and waves 120 to the left, which the caller must allow for.
void SeaMonster(cairo_t* cr, double x, double y) {
    Rgb ink = Hex(0x3a4a3a);
    for (int i = 0; i < 3; ++i) {
        double bx = x + i * 70;
        cairo_move_to(cr, bx - 30, y);
        cairo_curve_to(cr, bx - 25, y - 50, bx + 25, y - 50, bx + 30, y);
        cairo_set_line_width(cr, 20);
        SetRgb(cr, Hex(0x4a7a5a));
        // Keeps the path so that the same curve is stroked twice: a broad green body, then a thin
        // ink line along its middle.
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 3);
        SetRgb(cr, ink);
        cairo_stroke(cr);
    }
    // Head.
    cairo_move_to(cr, x - 40, y);
    cairo_curve_to(cr, x - 60, y - 70, x - 100, y - 70, x - 110, y - 40);
    cairo_curve_to(cr, x - 120, y - 20, x - 90, y - 20, x - 70, y);
    cairo_close_path(cr);
    SetRgb(cr, Hex(0x4a7a5a));
    cairo_fill_preserve(cr);
    SetRgb(cr, ink);
    // The pen is still 3 wide from the humps.
    cairo_stroke(cr);
    Circle(cr, x - 92, y - 46, 5);
    SetRgb(cr, Hex(0xf0e060));
    cairo_fill(cr);
    // Waves under it.
    for (int i = 0; i < 6; ++i) {
        // The arches are 40 wide and meet end to end, forming one continuous line.
        cairo_move_to(cr, x - 120 + i * 40, y + 4);
        cairo_curve_to(cr, x - 110 + i * 40, y - 6, x - 90 + i * 40, y - 6, x - 80 + i * 40, y + 4);
    }
    cairo_set_line_width(cr, 2);
    SetRgb(cr, ink);
    cairo_stroke(cr);
}

void Wreck(cairo_t* cr, double x, double y) {
    Rgb ink = Hex(0x3a2a1a);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Tilts the whole ship by about 17 degrees around (x, y), so hull, mast and sail can be
    // written as if upright.
    cairo_rotate(cr, 0.3);
    cairo_move_to(cr, -70, 0);
    cairo_curve_to(cr, -50, 30, 50, 30, 70, -10);
    // These points break the deck line into a jagged edge between bow and stern.
    cairo_line_to(cr, 40, -6);
    cairo_line_to(cr, 30, -20);
    cairo_line_to(cr, 10, -4);
    cairo_line_to(cr, -70, 0);
    cairo_close_path(cr);
    SetRgb(cr, Hex(0x7a5a3a));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    SetRgb(cr, ink);
    cairo_stroke(cr);
    cairo_move_to(cr, -10, -4);
    cairo_line_to(cr, 10, -90);
    // The second move starts the crossbar without joining it to the mast. Both are stroked in the
    // ink colour left from the hull.
    cairo_move_to(cr, 10, -70);
    cairo_line_to(cr, -20, -60);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_move_to(cr, 10, -88);
    cairo_line_to(cr, 40, -70);
    cairo_line_to(cr, 12, -55);
    cairo_close_path(cr);
    SetRgb(cr, Hex(0xd8c8a0));
    cairo_fill(cr);
    cairo_restore(cr);
}

// (x, y) is the middle of the foot. The cone rises 90, and the highest puff of smoke ends 164 + 26
// = 190 above the foot.
void Volcano(cairo_t* cr, double x, double y) {
    cairo_move_to(cr, x - 90, y);
    cairo_line_to(cr, x - 22, y - 90);
    cairo_line_to(cr, x + 22, y - 90);
    cairo_line_to(cr, x + 90, y);
    cairo_close_path(cr);
    SetRgb(cr, Hex(0x6a5040));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    SetRgb(cr, Hex(0x2a1a10));
    cairo_stroke(cr);
    cairo_move_to(cr, x - 18, y - 90);
    cairo_curve_to(cr, x - 10, y - 60, x - 30, y - 40, x - 20, y - 10);
    cairo_move_to(cr, x + 12, y - 90);
    cairo_curve_to(cr, x + 20, y - 60, x + 8, y - 30, x + 26, y - 4);
    cairo_set_line_width(cr, 5);
    SetRgb(cr, Hex(0xe04010));
    cairo_stroke(cr);
    // The puffs drift right, climb and grow from radius 14 to 26. They are filled one at a time,
    // so the translucent overlaps look denser.
    for (int i = 0; i < 4; ++i) {
        Circle(cr, x - 10 + i * 12, y - 110 - i * 18, 14 + i * 4);
        SetRgb(cr, Hex(0x7a7068), 0.6);
        cairo_fill(cr);
    }
}

// page must be 0 to 5, since it indexes kPages and the names directly. The ground is painted pixel
// by pixel first, then the marks, the illustration, the compass and the name go on top.
void PaintMapPage(cairo_t* cr, int w, int h, int page) {
    const PageArt& p = kPages[page];
    double cx0, cy0, cx1, cy1;
    CanvasBox(cr, cx0, cy0, cx1, cy1);
    PixelFill(cr, [&](double x, double y) -> Rgba {
        // This noise has its own seed, so paper stains don't follow the coast. It is used again
        // below to make the burnt edge ragged.
        double n = Fbm(x / 110, y / 110, p.seed + 50, 5);
        Rgb paper = Mix(Hex(0xf2deb0), Hex(0xd2b27a), Clamp01(n * 1.3 - 0.2));
        double land = LandValue(p, x, y);
        Rgb c;
        if (land > 0) {
            c = Mix(paper, Hex(0xc8b070), Smooth(0.0, 0.3, land) * 0.35);
            c = Mix(c, Hex(0x9aa060), Smooth(0.18, 0.35, land) * 0.35);   // inland greenery
        } else {
            // Smooth is given falling edges here, so the tint grows from nothing at the shore to
            // full strength at -0.12.
            c = Mix(paper, Hex(0x8ab8b4), Smooth(0.0, -0.12, land) * 0.75);
            c = Mix(c, Hex(0x6a9ea4), Smooth(-0.12, -0.35, land) * 0.35);   // deeper water
            // Ink ripples following the coast.
            double rip = std::fabs(std::sin(land * 90));
            // A line appears wherever sin(land * 90) is near zero, about every 0.035 of land
            // value, so lines run parallel to the shore. The second factor fades them out by
            // -0.16, which leaves about four.
            c = Mix(c, Hex(0x5a7a78), (1 - Smooth(0.0, 0.15, rip)) * Smooth(-0.16, -0.01, land) * 0.5);
        }
        // Coastline ink.
        c = Mix(c, Hex(0x4a3018), std::exp(-std::pow(land / 0.006, 2)) * 0.9);
        // Burnt edges, at the picture's own edges (beyond the page on wide
        // and tall screens).
        double ex = std::min(x - cx0, cx1 - x) / 50, ey = std::min(y - cy0, cy1 - y) / 50;
        // The distance to the nearest edge, in units of 50, is shifted by the paper noise: n =
        // 0.75 adds 0.2, moving the burn by 10 units. At 0 the pixel is fully burnt, at 1
        // untouched.
        double edge = Clamp01(std::min(ex, ey) + (n - 0.5) * 0.8);
        c = Mix(Hex(0x6a4420), c, Smooth(0, 1, edge));
        return {c.r, c.g, c.b, 1};
    });
    // One generator serves both loops below. Their coordinates are drawn before any spot is
    // skipped, so the hill loop uses 120 draws whatever the coast looks like; changing its count
    // would move the wave marks.
    Rand r(p.seed);
    // Hills and palms dotted on land.
    for (int i = 0; i < 60; ++i) {
        double x = r.Uniform(40, w - 40), y = r.Uniform(60, h - 40);
        // The margin of 0.1 keeps symbols off the shoreline. A rejected spot isn't tried again, so
        // a page gets at most 60.
        if (LandValue(p, x, y) < 0.1) continue;
        if (i % 2 == 0) {
            cairo_move_to(cr, x - 12, y);
            cairo_curve_to(cr, x - 6, y - 12, x + 6, y - 12, x + 12, y);
            cairo_set_line_width(cr, 1.8);
            SetRgb(cr, Hex(0x5a3a1a), 0.6);
            cairo_stroke(cr);
        } else {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + 2, y - 14);
            for (int k = 0; k < 4; ++k) {
                double a = -M_PI / 2 + (k - 1.5) * 0.7;
                cairo_move_to(cr, x + 2, y - 14);
                // The extra 3 makes the frond tips hang a little.
                cairo_line_to(cr, x + 2 + 9 * std::cos(a), y - 14 + 9 * std::sin(a) + 3);
            }
            cairo_set_line_width(cr, 1.6);
            SetRgb(cr, Hex(0x3a5a2a), 0.7);
            cairo_stroke(cr);
        }
    }
    // Wave marks out at sea.
    for (int i = 0; i < 90; ++i) {
        double x = r.Uniform(50, w - 50), y = r.Uniform(60, h - 50);
        // Leaves the shallows free, where the coastal ripples are strongest.
        if (LandValue(p, x, y) > -0.08) continue;
        cairo_move_to(cr, x - 8, y);
        cairo_curve_to(cr, x - 5, y - 4, x - 1, y - 4, x, y);
        cairo_curve_to(cr, x + 1, y - 4, x + 5, y - 4, x + 8, y);
        cairo_set_line_width(cr, 1.4);
        SetRgb(cr, Hex(0x3a5a5a), 0.5);
        cairo_stroke(cr);
    }
    // The page's picture goes on the most open water of the lower right,
    // whole inside x 50 ... 750, which every screen shape shows.
    double px = w * 0.8, py = h * 0.84, best = 1e9;
    // Tries spots 10 units apart, x from 496 and y from 288 on an 800 by 480 page, and keeps the
    // one with the lowest land sum.
    for (double x = w * 0.62; x <= w * 0.82; x += 10)
        for (double y = h * 0.6; y <= h * 0.86; y += 10) {
            double v = 0;
            // Twenty samples cover the picture's footprint. They reach 40 above the spot but only
            // 20 below, as the drawings mostly rise from their anchor.
            for (int dx = -60; dx <= 60; dx += 30)
                for (int dy = -40; dy <= 20; dy += 20) v += LandValue(p, x + dx, y + dy);
            // Sea is negative, so the smallest sum is the most open water. On a tie the earlier
            // spot stays.
            if (v < best) {
                best = v;
                px = x;
                py = y;
            }
        }
    switch (page) {
    case 0: Wreck(cr, px, py); break;
    case 1: {
        for (int i = 0; i < 3; ++i) {
            // Three islets 60 apart, the middle one 10 lower.
            double x = px - 60 + 60 * i, y = py + 10 * (i % 2);
            cairo_move_to(cr, x - 20, y);
            cairo_curve_to(cr, x - 10, y - 16, x + 10, y - 16, x + 20, y);
            cairo_close_path(cr);
            SetRgb(cr, Hex(0xc8b070));
            cairo_fill_preserve(cr);
            SetRgb(cr, Hex(0x4a3018));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        break;
    }
    // Held 190 from the right edge because the humps extend about 180 to the right of the anchor.
    case 2: SeaMonster(cr, std::min(px, w - 190.0), py + 20); break;
    case 3: Wreck(cr, px, py); break;
    // This page and the last ignore the search and use fixed places. For w = 800 the volcano's
    // foot runs from x = 558 to 738.
    case 4: Volcano(cr, w * 0.81, h * 0.9); break;
    default: Skull(cr, w * 0.84, h * 0.82, 1.2, Hex(0xe8dcc0), Hex(0x3a2a1a)); break;
    }
    // The compass is drawn into a group and then faded as one image. Fading its parts separately
    // would let the discs show through the needles.
    cairo_push_group(cr);
    CompassRose(cr, 108, h - 70, 44);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.85);
    // Page name along the bottom edge, clear of the header buttons.
    static const char* kNames[6] = {"Lagoon Coast", "Thousand Isles", "Serpent Waters", "Wreckers' Reach",
                                    "Fire Mountain", "Skull Island"};
    TextStyle st;
    st.font = Font::SerifBold;
    st.size = 22;
    st.top = Hex(0x6a3a14);
    st.bottom = Hex(0x3a1e08);
    // The outline has the colour of light parchment, so it clears a space around the name where
    // ink lines cross it.
    st.outline = Hex(0xf2deb0);
    st.outlineWidth = 3;
    Text(cr, kNames[page], w / 2.0, h - 24, st);
}

// --- Map pieces

void PaintThumb(cairo_t* cr, int, int) {
    // Two cells of 112 side by side, which must match the 224 by 112 registered in AddMenus. Cell
    // 0 is the grey version, cell 1 the gold one.
    Sheet(cr, 2, 1, 112, 112, [](cairo_t* c, int k, int, int) {
        double cx = 56, cy = 56, r = 46;
        Shadow(c, cx + 3, cy + 6, r + 4, r + 2, 0.45);
        Circle(c, cx, cy, r);
        if (k == 0)
            SetLinear(c, cx - r, cy - r, cx + r, cy + r, {{0, {0.72, 0.7, 0.66}}, {1, {0.35, 0.34, 0.32}}});
        else
            SetLinear(c, cx - r, cy - r, cx + r, cy + r,
                      {{0, {1, 0.92, 0.55}}, {0.5, {0.88, 0.6, 0.15}}, {1, {0.45, 0.26, 0.05}}});
        cairo_fill(c);
        cairo_set_line_width(c, 3);
        // The fill used up the path, so the circle is laid down again for the rim.
        Circle(c, cx, cy, r);
        SetRgb(c, k == 0 ? Hex(0x2a2a2a) : Hex(0x4a2a04));
        cairo_stroke(c);
        Circle(c, cx, cy, r * 0.76);
        SetRgb(c, k == 0 ? Hex(0x5a5854) : Hex(0xf4e4bc));
        cairo_fill_preserve(c);
        cairo_set_line_width(c, 2);
        SetRgb(c, k == 0 ? Hex(0x2a2a2a) : Hex(0x8a5a10));
        cairo_stroke(c);
        for (int i = 0; i < 12; ++i) {
            double a = i * M_PI / 6;
            // The studs sit at 0.88r, midway between the inner disc at 0.76r and the outer edge.
            Circle(c, cx + r * 0.88 * std::cos(a), cy + r * 0.88 * std::sin(a), 2.2);
        }
        SetRgb(c, k == 0 ? Hex(0x3a3a3a) : Hex(0xfff0a0));
        cairo_fill(c);
    });
}

void PaintLock(cairo_t* cr, int w, int h) {
    double cx = w / 2.0;
    // The upper half circle is stroked dark at 7 and then light at 3.5, which leaves a dark border
    // of 1.75 on both sides. The body starts at y = 24 and covers its ends.
    cairo_arc(cr, cx, 24, 14, M_PI, 2 * M_PI);
    cairo_set_line_width(cr, 7);
    SetRgb(cr, Hex(0x2a2a30));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 3.5);
    SetRgb(cr, Hex(0xb0b4bc));
    cairo_stroke(cr);
    RoundRect(cr, 6, 24, w - 12, h - 28, 6);
    SetLinear(cr, 0, 24, 0, h, {{0, {1, 0.88, 0.45}}, {1, {0.6, 0.38, 0.08}}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    SetRgb(cr, Hex(0x3a2004));
    cairo_stroke(cr);
    Circle(cr, cx, 40, 5);
    // The keyhole, round part and slot alike, takes the dark colour left from the body's outline.
    cairo_fill(cr);
    cairo_rectangle(cr, cx - 2, 40, 4, 10);
    cairo_fill(cr);
}

void PaintThumbStar(cairo_t* cr, int, int) {
    Sheet(cr, 2, 1, 36, 36, [](cairo_t* c, int k, int, int) {
        Star(c, 18, 19, 16, 7, 5);
        SetRgb(c, k == 0 ? Hex(0x6a6258) : kGold);
        cairo_fill_preserve(c);
        cairo_set_line_width(c, 2);
        SetRgb(c, k == 0 ? Hex(0x2a2620) : Hex(0x7a4a04));
        cairo_stroke(c);
        // The gold cell alone gets a small four-pointed glint.
        if (k == 1) {
            Star(c, 15, 15, 5, 2, 4, 0);
            SetRgb(c, {1, 1, 1}, 0.9);
            cairo_fill(c);
        }
    });
}

void PaintRoadPoint(cairo_t* cr, int, int) {
    Sheet(cr, 2, 1, 24, 24, [](cairo_t* c, int k, int, int) {
        Circle(c, 12, 12, 6);
        // Cell 0 is a faint dot that lets the map show through; cell 1 is solid red.
        SetRgb(c, k == 0 ? Hex(0x8a7a60) : Hex(0xc02018), k == 0 ? 0.55 : 1);
        cairo_fill_preserve(c);
        cairo_set_line_width(c, 1.8);
        SetRgb(c, k == 0 ? Hex(0x5a4a30) : Hex(0x5a0804), k == 0 ? 0.6 : 1);
        cairo_stroke(c);
    });
}

void PaintYouMarker(cairo_t* cr, int w, int h) {
    double cx = w / 2.0;
    // A red pin whose tip is the bottom centre, with a little skull flag.
    cairo_move_to(cr, cx, h - 2);
    cairo_curve_to(cr, cx - 10, h - 30, cx - 30, h - 50, cx - 30, h - 72);
    // The arc begins and ends exactly where the two side curves meet it, at cx - 30 and cx + 30,
    // so the pin has no corner there. The tip ends 2 above the bottom to leave room for the
    // outline.
    cairo_arc(cr, cx, h - 72, 30, M_PI, 2 * M_PI);
    cairo_curve_to(cr, cx + 30, h - 50, cx + 10, h - 30, cx, h - 2);
    cairo_close_path(cr);
    SetRadial(cr, cx - 10, h - 82, 4, cx, h - 70, 40, {{0, {1, 0.5, 0.45}}, {1, {0.55, 0.04, 0.03}}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    SetRgb(cr, Hex(0x3a0404));
    cairo_stroke(cr);
    Circle(cr, cx, h - 72, 19);
    SetRgb(cr, Hex(0x1a1a1e));
    cairo_fill(cr);
    Skull(cr, cx, h - 73, 0.42, Hex(0xf4ecd8), Hex(0x1a1a1e));
}

void PaintYouGlow(cairo_t* cr, int w, int) {
    Glow(cr, w / 2.0, w / 2.0, w / 2.0, Hex(0xfff2a0), 0.85);
    Star(cr, w / 2.0, w / 2.0, w * 0.48, w * 0.2, 8, 0);
    SetRgb(cr, {1, 0.95, 0.7}, 0.3);
    cairo_fill(cr);
}

void PaintPageLock(cairo_t* cr, int w, int h) {
    double x0, y0, x1, y1;
    CanvasBox(cr, x0, y0, x1, y1);
    // The dimming covers the whole canvas box, so no bright border remains where the canvas is
    // larger than the page.
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    SetRgb(cr, {0.05, 0.03, 0.02}, 0.58);
    cairo_fill(cr);
    // Two chains across the page.
    for (int s = -1; s <= 1; s += 2) {
        // The links run from t = -0.1 to 1.05, beyond both sides of the page, so the chains don't
        // end in view at the page's edges.
        for (int i = -2; i < 22; ++i) {
            double t = i / 20.0;
            double x = w * t, y = h / 2.0 + s * (t - 0.5) * h * 0.9;
            // Turns a link along its chain's slope: for 800 by 480, atan2(432, 800) is about 28
            // degrees. Links are then 45 apart and 48 long, so they just overlap.
            double a = std::atan2(s * h * 0.9, w);
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, a);
            // Wide and narrow ovals alternate, like links seen from the front and from the side.
            cairo_scale(cr, 1, (i % 2 == 0) ? 0.55 : 0.28);
            Circle(cr, 0, 0, 24);
            // As with the coins, the scale is undone before stroking so the pen keeps an even
            // width.
            cairo_restore(cr);
            cairo_set_line_width(cr, 7);
            SetRgb(cr, Hex(0x2a2a30));
            cairo_stroke_preserve(cr);
            cairo_set_line_width(cr, 4);
            SetRgb(cr, Hex(0x9a9ea8));
            cairo_stroke(cr);
        }
    }
    // The padlock.
    double cx = w / 2.0, cy = h / 2.0;
    cairo_arc(cr, cx, cy - 20, 38, M_PI, 2 * M_PI);
    cairo_set_line_width(cr, 18);
    SetRgb(cr, Hex(0x2a2a30));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 10);
    SetRgb(cr, Hex(0xb0b4bc));
    cairo_stroke(cr);
    // Starts 2 above the ends of the shackle, which are at cy - 20, and so hides them.
    RoundRect(cr, cx - 60, cy - 22, 120, 96, 14);
    SetLinear(cr, 0, cy - 22, 0, cy + 74, {{0, {1, 0.88, 0.45}}, {1, {0.6, 0.38, 0.08}}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    SetRgb(cr, Hex(0x3a2004));
    cairo_stroke(cr);
    Circle(cr, cx, cy + 16, 11);
    cairo_fill(cr);
    cairo_rectangle(cr, cx - 4, cy + 16, 8, 30);
    cairo_fill(cr);
    TextStyle st;
    st.font = Font::SerifBold;
    st.size = 30;
    st.top = Hex(0xfff0c0);
    st.bottom = kGold;
    st.outline = Hex(0x1a0e06);
    st.outlineWidth = 5;
    Text(cr, "Finish the last page to sail on", cx, cy + 120, st);
}

// dir is 1 for right and -1 for left. It multiplies the x values alone, so one outline serves both
// flip buttons.
void Arrow(cairo_t* c, double r, int dir) {
    cairo_move_to(c, dir * r * 0.8, 0);
    cairo_line_to(c, -dir * r * 0.15, -r * 0.75);
    cairo_line_to(c, -dir * r * 0.15, -r * 0.32);
    cairo_line_to(c, -dir * r * 0.75, -r * 0.32);
    cairo_line_to(c, -dir * r * 0.75, r * 0.32);
    cairo_line_to(c, -dir * r * 0.15, r * 0.32);
    cairo_line_to(c, -dir * r * 0.15, r * 0.75);
    cairo_close_path(c);
    IconInk(c, r * 0.6);
}

void PaintMapMenu(cairo_t* cr, int w, int) {
    RoundButton(cr, w, Hex(0xa0602a), [](cairo_t* c, double r) {
        // Three menu bars.
        for (int i = -1; i <= 1; ++i) RoundRect(c, -r * 0.7, i * r * 0.5 - r * 0.14, r * 1.4, r * 0.28, r * 0.12);
        // The bars are gathered into one path and inked in a single call.
        IconInk(c, r * 0.6);
    });
}

void PaintHighscoreFrame(cairo_t* cr, int w, int h) {
    // A corner radius of half the height turns the ends into half circles: 32 for a strip 64 high.
    // This shadow lies 1 right and 3 below the frame painted next.
    RoundRect(cr, 3, 5, w - 6, h - 8, (h - 8) / 2.0);
    SetRgb(cr, {0, 0, 0}, 0.4);
    cairo_fill(cr);
    RoundRect(cr, 2, 2, w - 6, h - 8, (h - 8) / 2.0);
    SetRgb(cr, Hex(0x2a1808), 0.92);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    SetRgb(cr, kGold);
    cairo_stroke(cr);
    TextStyle st;
    st.font = Font::SerifCondensedBold;
    st.size = 26;
    st.top = Hex(0xfff0b0);
    st.bottom = kGold;
    st.outline = Hex(0x1a0e06);
    st.outlineWidth = 2;
    double cx = 100;
    if (TextScale() > 1) {
        // The phone's twin: the larger words keep clear of the left end.
        SelectFont(cr, st.font, st.size * TextScale());
        // Keeps the left end of the words at x = 14 or more. A width of 200 moves the centre to
        // 114; up to 172 it stays at 100.
        cx = std::max(cx, 14 + TextWidth(cr, "HIGH SCORE") / 2);
    }
    Text(cr, "HIGH SCORE", cx, h / 2.0 - 2, st);
}

}  // namespace

// Appends to out and leaves earlier entries alone. An entry gives a name, a width, a height and
// the painter that receives that size.
void AddMenus(Pictures& out) {
    // The pictures wrapped in Bleed are those whose painters ask CanvasBox for the real extent and
    // fill it.
    out.push_back(Bleed("menu_bg", 800, 480, PaintMenuBg));
    // The title with room above the cutlass tips (30 units) for the blades
    // and the glow behind the word, so neither ends in a straight edge.
    out.push_back({"menu_title", 920, 400, [](cairo_t* cr, int w, int h) {
                       // The blade tips rise to about y = -16 in the title's own coordinates, so
                       // the shift brings them onto the canvas. Passing h - 60 keeps the ribbon,
                       // placed from the bottom, inside it.
                       cairo_translate(cr, 0, 60);
                       PaintTitle(cr, w, h - 60);
                   }});
    out.push_back({"btn_play", 320, 320, PaintPlay});
    out.push_back({"btn_rank", 176, 176, PaintRank});
    out.push_back({"btn_settings", 176, 176, PaintSettings});
    out.push_back({"menu_play_glow", 400, 400, PaintPlayGlow});
    out.push_back({"menu_icon", 240, 240, PaintJollyRoger});
    out.push_back({"menu_part2", 480, 360, PaintShip});
    out.push_back({"menu_part3", 280, 240, PaintChest});
    out.push_back({"menu_part6", 240, 240, PaintCompassDeco});
    for (int i = 0; i < 6; ++i)
        out.push_back(Bleed("map_page_" + std::to_string(i), 800, 480,
                            [i](cairo_t* cr, int w, int h) { PaintMapPage(cr, w, h, i); }));
    // Sheet pictures must be registered at cell size times count: 2 * 112 here, 2 * 36 for the
    // stars and 2 * 24 for the road points.
    out.push_back({"thumb", 224, 112, PaintThumb});
    out.push_back({"thumb_lock", 56, 64, PaintLock});
    out.push_back({"thumb_star", 72, 36, PaintThumbStar});
    out.push_back({"road_point", 48, 24, PaintRoadPoint});
    out.push_back({"you_marker", 80, 112, PaintYouMarker});
    out.push_back({"you_glow", 160, 160, PaintYouGlow});
    out.push_back(Bleed("page_lock", 800, 480, PaintPageLock));
    out.push_back({"btn_flip_prev", 112, 112, [](cairo_t* cr, int w, int) {
                       RoundButton(cr, w, Hex(0x2e9a2a), [](cairo_t* c, double r) { Arrow(c, r, -1); });
                   }});
    out.push_back({"btn_flip_next", 112, 112, [](cairo_t* cr, int w, int) {
                       RoundButton(cr, w, Hex(0x2e9a2a), [](cairo_t* c, double r) { Arrow(c, r, 1); });
                   }});
    out.push_back({"btn_map_menu", 112, 112, PaintMapMenu});
    out.push_back({"frame_highscore", 400, 72, PaintHighscoreFrame});
}

}  // namespace art
