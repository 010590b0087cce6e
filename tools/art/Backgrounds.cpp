// --- Backgrounds of the gameplay page, one per bgIndex, and their extras.
//
// Each picture is drawn at 1 px per design unit and centred on its map's
// bgPos, so design point (x, y) lies at pixel (x − bgX + W/2, y − bgY + H/2).
// When the map's tracks are known (Tracks.h), the track is cut into the
// ground as a groove, so the player sees where the balls will roll.
//
// Sections: Themes, Ground, Decorations, Track groove, Extras, Registry.
#include <cmath>

#include "Paint.h"
#include "Tracks.h"

namespace art {
namespace {

// --- Themes

enum class Ground { Sea, Storm, Lagoon, Sand, Deck, DarkWood, Chart, Net, Reef, Swamp, Isthmus, Beach, Dunes };

// Each flag is one bit, so a map can combine several with |. DrawDecor tests them in its own fixed
// order, so neither the bit values here nor the order in kSpecs decides which layer lies on top.
enum Decor : unsigned {
    kNone = 0,
    kSpiral = 1u << 0,
    kSurf = 1u << 1,
    kBones = 1u << 2,
    kRopes = 1u << 3,
    kChartLines = 1u << 4,
    kKelp = 1u << 5,
    kCrests = 1u << 6,
    kWhirls = 1u << 7,
    kScorch = 1u << 8,
    kCompass = 1u << 9,
    kFog = 1u << 10,
    kNails = 1u << 11,
    kTreasureX = 1u << 12,
    kTentacles = 1u << 13,
    kSails = 1u << 14,
    kLilies = 1u << 15,
    kFootprints = 1u << 16,
    kKegs = 1u << 17,
    kWreck = 1u << 18,
    kPalms = 1u << 19,
    kCoral = 1u << 20,
};

// One row of kSpecs. The same row feeds the picture size, the ground, the decorations and the
// track groove, so a changed bgPos moves the groove and resizes the picture together.
struct BgArt {
    int bgX, bgY;       // the map's bgPos
    Ground ground;
    // The meaning of a and b depends on the ground: tones of water, wood, sand or paper. For Beach
    // they colour the sea part, as the sand and jungle have colours of their own in GroundColour.
    Rgb a, b;           // the ground's two main colours
    unsigned decor;
    // Feeds both the ground noise and the scatter of the decorations. The ground functions add
    // small offsets to it (+7, +9, +40) so that layers of one picture do not repeat the same
    // pattern.
    int seed;
};

// Index = bgIndex; looks follow the map names.
const BgArt kSpecs[26] = {
    {400, 290, Ground::Storm, Hex(0x0b1a2e), Hex(0x27506a), kSpiral | kFog, 1},                   // ye_death_spiral
    {395, 260, Ground::Beach, Hex(0x1f6f8f), Hex(0xe2c68c), kSurf | kPalms, 2},                   // Brethren_Of_The_Coast
    {405, 265, Ground::Deck, Hex(0x8a5c32), Hex(0x6a4222), kBones | kNails, 3},                   // crossbones
    {406, 242, Ground::DarkWood, Hex(0x4a2e1a), Hex(0x2e1c10), kRopes | kNails, 4},               // hands_of_doom
    {395, 265, Ground::Sea, Hex(0x0f4c78), Hex(0x2b86b0), kChartLines | kSails, 5},               // shipping_lanes
    {308, 269, Ground::Lagoon, Hex(0x0f5a4a), Hex(0x3aa08a), kKelp, 6},                           // scurvy_serpent
    {376, 264, Ground::Sea, Hex(0x0a3558), Hex(0x1f6a96), kCrests, 7},                            // high_seas
    {400, 262, Ground::Sea, Hex(0x0c5060), Hex(0x2a9aa8), kWhirls, 8},                            // whirlpools
    {400, 264, Ground::Deck, Hex(0x6e4a2c), Hex(0x4e321c), kScorch | kNails, 9},                  // raid_of_terror
    {398, 259, Ground::Chart, Hex(0xe6d2a4), Hex(0xc4a672), kCompass | kChartLines, 10},          // dead_reckoning
    {400, 265, Ground::Storm, Hex(0x2a1c44), Hex(0x5a4a8a), kFog, 11},                            // bermuda_triangle
    {374, 264, Ground::Deck, Hex(0xa0784c), Hex(0x7c5630), kNails, 12},                           // come_about
    {392, 240, Ground::DarkWood, Hex(0x6a4a30), Hex(0x4a3020), kNails, 13},                       // Shiver_Me_Timbers
    {400, 265, Ground::Chart, Hex(0xead8a8), Hex(0xcaa870), kTreasureX | kChartLines, 14},        // treasure_hunt
    {430, 210, Ground::Net, Hex(0x7a5432), Hex(0x5a3a20), kRopes, 15},                            // hold_the_line
    {377, 264, Ground::Chart, Hex(0xdcc494), Hex(0x9a7a4a), kCompass | kBones, 16},               // behind_these_pirate_eyes
    {394, 260, Ground::Reef, Hex(0x1a8aa0), Hex(0x5fd0c8), kCoral, 17},                           // treacherous_reef
    {282, 260, Ground::Storm, Hex(0x06121e), Hex(0x1a3a50), kTentacles, 18},                      // sea_monster
    {400, 260, Ground::Isthmus, Hex(0x1a6a90), Hex(0x4a8a3a), kPalms, 19},                        // Isthmus_of_Panama
    {393, 264, Ground::Sea, Hex(0x1a6aa0), Hex(0x4aa6d0), kSails | kCrests, 20},                  // trade_winds
    {376, 268, Ground::Dunes, Hex(0xd8b070), Hex(0xb08040), kNone, 21},                           // sands_of_time
    {404, 258, Ground::Swamp, Hex(0x233a1a), Hex(0x4a6a2a), kLilies | kFog, 22},                  // slimey_pete
    {381, 265, Ground::Beach, Hex(0x1a7aa0), Hex(0xe8cc90), kPalms | kSurf, 23},                  // landfall
    {400, 270, Ground::Sand, Hex(0xdcbc84), Hex(0xb89458), kFootprints, 24},                      // plunder_path
    {402, 260, Ground::Deck, Hex(0x5e3e24), Hex(0x42281a), kKegs | kNails, 25},                   // powder_monkey
    {400, 240, Ground::Lagoon, Hex(0x0e4858), Hex(0x2a8a9a), kWreck, 26},                         // shipwreck_cove
};

// Odd sizes go up by one (801 becomes 802), so half the size is a whole number and design points
// land on whole pixels.
int EvenUp(int v) { return v + (v & 1); }
// Centred on bgPos and reaching the page's bleed on every side (Paint.h).
int BgWidth(const BgArt& s) { return EvenUp(2 * std::max(s.bgX + kBleedX, 800 + kBleedX - s.bgX) + 8); }
// The farther page edge decides. For bgY 290 the reach is 290 + kBleedY upwards but 190 + kBleedY
// downwards; the larger is doubled, so the picture stays centred on bgPos and still covers both
// edges. The 8 leaves 4 px to spare on each side.
int BgHeight(const BgArt& s) { return EvenUp(2 * std::max(s.bgY + kBleedY, 480 + kBleedY - s.bgY) + 8); }

// --- Ground

Rgb SeaColour(const BgArt& s, double x, double y, double choppy) {
    // Broad noise n sets the depth of the water and also bends the finer noise w through the n * 2
    // term, so the light lines wander instead of following a regular pattern.
    double n = Fbm(x / 160, y / 160, s.seed, 5);
    double w = Fbm(x / 40 + n * 2, y / 28, s.seed + 7, 4);
    // The term peaks at 1 where w * 6 + n * 3 is a whole number, since the sine is zero there. The
    // 8th power thins the peak to a line: a sine of 0.1 leaves 0.43, a sine of 0.5 only about
    // 0.004.
    double caustic = std::pow(1 - std::fabs(std::sin((w * 6 + n * 3) * M_PI)), 8);
    // Stretches the noise so that both pure colours occur: n of 0.5 stays 0.5, but below about
    // 0.12 the result is wholly a and above about 0.88 wholly b.
    Rgb c = Mix(s.a, s.b, Clamp01(n * 1.3 - 0.15));
    return Mix(c, Lighter(s.b, 0.45), caustic * choppy);
}

// Boards run along x, each plankH high. Every value hashed from the plank number is constant along
// a board, which gives neighbouring boards a different tone, grain and joint position.
Rgb WoodColour(const BgArt& s, double x, double y, double plankH) {
    // For plankH 56, y = 130 falls in plank 2 with local = 18, the distance from that plank's
    // upper seam.
    int plank = static_cast<int>(std::floor(y / plankH));
    double local = y - plank * plankH;
    double shift = Hash2(plank, 1, s.seed) * 400;
    double tone = Hash2(plank, 2, s.seed);
    Rgb c = Mix(s.a, s.b, tone * 0.8);
    double grain = Fbm((x + shift) / 90, local / 9, s.seed + plank, 4);
    // Turns smooth noise into growth rings: the grain term swings the sine through several cycles,
    // and the local term adds one full cycle across the board, so the lines also vary over its
    // height.
    double rings = 0.5 + 0.5 * std::sin((grain * 9 + local / plankH * 2) * M_PI);
    c = Mix(c, Darker(c, 0.3), rings * 0.35);
    // Noise stretched along x (20 against 3) gives short fibres on top of the rings.
    c = Mix(c, Lighter(c, 0.12), Fbm(x / 20, y / 3, s.seed + 3, 3) * 0.3);
    // Seams between planks and staggered butt joints.
    double seam = Smooth(3.5, 0.0, local) + Smooth(plankH - 2.5, plankH, local);
    // One joint every 360 px, where the remainder is 180. With a shift of 100 they lie at x = 80,
    // 440 and 800; the next board has another shift, which staggers them.
    double jointX = std::fmod(x + shift, 360.0);
    // The limits are given high to low, so the value is 1 on the joint and fades to 0 at 3 px to
    // either side. The upper seam uses the same form.
    double joint = Smooth(3, 0, std::fabs(jointX - 180));
    c = Mix(c, Darker(s.b, 0.65), Clamp01(seam + joint) * 0.85);
    return c;
}

// Unlike wood and sea, paper needs W and H, because its burnt edge is measured from the border of
// the picture.
Rgb ParchmentColour(const BgArt& s, double x, double y, int W, int H) {
    double n = Fbm(x / 120, y / 120, s.seed, 5);
    double f = Fbm(x / 18, y / 18, s.seed + 9, 3);
    Rgb c = Mix(s.a, s.b, Clamp01(n * 1.2 - 0.2));
    c = Mix(c, Darker(s.b, 0.2), f * 0.18);
    // Burnt, darker edges.
    double ex = std::min(x, W - x) / 70, ey = std::min(y, H - y) / 70;
    // Distance to the nearest border in units of 70 px, shifted by up to 0.3 either way by the
    // noise so that the burn is ragged. At 35 px with n = 0.5 the value is 0.5, halfway between
    // burnt and plain paper.
    double edge = Clamp01(std::min(ex, ey) + (n - 0.5) * 0.6);
    return Mix(Darker(s.b, 0.55), c, Smooth(0, 1, edge));
}

// The result depends on nothing but the arguments. DecorPalms and DecorSurf rely on this: they
// call it again for a single point to learn whether land or water was painted there.
Rgb GroundColour(const BgArt& s, double x, double y, int W, int H) {
    switch (s.ground) {
    case Ground::Sea: return SeaColour(s, x, y, 0.45);
    case Ground::Storm: {
        Rgb c = SeaColour(s, x, y, 0.25);
        double n = Fbm(x / 300, y / 200, s.seed + 40, 3);
        // Darkens patches as if under cloud. Noise up to 0.35 changes nothing, and 0.75 mixes in
        // 0.4 of the dark tone.
        return Mix(c, Darker(s.a, 0.4), Clamp01(n - 0.35));
    }
    case Ground::Lagoon: return SeaColour(s, x, y, 0.6);
    case Ground::Reef: {
        Rgb c = SeaColour(s, x, y, 0.7);
        double sand = Fbm(x / 90, y / 90, s.seed + 3, 4);
        // Sandbanks begin to show where the noise passes 0.55 and are full from 0.75, yet they
        // cover at most 55%, so the water pattern still shows through.
        return Mix(c, Hex(0xd8c894), Smooth(0.55, 0.75, sand) * 0.55);
    }
    case Ground::Sand:
    case Ground::Dunes: {
        double n = Fbm(x / 150, y / 150, s.seed, 5);
        // Ripples are waves along y, about 88 px apart on Dunes and 44 px on Sand (2π times 14 or
        // 7). The noise bends them and x / 90 tilts them slightly.
        double rip = 0.5 + 0.5 * std::sin(y / (s.ground == Ground::Dunes ? 14.0 : 7.0) + n * 14 + x / 90);
        Rgb c = Mix(s.a, s.b, Clamp01(n * 1.4 - 0.25));
        c = Mix(c, Darker(c, 0.2), rip * (s.ground == Ground::Dunes ? 0.35 : 0.15));
        // The casts to int give each pixel one hash value, so the grains are one pixel in size and
        // come out the same on each run.
        double grain = Hash2(static_cast<int>(x), static_cast<int>(y), s.seed);
        // The side of 0.5 picks lighter or darker and the distance from 0.5 sets the strength. A
        // grain of 0.9 mixes in 0.14 of the lighter tone, and one near 0.5 hardly shows.
        return Mix(c, grain > 0.5 ? Lighter(c, 0.2) : Darker(c, 0.15), std::fabs(grain - 0.5) * 0.35);
    }
    // DecorNails steps its rows by the same 56, which keeps the nails of a Deck clear of the plank
    // seams. Change both together.
    case Ground::Deck: return WoodColour(s, x, y, 56);
    case Ground::DarkWood: return WoodColour(s, x, y, 72);
    case Ground::Net: return WoodColour(s, x, y, 64);
    case Ground::Chart: return ParchmentColour(s, x, y, W, H);
    case Ground::Swamp: {
        double n = Fbm(x / 110, y / 110, s.seed, 5);
        double m = Fbm(x / 30, y / 30, s.seed + 5, 3);
        Rgb c = Mix(s.a, s.b, Clamp01(n * 1.3 - 0.2));
        return Mix(c, Hex(0x6a7a2a), Smooth(0.6, 0.8, m) * 0.4);
    }
    case Ground::Isthmus:
    case Ground::Beach: {
        // Land against sea along a wandering coastline.
        double n = Fbm(x / 180, y / 180, s.seed, 5);
        // Holds two different measures. For Isthmus it is the distance from the vertical middle
        // line, so land is 1 − coast; for Beach it already grows towards land, down and to the
        // right. With W = 1000 and n = 0.5, Isthmus land ends 220 px from the middle, and Beach
        // land starts where x + 0.55y is 302.5.
        double coast;
        if (s.ground == Ground::Isthmus) coast = std::fabs(x - W / 2.0) / (W * 0.22) + (n - 0.5) * 0.9;
        else coast = (x + y * 0.55) / (W * 0.55) + (n - 0.5) * 0.6 - 0.55;
        Rgb sea = SeaColour(s, x, y, 0.5);
        // From here on both grounds share one scale: below 0 is open sea, just above 0 the shore,
        // and larger values lie further inland.
        double landT = s.ground == Ground::Isthmus ? 1 - coast : coast;
        Rgb sand = Mix(Hex(0xe6cc90), Hex(0xc8a666), Fbm(x / 40, y / 40, s.seed + 2, 3));
        Rgb jungle = Mix(Hex(0x2e5a22), Hex(0x4e8a34), Fbm(x / 50, y / 50, s.seed + 4, 4));
        // The jungle blend is still 0 at 0.55, so the two branches meet without a visible step.
        Rgb land = landT > 0.55 ? Mix(sand, jungle, Smooth(0.55, 0.8, landT)) : sand;
        double shore = Smooth(0.0, 0.08, landT);
        Rgb c = Mix(sea, land, shore);
        // A narrow bell curve around landT = 0.01, right at the waterline. At 0.04 it has dropped
        // to 0.37 of its height, which keeps the foam a thin line that follows the coast.
        double foam = std::exp(-std::pow((landT - 0.01) / 0.03, 2));
        return Mix(c, {0.95, 0.98, 1}, foam * 0.6);
    }
    }
    // Each Ground value returns inside the switch. A value added to the enum without a case would
    // end here as a flat area of colour a.
    return s.a;
}

// --- Decorations

void Compass(cairo_t* cr, double cx, double cy, double r, Rgb ink) {
    cairo_set_line_width(cr, 1.5);
    SetRgb(cr, ink, 0.45);
    Circle(cr, cx, cy, r);
    cairo_stroke(cr);
    Circle(cr, cx, cy, r * 0.82);
    cairo_stroke(cr);
    // The ticks are gathered into one path and stroked once. Each starts with its own move_to, so
    // no line joins one tick to the next.
    for (int i = 0; i < 32; ++i) {
        double a = i * M_PI / 16;
        cairo_move_to(cr, cx + r * 0.82 * std::cos(a), cy + r * 0.82 * std::sin(a));
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_stroke(cr);
    for (int i = 0; i < 8; ++i) {
        // Subtracting a quarter turn puts point 0 at the top, because y grows downwards. Even
        // points are the long main ones, odd points the short ones between them.
        double a = i * M_PI / 4 - M_PI / 2;
        double len = (i % 2 == 0) ? r * 0.95 : r * 0.55;
        double side = a + M_PI / 2;
        cairo_move_to(cr, cx + len * std::cos(a), cy + len * std::sin(a));
        // The base of each point is a short line through the centre, 0.12r to either side at right
        // angles to the tip, so the eight triangles overlap in the middle and form the hub.
        cairo_line_to(cr, cx + r * 0.12 * std::cos(side), cy + r * 0.12 * std::sin(side));
        cairo_line_to(cr, cx - r * 0.12 * std::cos(side), cy - r * 0.12 * std::sin(side));
        cairo_close_path(cr);
        SetRgb(cr, i % 2 == 0 ? Darker(ink, 0.2) : ink, 0.35);
        cairo_fill(cr);
    }
    TextStyle st;
    st.size = r * 0.3;
    st.top = st.bottom = ink;
    // The letter goes into a group at full strength, and the finished group is then painted at
    // half strength. Whatever Text lays over itself thus fades as one picture.
    cairo_push_group(cr);
    Text(cr, "N", cx, cy - r * 1.18, st);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.5);
}

// Works in a turned frame where the rope runs along x from 0 to len, so the strands need no
// trigonometry. The shadow offset is turned as well and falls beside the rope, not straight down
// the page. The save and restore also keep the line width from leaking out.
void Rope(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb c) {
    double len = std::hypot(x1 - x0, y1 - y0);
    double ang = std::atan2(y1 - y0, x1 - x0);
    cairo_save(cr);
    cairo_translate(cr, x0, y0);
    cairo_rotate(cr, ang);
    cairo_rectangle(cr, 0, -width / 2 + 3, len, width);
    SetRgb(cr, {0, 0, 0}, 0.3);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, -width / 2, len, width);
    SetRgb(cr, Darker(c, 0.25));
    cairo_fill(cr);
    cairo_set_line_width(cr, width * 0.32);
    // Slanted strokes form the twist. At width 12 they start 8.4 px apart and lean 6.6 px; a
    // strand that starts just before len runs a little past the end.
    for (double t = 0; t < len; t += width * 0.7) {
        cairo_move_to(cr, t, -width / 2);
        cairo_line_to(cr, t + width * 0.55, width / 2);
    }
    SetRgb(cr, Lighter(c, 0.2));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void DecorSpiral(cairo_t* cr, int W, int H) {
    cairo_set_line_width(cr, 3);
    for (int arm = 0; arm < 5; ++arm) {
        cairo_new_path(cr);
        for (double t = 0; t < 1; t += 0.005) {
            // The arms start 72 degrees apart, and each turns 9 radians, nearly one and a half
            // turns, while its radius grows from 20 to almost 440. The 0.8 on y flattens the whole
            // spiral as if seen at a slant.
            double a = arm * 2 * M_PI / 5 + t * 9;
            double rr = 20 + t * 420;
            double x = W / 2.0 + rr * std::cos(a), y = H / 2.0 + rr * std::sin(a) * 0.8;
            if (t == 0) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
        }
        SetRgb(cr, Hex(0x8ac0d8), 0.12);
        cairo_stroke(cr);
    }
}

void DecorWhirls(cairo_t* cr, Rand& r, int W, int H) {
    for (int i = 0; i < 7; ++i) {
        // The declarators are evaluated from left to right, so the stream gives x, y and then the
        // radius. Reordering them changes this layer and the ones drawn after it.
        double cx = r.Uniform(60, W - 60), cy = r.Uniform(60, H - 60), rr = r.Uniform(25, 60);
        cairo_set_line_width(cr, 2);
        for (int k = 0; k < 3; ++k) {
            // Radii are 0.4, 0.7 and 1.0 of rr. Each arc covers 4.2 radians and starts one radian
            // later than the one inside it, so the gaps turn and suggest rotation.
            cairo_arc(cr, cx, cy, rr * (0.4 + 0.3 * k), k, k + 4.2);
            SetRgb(cr, {0.85, 0.97, 1}, 0.18);
            cairo_stroke(cr);
        }
    }
}

void DecorCrests(cairo_t* cr, Rand& r, int W, int H) {
    for (int i = 0; i < 60; ++i) {
        double x = r.Uniform(0, W), y = r.Uniform(0, H), w = r.Uniform(14, 34);
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, x - w, y);
        // The control points are raised by w / 4, but the curve reaches three quarters of that:
        // for w = 32 the crest is 6 px high.
        cairo_curve_to(cr, x - w / 3, y - w / 4, x + w / 3, y - w / 4, x + w, y);
        SetRgb(cr, {1, 1, 1}, 0.22);
        cairo_stroke(cr);
    }
}

void DecorChartLines(cairo_t* cr, const BgArt& s, Rand& r, int W, int H) {
    // Paper gets dark brown ink; on water the same lines are pale and less than half as strong, so
    // that they do not hide the sea.
    Rgb ink = s.ground == Ground::Chart ? Hex(0x6a4a2a) : Hex(0xb0e0f0);
    double alpha = s.ground == Ground::Chart ? 0.3 : 0.14;
    cairo_set_line_width(cr, 1);
    // Each star of 16 rays is stroked separately, so crossings between stars look stronger. The
    // grid below is a single stroke, so its crossings do not.
    for (int i = 0; i < 6; ++i) {
        double cx = r.Uniform(0, W), cy = r.Uniform(0, H);
        for (int k = 0; k < 16; ++k) {
            double a = k * M_PI / 8;
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + 900 * std::cos(a), cy + 900 * std::sin(a));
        }
        SetRgb(cr, ink, alpha * 0.6);
        cairo_stroke(cr);
    }
    for (double x = 0; x < W; x += 100) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, H);
    }
    for (double y = 0; y < H; y += 100) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, W, y);
    }
    SetRgb(cr, ink, alpha);
    cairo_stroke(cr);
}

void DecorTreasureX(cairo_t* cr, int W, int H) {
    double x = W * 0.78, y = H * 0.3;
    cairo_set_line_width(cr, 7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x - 18, y - 18);
    cairo_line_to(cr, x + 18, y + 18);
    cairo_move_to(cr, x + 18, y - 18);
    cairo_line_to(cr, x - 18, y + 18);
    SetRgb(cr, Hex(0xa01a10), 0.6);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 3);
    double dash[] = {10, 9};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_move_to(cr, W * 0.1, H * 0.85);
    // The trail ends just off the lower left arm of the cross, so it leads up to the mark without
    // running over it.
    cairo_curve_to(cr, W * 0.3, H * 0.4, W * 0.5, H * 0.95, x - 24, y + 20);
    SetRgb(cr, Hex(0x7a3a1a), 0.35);
    cairo_stroke(cr);
    // The dash belongs to the context, which later layers and the track groove share. Left on, it
    // would break their strokes into dashes too.
    cairo_set_dash(cr, nullptr, 0, 0);
}

void DecorBones(cairo_t* cr, Rand& r, int W, int H) {
    for (int i = 0; i < 3; ++i) {
        double x = r.Uniform(80, W - 80), y = r.Uniform(80, H - 80);
        // Runs twice, with −1 and +1, and gives two bones turned about 40 degrees to either side.
        // Each is filled on its own, so their crossing is darker.
        for (int sgn = -1; sgn <= 1; sgn += 2) {
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, sgn * 0.7);
            RoundRect(cr, -40, -5, 80, 10, 5);
            Circle(cr, -40, -6, 7);
            Circle(cr, -40, 6, 7);
            Circle(cr, 40, -6, 7);
            Circle(cr, 40, 6, 7);
            SetRgb(cr, Hex(0x1a0e06), 0.22);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    }
}

void DecorScorch(cairo_t* cr, Rand& r, int W, int H) {
    for (int i = 0; i < 6; ++i) Glow(cr, r.Uniform(0, W), r.Uniform(0, H), r.Uniform(40, 90), {0.05, 0.03, 0.02}, 0.55);
}

void DecorNails(cairo_t* cr, Rand& r, int W, int H) {
    // Each row draws a new starting x, which keeps the nails from lining up in columns. The two
    // nails at y + 10 and y + 46 hold the upper and lower side of one board.
    for (double y = 0; y < H; y += 56)
        for (double x = r.Uniform(0, 60); x < W; x += 180) {
            Circle(cr, x, y + 10, 2.2);
            Circle(cr, x, y + 46, 2.2);
            SetRgb(cr, Hex(0x1a1a1e), 0.55);
            cairo_fill(cr);
        }
}

void DecorRopes(cairo_t* cr, const BgArt& s, int W, int H) {
    Rgb rope = Hex(0xc8a46a);
    if (s.ground == Ground::Net) {
        // Each pass lays two ropes at 45 degrees, one for each direction of the mesh. The start at
        // −H is needed because a rope that begins left of the picture still crosses its lower left
        // part.
        for (double d = -H; d < W + H; d += 110) {
            Rope(cr, d, 0, d + H, H, 7, rope);
            Rope(cr, d + H, 0, d, H, 7, rope);
        }
    } else {
        Rope(cr, 0, 30, W, 46, 12, rope);
        Rope(cr, 0, H - 40, W, H - 26, 12, rope);
    }
}

void DecorKelp(cairo_t* cr, Rand& r, int W, int H) {
    for (int i = 0; i < 14; ++i) {
        double x = r.Uniform(0, W), y = r.Uniform(0, H), len = r.Uniform(50, 110);
        cairo_set_line_width(cr, r.Uniform(5, 9));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, x, y);
        // The stalk grows upwards from (x, y); its control points lie 20 px to the right and then
        // to the left, which gives the S shape.
        cairo_curve_to(cr, x + 20, y - len / 3, x - 20, y - 2 * len / 3, x + 5, y - len);
        SetRgb(cr, Hex(0x0a3a1a), 0.35);
        cairo_stroke(cr);
    }
}

void DecorCoral(cairo_t* cr, Rand& r, int W, int H) {
    for (int i = 0; i < 26; ++i) {
        double x = r.Uniform(0, W), y = r.Uniform(0, H);
        // Colour goes by the clump's number, not by the random stream, so the three colours stay
        // evenly shared out.
        Rgb c = (i % 3 == 0) ? Hex(0xff7a6a) : (i % 3 == 1 ? Hex(0xffb060) : Hex(0xc070d0));
        for (int k = 0; k < 6; ++k) {
            Circle(cr, x + r.Uniform(-14, 14), y + r.Uniform(-14, 14), r.Uniform(4, 9));
            SetRgb(cr, c, 0.32);
            cairo_fill(cr);
        }
    }
}

void DecorTentacles(cairo_t* cr, Rand& r, int W, int H) {
    for (int i = 0; i < 4; ++i) {
        // Even arms start near the left border and odd ones near the right; dir makes each of them
        // reach inwards.
        double x = (i % 2 == 0) ? r.Uniform(0, 120) : r.Uniform(W - 120, W);
        double y = r.Uniform(60, H - 60);
        double dir = (i % 2 == 0) ? 1 : -1;
        cairo_new_path(cr);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + dir * 140, y - 80, x + dir * 60, y + 120, x + dir * 240, y + 30);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The same path is stroked at widths 44, 30 and 16. The layers add up to about 0.12, 0.23
        // and 0.32 of black, which gives a soft edge and a dark core.
        for (int k = 0; k < 3; ++k) {
            cairo_set_line_width(cr, 44 - k * 14);
            SetRgb(cr, {0, 0, 0}, 0.12);
            cairo_stroke_preserve(cr);
        }
        // The preserving strokes leave the path in place, so it is dropped here before the next
        // shape is drawn.
        cairo_new_path(cr);
    }
    // Two faint eyes in the deep.
    Glow(cr, W * 0.52, H * 0.88, 30, Hex(0xc0ff60), 0.12);
    Glow(cr, W * 0.6, H * 0.88, 30, Hex(0xc0ff60), 0.12);
}

void DecorSails(cairo_t* cr, Rand& r, int W, int H) {
    for (int i = 0; i < 3; ++i) {
        double x = r.Uniform(60, W - 60), y = r.Uniform(60, H - 60);
        cairo_move_to(cr, x, y - 60);
        cairo_curve_to(cr, x + 50, y - 30, x + 50, y + 20, x + 5, y + 50);
        cairo_line_to(cr, x - 40, y + 50);
        cairo_close_path(cr);
        SetRgb(cr, {0, 0.05, 0.1}, 0.12);
        cairo_fill(cr);
    }
}

void DecorLilies(cairo_t* cr, Rand& r, int W, int H) {
    for (int i = 0; i < 22; ++i) {
        double x = r.Uniform(0, W), y = r.Uniform(0, H), rr = r.Uniform(10, 22);
        double a = r.Uniform(0, 2 * M_PI);
        cairo_move_to(cr, x, y);
        // The arc leaves out half a radian, and the lines to and from the centre turn that gap
        // into the notch of the leaf.
        cairo_arc(cr, x, y, rr, a + 0.4, a + 2 * M_PI - 0.1);
        cairo_close_path(cr);
        SetRgb(cr, Hex(0x4a8a2a), 0.45);
        cairo_fill(cr);
    }
}

void DecorFootprints(cairo_t* cr, int W, int H) {
    for (int i = 0; i < 40; ++i) {
        double t = i / 40.0;
        // The trail climbs from the lower left to the upper right and sways by 40 px, while the
        // ±10 sets left and right foot apart.
        double x = W * (0.05 + 0.9 * t), y = H * (0.8 - 0.5 * t) + 40 * std::sin(t * 9) + ((i % 2) ? 10 : -10);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, -0.5);
        cairo_scale(cr, 1, 0.5);
        Circle(cr, 0, 0, 7);
        // Cairo stores path points already transformed, so the squashed, turned circle keeps its
        // shape after the restore, and the fill can follow it.
        cairo_restore(cr);
        SetRgb(cr, Hex(0x6a4a20), 0.25);
        cairo_fill(cr);
    }
}

void DecorKegs(cairo_t* cr, int W, int H) {
    for (int i = 0; i < 4; ++i) {
        // i < 2 selects the left side and an even i the top, which puts one keg in each corner.
        double x = (i < 2) ? 40 : W - 40, y = (i % 2 == 0) ? 70 : H - 60;
        Circle(cr, x, y, 30);
        SetRgb(cr, Hex(0x3a2410), 0.55);
        cairo_fill(cr);
        cairo_set_line_width(cr, 4);
        Circle(cr, x, y, 24);
        Circle(cr, x, y, 14);
        SetRgb(cr, Hex(0x1a1a1e), 0.45);
        cairo_stroke(cr);
    }
}

void DecorWreck(cairo_t* cr, int W, int H) {
    // A sunken hull, dark under the water.
    double x = W * 0.7, y = H * 0.72;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The mast is drawn in the same turned frame, so it leans with the hull.
    cairo_rotate(cr, -0.35);
    cairo_move_to(cr, -150, -10);
    cairo_curve_to(cr, -90, 40, 90, 40, 150, -20);
    cairo_line_to(cr, 130, -35);
    cairo_line_to(cr, -140, -25);
    cairo_close_path(cr);
    SetRgb(cr, {0.02, 0.06, 0.06}, 0.35);
    cairo_fill(cr);
    cairo_set_line_width(cr, 7);
    cairo_move_to(cr, -20, -25);
    cairo_line_to(cr, 30, -140);
    SetRgb(cr, {0.02, 0.06, 0.06}, 0.3);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void DecorPalms(cairo_t* cr, const BgArt& s, Rand& r, int W, int H) {
    for (int i = 0; i < 5; ++i) {
        double x = r.Uniform(0, W), y = r.Uniform(0, H);
        Rgb c = GroundColour(s, x, y, W, H);
        // A palm skipped here has used up its two position draws but not its frond draws. A change
        // to the ground colours can therefore also move the layers drawn later, such as the surf.
        if (c.g < c.b) continue;   // palms on land only
        for (int k = 0; k < 7; ++k) {
            // Seven fronds are spread evenly round the trunk, each off by at most 0.2 radians so
            // that the crown does not look mechanical.
            double a = k * 2 * M_PI / 7 + r.Uniform(-0.2, 0.2);
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + 30 * std::cos(a - 0.3), y + 30 * std::sin(a - 0.3), x + 50 * std::cos(a),
                           y + 50 * std::sin(a), x + 60 * std::cos(a + 0.2), y + 60 * std::sin(a + 0.2));
            cairo_set_line_width(cr, 9);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            SetRgb(cr, Hex(0x12300e), 0.4);
            cairo_stroke(cr);
        }
    }
}

void DecorSurf(cairo_t* cr, const BgArt& s, Rand& r, int W, int H) {
    for (int i = 0; i < 40; ++i) {
        double x = r.Uniform(0, W), y = r.Uniform(0, H);
        Rgb c = GroundColour(s, x, y, W, H);
        // Skips land: both the sand and the jungle colours have more red than blue, while the sea
        // colours have more blue.
        if (c.b < c.r) continue;
        cairo_set_line_width(cr, 2);
        // With y pointing down, the angles 3.6 to 5.6 lie on the upper side of the circle, so each
        // mark is a small arched wave.
        cairo_arc(cr, x, y, r.Uniform(12, 30), 3.6, 5.6);
        SetRgb(cr, {1, 1, 1}, 0.25);
        cairo_stroke(cr);
    }
}

void DecorFog(cairo_t* cr, const BgArt& s, Rand& r, int W, int H) {
    for (int i = 0; i < 8; ++i)
        Glow(cr, r.Uniform(0, W), r.Uniform(0, H), r.Uniform(120, 220), Lighter(s.b, 0.5), 0.12);
}

// The map's decorations, layer over layer in this order. Every layer that
// scatters draws from the one stream seeded by the map, so a picture is the
// same at every bake.
void DrawDecor(cairo_t* cr, const BgArt& s, int W, int H) {
    // Layers that take r share its state. Adding such a flag to a map, or changing how many
    // numbers a layer draws, moves the layers after it; layers without r, such as the ropes or
    // kegs, have no such effect.
    Rand r(s.seed * 31 + 7);
    if (s.decor & kSpiral) DecorSpiral(cr, W, H);
    if (s.decor & kWhirls) DecorWhirls(cr, r, W, H);
    if (s.decor & kCrests) DecorCrests(cr, r, W, H);
    if (s.decor & kChartLines) DecorChartLines(cr, s, r, W, H);
    if (s.decor & kCompass) Compass(cr, W * 0.82, H * 0.76, 62, Hex(0x5a3a1a));
    if (s.decor & kTreasureX) DecorTreasureX(cr, W, H);
    if (s.decor & kBones) DecorBones(cr, r, W, H);
    if (s.decor & kScorch) DecorScorch(cr, r, W, H);
    if (s.decor & kNails) DecorNails(cr, r, W, H);
    if (s.decor & kRopes) DecorRopes(cr, s, W, H);
    if (s.decor & kKelp) DecorKelp(cr, r, W, H);
    if (s.decor & kCoral) DecorCoral(cr, r, W, H);
    if (s.decor & kTentacles) DecorTentacles(cr, r, W, H);
    if (s.decor & kSails) DecorSails(cr, r, W, H);
    if (s.decor & kLilies) DecorLilies(cr, r, W, H);
    if (s.decor & kFootprints) DecorFootprints(cr, W, H);
    if (s.decor & kKegs) DecorKegs(cr, W, H);
    if (s.decor & kWreck) DecorWreck(cr, W, H);
    if (s.decor & kPalms) DecorPalms(cr, s, r, W, H);
    if (s.decor & kSurf) DecorSurf(cr, s, r, W, H);
    if (s.decor & kFog) DecorFog(cr, s, r, W, H);
}

// --- Track groove
// A channel a little wider than a ball, darker than the ground, with a lit
// lower lip and a shadowed upper one, so the chain reads as rolling in it.

Rgb GrooveColour(const BgArt& s) {
    // The red part of these colours also matters to GrooveTexture, which uses it to choose between
    // wood streaks and plain grain.
    switch (s.ground) {
    case Ground::Sea:
    case Ground::Storm:
    case Ground::Lagoon:
    case Ground::Reef:
    case Ground::Isthmus:
    case Ground::Beach: return Hex(0xc8a872);     // a sandbar through the water
    case Ground::Sand:
    case Ground::Dunes: return Hex(0x8a6436);
    case Ground::Chart: return Hex(0x8a6a40);
    case Ground::Swamp: return Hex(0x4a3a1e);
    default: return Hex(0x2e1c10);                // worn deck
    }
}

Rgb RimColour(const BgArt& s) {
    // The groups match those in GrooveColour. A new ground has to be added to both, or it gets the
    // wooden default for the one left out.
    switch (s.ground) {
    case Ground::Sea:
    case Ground::Storm:
    case Ground::Lagoon:
    case Ground::Reef:
    case Ground::Isthmus:
    case Ground::Beach: return Hex(0xeaf6f0);     // surf along the sandbar
    case Ground::Sand:
    case Ground::Dunes: return Hex(0xf0dcae);
    case Ground::Chart: return Hex(0x5a3a18);     // an inked edge
    case Ground::Swamp: return Hex(0x8a7a4a);
    default: return Hex(0xb8884e);                // bright wood at the cut
    }
}

// Moves design points to picture pixels by adding ox and oy. The old path is cleared first, so an
// empty track leaves nothing to stroke.
void TrackPath(cairo_t* cr, const std::vector<TrackPoint>& t, double ox, double oy) {
    cairo_new_path(cr);
    for (size_t i = 0; i < t.size(); ++i) {
        if (i == 0) cairo_move_to(cr, t[i].x + ox, t[i].y + oy);
        else cairo_line_to(cr, t[i].x + ox, t[i].y + oy);
    }
}

// The groove's floor: its colour with a grain of sand or worn wood, so it
// reads as a material and not as a flat band.
cairo_surface_t* GrooveTexture(const BgArt& s, Rgb g, int W, int H) {
    // The caller owns the returned surface; DrawTracks destroys it after the last track.
    // Destroying the context t does not end the surface.
    cairo_surface_t* tex = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    cairo_t* t = cairo_create(tex);
    // Hex 2e in red is 0.18 and 4a is 0.29, so the default groove and the Swamp one get streaks.
    // The sand and chart grooves, at 0.54 and above, do not.
    bool wood = GrooveColour(s).r < 0.3;
    PixelFill(t, [&](double x, double y) -> Rgba {
        double n = Fbm(x / 26, y / 26, s.seed + 900, 4);
        double grain = Hash2(static_cast<int>(x), static_cast<int>(y), s.seed + 901);
        double streak = wood ? Fbm(x / 60, y / 4, s.seed + 902, 3) : 0.5;
        Rgb c = Mix(Darker(g, 0.14), Lighter(g, 0.12), Clamp01(n * 1.4 - 0.2));
        c = Mix(c, grain > 0.5 ? Lighter(c, 0.18) : Darker(c, 0.12), std::fabs(grain - 0.5) * 0.5);
        // Streaks appear where the noise exceeds 0.45. At 0.7 the factor is 0.4, which blends that
        // share of the darker tone into the floor.
        if (wood) c = Mix(c, Darker(c, 0.3), Clamp01((streak - 0.45) * 1.6));
        return {c.r, c.g, c.b, 1};
    });
    cairo_destroy(t);
    return tex;
}

void DrawTracks(cairo_t* cr, const BgArt& s, int W, int H, int bgIndex) {
    const auto tracks = TracksFor(bgIndex);
    if (tracks.empty()) return;
    // This shift puts bgPos at the centre of the picture. For bgX = 400, W is 808 + 2 × kBleedX,
    // so ox is 4 + kBleedX, and that is the pixel of design x = 0.
    double ox = W / 2.0 - s.bgX, oy = H / 2.0 - s.bgY;
    Rgb g = GrooveColour(s);
    Rgb rim = RimColour(s);
    cairo_surface_t* floor = GrooveTexture(s, g, W, H);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Shadows of all tracks come first, then all rims, then the floors. In a single loop, the
    // shadow and rim of a later track would cut across the floor of an earlier one where they
    // cross.
    for (const auto& t : tracks) {
        // Outer soft shadow.
        TrackPath(cr, t, ox + 2, oy + 3);
        cairo_set_line_width(cr, 54);
        SetRgb(cr, {0, 0, 0}, 0.22);
        cairo_stroke(cr);
    }
    for (const auto& t : tracks) {
        TrackPath(cr, t, ox, oy);
        cairo_set_line_width(cr, 48);
        SetRgb(cr, rim, 0.85);
        cairo_stroke(cr);
    }
    for (const auto& t : tracks) {
        // The dark stroke sits 1.5 px high and the narrower floor 1 px low. On a level stretch
        // this leaves 3.5 px of shadow above the floor, and 4 px of rim below it against 2.5 px
        // above the shadow.
        TrackPath(cr, t, ox, oy - 1.5);
        cairo_set_line_width(cr, 40);
        SetRgb(cr, Darker(g, 0.35), 0.9);
        cairo_stroke(cr);
        TrackPath(cr, t, ox, oy + 1);
        cairo_set_line_width(cr, 38);
        // The texture has the size of the picture and is placed at its origin, so its grain runs
        // on unbroken from one track to another. It is opaque and hides the dark stroke beneath
        // it.
        cairo_set_source_surface(cr, floor, 0, 0);
        cairo_stroke(cr);
        // Centre line, faint, like a worn rut.
        TrackPath(cr, t, ox, oy);
        cairo_set_line_width(cr, 14);
        SetRgb(cr, Darker(g, 0.15), 0.35);
        cairo_stroke(cr);
    }
    cairo_surface_destroy(floor);
}

void PaintBackground(cairo_t* cr, int W, int H, int bgIndex) {
    // There is no range check: bgIndex must be 0 to 25. AddBackgrounds passes just these, and the
    // same number selects the tracks.
    const BgArt& s = kSpecs[bgIndex];
    PixelFill(cr, [&](double x, double y) -> Rgba {
        Rgb c = GroundColour(s, x, y, W, H);
        return {c.r, c.g, c.b, 1};
    });
    DrawDecor(cr, s, W, H);
    DrawTracks(cr, s, W, H, bgIndex);
    // Vignette around the play area so the edges recede.
    double cx = W / 2.0, cy = H / 2.0;
    // Clear out to 0.45 of the height, then darkening to 0.38 black at 0.62 of the width. It is
    // painted last, so it dims the decorations and the groove along with the ground.
    SetRadial(cr, cx, cy, H * 0.45, cx, cy, W * 0.62, {{0, {0, 0, 0}, 0}, {1, {0, 0, 0}, 0.38}});
    cairo_paint(cr);
}

// --- Extras (BgBg decorations)

void PaintPalm(cairo_t* cr, int w, int h) {
    (void)w;
    (void)h;
    // A fixed seed keeps the frond lengths the same each time. The coordinates are fixed too and
    // belong to the 240 by 320 size given in AddBackgrounds.
    Rand r(5);
    double x0 = 30, y0 = 300;
    for (int k = 0; k < 7; ++k) {
        // Negative angles point upwards here. The fronds fan out from −0.2, nearly level, to
        // −1.52, nearly upright.
        double a = -0.2 - k * 0.22;
        double len = 150 + r.Uniform(-20, 30);
        double ex = x0 + len * std::cos(a) * 1.1 + 60, ey = y0 + len * std::sin(a) * 1.5;
        cairo_move_to(cr, x0, y0);
        // One curve runs out to the tip and the next comes back lower down, so the closed path is
        // a slim curved leaf.
        cairo_curve_to(cr, x0 + 60, y0 - 120, ex - 40, ey - 30, ex, ey);
        cairo_curve_to(cr, ex - 30, ey + 30, x0 + 80, y0 - 70, x0, y0);
        cairo_close_path(cr);
        SetLinear(cr, x0, y0, ex, ey, {{0, {0.1, 0.3, 0.08}}, {1, {0.35, 0.65, 0.2}}});
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 2);
        SetRgb(cr, Hex(0x0a2a08));
        cairo_stroke(cr);
    }
}

void PaintRopeDeco(cairo_t* cr, int w, int h) {
    Rope(cr, 0, h / 2.0, w, h / 2.0, 22, Hex(0xc8a46a));
    // Three knots divide the rope into quarters: at x = 80, 160 and 240 for the registered width
    // of 320.
    for (int i = 1; i < 4; ++i) {
        double x = w * i / 4.0;
        Circle(cr, x, h / 2.0, 17);
        SetRgb(cr, Hex(0xa8844a));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 2);
        SetRgb(cr, Hex(0x5a3e1a));
        cairo_stroke(cr);
    }
}

void PaintGulls(cairo_t* cr, int, int) {
    // All offsets and line widths scale with s, so a smaller gull is also thinner and looks
    // farther away.
    auto gull = [cr](double x, double y, double s) {
        cairo_move_to(cr, x - 30 * s, y - 6 * s);
        cairo_curve_to(cr, x - 18 * s, y - 16 * s, x - 6 * s, y - 10 * s, x, y);
        cairo_curve_to(cr, x + 6 * s, y - 10 * s, x + 18 * s, y - 16 * s, x + 30 * s, y - 6 * s);
        cairo_set_line_width(cr, 5 * s);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetRgb(cr, Hex(0xf8f8f0));
        // The path is kept for a second, thinner stroke: the dark line lies along the middle of
        // the white one.
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 1.5 * s);
        SetRgb(cr, Hex(0x303038));
        cairo_stroke(cr);
    };
    gull(60, 50, 1.2);
    gull(150, 35, 0.8);
}

void PaintBarrel(cairo_t* cr, int w, int h) {
    double cx = w / 2.0;
    Shadow(cr, cx + 4, h - 12, 50, 10, 0.4);
    cairo_move_to(cr, cx - 44, 14);
    // The sides bulge because the control points lie 58 px out against 44 px at the ends. The
    // heights 50 and 90 mirror each other about the middle just for h = 140, the registered size.
    cairo_curve_to(cr, cx - 58, 50, cx - 58, 90, cx - 44, h - 14);
    cairo_line_to(cr, cx + 44, h - 14);
    cairo_curve_to(cr, cx + 58, 90, cx + 58, 50, cx + 44, 14);
    cairo_close_path(cr);
    SetLinear(cr, cx - 58, 0, cx + 58, 0, {{0, {0.3, 0.18, 0.08}}, {0.4, {0.7, 0.46, 0.24}}, {1, {0.25, 0.15, 0.06}}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    SetRgb(cr, Hex(0x2a1608));
    cairo_stroke(cr);
    // The hoops are 54 px to either side, a little wider than the body at these heights, so their
    // ends stand out from the staves.
    for (double y : {30.0, h - 30.0}) {
        cairo_rectangle(cr, cx - 54, y - 5, 108, 10);
        SetRgb(cr, Hex(0x2a2a30));
        cairo_fill(cr);
    }
    TextStyle st;
    st.font = Font::SansBold;
    st.size = 22;
    st.top = st.bottom = Hex(0x1a0e06);
    Text(cr, "XXX", cx, h / 2.0, st);
}

}  // namespace

void AddBackgrounds(Pictures& out) {
    // The count must match kSpecs. The index names the picture and also selects its row and its
    // tracks, so reordering the rows changes which map gets which look.
    for (int i = 0; i < 26; ++i) {
        // The size is fixed here, before anything is drawn. The callback captures i by value
        // because it may run after the loop has ended.
        out.push_back({"bg_" + std::to_string(i), BgWidth(kSpecs[i]), BgHeight(kSpecs[i]),
                       [i](cairo_t* cr, int w, int h) { PaintBackground(cr, w, h, i); }});
    }
    out.push_back({"deco_palm", 240, 320, PaintPalm});
    out.push_back({"deco_rope", 320, 80, PaintRopeDeco});
    out.push_back({"deco_gulls", 200, 100, PaintGulls});
    out.push_back({"deco_barrel", 120, 140, PaintBarrel});
}

}  // namespace art
