// --- The game's icon, in the sizes a desktop and a phone's home screen ask
// for: a chain of coloured balls curling into a skull-marked hole on a deep
// sea, in a gold-rimmed rounded square. Small sizes drop the finer parts
// (the skull's face, the sea's ripples) so the shape stays readable.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Paint.h"
#include "Ui.h"

namespace art {
namespace {

constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 192, 256, 512};

// A shaded ball of colour `c` with radius r at (x, y): a body lit from the
// top left, a dark rim and a bright spot.
void IconBall(cairo_t* cr, double x, double y, double r, Rgb c) {
    Shadow(cr, x + r * 0.12, y + r * 0.22, r * 0.98, r * 0.9, 0.45);
    Circle(cr, x, y, r);
    SetRadial(cr, x - r * 0.35, y - r * 0.4, r * 0.1, x, y, r,
              {{0, Lighter(c, 0.55)}, {0.45, c}, {0.85, Darker(c, 0.35)}, {1, Darker(c, 0.6)}});
    cairo_fill(cr);
    Circle(cr, x - r * 0.34, y - r * 0.38, r * 0.26);
    SetRadial(cr, x - r * 0.34, y - r * 0.38, 0, x - r * 0.34, y - r * 0.38, r * 0.26,
              {{0, {1, 1, 1}, 0.95}, {1, {1, 1, 1}, 0}});
    cairo_fill(cr);
}

void IconSkull(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    // Cranium and jaw in one outline (unit: the skull is about 2 wide).
    cairo_move_to(cr, -0.9, 0.15);
    cairo_curve_to(cr, -1.02, -1.25, 1.02, -1.25, 0.9, 0.15);
    cairo_curve_to(cr, 0.9, 0.5, 0.6, 0.55, 0.55, 0.85);
    cairo_line_to(cr, -0.55, 0.85);
    cairo_curve_to(cr, -0.6, 0.55, -0.9, 0.5, -0.9, 0.15);
    cairo_close_path(cr);
    SetLinear(cr, 0, -1, 0, 0.9, {{0, Hex(0xfbf5e6)}, {1, Hex(0xd9ccb0)}});
    cairo_fill(cr);
    SetRgb(cr, Hex(0x14100c));
    Circle(cr, -0.36, -0.08, 0.26);
    cairo_fill(cr);
    Circle(cr, 0.36, -0.08, 0.26);
    cairo_fill(cr);
    cairo_move_to(cr, 0, 0.22);
    cairo_line_to(cr, -0.15, 0.46);
    cairo_line_to(cr, 0.15, 0.46);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 0.07);
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, i * 0.17, 0.64);
        cairo_line_to(cr, i * 0.17, 0.86);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void PaintIcon(cairo_t* cr, int size) {
    const double s = size;
    const bool tiny = size <= 32, small = size <= 64;
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);

    // --- The rounded square: deep sea, lighter towards the middle.
    const double inset = tiny ? 0.0 : s * 0.02, radius = s * (tiny ? 0.18 : 0.2);
    RoundRect(cr, inset, inset, s - 2 * inset, s - 2 * inset, radius);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    SetRadial(cr, s * 0.5, s * 0.46, s * 0.05, s * 0.5, s * 0.5, s * 0.75,
              {{0, Hex(0x2a9bb0)}, {0.55, Hex(0x135a78)}, {1, Hex(0x082038)}});
    cairo_fill(cr);
    if (!small) {
        // Ripples on the water.
        cairo_set_line_width(cr, s * 0.008);
        Rand rnd(11);
        for (int i = 0; i < 14; ++i) {
            const double x = rnd.Uniform(0.08, 0.86) * s, y = rnd.Uniform(0.1, 0.9) * s, w = rnd.Uniform(0.05, 0.11) * s;
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + w * 0.3, y - w * 0.18, x + w * 0.7, y - w * 0.18, x + w, y);
            SetRgb(cr, {1, 1, 1}, 0.13);
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);

    const double cx = s * 0.5, cy = s * 0.5, holeR = s * (tiny ? 0.17 : 0.15);
    // --- The chain: balls touching along a spiral track that ends in the
    // hole, the front ball at its lip. Fewer and larger balls on the small sizes.
    const Rgb colours[] = {Hex(0xe3262b), Hex(0xe3262b), Hex(0x2c62e6), Hex(0xf6cf1c), Hex(0xf6cf1c),
                           Hex(0x2fb33a), Hex(0x2c62e6), Hex(0x2c62e6), Hex(0xe3262b), Hex(0x2fb33a),
                           Hex(0xf6cf1c)};
    const int count = tiny ? 5 : 12;
    const double ballR = s * (tiny ? 0.095 : 0.058);
    const double r0 = holeR + ballR * 1.05, grow = s * (tiny ? 0.1 : 0.15) / (2 * M_PI);
    // The spiral, from the hole's lip outwards: angle a (clockwise from up-right), radius r0 + grow a.
    auto at = [&](double a, double& x, double& y) {
        const double r = r0 + grow * a, th = -0.8 - a;
        x = cx + r * std::cos(th);
        y = cy + r * std::sin(th);
    };
    std::vector<std::pair<double, double>> centres;
    double px = 0, py = 0, walked = 0;
    at(0, px, py);
    centres.emplace_back(px, py);
    cairo_new_path(cr);
    // The track starts inside the hole (which covers its end).
    {
        double x = 0, y = 0;
        at(-0.9, x, y);
        cairo_move_to(cr, x, y);
    }
    cairo_line_to(cr, px, py);
    for (double a = 0.005; a < 2 * M_PI * (tiny ? 0.75 : 0.93); a += 0.005) {
        double x = 0, y = 0;
        at(a, x, y);
        walked += std::hypot(x - px, y - py);
        px = x;
        py = y;
        cairo_line_to(cr, x, y);
        if (walked >= 2 * ballR) {
            centres.emplace_back(x, y);
            walked = 0;
        }
    }
    // The track under the balls: a sandy groove.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, ballR * 2.5);
    SetRgb(cr, Hex(0x0a2536), 0.55);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, ballR * 2.15);
    SetRgb(cr, Hex(0xc9a76a), 0.5);
    cairo_stroke(cr);
    // --- The hole in the middle: a dark whirl with a gold ring.
    Glow(cr, cx, cy, holeR * 1.9, Hex(0x02080f), 0.55);
    Circle(cr, cx, cy, holeR);
    SetRadial(cr, cx, cy, 0, cx, cy, holeR, {{0, Hex(0x000000)}, {0.7, Hex(0x0b1a26)}, {1, Hex(0x1d3a4c)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, s * (tiny ? 0.05 : 0.025));
    SetRgb(cr, kGold);
    cairo_stroke(cr);
    if (!tiny) IconSkull(cr, cx, cy + holeR * 0.05, holeR * 0.62);

    for (int i = std::min<int>(count, static_cast<int>(centres.size())) - 1; i >= 0; --i)
        IconBall(cr, centres[i].first, centres[i].second, ballR, colours[i % 11]);

    // --- The gold rim.
    RoundRect(cr, inset + s * 0.012, inset + s * 0.012, s - 2 * inset - s * 0.024, s - 2 * inset - s * 0.024,
              radius - s * 0.012);
    cairo_set_line_width(cr, s * (tiny ? 0.06 : 0.03));
    SetLinear(cr, 0, 0, s, s, {{0, Lighter(kGold, 0.35)}, {0.5, kGold}, {1, kGoldDark}});
    cairo_stroke(cr);
}

}  // namespace

void AddIcon(Pictures& out) {
    for (int n : kIconSizes)
        out.push_back({"icon_" + std::to_string(n), n, n, [](cairo_t* cr, int w, int) { PaintIcon(cr, w); }});
}

}  // namespace art
