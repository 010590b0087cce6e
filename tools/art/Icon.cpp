// --- The game's icon
// A round pirate emblem: a gold-rimmed badge of deep sea blue, a ship's
// wheel behind a skull over crossed cannons' rammers, and a chain of
// marbles rolling round the lower rim. One picture per size the desktop
// and the browser ask for (icon_16 ... icon_512), each drawn at its own size
// so the small ones stay crisp: below 48 px the wheel's spokes and the
// skull's teeth are left out.
#include <cmath>
#include <string>

#include "Paint.h"

namespace art {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The emblem is drawn in a 512-unit square; `s` scales it to the picture.
void Wheel(cairo_t* cr, double c, bool detailed) {
    const Rgb wood = Hex(0x8a4b1f), woodDark = Hex(0x4a2208), brass = Hex(0xe8b64a);
    // Handles and spokes.
    if (detailed) {
        for (int i = 0; i < 8; ++i) {
            const double a = i * kPi / 4 + kPi / 8;
            const double ca = std::cos(a), sa = std::sin(a);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_width(cr, 22);
            SetRgb(cr, woodDark);
            cairo_move_to(cr, c + ca * 60, c + sa * 60);
            cairo_line_to(cr, c + ca * 222, c + sa * 222);
            cairo_stroke(cr);
            cairo_set_line_width(cr, 14);
            SetRgb(cr, wood);
            cairo_move_to(cr, c + ca * 60, c + sa * 60);
            cairo_line_to(cr, c + ca * 220, c + sa * 220);
            cairo_stroke(cr);
            Circle(cr, c + ca * 222, c + sa * 222, 15);
            SetRadial(cr, c + ca * 218 - 4, c + sa * 218 - 5, 2, c + ca * 222, c + sa * 222, 15,
                      {{0, Lighter(wood, 0.4)}, {1, woodDark}});
            cairo_fill(cr);
        }
    }
    // The rim of the wheel.
    cairo_set_line_width(cr, detailed ? 26 : 34);
    Circle(cr, c, c, 168);
    SetRgb(cr, woodDark);
    cairo_stroke(cr);
    cairo_set_line_width(cr, detailed ? 16 : 22);
    Circle(cr, c, c, 168);
    SetRgb(cr, wood);
    cairo_stroke(cr);
    if (detailed) {
        cairo_set_line_width(cr, 3);
        Circle(cr, c, c, 168);
        SetRgb(cr, brass, 0.8);
        cairo_stroke(cr);
    }
}

void CrossedBones(cairo_t* cr, double c) {
    const Rgb bone = Hex(0xf4ead2), boneDark = Hex(0x9c8a66);
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, c, c + 46);
        cairo_rotate(cr, side * kPi / 4.6);
        // Shaft.
        RoundRect(cr, -150, -15, 300, 30, 15);
        SetLinear(cr, 0, -15, 0, 15, {{0, bone}, {0.6, Mix(bone, boneDark, 0.3)}, {1, boneDark}});
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 5);
        SetRgb(cr, Hex(0x3a2a14));
        cairo_stroke(cr);
        // Knobbed ends.
        for (int end = -1; end <= 1; end += 2)
            for (int k = -1; k <= 1; k += 2) {
                Circle(cr, end * 152, k * 15, 22);
                SetRadial(cr, end * 152 - 6, k * 15 - 7, 3, end * 152, k * 15, 22,
                          {{0, Lighter(bone, 0.4)}, {1, boneDark}});
                cairo_fill_preserve(cr);
                cairo_set_line_width(cr, 5);
                SetRgb(cr, Hex(0x3a2a14));
                cairo_stroke(cr);
            }
        cairo_restore(cr);
    }
}

void Skull(cairo_t* cr, double c, bool detailed) {
    const Rgb bone = Hex(0xfbf3df), shade = Hex(0xc9b68e), ink = Hex(0x24160a);
    const double cy = c - 18;
    // Cranium and jaw as one outline.
    cairo_new_path(cr);
    cairo_arc(cr, c, cy, 104, kPi * 0.83, kPi * 2.17);
    cairo_curve_to(cr, c + 96, cy + 70, c + 70, cy + 84, c + 62, cy + 108);
    cairo_line_to(cr, c + 58, cy + 142);
    cairo_curve_to(cr, c + 30, cy + 158, c - 30, cy + 158, c - 58, cy + 142);
    cairo_line_to(cr, c - 62, cy + 108);
    cairo_curve_to(cr, c - 70, cy + 84, c - 96, cy + 70, c - 104 * std::cos(kPi * 0.17), cy + 104 * std::sin(kPi * 0.17));
    cairo_close_path(cr);
    SetRadial(cr, c - 34, cy - 48, 10, c, cy + 20, 170, {{0, Lighter(bone, 0.5)}, {0.55, bone}, {1, shade}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 9);
    SetRgb(cr, ink);
    cairo_stroke(cr);
    // A red bandana over the crown, knotted at the side.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, c, cy, 104, kPi * 1.05, kPi * 1.95);
    cairo_curve_to(cr, c + 60, cy - 44, c - 60, cy - 44, c - 104 * std::cos(kPi * 0.05), cy - 104 * std::sin(kPi * 0.05));
    cairo_close_path(cr);
    SetLinear(cr, 0, cy - 104, 0, cy - 30, {{0, Hex(0xe8433a)}, {1, Hex(0x9c1a16)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 8);
    SetRgb(cr, ink);
    cairo_stroke(cr);
    if (detailed) {
        // White dots on the cloth.
        const double dots[][2] = {{-52, -70}, {-14, -84}, {26, -82}, {62, -64}, {-30, -52}, {10, -58}, {44, -44}};
        for (const auto& d : dots) {
            Circle(cr, c + d[0], cy + d[1], 6);
            SetRgb(cr, Hex(0xfbe9d8), 0.9);
            cairo_fill(cr);
        }
    }
    // The knot and its tails on the right.
    for (int t = 0; t < 2; ++t) {
        cairo_new_path(cr);
        const double ky = cy - 40;
        cairo_move_to(cr, c + 96, ky);
        cairo_curve_to(cr, c + 130, ky + 10 + t * 26, c + 138, ky + 30 + t * 36, c + 150 - t * 8, ky + 50 + t * 40);
        cairo_curve_to(cr, c + 124, ky + 44 + t * 30, c + 112, ky + 26 + t * 20, c + 96, ky + 18);
        cairo_close_path(cr);
        SetRgb(cr, t ? Hex(0xb8241e) : Hex(0xd8352e));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 6);
        SetRgb(cr, ink);
        cairo_stroke(cr);
    }
    Circle(cr, c + 98, cy - 34, 16);
    SetRgb(cr, Hex(0xc42a22));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 6);
    SetRgb(cr, ink);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Eye sockets, with a glint of gold in the left one.
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, c + side * 42, cy + 22);
        cairo_scale(cr, 1, 0.86);
        Circle(cr, 0, 0, 30);
        cairo_restore(cr);
        SetRgb(cr, ink);
        cairo_fill(cr);
    }
    Glow(cr, c - 42, cy + 22, 16, Hex(0xffd45a), 0.9);
    // Nose.
    cairo_move_to(cr, c, cy + 56);
    cairo_line_to(cr, c - 14, cy + 82);
    cairo_line_to(cr, c + 14, cy + 82);
    cairo_close_path(cr);
    SetRgb(cr, ink);
    cairo_fill(cr);
    // Teeth.
    if (detailed) {
        cairo_set_line_width(cr, 5);
        SetRgb(cr, ink);
        cairo_move_to(cr, c - 50, cy + 116);
        cairo_curve_to(cr, c - 20, cy + 124, c + 20, cy + 124, c + 50, cy + 116);
        cairo_stroke(cr);
        for (int i = -3; i <= 3; ++i) {
            cairo_move_to(cr, c + i * 14, cy + 104);
            cairo_line_to(cr, c + i * 14, cy + 140 - std::abs(i) * 3);
            cairo_stroke(cr);
        }
    } else {
        RoundRect(cr, c - 40, cy + 108, 80, 14, 6);
        SetRgb(cr, ink);
        cairo_fill(cr);
    }
}

// A marble lit from the top-left, in one of the game's ball colours.
void Marble(cairo_t* cr, double x, double y, double r, Rgb base) {
    Shadow(cr, x + r * 0.15, y + r * 0.85, r * 0.85, r * 0.28, 0.35);
    Circle(cr, x, y, r);
    SetRadial(cr, x - r * 0.35, y - r * 0.4, r * 0.1, x, y, r,
              {{0, Lighter(base, 0.55)}, {0.45, base}, {1, Darker(base, 0.55)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, r * 0.12);
    SetRgb(cr, Darker(base, 0.7));
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, x - r * 0.35, y - r * 0.42);
    cairo_scale(cr, 1, 0.65);
    Circle(cr, 0, 0, r * 0.32);
    cairo_restore(cr);
    SetRgb(cr, Hex(0xffffff), 0.75);
    cairo_fill(cr);
}

void PaintIcon(cairo_t* cr, int size) {
    const double s = size / 512.0;
    const bool detailed = size >= 48;
    cairo_save(cr);
    cairo_scale(cr, s, s);
    const double c = 256;

    // The badge: sea blue with a lighter swell towards the top.
    Circle(cr, c, c, 244);
    SetRadial(cr, c - 40, c - 90, 20, c, c, 250,
              {{0, Hex(0x2f83b8)}, {0.55, Hex(0x165582)}, {1, Hex(0x0a2a48)}});
    cairo_fill(cr);
    if (detailed) {
        // Faint compass rays.
        cairo_save(cr);
        Circle(cr, c, c, 236);
        cairo_clip(cr);
        for (int i = 0; i < 16; ++i) {
            const double a = i * kPi / 8;
            cairo_move_to(cr, c, c);
            cairo_line_to(cr, c + std::cos(a - 0.07) * 260, c + std::sin(a - 0.07) * 260);
            cairo_line_to(cr, c + std::cos(a + 0.07) * 260, c + std::sin(a + 0.07) * 260);
            cairo_close_path(cr);
            SetRgb(cr, Hex(0xffffff), i % 2 ? 0.04 : 0.08);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }

    Wheel(cr, c, detailed);
    CrossedBones(cr, c);
    Skull(cr, c, detailed);

    // The gold rim, with rope twists on the larger sizes.
    cairo_set_line_width(cr, 26);
    Circle(cr, c, c, 240);
    SetLinear(cr, 0, 0, 0, 512, {{0, Hex(0xffe38a)}, {0.5, Hex(0xd8a030)}, {1, Hex(0x8a5a12)}});
    cairo_stroke(cr);
    cairo_set_line_width(cr, 6);
    Circle(cr, c, c, 254);
    SetRgb(cr, Hex(0x4a2e06));
    cairo_stroke(cr);
    Circle(cr, c, c, 226);
    cairo_stroke(cr);
    if (detailed) {
        cairo_set_line_width(cr, 4);
        SetRgb(cr, Hex(0x8a5a12), 0.8);
        for (int i = 0; i < 48; ++i) {
            const double a = i * 2 * kPi / 48;
            cairo_move_to(cr, c + std::cos(a) * 229, c + std::sin(a) * 229);
            cairo_line_to(cr, c + std::cos(a + 0.09) * 251, c + std::sin(a + 0.09) * 251);
            cairo_stroke(cr);
        }
    }

    // Marbles rolling along the lower rim: red, blue, green, yellow, purple.
    const uint32_t colours[] = {0xe5302a, 0x2f6fe0, 0x2fb04a, 0xf2c21a, 0x9a44d0};
    const int count = detailed ? 5 : 3;
    for (int i = 0; i < count; ++i) {
        const double t = count == 1 ? 0.5 : double(i) / (count - 1);
        const double a = kPi * (0.78 - 0.56 * t);
        const double r = detailed ? 34 : 46;
        Marble(cr, c + std::cos(a) * 214, c + std::sin(a) * 214, r, Hex(colours[detailed ? i : i * 2]));
    }
    cairo_restore(cr);
}

}  // namespace

void AddIcons(Pictures& out) {
    for (int size : {16, 32, 48, 64, 128, 192, 256, 512})
        out.push_back({"icon_" + std::to_string(size), size, size, [](cairo_t* cr, int w, int) { PaintIcon(cr, w); }});
}

}  // namespace art
