/*
 * Drawing primitives on top of a cairo context. The shape functions only append a closed path for
 * the caller to fill or stroke, while Glow, Shadow, Text and the pixel fills paint at once. Text
 * also reads a per-thread scale and records the smallest cap height it drew, from which
 * PhoneTextScale works out how much larger a twin's words must be. The noise and random functions
 * depend only on their arguments and seed, so a picture comes out the same on each run. Bleed
 * shifts a painter's origin, and CanvasBox undoes that shift to find the whole surface.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace art {

// --- Colours

Rgb Hex(uint32_t rgb) {
    // Channels are unpacked from 0xRRGGBB: 0xff8000 gives r = 1, g = 128/255 (about 0.502), b = 0.
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0};
}

Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Lighter(Rgb c, double t) { return Mix(c, {1, 1, 1}, t); }
Rgb Darker(Rgb c, double t) { return Mix(c, {0, 0, 0}, t); }

void SetRgb(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

namespace {

void SetGradient(cairo_t* cr, cairo_pattern_t* p, std::initializer_list<Stop> stops) {
    for (const Stop& s : stops) cairo_pattern_add_color_stop_rgba(p, s.at, s.c.r, s.c.g, s.c.b, s.alpha);
    cairo_set_source(cr, p);
    // Drops the reference from the create call; the context holds its own since cairo_set_source,
    // so the pattern lives as long as it is the source.
    cairo_pattern_destroy(p);
}

}  // namespace

void SetLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops) {
    SetGradient(cr, cairo_pattern_create_linear(x0, y0, x1, y1), stops);
}

void SetRadial(cairo_t* cr, double cx0, double cy0, double r0, double cx1, double cy1, double r1,
               std::initializer_list<Stop> stops) {
    SetGradient(cr, cairo_pattern_create_radial(cx0, cy0, r0, cx1, cy1, r1), stops);
}

double Clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Smoothstep: 0 up to e0, 1 from e1 on, flat at both ends. The edges may be given in falling order
// for a falling ramp: Smooth(10, 0, 2) has t = 0.8 and returns 0.896. They must differ, as their
// difference is the divisor.
double Smooth(double e0, double e1, double x) {
    double t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// --- Sheets

void Sheet(cairo_t* cr, int cols, int rows, int cw, int ch,
           const std::function<void(cairo_t*, int, int, int)>& cell) {
    for (int k = 0; k < cols * rows; ++k) {
        cairo_save(cr);
        // With 4 columns, cell 5 lands in column 1, row 1. The save and restore around each cell
        // undo both this shift and the clip, so cells do not accumulate offsets.
        cairo_translate(cr, (k % cols) * cw, (k / cols) * ch);
        cairo_rectangle(cr, 0, 0, cw, ch);
        cairo_clip(cr);
        cell(cr, k, cw, ch);
        cairo_restore(cr);
    }
}

// --- Shapes

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the corner arcs overlap: a 100 x 20 box
    // asked for r = 30 gets 10, a pill.
    r = std::min(r, std::min(w, h) / 2);
    // Without a new sub-path, cairo_arc would draw a line from the current point to the start of
    // the first arc. The straight sides come from that same joining between the four arcs.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void Star(cairo_t* cr, double cx, double cy, double rOut, double rIn, int points, double rotDeg) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate, half a point apart: 5 points give 10 vertices 36 degrees
        // apart. Since y grows downwards, a rotation of -90 puts the first tip at the top.
        double a = rotDeg * M_PI / 180 + i * M_PI / points;
        double r = (i % 2 == 0) ? rOut : rIn;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void Circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void Heart(cairo_t* cr, double cx, double cy, double s) {
    // s = half the width; the heart's point sits at cy + 0.95 s.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + 0.95 * s);
    // Two curves climb the left side to the notch at cy - 0.5 s; the next two are their mirror
    // image back down to the point.
    cairo_curve_to(cr, cx - 0.35 * s, cy + 0.6 * s, cx - 1.05 * s, cy + 0.15 * s, cx - 1.0 * s, cy - 0.35 * s);
    cairo_curve_to(cr, cx - 0.95 * s, cy - 0.95 * s, cx - 0.2 * s, cy - 1.05 * s, cx, cy - 0.5 * s);
    cairo_curve_to(cr, cx + 0.2 * s, cy - 1.05 * s, cx + 0.95 * s, cy - 0.95 * s, cx + 1.0 * s, cy - 0.35 * s);
    cairo_curve_to(cr, cx + 1.05 * s, cy + 0.15 * s, cx + 0.35 * s, cy + 0.6 * s, cx, cy + 0.95 * s);
    cairo_close_path(cr);
}

// Nothing is saved here, so the gradient remains the context's source afterwards.
void Glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    SetRadial(cr, cx, cy, 0, cx, cy, r, {{0, c, alpha}, {0.4, c, alpha * 0.45}, {1, c, 0}});
    Circle(cr, cx, cy, r);
    cairo_fill(cr);
}

void Shadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The squash applies to the gradient and the circle alike, so the fade follows the ellipse. It
    // divides by rx, which must not be 0.
    cairo_scale(cr, 1, ry / rx);
    SetRadial(cr, 0, 0, 0, 0, 0, rx, {{0, {0, 0, 0}, alpha}, {0.6, {0, 0, 0}, alpha * 0.6}, {1, {0, 0, 0}, 0}});
    Circle(cr, 0, 0, rx);
    cairo_fill(cr);
    cairo_restore(cr);
}

// --- Text

void SelectFont(cairo_t* cr, Font f, double size) {
    // The defaults describe SerifBold; each case changes only what differs from it.
    const char* family = "DejaVu Serif";
    cairo_font_weight_t weight = CAIRO_FONT_WEIGHT_BOLD;
    switch (f) {
    case Font::Serif: weight = CAIRO_FONT_WEIGHT_NORMAL; break;
    case Font::SerifBold: break;
    case Font::Sans: family = "DejaVu Sans"; weight = CAIRO_FONT_WEIGHT_NORMAL; break;
    case Font::SansBold: family = "DejaVu Sans"; break;
    case Font::SansCondensedBold: family = "DejaVu Sans Condensed"; break;
    case Font::SerifCondensedBold: family = "DejaVu Serif Condensed"; break;
    }
    cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, weight);
    cairo_set_font_size(cr, size);
}

double TextWidth(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return e.width;
}

namespace {
// Zero means no text since the last reset. Both values are per thread, so pictures painted on
// different threads do not disturb each other.
thread_local double smallestCap = 0;
thread_local double textScale = 1;
}  // namespace

void ResetTextCaps() { smallestCap = 0; }
double SmallestTextCap() { return smallestCap; }
// The scale stays in force for later Text calls on this thread until it is set again; zero or less
// falls back to 1.
void SetTextScale(double k) { textScale = k > 0 ? k : 1; }
double TextScale() { return textScale; }

double PhoneTextScale(const std::string& name, double smallestCap) {
    if (smallestCap <= 0 || smallestCap >= kPhoneCap) return 1;
    // rfind from position 0 can match only at the start, so this is a prefix test.
    for (const char* decoration : {"bg_", "deco_", "scene_", "icon_", "map_page_", "compass", "desk_"})
        if (name.rfind(decoration, 0) == 0) return 1;
    // The leaderboard windows' backdrops: their words are their large titles, and
    // a twin would cost a quarter of a megabyte of the first download. The
    // loading panel's small line has no room to grow inside its frame.
    if (name == "win_rank" || name == "win_world" || name == "loading_bg") return 1;
    // Smallest caps of 16 pixels give 24 / 16 = 1.5; caps of 10 would need 2.4 and stop at 2.
    return std::min(2.0, kPhoneCap / smallestCap);
}

void Text(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& st) {
    cairo_save(cr);
    double size = st.size * textScale;
    SelectFont(cr, st.font, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    double outlineWidth = st.outlineWidth;
    double squeeze = 1;   // the letters' width against their height
    // The stroke straddles the letters' edge, half its width on each side, so the outline adds one
    // full outlineWidth to the ink.
    if (st.maxWidth > 0 && e.width + st.outlineWidth > st.maxWidth) {
        // Shrunk to fit: the outline shrinks with the letters, so a long
        // label keeps the look of its font instead of turning into a blot.
        // A phone twin first draws its letters up to 15 % narrower, so that
        // words in a tight box (a thumb's digits) still grow taller.
        double k = st.maxWidth / (e.width + st.outlineWidth);
        if (textScale > 1) {
            // A needed factor of 0.9 is met by narrowing alone, leaving k = 1 and the height
            // untouched. A factor of 0.8 narrows to 0.85 and shrinks the size by the remaining
            // 0.94.
            squeeze = std::max(k, 0.85);
            k /= squeeze;
        }
        size *= k;
        outlineWidth *= k;
        SelectFont(cr, st.font, size);
        // Measured again because the centring below needs the extents at the final size.
        cairo_text_extents(cr, text.c_str(), &e);
    }
    // Centre on the ink box horizontally and on the cap height vertically, so
    // that words with and without descenders sit alike.
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    double x = cx - e.width / 2 - e.x_bearing;
    // Cap height is taken as 0.72 of the font size, not measured; y is then the baseline.
    double capH = size * 0.72;
    double y = cy + capH / 2;
    {
        // In the picture's pixels (the text may be drawn scaled).
        double dx = 0, dy = capH;
        // A distance, unlike a point, ignores translation; hypot keeps the length right under
        // rotation too.
        cairo_user_to_device_distance(cr, &dx, &dy);
        const double cap = std::hypot(dx, dy);
        if (cap > 0 && (smallestCap == 0 || cap < smallestCap)) smallestCap = cap;
    }
    if (squeeze < 1) {
        // Scales about cx, so the narrowed word stays centred there. It must precede the paths
        // below.
        cairo_translate(cr, cx, 0);
        cairo_scale(cr, squeeze, 1);
        cairo_translate(cr, -cx, 0);
    }
    if (st.shadow > 0) {
        cairo_move_to(cr, x + st.shadow * 0.6, y + st.shadow);
        cairo_text_path(cr, text.c_str());
        cairo_set_source_rgba(cr, 0, 0, 0, st.shadowAlpha);
        if (outlineWidth > 0) {
            cairo_set_line_width(cr, outlineWidth);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            // The preserved path is filled next, so the shadow covers both the outline and the
            // letters.
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    if (outlineWidth > 0) {
        SetRgb(cr, st.outline);
        cairo_set_line_width(cr, outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    // The gradient runs from the cap line to the baseline; descenders below it keep the bottom
    // colour. Filling after the stroke hides the outline's inner half.
    SetLinear(cr, 0, y - capH, 0, y, {{0, st.top}, {1, st.bottom}});
    cairo_fill(cr);
    cairo_restore(cr);
}

// --- Noise

double Hash2(int x, int y, int seed) {
    // Unsigned arithmetic wraps by definition, so negative coordinates and seeds are fine. The low
    // 24 bits become the result, with both 0 and 1 reachable.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffff) / double(0xffffff);
}

double ValueNoise(double x, double y, int seed) {
    // floor, not a plain cast, keeps cells even across zero: x = -0.3 lies in cell -1 at fraction
    // 0.7. Neighbouring cells share corner values, so the noise has no seams.
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    double fx = x - xi, fy = y - yi;
    double u = fx * fx * (3 - 2 * fx), v = fy * fy * (3 - 2 * fy);
    double a = Hash2(xi, yi, seed), b = Hash2(xi + 1, yi, seed);
    double c = Hash2(xi, yi + 1, seed), d = Hash2(xi + 1, yi + 1, seed);
    return (a + (b - a) * u) + ((c + (d - c) * u) - (a + (b - a) * u)) * v;
}

double Fbm(double x, double y, int seed, int octaves, double lacunarity, double gain) {
    double sum = 0, amp = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave gets its own seed, so the layers do not repeat one lattice at different
        // sizes.
        sum += ValueNoise(x, y, seed + i * 101) * amp;
        norm += amp;
        amp *= gain;
        x *= lacunarity;
        y *= lacunarity;
    }
    // Dividing by the summed weights (1.9375 for five octaves at gain 0.5) brings the result back
    // to 0 … 1. At least one octave is required.
    return sum / norm;
}

uint32_t Rand::Next() {
    // xorshift32
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
}

// Dividing by 2^32 keeps the factor below 1.
double Rand::Uniform(double lo, double hi) { return lo + (hi - lo) * (Next() / 4294967296.0); }

// The remainder picks one of hi - lo + 1 values, so Int(1, 6) takes Next() modulo 6. hi must not
// be below lo.
int Rand::Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1)); }

// --- Per-pixel fill

void PixelFillRect(cairo_t* cr, int x0, int y0, int w, int h, const std::function<Rgba(double, double)>& f) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        // Rows are found through the stride, which cairo chooses and which may exceed w * 4 bytes.
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            // f is sampled at pixel centres, hence the half.
            Rgba c = f(x0 + x + 0.5, y0 + y + 0.5);
            double a = Clamp01(c.a);
            // ARGB32 stores colours premultiplied by alpha: white at alpha 0.5 becomes 0x80808080.
            auto ch = [a](double v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * a * 255)); };
            row[x] = (static_cast<uint32_t>(std::lround(a * 255)) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
        }
    }
    // Cairo must be told that the pixels were written behind its back before the surface is used
    // as a source.
    cairo_surface_mark_dirty(s);
    cairo_save(cr);
    cairo_set_source_surface(cr, s, x0, y0);
    cairo_rectangle(cr, x0, y0, w, h);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
}

// The target must be an image surface, as its size is read in pixels. Inside an 800 x 480 page
// with bleed at scale 1, the box is -248, -44 to 1048, 524.
void CanvasBox(cairo_t* cr, double& x0, double& y0, double& x1, double& y1) {
    cairo_surface_t* target = cairo_get_target(cr);
    x0 = 0;
    y0 = 0;
    x1 = cairo_image_surface_get_width(target);
    y1 = cairo_image_surface_get_height(target);
    cairo_device_to_user(cr, &x0, &y0);
    cairo_device_to_user(cr, &x1, &y1);
}

void PixelFill(cairo_t* cr, const std::function<Rgba(double, double)>& f) {
    double x0, y0, x1, y1;
    CanvasBox(cr, x0, y0, x1, y1);
    // Rounded outwards, so that a fractional edge is still covered.
    const int ix = static_cast<int>(std::floor(x0)), iy = static_cast<int>(std::floor(y0));
    PixelFillRect(cr, ix, iy, static_cast<int>(std::ceil(x1)) - ix, static_cast<int>(std::ceil(y1)) - iy, f);
}

Picture Bleed(std::string name, int w, int h, std::function<void(cairo_t*, int, int)> paint, int scale) {
    const int bx = kBleedX * scale, by = kBleedY * scale;
    // At scale 2 a 1600 x 960 page becomes 2592 x 1136. The wrapper ignores the full size it is
    // passed and hands the painter the page's own w and h.
    return {std::move(name), w + 2 * bx, h + 2 * by, [paint = std::move(paint), w, h, bx, by](cairo_t* cr, int, int) {
                cairo_translate(cr, bx, by);
                paint(cr, w, h);
            }};
}

}  // namespace art
