// --- Gameplay pictures: balls, markers, cannon, holes, coin, intro markers,
// burst explosions and the bomb blast.
//
// Sections: Ball colours and marks, Balls, Power-up markers, Cannon, Holes,
// Coin, Intro markers, Explosions, Blast.
#include <cmath>
#include <tuple>

#include "Paint.h"

namespace art {
namespace {

// --- Ball colours and marks

struct BallLook {
    // The plain colour before any light falls on it. The mark's outline, the stripes, the rim and
    // the burst all derive their shades from this one value, so changing it recolours a ball and
    // its explosion together.
    Rgb base;
    bool lightBody;   // yellow and pearl get a dark mark instead of a white one
};

// Indexed directly by colour number with no range check, so callers must stay within 0 to 7. The
// order is tied to the cases in MarkPath and to the number in the picture names "ball_N" and
// "exp_N"; moving a row here means moving its mark as well.
const BallLook kBalls[8] = {
    {Hex(0xe3262b), false},  // 0 red, heart
    {Hex(0x2c62e6), false},  // 1 blue, trefoil
    {Hex(0x2fb33a), false},  // 2 green, triangle
    {Hex(0xf6cf1c), true},   // 3 yellow, star
    {Hex(0x9a3ed8), false},  // 4 purple, crescent
    {Hex(0xf5841c), false},  // 5 orange, square
    {Hex(0x19c4d6), false},  // 6 cyan, cross
    {Hex(0xeae6dc), true},   // 7 pearl, ring
};

// The colour-blind mark of each colour, as a path around (cx, cy) of size s
// (about half the mark's width).
void MarkPath(cairo_t* cr, int colour, double cx, double cy, double s) {
    // Only the path is built here; the caller sets the fill rule, strokes and fills. Colour 7 has
    // no case of its own and takes the ring in the default branch.
    switch (colour) {
    case 0: Heart(cr, cx, cy + 0.05 * s, s * 0.95); break;
    case 1:
        // Three leaves 120 degrees apart, starting at -90 degrees, which is straight up because y
        // grows downwards. Their centres lie 0.5 * 1.732 = 0.866 s from each other and the radii
        // add up to 0.84 s, so the leaves just miss touching. That matters under the even-odd rule
        // in DrawMark, where an overlap would become a hole.
        for (int i = 0; i < 3; ++i) {
            double a = -M_PI / 2 + i * 2 * M_PI / 3;
            Circle(cr, cx + 0.5 * s * std::cos(a), cy + 0.5 * s * std::sin(a), 0.42 * s);
        }
        break;
    case 2:
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx, cy - 1.0 * s);
        cairo_line_to(cr, cx + 0.98 * s, cy + 0.72 * s);
        cairo_line_to(cr, cx - 0.98 * s, cy + 0.72 * s);
        cairo_close_path(cr);
        break;
    case 3: Star(cr, cx, cy + 0.06 * s, 1.08 * s, 0.46 * s, 5); break;
    case 4:
        // The outer arc runs from 45 to 315 degrees by way of the left side, then the smaller,
        // shifted arc runs back the same way. Their ends nearly meet, at about (0.67, -0.67) s and
        // (0.68, -0.70) s for the upper tip, so the short line cairo adds between arcs does not
        // show and the horns look pointed.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, 0.95 * s, 0.25 * M_PI, 1.75 * M_PI);
        cairo_arc_negative(cr, cx + 0.42 * s, cy - 0.05 * s, 0.7 * s, 1.62 * M_PI, 0.38 * M_PI);
        cairo_close_path(cr);
        break;
    case 5: RoundRect(cr, cx - 0.78 * s, cy - 0.78 * s, 1.56 * s, 1.56 * s, 0.18 * s); break;
    case 6: {
        // a is half the thickness of an arm and b its reach from the centre. The twelve corners
        // are walked once round the outline instead of laying two bars across each other, which
        // would leave a hole in the middle under the even-odd rule and an outline running through
        // it.
        double a = 0.32 * s, b = 0.95 * s;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx - a, cy - b);
        cairo_line_to(cr, cx + a, cy - b);
        cairo_line_to(cr, cx + a, cy - a);
        cairo_line_to(cr, cx + b, cy - a);
        cairo_line_to(cr, cx + b, cy + a);
        cairo_line_to(cr, cx + a, cy + a);
        cairo_line_to(cr, cx + a, cy + b);
        cairo_line_to(cr, cx - a, cy + b);
        cairo_line_to(cr, cx - a, cy + a);
        cairo_line_to(cr, cx - b, cy + a);
        cairo_line_to(cr, cx - b, cy - a);
        cairo_line_to(cr, cx - a, cy - a);
        cairo_close_path(cr);
        break;
    }
    default:
        Circle(cr, cx, cy, 0.9 * s);
        // Without a new sub-path cairo would join the two circles with a straight line, and the
        // stroke would show it. The inner circle also runs the opposite way, so the hole stays
        // open under the winding rule as well as under even-odd.
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, cx, cy, 0.45 * s, 2 * M_PI, 0);
        cairo_close_path(cr);
        break;
    }
}

// Outlines the mark and then fills it. A stroke lies half on each side of the path and the nearly
// opaque fill covers the inner half, so only about half of lineW remains visible: a ball of radius
// 36 passes 2.7 and shows some 1.35 pixels.
void DrawMark(cairo_t* cr, int colour, double cx, double cy, double s, double lineW) {
    const BallLook& look = kBalls[colour];
    cairo_save(cr);
    // The fill rule belongs to the state that cairo_restore brings back, so later drawing on the
    // same context is not affected by it.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    MarkPath(cr, colour, cx, cy, s);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, lineW);
    if (look.lightBody) {
        SetRgb(cr, {1, 1, 1}, 0.8);
        cairo_stroke_preserve(cr);
        // On light balls the contrast is turned round: a white edge with a dark mark inside, grey
        // for pearl and brown for yellow. The other colours get a dark edge and a white mark.
        SetRgb(cr, colour == 7 ? Hex(0x5a5a66) : Hex(0x7a3a00), 0.95);
    } else {
        SetRgb(cr, Darker(look.base, 0.6), 0.85);
        cairo_stroke_preserve(cr);
        SetRgb(cr, {1, 1, 1}, 0.93);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

// --- Balls
// A sphere lit from the top-left. The body carries three soft meridian
// stripes that roll with the ball (3-fold symmetric, so one third of a turn
// covers a full loop of the 16 cells); the mark stays in the centre, and the
// gloss is laid over the mark so it reads as under glass.

struct Vec {
    // A direction in picture space: x to the right, y down and z out towards the viewer. A surface
    // facing up therefore has a negative y.
    double x, y, z;
};
// Scales a vector to length 1. A zero vector would divide by zero; the callers here pass vectors
// that have a fixed or positive z part.
Vec Norm(Vec v) {
    double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / l, v.y / l, v.z / l};
}
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Up, left and towards the viewer, about (-0.48, -0.57, 0.66) once scaled. The body's shading and
// the gloss both read it, so the bright side and the highlight move together if it is changed.
const Vec kLight = Norm({-0.55, -0.65, 0.75});

// Shades the sphere pixel by pixel over a square of the given size, working out for each pixel
// which way the surface faces. Centre and radius must be in the same units as that square. The
// roll is an angle in radians.
void BallBody(cairo_t* cr, int colour, double cx, double cy, double R, double roll, int size) {
    const BallLook& look = kBalls[colour];
    PixelFillRect(cr, 0, 0, size, size, [&](double x, double y) -> Rgba {
        double dx = (x - cx) / R, dy = (y - cy) / R;
        double d = std::sqrt(dx * dx + dy * dy);
        // Soft edge: (1 - d) * R is the distance to the outline in pixels, so a pixel centred on
        // the outline gets 0.5, one half a pixel inside gets 1 and one half a pixel outside gets
        // 0.
        double a = Clamp01((1 - d) * R + 0.5);
        if (a <= 0) return {};
        // Pixels in the soft edge can lie slightly beyond d = 1, where the square root below would
        // be taken of a negative number.
        double dd = std::min(d, 0.999);
        double nz = std::sqrt(1 - dd * dd);
        Vec n{dx, dy, nz};
        // At the very rim z is held at 0.045, close to the sqrt(1 - 0.999 * 0.999) it had just
        // before, so the shading does not jump. The vector must be scaled again because dx and dy
        // may exceed the unit circle.
        if (d > 0.999) n = Norm({dx, dy, 0.045});
        // Body frame: undo the roll about the picture's vertical axis so the
        // surface moves towards +x as the roll grows.
        double px = n.x * std::cos(roll) - n.z * std::sin(roll);
        // With px and pz turned back by the roll, lon comes out as the angle seen by the viewer
        // minus the roll. The stripe at lon 0 thus shows in the middle at roll 0 and a quarter
        // turn to the right at roll 90 degrees.
        double pz = n.x * std::sin(roll) + n.z * std::cos(roll);
        double lon = std::atan2(px, pz);
        // Peaks at 1 three times round the ball and drops to 0 halfway between. Adding 120 degrees
        // to the roll gives the same wave, and the sheet of cells relies on this to loop; a factor
        // other than 3 would need a different turn in AddGameplay.
        double wave = 0.5 + 0.5 * std::cos(3 * lon);
        // Stripes sit on the peaks of the wave and grooves in its troughs. Both weaken towards the
        // poles, where the meridians crowd together: at n.y = 1 a stripe keeps 40 percent of its
        // strength and a groove none.
        double stripe = Smooth(0.55, 0.8, wave) * (1 - 0.6 * n.y * n.y);
        double groove = Smooth(0.25, 0.0, wave) * (1 - n.y * n.y);
        Rgb body = look.base;
        if (colour == 7) {
            // Pearl: a faint rainbow sheen that follows the surface.
            Rgb tint = Mix(Hex(0xf6d9e8), Hex(0xd8eaf6), 0.5 + 0.5 * std::sin(3 * n.x + 2 * n.y));
            // The tint depends on the facing direction and not on the roll, so it is the same in
            // all cells and cannot break the loop.
            body = Mix(body, tint, 0.55);
        }
        body = Mix(body, Lighter(look.base, colour == 7 ? 0.2 : 0.42), 0.8 * stripe);
        body = Mix(body, Darker(look.base, colour == 7 ? 0.12 : 0.28), 0.7 * groove);
        double diff = std::max(0.0, Dot(n, kLight));
        double bounce = std::max(0.0, n.y) * 0.18;   // light thrown back from below
        // Ambient light, direct light and bounce added up. Facing the lamp, an ordinary ball
        // reaches 0.28 + 0.78 = 1.06 and pearl 0.5 + 0.62 = 1.12. Pearl starts higher so that its
        // shaded side stays pale.
        double shade = (colour == 7 ? 0.5 : 0.28) + (colour == 7 ? 0.62 : 0.78) * diff + bounce;
        // Shadows lean warm on yellow and orange so they never turn olive.
        Rgb dark = colour == 3 ? Hex(0x6a2c00) : (colour == 5 ? Hex(0x5a1800) : Darker(body, 0.92));
        // Below 1 the shade blends from the dark tone to the body colour; the part above 1
        // brightens instead, so a shade of 1.06 lightens by 0.06 * 0.8 = 0.048.
        Rgb c = shade < 1 ? Mix(dark, body, shade) : Lighter(body, (shade - 1) * 0.8);
        // Darker rim so the ball stands out on any background.
        double rim = Smooth(0.82, 1.0, d);
        c = Mix(c, Darker(look.base, 0.7), rim * 0.55);
        return {c.r, c.g, c.b, a};
    });
}

// A separate see-through layer of white, because it has to go on after the mark. It takes no roll:
// the lamp stays put while the ball turns, so the highlights must too.
void BallGloss(cairo_t* cr, double cx, double cy, double R, int size) {
    PixelFillRect(cr, 0, 0, size, size, [&](double x, double y) -> Rgba {
        double dx = (x - cx) / R, dy = (y - cy) / R;
        double d2 = dx * dx + dy * dy;
        // Stops a little short of the outline (d about 0.985), which keeps the square root below
        // positive and the darkened rim free of shine.
        if (d2 >= 0.97) return {};
        Vec n{dx, dy, std::sqrt(1 - d2)};
        // The direction halfway between the lamp and a viewer at (0, 0, 1). The closer the surface
        // faces to it, the stronger the reflection.
        Vec h = Norm({kLight.x, kLight.y, kLight.z + 1});
        double s = std::max(0.0, Dot(n, h));
        // The power of 90 gives a small hard spot and the power of 12 a wide soft sheen around it.
        // Where both peak they add up to 1.17, hence the clamp on the returned alpha.
        double specular = std::pow(s, 90) * 0.95 + std::pow(s, 12) * 0.22;
        // A second, faint window reflection low on the right.
        double ex = dx - 0.42, ey = dy - 0.5;
        double low = std::exp(-(ex * ex + ey * ey) * 28) * 0.18;
        // The gloss fades out between 0.9 and 0.97 of the squared radius, so the early return
        // above leaves no visible step.
        return {1, 1, 1, Clamp01(specular + low) * Smooth(0.97, 0.9, d2)};
    });
}

// The order gives the glass effect: the body first, the mark on it, the gloss last. Only the body
// receives the roll, so the mark stays upright and readable in each cell.
void DrawBall(cairo_t* cr, int colour, double cx, double cy, double R, double roll, int size) {
    BallBody(cr, colour, cx, cy, R, roll, size);
    DrawMark(cr, colour, cx, cy, R * 0.42, R * 0.075);
    BallGloss(cr, cx, cy, R, size);
}

// --- Power-up markers

void MarkerBadge(cairo_t* cr, double c, Rgb ring, Rgb disk) {
    // Glowing ring just outside the ball (ball radius 36 px).
    Glow(cr, c, c, 47, ring, 0.55);
    // A stroke 5 wide at radius 39 covers 36.5 to 41.5, which clears a ball of radius 36 by half a
    // pixel. The thin dark line that follows sits on its outer edge. On a 96-pixel picture the
    // glow of radius 47 still fits around the centre at 48.
    cairo_set_line_width(cr, 5);
    Circle(cr, c, c, 39);
    SetRgb(cr, Lighter(ring, 0.35));
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.5);
    Circle(cr, c, c, 41.5);
    SetRgb(cr, Darker(ring, 0.5), 0.8);
    cairo_stroke(cr);
    // Centre disk with the icon.
    Circle(cr, c, c, 21);
    // The gradient starts from a small circle set up and to the left of the centre, so the disk
    // seems lit from the same side as the balls.
    SetRadial(cr, c - 5, c - 6, 2, c, c, 21, {{0, Lighter(disk, 0.25)}, {1, Darker(disk, 0.35)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    SetRgb(cr, Lighter(ring, 0.5));
    cairo_stroke(cr);
}

void PowerBackwards(cairo_t* cr, int w, int) {
    double c = w / 2.0;
    MarkerBadge(cr, c, Hex(0x3fd0ff), Hex(0x10306a));
    // Two arrows chasing each other anticlockwise: "roll back".
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 2; ++i) {
        // Each arc spans 2.2 of the 3.14 radians in its half of the circle: the first runs from
        // 0.35 to 2.55. The gap left over makes room for the other arrow's head.
        double a0 = i * M_PI + 0.35, a1 = a0 + 2.2;
        cairo_set_line_width(cr, 4.2);
        SetRgb(cr, {1, 1, 1});
        cairo_arc(cr, c, c, 11.5, a0, a1);
        cairo_stroke(cr);
        // Arrow head at the start, pointing anticlockwise.
        double hx = c + 11.5 * std::cos(a0), hy = c + 11.5 * std::sin(a0);
        double tx = -std::sin(a0), ty = std::cos(a0);   // clockwise tangent
        double nx = std::cos(a0), ny = std::sin(a0);
        // The tip lies 7 back along the tangent, against the direction in which the arc was drawn,
        // and the two base corners lie 6 to either side of the line and 1.5 forward, so the head
        // overlaps the round end of the arc.
        cairo_move_to(cr, hx - tx * 7, hy - ty * 7);
        cairo_line_to(cr, hx + nx * 6 + tx * 1.5, hy + ny * 6 + ty * 1.5);
        cairo_line_to(cr, hx - nx * 6 + tx * 1.5, hy - ny * 6 + ty * 1.5);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

void PowerBomb(cairo_t* cr, int w, int) {
    double c = w / 2.0;
    MarkerBadge(cr, c, Hex(0xff8a1c), Hex(0x6a1a0c));
    // Bomb body.
    Circle(cr, c - 1, c + 3, 12);
    SetRadial(cr, c - 5, c - 1, 1, c - 1, c + 3, 13, {{0, {0.55, 0.55, 0.6}}, {1, {0.05, 0.05, 0.08}}});
    cairo_fill(cr);
    // Neck and fuse.
    cairo_save(cr);
    // The neck is drawn in turned coordinates of its own; restoring them before the fuse lets the
    // fuse and the spark use plain offsets from the centre.
    cairo_translate(cr, c + 6, c - 6);
    cairo_rotate(cr, M_PI / 4);
    RoundRect(cr, -4, -4, 8, 6, 1.5);
    SetRgb(cr, Hex(0x3a3a44));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, c + 8, c - 8);
    cairo_curve_to(cr, c + 11, c - 12, c + 9, c - 15, c + 13, c - 16);
    SetRgb(cr, Hex(0xd8b070));
    cairo_stroke(cr);
    Glow(cr, c + 13.5, c - 16.5, 9, Hex(0xffe060), 1);
    Star(cr, c + 13.5, c - 16.5, 6, 2.2, 6, 0);
    SetRgb(cr, {1, 1, 0.85});
    cairo_fill(cr);
}

void PowerClock(cairo_t* cr, int w, int) {
    double c = w / 2.0;
    MarkerBadge(cr, c, Hex(0x7cf07a), Hex(0x0d4a2a));
    Circle(cr, c, c, 15);
    SetRgb(cr, Hex(0xfdf8e8));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    SetRgb(cr, Hex(0x2a3a2a));
    cairo_stroke(cr);
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        // The ticks at 0, 3, 6 and 9 start further in, at 10.5 instead of 12, so the quarters
        // stand out. All twelve go into one path and are stroked together after the loop.
        double r0 = (i % 3 == 0) ? 10.5 : 12, r1 = 13.5;
        cairo_move_to(cr, c + r0 * std::cos(a), c + r0 * std::sin(a));
        cairo_line_to(cr, c + r1 * std::cos(a), c + r1 * std::sin(a));
    }
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // Set after the ticks are stroked, so the rounded ends go to the hands alone.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 2.6);
    cairo_move_to(cr, c, c);
    cairo_line_to(cr, c, c - 10);
    cairo_move_to(cr, c, c);
    cairo_line_to(cr, c + 7, c + 2);
    SetRgb(cr, Hex(0x1a2a1a));
    cairo_stroke(cr);
    Circle(cr, c, c, 2);
    SetRgb(cr, Hex(0xc02020));
    cairo_fill(cr);
}

// --- Cannon

void Rivet(cairo_t* cr, double x, double y, double r) {
    Circle(cr, x, y, r);
    // The gradient begins at a point up and left of the middle, which makes the flat disc look
    // like a domed head.
    SetRadial(cr, x - r * 0.4, y - r * 0.4, 0, x, y, r, {{0, {1, 0.95, 0.7}}, {1, {0.45, 0.3, 0.1}}});
    cairo_fill(cr);
}

// Draws one board with a bevel across its width and five grain lines. The seed decides the grain,
// so neighbouring boards should be given different seeds or they will look like copies.
void WoodPlank(cairo_t* cr, double x, double y, double w, double h, Rgb c, int seed) {
    RoundRect(cr, x, y, w, h, std::min(w, h) * 0.18);
    SetLinear(cr, x, 0, x + w, 0, {{0, Darker(c, 0.25)}, {0.4, Lighter(c, 0.12)}, {1, Darker(c, 0.35)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    SetRgb(cr, Darker(c, 0.6));
    cairo_stroke(cr);
    // Grain.
    Rand r(seed);
    cairo_save(cr);
    // The stroke above used up the path, so the outline is built again to serve as the clip. The
    // clip keeps the grain inside the rounded corners and has to be undone by the restore at the
    // end.
    RoundRect(cr, x, y, w, h, std::min(w, h) * 0.18);
    cairo_clip(cr);
    cairo_set_line_width(cr, 0.8);
    // The grain follows the longer side. Lines start between 0.15 and 0.85 of the width and their
    // control points stray by at most 0.1, so they stay within 0.05 and 0.95.
    bool vertical = h > w;
    for (int i = 0; i < 5; ++i) {
        double t = r.Uniform(0.15, 0.85);
        if (vertical) {
            cairo_move_to(cr, x + w * t, y);
            cairo_curve_to(cr, x + w * (t + r.Uniform(-0.1, 0.1)), y + h * 0.3, x + w * (t + r.Uniform(-0.1, 0.1)),
                           y + h * 0.7, x + w * t, y + h);
        } else {
            cairo_move_to(cr, x, y + h * t);
            cairo_curve_to(cr, x + w * 0.3, y + h * (t + r.Uniform(-0.1, 0.1)), x + w * 0.7,
                           y + h * (t + r.Uniform(-0.1, 0.1)), x + w, y + h * t);
        }
        SetRgb(cr, Darker(c, 0.45), 0.5);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Paints from the bottom up, with the barrel pointing to the top of the picture: shadow, carriage,
// wheels, barrel, and last the brass ring, which covers the barrel's lower end. The point (cx, cy)
// is the centre of the ring, not of the whole shape, which reaches much further up than down.
void DrawCannon(cairo_t* cr, double cx, double cy) {
    // Shadow.
    Shadow(cr, cx + 5, cy + 8, 70, 62, 0.45);
    // Carriage: two cheeks of oak at the sides and a transom at the back.
    Rgb oak = Hex(0x8a5a2e);
    WoodPlank(cr, cx - 64, cy - 30, 22, 86, oak, 1);
    WoodPlank(cr, cx + 42, cy - 30, 22, 86, oak, 2);
    WoodPlank(cr, cx - 48, cy + 40, 96, 22, oak, 3);
    // Wheels (seen from above: dark wooden rims at the cheeks' ends).
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sy = -1; sy <= 1; sy += 2) {
            // The pairs are not placed evenly about the centre: the front wheels sit 16 above it
            // and the rear ones 40 below, because the carriage itself extends further back.
            double wx = cx + sx * 70, wy = cy + (sy < 0 ? -16 : 40);
            RoundRect(cr, wx - 7, wy - 17, 14, 34, 5);
            SetRgb(cr, Hex(0x3a2412));
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 2);
            SetRgb(cr, Hex(0x1a0e06));
            cairo_stroke(cr);
            cairo_move_to(cr, wx - 7, wy);
            cairo_line_to(cr, wx + 7, wy);
            SetRgb(cr, Hex(0x6a4424));
            cairo_stroke(cr);
        }
    // Barrel: dark iron, tapering towards the muzzle, with reinforcing rings.
    double baseY = cy - 40, tipY = cy - 113;
    // With cy at 120 the barrel's foot is at y 80 and tipY at 7. The iron outline stops 10 below
    // tipY, at 17, and the muzzle band and the bore are painted over that end.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 26, baseY);
    // The sides narrow from 26 to 16 on each side of the axis. The right-hand curve further down
    // mirrors this one, so both must be edited together.
    cairo_curve_to(cr, cx - 24, baseY - 30, cx - 17, tipY + 30, cx - 16, tipY + 10);
    cairo_line_to(cr, cx + 16, tipY + 10);
    cairo_curve_to(cr, cx + 17, tipY + 30, cx + 24, baseY - 30, cx + 26, baseY);
    cairo_close_path(cr);
    SetLinear(cr, cx - 26, 0, cx + 26, 0,
              {{0, {0.08, 0.08, 0.1}}, {0.32, {0.55, 0.56, 0.6}}, {0.45, {0.34, 0.35, 0.38}}, {1, {0.06, 0.06, 0.08}}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    SetRgb(cr, {0.02, 0.02, 0.03});
    cairo_stroke(cr);
    // A brass hoop centred on height y. The half widths passed in are larger than the barrel at
    // that place, for example 28 against 26 at the foot, so the hoops stand proud of the iron.
    auto band = [&](double y, double halfW, double h) {
        RoundRect(cr, cx - halfW, y - h / 2, halfW * 2, h, 2);
        SetLinear(cr, cx - halfW, 0, cx + halfW, 0,
                  {{0, {0.35, 0.22, 0.05}}, {0.35, {0.98, 0.82, 0.4}}, {1, {0.3, 0.18, 0.04}}});
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.2);
        SetRgb(cr, Hex(0x3a2408));
        cairo_stroke(cr);
    };
    band(baseY - 5, 28, 9);
    band(cy - 78, 22, 6);
    // Muzzle: a flared brass lip and the dark bore.
    band(tipY + 7, 21, 12);
    cairo_save(cr);
    // A circle squashed to 13 by about 5.5 gives the bore its slanted look. Cairo keeps path
    // points as already transformed, so the shape survives the restore and is filled in normal
    // coordinates.
    cairo_translate(cr, cx, tipY + 3);
    cairo_scale(cr, 1, 0.42);
    Circle(cr, 0, 0, 13);
    cairo_restore(cr);
    SetRgb(cr, {0.02, 0.02, 0.02});
    cairo_fill(cr);
    // Turret ring: brass with rivets, open in the middle where the ball sits.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // Under the even-odd rule the two circles leave a band from 40 to 52 and an open middle.
    Circle(cr, cx, cy, 52);
    Circle(cr, cx, cy, 40);
    SetLinear(cr, cx - 52, cy - 52, cx + 52, cy + 52,
              {{0, {1.0, 0.9, 0.55}}, {0.45, {0.8, 0.55, 0.18}}, {1, {0.38, 0.22, 0.05}}});
    cairo_fill(cr);
    // The rule was changed without a save around it, so it has to be put back by hand; otherwise
    // shapes drawn later on this context would inherit it.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_line_width(cr, 2.5);
    Circle(cr, cx, cy, 52);
    SetRgb(cr, Hex(0x2a1804));
    cairo_stroke(cr);
    cairo_set_line_width(cr, 3);
    Circle(cr, cx, cy, 40);
    SetRgb(cr, Hex(0x1e1002));
    cairo_stroke(cr);
    // Inner lip shadow so the ball looks seated.
    SetRadial(cr, cx, cy, 33, cx, cy, 40, {{0, {0, 0, 0}, 0}, {1, {0, 0, 0}, 0.55}});
    Circle(cr, cx, cy, 40);
    cairo_fill(cr);
    for (int i = 0; i < 12; ++i) {
        // Twelve rivets 30 degrees apart, shifted by 15 so that none sits on an axis. Radius 46 is
        // midway between the ring's edges at 40 and 52.
        double a = i * M_PI / 6 + M_PI / 12;
        Rivet(cr, cx + 46 * std::cos(a), cy + 46 * std::sin(a), 2.6);
    }
}

void PaintCannon(cairo_t* cr, int w, int h) { DrawCannon(cr, w / 2.0, h / 2.0); }

void PaintCannonBase(cairo_t* cr, int w, int h) {
    double c = w / 2.0;
    (void)h;
    Shadow(cr, c + 4, c + 6, 96, 96, 0.4);
    // Round deck of planks.
    cairo_save(cr);
    // The planks are square-ended and longer than the deck, so this clip is what makes the deck
    // round.
    Circle(cr, c, c, 88);
    cairo_clip(cr);
    // Eight planks of 22 make 176, exactly the diameter of 2 * 88, so they cover the deck without
    // a gap. The seeds from 20 up keep their grain apart from that of the carriage, which uses 1
    // to 3.
    for (int i = 0; i < 8; ++i) {
        Rgb wood = Mix(Hex(0x9a6b3c), Hex(0x7a5028), Hash2(i, 3, 7));
        WoodPlank(cr, c - 88 + i * 22, c - 90, 22, 180, wood, 20 + i);
    }
    // The clip must go before the band is drawn: a stroke 6 wide at radius 86 reaches 89 and would
    // lose its outer edge to the clip at 88.
    cairo_restore(cr);
    // Iron band and rope coil.
    cairo_set_line_width(cr, 6);
    Circle(cr, c, c, 86);
    SetRgb(cr, Hex(0x2a2a30));
    cairo_stroke(cr);
    for (int i = 0; i < 48; ++i) {
        double a = i * 2 * M_PI / 48;
        double x = c + 93 * std::cos(a), y = c + 93 * std::sin(a);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // Tilting each flattened bead away from the radius makes the row look like twisted
        // strands. The beads reach about 6 beyond radius 93, which just fits the half width of
        // 100.
        cairo_rotate(cr, a + 0.6);
        cairo_scale(cr, 1, 0.55);
        Circle(cr, 0, 0, 7);
        // Restoring before the stroke keeps the 1-pixel outline equally thick all round; inside
        // the squashed coordinates it would thin out on two sides.
        cairo_restore(cr);
        SetRgb(cr, Mix(Hex(0xd9b77a), Hex(0xb08a4e), (i % 2) * 0.6));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1);
        SetRgb(cr, Hex(0x5a4020));
        cairo_stroke(cr);
    }
}

void PaintCannonFire(cairo_t* cr, int, int) {
    // Cells of 240×240 with the cannon's centre in the middle, like the cannon
    // itself; the muzzle is at (120, 16), so the flash and smoke bloom around it.
    // Baked at 200 pixels a cell: the flash shows at 120 design units (192
    // pixels in a 1280 x 800 window) for a third of a second.
    cairo_scale(cr, 5.0 / 6.0, 5.0 / 6.0);
    // Four by two cells of 240 make 960 x 480, and the scale of 5/6 brings that to the 800 x 400
    // registered for this picture. Cell size, scale and registered size have to be changed
    // together.
    Sheet(cr, 4, 2, 240, 240, [](cairo_t* c, int k, int, int) {
        if (k == 7) return;   // rest pose: nothing over the cannon
        double t = k / 6.0;
        double mx = 120, my = 10;
        // Seeded anew in each cell, so puff number i gets the same random numbers throughout and
        // appears to drift and swell instead of jumping. Drawing a different count of numbers in
        // some cells would break that.
        Rand r(40);
        for (int i = 0; i < 10; ++i) {
            double side = (i % 2 == 0) ? -1 : 1;
            double dist = 16 + r.Uniform(0, 30) * (0.3 + t);
            double px = mx + side * dist, py = my + r.Uniform(0, 26) * (0.4 + t);
            double rad = (9 + r.Uniform(0, 9)) * (0.6 + t * 1.1);
            // The smoke starts at half strength in the first cell, where the flash dominates, and
            // then thins to 15 percent of 0.8 by cell 6.
            double a = (k == 0 ? 0.4 : 0.8) * (1 - t * 0.85);
            Glow(c, px, py, rad * 1.6, Mix(Hex(0xfff2d8), Hex(0x9a9a9a), Clamp01(t * 1.6)), a);
        }
        if (k < 4) {
            // The flash shrinks through 1, 0.75, 0.5 and 0.25 over the first four cells; from cell
            // 4 on only smoke is left.
            double f = 1 - k / 4.0;
            Glow(c, mx, my, 50 * f + 12, Hex(0xffb030), 0.95 * f);
            Star(c, mx, my - 2, 34 * f + 8, 10 * f + 3, 7, -90);
            SetRgb(c, Hex(0xffe27a), 0.95 * f);
            cairo_fill(c);
            Glow(c, mx, my, 18 * f + 6, {1, 1, 0.9}, f);
        }
    });
}

void PaintCannonActive(cairo_t* cr, int, int) {
    // Drawn on 240-unit cells, baked at 160 pixels a cell: the marker shows
    // at 80 design units (about 135 pixels in a 1280 x 800 window), so the
    // larger cells only held memory.
    cairo_scale(cr, 2.0 / 3.0, 2.0 / 3.0);
    // The sheet is 960 x 480 before the scale of 2/3 and 640 x 320 after it, matching the
    // registered size.
    Sheet(cr, 4, 2, 240, 240, [](cairo_t* c, int k, int, int) {
        double cx = 120, cy = 120;
        // One full beat over the eight cells: 1 in cell 0, 0 in cell 4 and rising again, so cell 7
        // leads back into cell 0.
        double pulse = 0.5 + 0.5 * std::cos(k * 2 * M_PI / 8);
        Glow(c, cx, cy, 119, Hex(0xffd54a), 0.25 + 0.2 * pulse);
        // A gold rope ring turning through one dash (22.5°) over the 8 cells.
        double off = k * (M_PI / 8) / 8;
        cairo_set_line_width(c, 7);
        Circle(c, cx, cy, 106);
        SetRgb(c, Hex(0x8a5a10), 0.9);
        cairo_stroke(c);
        for (int i = 0; i < 24; ++i) {
            // The factor 16/24 turns the 22.5 degrees of off into 15, the spacing of 24 beads.
            // After eight cells each bead would stand where its neighbour began, which makes the
            // loop seamless; another bead count needs another factor.
            double a = off * 16 / 24 + i * M_PI / 12;
            cairo_save(c);
            cairo_translate(c, cx + 106 * std::cos(a), cy + 106 * std::sin(a));
            cairo_rotate(c, a + 0.9);
            cairo_scale(c, 1, 0.45);
            Circle(c, 0, 0, 11);
            cairo_restore(c);
            SetRgb(c, Hex(0xffe27a));
            cairo_fill_preserve(c);
            cairo_set_line_width(c, 1.2);
            SetRgb(c, Hex(0x8a5a10));
            cairo_stroke(c);
        }
        // Four pointers.
        for (int i = 0; i < 4; ++i) {
            double a = i * M_PI / 2 + M_PI / 4;   // still, so the loop stays seamless
            double x = cx + 118 * std::cos(a), y = cy + 118 * std::sin(a);
            cairo_move_to(c, x, y);
            // The tip points outwards at radius 118, and the base corners lie 9 further in and 6
            // to either side.
            cairo_line_to(c, x - 9 * std::cos(a) + 6 * std::sin(a), y - 9 * std::sin(a) - 6 * std::cos(a));
            cairo_line_to(c, x - 9 * std::cos(a) - 6 * std::sin(a), y - 9 * std::sin(a) + 6 * std::cos(a));
            cairo_close_path(c);
            SetRgb(c, {1, 1, 0.85}, 0.7 + 0.3 * pulse);
            cairo_fill(c);
        }
    });
}

// --- Holes

void PaintWhirlpool(cairo_t* cr, int w, int h) {
    double c = w / 2.0;
    (void)h;
    PixelFill(cr, [c](double x, double y) -> Rgba {
        double dx = x - c, dy = y - c;
        double r = std::sqrt(dx * dx + dy * dy) / 96;
        if (r > 1) return {};
        // The angle jumps from pi to -pi on the left side. The spiral below multiplies it by a
        // whole number, 4, so the sine has the same value on both sides and no seam shows. The
        // 0.05 added inside the logarithm keeps it finite at the very centre.
        double a = std::atan2(dy, dx);
        // Logarithmic spiral arms pulled into the centre.
        double swirl = std::sin(4 * a + 9 * std::log(r + 0.05)) * 0.5 + 0.5;
        // The fifth power narrows the broad sine wave to thin crests, and the second factor keeps
        // foam out of the dark middle.
        double foam = std::pow(swirl, 5) * Smooth(0.15, 0.6, r);
        double depth = Smooth(0.0, 0.85, r);
        Rgb deep = Hex(0x03101e), mid = Hex(0x0e5a7a), edge = Hex(0x3fb0c8);
        // Dividing by the depth at 0.5 brings the first blend to exactly the middle colour at r =
        // 0.5, where the second blend starts, so the two halves meet without a ring.
        Rgb col = r < 0.5 ? Mix(deep, mid, depth / Smooth(0, 0.85, 0.5)) : Mix(mid, edge, (r - 0.5) / 0.5);
        col = Mix(col, Hex(0xd8f6ff), foam * 0.85);
        double alpha = r < 0.45 ? 1 : Smooth(1.0, 0.8, r);
        return {col.r, col.g, col.b, alpha};
    });
    Glow(cr, c, c, 46, {0, 0, 0}, 0.9);
}

void PaintSkullHole(cairo_t* cr, int w, int h) {
    double c = w / 2.0;
    (void)h;
    // Stone rim.
    Rand r(77);
    for (int i = 0; i < 22; ++i) {
        // The stones are about 0.29 radians apart and shift by at most 0.05, so the ring looks
        // rough but they keep their order and leave no wide gap.
        double a = i * 2 * M_PI / 22 + r.Uniform(-0.05, 0.05);
        double rr = 84 + r.Uniform(-3, 3);
        double sx = c + rr * std::cos(a), sy = c + rr * std::sin(a);
        cairo_save(cr);
        cairo_translate(cr, sx, sy);
        cairo_rotate(cr, a);
        // After the turn by a, the y axis runs along the rim, so the stones are stretched
        // lengthwise to about 16 each way. With some 24 between centres they overlap into a closed
        // ring.
        cairo_scale(cr, 1, 1.25);
        Circle(cr, 0, 0, 13 + r.Uniform(-2, 2));
        // The gradient below uses picture coordinates, so the stone's own turn and stretch must be
        // gone by then; this also keeps the light on the upper left of each stone.
        cairo_restore(cr);
        Rgb stone = Mix(Hex(0x8c8478), Hex(0x5e5850), r.Uniform());
        SetRadial(cr, sx - 4, sy - 5, 1, sx, sy, 16, {{0, Lighter(stone, 0.3)}, {1, Darker(stone, 0.4)}});
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.5);
        SetRgb(cr, Hex(0x2a2620));
        cairo_stroke(cr);
    }
    // The pit.
    Circle(cr, c, c, 76);
    SetRadial(cr, c, c + 6, 5, c, c, 76, {{0, {0, 0, 0}}, {0.65, {0.02, 0.01, 0.03}}, {1, {0.22, 0.12, 0.2}}});
    cairo_fill(cr);
    // Eerie green glow deep inside.
    Glow(cr, c, c + 4, 40, Hex(0x40ff90), 0.16);
    // A skull carved at the top of the rim.
    double sx = c, sy = c - 78;
    cairo_save(cr);
    // From here to the restore the skull is drawn around its own origin, which puts it on the rim,
    // 78 above the centre.
    cairo_translate(cr, sx, sy);
    cairo_move_to(cr, -16, 2);
    cairo_curve_to(cr, -18, -22, 18, -22, 16, 2);
    cairo_curve_to(cr, 16, 8, 10, 10, 9, 14);
    cairo_line_to(cr, -9, 14);
    cairo_curve_to(cr, -10, 10, -16, 8, -16, 2);
    cairo_close_path(cr);
    SetRgb(cr, Hex(0xf0e8d0));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    SetRgb(cr, Hex(0x3a3020));
    cairo_stroke(cr);
    SetRgb(cr, Hex(0x1a1208));
    Circle(cr, -6.5, -1, 4.6);
    Circle(cr, 6.5, -1, 4.6);
    cairo_fill(cr);
    cairo_move_to(cr, 0, 4);
    cairo_line_to(cr, -2.5, 8);
    cairo_line_to(cr, 2.5, 8);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.2);
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, i * 3.2, 10.5);
        cairo_line_to(cr, i * 3.2, 14);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    // Crossed bones at the bottom.
    for (int s = -1; s <= 1; s += 2) {
        cairo_save(cr);
        cairo_translate(cr, c, c + 82);
        cairo_rotate(cr, s * 0.5);
        // One bone is a shaft with two knobs at each end. The loop draws it twice, turned half a
        // radian either way, to form the cross.
        RoundRect(cr, -20, -3, 40, 6, 3);
        Circle(cr, -21, -3, 4);
        Circle(cr, -21, 3, 4);
        Circle(cr, 21, -3, 4);
        Circle(cr, 21, 3, 4);
        SetRgb(cr, Hex(0xf0e8d0));
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

// --- Coin

void CoinFace(cairo_t* cr, double r) {
    // Gold doubloon around the origin, radius r.
    Circle(cr, 0, 0, r);
    SetLinear(cr, -r, -r, r, r, {{0, {1.0, 0.95, 0.6}}, {0.5, {0.95, 0.72, 0.15}}, {1, {0.6, 0.38, 0.05}}});
    cairo_fill(cr);
    cairo_set_line_width(cr, r * 0.07);
    Circle(cr, 0, 0, r * 0.96);
    SetRgb(cr, Hex(0x7a4a06));
    cairo_stroke(cr);
    for (int i = 0; i < 20; ++i) {
        double a = i * M_PI / 10;
        // The beads at 0.84 r lie between the outer line at 0.96 r and the inner one at 0.7 r.
        // They are gathered into one path and filled at once.
        Circle(cr, r * 0.84 * std::cos(a), r * 0.84 * std::sin(a), r * 0.045);
    }
    SetRgb(cr, Hex(0xfff0a0));
    cairo_fill(cr);
    Circle(cr, 0, 0, r * 0.7);
    SetRgb(cr, Hex(0xb07810), 0.6);
    cairo_set_line_width(cr, r * 0.04);
    cairo_stroke(cr);
    // Embossed cross of a doubloon.
    double a = r * 0.14, b = r * 0.5;
    cairo_rectangle(cr, -a, -b, 2 * a, 2 * b);
    cairo_rectangle(cr, -b, -a, 2 * b, 2 * a);
    SetRgb(cr, Hex(0x8a5608), 0.55);
    cairo_save(cr);
    cairo_translate(cr, r * 0.04, r * 0.05);
    cairo_fill(cr);
    cairo_restore(cr);
    // The fill before this emptied the path, so the cross is laid out again for its bright face.
    // Both bars run the same way round, so under the winding rule their overlap in the middle
    // stays filled.
    cairo_rectangle(cr, -a, -b, 2 * a, 2 * b);
    cairo_rectangle(cr, -b, -a, 2 * b, 2 * a);
    SetRgb(cr, Hex(0xffe680));
    cairo_fill(cr);
}

// Imitates a turn about the vertical axis by squeezing two flat shapes sideways: a dark disc for
// the rim and the face on top of it. The two are pushed apart by the apparent thickness, at most
// 0.16 r when the coin is edge-on.
void SpinningCoin(cairo_t* cr, double cx, double cy, double r, double angle) {
    double sx = std::cos(angle);
    double edge = std::sin(angle) * r * 0.16;
    // Rim thickness towards the turned side.
    cairo_save(cr);
    cairo_translate(cr, cx + edge * 0.5, cy);
    // The lower limit keeps the coin visible edge-on and keeps the scale away from zero, which
    // cairo rejects as an invalid matrix. The face below has a smaller limit, 0.06 against 0.08,
    // so some rim shows around it even then.
    cairo_scale(cr, std::max(std::fabs(sx), 0.08), 1);
    Circle(cr, 0, 0, r);
    cairo_restore(cr);
    SetRgb(cr, Hex(0x8a5a0a));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, cx - edge * 0.5, cy);
    cairo_scale(cr, std::max(std::fabs(sx), 0.06), 1);
    CoinFace(cr, r);
    cairo_restore(cr);
}

void PaintCoin(cairo_t* cr, int, int) {
    Sheet(cr, 4, 2, 96, 96, [](cairo_t* c, int k, int, int) {
        Glow(c, 48, 48, 47, Hex(0xffe070), 0.35);
        // Eight steps of 22.5 degrees make half a turn. That is enough for a loop, since the width
        // uses the absolute cosine and the back looks like the front.
        SpinningCoin(c, 48, 48, 34, k * M_PI / 8);
        // The glint belongs to the cell in which the coin faces the viewer squarely, so it flashes
        // once per loop.
        if (k == 0) {
            Star(c, 30, 30, 9, 2, 4, 0);
            SetRgb(c, {1, 1, 1}, 0.9);
            cairo_fill(c);
        }
    });
}

void PaintCoinParticle(cairo_t* cr, int, int) {
    // Four steps of 45 degrees, again half a turn.
    Sheet(cr, 4, 1, 32, 32, [](cairo_t* c, int k, int, int) { SpinningCoin(c, 16, 16, 12, k * M_PI / 4); });
}

// --- Intro markers

void PaintIntroArrow(cairo_t* cr, int w, int h) {
    double cx = w / 2.0, cy = h / 2.0;
    Glow(cr, cx, cy, 24, Hex(0xfff0a0), 0.35);
    cairo_move_to(cr, cx, cy - 18);
    cairo_line_to(cr, cx + 15, cy - 1);
    cairo_line_to(cr, cx + 6, cy - 1);
    cairo_line_to(cr, cx + 6, cy + 17);
    cairo_line_to(cr, cx - 6, cy + 17);
    cairo_line_to(cr, cx - 6, cy - 1);
    cairo_line_to(cr, cx - 15, cy - 1);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 3.5);
    // The dark edge is stroked first and the gold fill then hides its inner half, leaving about
    // 1.75 of the 3.5 outside the arrow.
    SetRgb(cr, Hex(0x5a2e00));
    cairo_stroke_preserve(cr);
    SetLinear(cr, 0, cy - 18, 0, cy + 17, {{0, {1, 0.97, 0.6}}, {1, {0.95, 0.6, 0.1}}});
    cairo_fill(cr);
}

void PaintIntroDot(cairo_t* cr, int w, int h) {
    double cx = w / 2.0, cy = h / 2.0;
    Glow(cr, cx, cy, 12, Hex(0xfff0a0), 0.4);
    Circle(cr, cx, cy, 5.5);
    SetRadial(cr, cx - 2, cy - 2, 0, cx, cy, 6, {{0, {1, 1, 0.85}}, {1, {0.9, 0.55, 0.1}}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    SetRgb(cr, Hex(0x5a2e00));
    cairo_stroke(cr);
}

// Three layers: a halo, a five-pointed star with an edge, and a thin four-pointed glint that turns
// twice as fast. Each one's opacity is multiplied by alpha, so the whole star fades as one.
void TwinkleStar(cairo_t* c, double cx, double cy, double size, double alpha, double rot) {
    Glow(c, cx, cy, size * 1.6, Hex(0xfff2a0), 0.5 * alpha);
    Star(c, cx, cy, size, size * 0.42, 5, -90 + rot);
    SetRgb(c, Hex(0xffd23a), alpha);
    cairo_fill_preserve(c);
    cairo_set_line_width(c, 1.5);
    SetRgb(c, Hex(0x8a4a00), alpha);
    cairo_stroke(c);
    Star(c, cx, cy, size * 1.5, size * 0.08, 4, rot * 2);
    SetRgb(c, {1, 1, 1}, 0.8 * alpha);
    cairo_fill(c);
}

void PaintIntroStar(cairo_t* cr, int, int) {
    Sheet(cr, 4, 2, 64, 64, [](cairo_t* c, int k, int, int) {
        // 0 … 3: a flash that grows and settles; 4 … 7: a gentle twinkle loop.
        double size, alpha = 1, rot = 0;
        if (k < 4) {
            size = 8 + k * 6.0;
            // The sizes run 8, 14, 20 and then 19 instead of 26, so the flash stops growing and
            // settles. At this cell rot is 36, the value the twinkle starts from, so the star does
            // not jerk when the loop begins.
            if (k == 3) size = 19;
            rot = k * 12;
            Glow(c, 32, 32, 30, {1, 1, 1}, 0.5 * (1 - k / 4.0));
        } else {
            // Gives 0, 0.25, 0.5 and 0.75, so the size passes through 15, 17.5, 15 and 12.5 while
            // alpha goes 1, 0.85, 0.7 and 0.85. The value 1 is left out because it would repeat
            // the first cell.
            double t = (k - 4) / 4.0;
            size = 15 + 2.5 * std::sin(t * 2 * M_PI);
            alpha = 0.85 + 0.15 * std::cos(t * 2 * M_PI);
            rot = 36 + t * 18;
        }
        TwinkleStar(c, 32, 32, size, alpha, rot);
    });
}

// --- Explosions
// A burst in the ball's colour: a white flash, a ring that widens and thins,
// glassy shards flying out and a few sparkles, over 16 tiles.

void PaintExplosion(cairo_t* cr, int colour) {
    Rgb base = kBalls[colour].base;
    Rgb bright = Lighter(base, 0.55);
    Sheet(cr, 4, 4, 128, 128, [&](cairo_t* c, int k, int, int) {
        // Runs from 0 in the first cell to exactly 1 in the last. All parts have faded to nothing
        // at 1, so the last cell is blank and the burst ends without a pop.
        double t = k / 15.0;
        double cx = 64, cy = 64;
        // Flash: white core, coloured halo, gone by a third of the way.
        if (t < 0.4) Glow(c, cx, cy, 26 + 70 * t, bright, 0.95 * (1 - t / 0.4));
        if (t < 0.25) Glow(c, cx, cy, 26 - 50 * t, {1, 1, 1}, 1 - t / 0.25);
        // Shock ring, widening and thinning.
        double ringR = 12 + 44 * std::sqrt(t);
        // The ring's radius grows with the square root of t, fast at first, from 12 to 56. With
        // its line thinned from 9.5 to 1.5 it stays inside the 64 available on each side.
        double ringA = std::pow(1 - t, 1.3);
        cairo_set_line_width(c, 8 * (1 - t) + 1.5);
        Circle(c, cx, cy, ringR);
        SetRgb(c, bright, ringA * 0.7);
        cairo_stroke(c);
        // Glassy shards of the ball flying out and tumbling.
        Rand r(100 + colour);
        // The generator restarts with the same seed in each cell, so a shard keeps its direction,
        // speed and size across the animation. Each shard must draw the same count of numbers in
        // each cell, or the later shards and sparkles would jump about.
        for (int i = 0; i < 10; ++i) {
            double ang = i * 2 * M_PI / 10 + r.Uniform(-0.25, 0.25);
            double speed = r.Uniform(0.75, 1.0);
            // Fast at the start and slowing down: at t = 0.5 a shard has already covered 0.75 of
            // its way. The furthest it can get is 6 + 50 = 56 from the centre.
            double d = 6 + 50 * speed * (1 - (1 - t) * (1 - t));
            double sz = (9 + r.Uniform(0, 5)) * (1 - t * 0.7);
            double spin = r.Uniform(-3, 3) * t * 4;
            // Shards stay solid until t = 0.2 and then fade evenly to nothing at t = 1.
            double a = Clamp01(1.25 - t * 1.25);
            cairo_save(c);
            cairo_translate(c, cx + d * std::cos(ang), cy + d * std::sin(ang));
            cairo_rotate(c, ang + spin);
            cairo_move_to(c, -sz, -sz * 0.55);
            cairo_line_to(c, sz, 0);
            cairo_line_to(c, -sz * 0.5, sz * 0.65);
            cairo_close_path(c);
            cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_width(c, 2);
            SetRgb(c, Darker(base, 0.55), a);
            cairo_stroke_preserve(c);
            SetRgb(c, (i % 3 == 0) ? bright : base, a);
            cairo_fill(c);
            cairo_move_to(c, -sz * 0.6, -sz * 0.3);
            cairo_line_to(c, sz * 0.5, -sz * 0.05);
            cairo_set_line_width(c, 1.6);
            SetRgb(c, {1, 1, 1}, a * 0.8);
            cairo_stroke(c);
            cairo_restore(c);
        }
        // Sparkles that twinkle out.
        for (int i = 0; i < 7; ++i) {
            double ang = r.Uniform(0, 2 * M_PI);
            double d = r.Uniform(14, 44) + 14 * t;
            double tw = std::sin((t * 2.5 + r.Uniform()) * M_PI);
            // The skip comes after all of this sparkle's random numbers are drawn, so leaving one
            // out does not shift the ones after it. The sine can be negative here, and such values
            // must not reach the sizes below.
            if (tw <= 0.15 || t < 0.12) continue;
            double sx = cx + d * std::cos(ang), sy = cy + d * std::sin(ang);
            Glow(c, sx, sy, 10 * tw, bright, 0.6 * (1 - t));
            Star(c, sx, sy, 9 * tw * (1.1 - t), 1.4, 4, 0);
            SetRgb(c, {1, 1, 1}, 0.95 * (1 - t));
            cairo_fill(c);
        }
    });
}

// --- Blast

void PaintBlastFlash(cairo_t* cr, int w, int) {
    double c = w / 2.0;
    PixelFill(cr, [c](double x, double y) -> Rgba {
        double dx = x - c, dy = y - c;
        double r = std::sqrt(dx * dx + dy * dy) / 126;
        if (r > 1) return {};
        double a = std::atan2(dy, dx);
        // The noise is sampled along a circle instead of along the angle itself, so it closes on
        // itself and the ragged ring shows no seam where the angle wraps.
        double n = Fbm(std::cos(a) * 3 + 5, std::sin(a) * 3 + 5, 9, 4);
        // A soft band around 0.72 of the radius, which the noise pushes in or out a little; 0.16
        // sets its thickness. The core below is a second soft blob centred on the middle.
        double ring = std::exp(-std::pow((r - 0.72 - 0.12 * (n - 0.5)) / 0.16, 2));
        double core = std::exp(-std::pow(r / 0.55, 2)) * 0.85;
        double v = Clamp01(ring + core);
        Rgb col = Mix(Hex(0xd02800), Hex(0xffe070), Clamp01(v * 1.4));
        col = Mix(col, {1, 1, 0.85}, Clamp01(core * 2));
        // Fades to nothing over the last tenth of the radius, ahead of the cut-off at r = 1.
        return {col.r, col.g, col.b, v * Smooth(1.0, 0.9, r)};
    });
}

void PaintBlastSpark(cairo_t* cr, int w, int) {
    double c = w / 2.0;
    Glow(cr, c, c, c, Hex(0xffb040), 1);
    Glow(cr, c, c, c * 0.45, {1, 1, 0.85}, 1);
}

void PaintBlastSmoke(cairo_t* cr, int w, int) {
    double c = w / 2.0;
    PixelFill(cr, [c](double x, double y) -> Rgba {
        double dx = (x - c) / c, dy = (y - c) / c;
        double r = std::sqrt(dx * dx + dy * dy);
        double n = Fbm(x / 14, y / 14, 31, 4);
        // The edge factor reaches 1 inside r = 0.375 and falls to 0 at the border; the noise then
        // breaks up both the opacity and, below, the grey, so denser parts are also lighter.
        double a = Clamp01((1 - r) * 1.6) * (0.45 + 0.7 * n);
        double g = 0.35 + 0.3 * n;
        return {g, g, g * 1.02, Clamp01(a) * 0.8};
    });
}

void PaintBlastFire(cairo_t* cr, int w, int) {
    double c = w / 2.0;
    PixelFill(cr, [c](double x, double y) -> Rgba {
        double dx = (x - c) / c, dy = (y - c) / c;
        double r = std::sqrt(dx * dx + dy * dy);
        double n = Fbm(x / 10, y / 10, 57, 4);
        // Built like the smoke, with finer noise. One value drives both colour and opacity: thin
        // parts are red and see-through, dense parts yellow and solid. It can pass 1, so both uses
        // clamp it.
        double v = Clamp01((1 - r) * 1.5) * (0.55 + 0.6 * n);
        Rgb col = Mix(Hex(0xc82000), Hex(0xffe080), Clamp01(v));
        return {col.r, col.g, col.b, Clamp01(v * 1.3)};
    });
}

// Where a track comes in: a stone culvert over the groove, seen from above,
// its arched mouth facing the way the balls roll (+x). The balls roll out of
// its dark mouth. 2 px per design unit; the picture is 60 x 46 units, a
// ball's width and the walls across, so it fits under a track that runs
// just below the header.
void PaintTrackEntry(cairo_t* cr, int w, int h) {
    // Derived from the width alone: 120 / 60 gives 2 pixels per unit, and at that scale the
    // registered height of 92 holds 46 units. All numbers below are in these units.
    const double s = w / 60.0;
    cairo_save(cr);
    cairo_scale(cr, s, s);
    Shadow(cr, 29, 25, 29, 20, 0.4);
    // The barrel vault: a long block of dressed stone, rounded at the back.
    RoundRect(cr, 1.5, 2, 50, 42, 9);
    SetLinear(cr, 0, 2, 0, 44,
              {{0, {0.66, 0.63, 0.57}}, {0.35, {0.56, 0.53, 0.48}}, {0.65, {0.47, 0.44, 0.4}}, {1, {0.33, 0.31, 0.28}}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.6);
    SetRgb(cr, Hex(0x241d16));
    cairo_stroke(cr);
    // Courses of stone along the vault, their joints staggered.
    cairo_set_line_width(cr, 0.9);
    SetRgb(cr, Hex(0x2a241e), 0.55);
    // Three level joints 10.5 apart. They and the upright joints form one path with a single
    // stroke at the end, so the half-clear ink does not darken where lines meet.
    for (double y : {12.5, 23.0, 33.5}) {
        cairo_move_to(cr, 4, y);
        cairo_line_to(cr, 45, y);
    }
    // Each row's joints are 18 apart and set off from those of the next row, as in real masonry.
    // The type comes from the first entry alone; the rest are plain lists turned into it.
    for (auto [x, y0, y1] : {std::tuple{14.0, 3.0, 12.5}, {32.0, 3.0, 12.5}, {22.0, 12.5, 23.0}, {40.0, 12.5, 23.0},
                             {12.0, 23.0, 33.5}, {30.0, 23.0, 33.5}, {20.0, 33.5, 43.0}, {38.0, 33.5, 43.0}}) {
        cairo_move_to(cr, x, y0);
        cairo_line_to(cr, x, y1);
    }
    cairo_stroke(cr);
    // Light on the crown, moss in the shade.
    SetLinear(cr, 0, 4, 0, 14, {{0, {1, 0.97, 0.88}, 0.28}, {1, {1, 0.97, 0.88}, 0}});
    RoundRect(cr, 4, 3.5, 44, 10, 5);
    cairo_fill(cr);
    SetRgb(cr, Hex(0x4f6b2a), 0.75);
    for (auto [x, y, r] : {std::tuple{8.0, 41.0, 3.2}, {13.0, 42.2, 2.4}, {26.0, 41.8, 2.8}, {4.5, 35.0, 2.2}}) {
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    // The mouth: dark inside an arch of keystones on the front face.
    cairo_move_to(cr, 58, 6);
    // The two curves mirror each other about y = 23, the middle of the picture, bulging back to x
    // = 42.
    cairo_curve_to(cr, 46, 6, 42, 14, 42, 23);
    cairo_curve_to(cr, 42, 32, 46, 40, 58, 40);
    cairo_close_path(cr);
    SetLinear(cr, 42, 0, 59, 0, {{0, {0.01, 0.01, 0.02}}, {0.6, {0.05, 0.05, 0.05}}, {1, {0.2, 0.18, 0.15}}});
    cairo_fill(cr);
    // Radius 19.5 with a width of 5 covers 17 to 22, the same limits as the keystone joints and
    // the outer line drawn below. Only the left half circle is drawn, since the mouth opens to the
    // right.
    cairo_set_line_width(cr, 5);
    SetRgb(cr, Hex(0x7a7265));
    cairo_arc(cr, 58, 23, 19.5, M_PI * 0.5, M_PI * 1.5);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1);
    SetRgb(cr, Hex(0x241d16));
    cairo_arc(cr, 58, 23, 22, M_PI * 0.5, M_PI * 1.5);
    cairo_stroke(cr);
    // Seven joints 30 degrees apart, both ends included, divide the half circle into six stones.
    for (int k = 0; k <= 6; ++k) {
        const double a = M_PI * 0.5 + k * M_PI / 6;
        cairo_move_to(cr, 58 + 17 * std::cos(a), 23 + 17 * std::sin(a));
        cairo_line_to(cr, 58 + 22 * std::cos(a), 23 + 22 * std::sin(a));
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    (void)h;
}

}  // namespace

// Adds each picture's name, size and painter to the list without drawing. For the sheets the size
// must equal columns and rows times the cell, after any scale in the painter.
void AddGameplay(Pictures& out) {
    for (int colour = 0; colour < 8; ++colour) {
        // The colour is captured by value because the painter is kept after the loop variable is
        // gone. Sixteen cells of 80 fill 320 x 320, each rolled 7.5 degrees further; the sixteenth
        // step would reach 120 degrees, which looks like cell 0.
        out.push_back({"ball_" + std::to_string(colour), 320, 320, [colour](cairo_t* cr, int, int) {
                           Sheet(cr, 4, 4, 80, 80, [colour](cairo_t* c, int k, int, int) {
                               // 16 cells over a third of a turn (the stripes' symmetry).
                               DrawBall(c, colour, 40, 40, 36, k * (2 * M_PI / 3) / 16, 80);
                           });
                       }});
        // Four by four cells of 128 make 512 x 512.
        out.push_back({"exp_" + std::to_string(colour), 512, 512,
                       [colour](cairo_t* cr, int, int) { PaintExplosion(cr, colour); }});
    }
    out.push_back({"power_0", 96, 96, PowerBackwards});
    out.push_back({"power_1", 96, 96, PowerBomb});
    out.push_back({"power_2", 96, 96, PowerClock});
    out.push_back({"cannon", 240, 240, PaintCannon});
    out.push_back({"cannon_base", 200, 200, PaintCannonBase});
    out.push_back({"cannon_fire", 800, 400, PaintCannonFire});
    out.push_back({"cannon_active", 640, 320, PaintCannonActive});
    out.push_back({"hole_0", 200, 200, PaintWhirlpool});
    out.push_back({"hole_1", 200, 200, PaintSkullHole});
    out.push_back({"track_entry", 120, 92, PaintTrackEntry});
    // Four by two cells of 96; the particle sheet next to it has a single row of four cells of 32.
    out.push_back({"coin", 384, 192, PaintCoin});
    out.push_back({"coin_particle", 128, 32, PaintCoinParticle});
    out.push_back({"intro_arrow", 48, 48, PaintIntroArrow});
    out.push_back({"intro_dot", 24, 24, PaintIntroDot});
    out.push_back({"intro_star", 256, 128, PaintIntroStar});
    out.push_back({"blast_flash", 256, 256, PaintBlastFlash});
    out.push_back({"blast_spark", 32, 32, PaintBlastSpark});
    out.push_back({"blast_smoke", 64, 64, PaintBlastSmoke});
    out.push_back({"blast_fire", 64, 64, PaintBlastFire});
}

}  // namespace art
