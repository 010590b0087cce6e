// The pixel loops are the whole cost of a frame without a GPU; let the
// compiler vectorise them even in builds that do not ask for -O3.
#if defined(__GNUC__) && !defined(__clang__) && defined(NDEBUG)
#pragma GCC optimize("O3")
#endif

#include "platform/desktop/SoftwareRaster.h"

#include <algorithm>
#include <cmath>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

// --- Sections
// --- Textures
// --- Pixels
// --- Quads

namespace platform::desktop {

namespace {

constexpr float kPi = 3.14159265358979f;
// Counts the full-size level too, so there are at most four halvings: 800 x 480 goes down to 50 x
// 30.
constexpr int kMaxLevels = 5;

// --- Textures

uint32_t Premultiply(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 = 100. A colour
    // of 255 gives exactly the alpha, so no channel ever exceeds it; Over relies on that to add
    // without carries.
    r = (r * a + 127) / 255;
    g = (g * a + 127) / 255;
    b = (b * a + 127) / 255;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Needs the full-size level in place already, since each level is made from the one before.
void BuildLevels(RasterTexture& t) {
    while (static_cast<int>(t.levels.size()) < kMaxLevels) {
        const RasterTexture::Level& src = t.levels.back();
        // A side of one texel has no pairs left to average.
        if (src.w < 2 || src.h < 2) break;
        RasterTexture::Level dst;
        // An odd last column or row is left out: a width of 5 gives 2, made from columns 0 to 3.
        dst.w = src.w / 2;
        dst.h = src.h / 2;
        dst.px.resize(static_cast<size_t>(dst.w) * dst.h);
        for (int y = 0; y < dst.h; ++y)
            for (int x = 0; x < dst.w; ++x) {
                const uint32_t* p = &src.px[static_cast<size_t>(2 * y) * src.w + 2 * x];
                const uint32_t q[4] = {p[0], p[1], p[src.w], p[src.w + 1]};
                uint32_t out = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    uint32_t sum = 0;
                    for (uint32_t v : q) sum += (v >> shift) & 0xFF;
                    // The rounded mean of four texels in one channel: 255, 255, 0, 0 gives 512 / 4
                    // = 128. The texels are premultiplied, so transparent ones add no colour of
                    // their own to the edges.
                    out |= ((sum + 2) / 4) << shift;
                }
                dst.px[static_cast<size_t>(y) * dst.w + x] = out;
            }
        // The push may move the vector's storage and leave src dangling, so src is taken afresh on
        // each pass.
        t.levels.push_back(std::move(dst));
    }
}

}  // namespace

// Copies the pixels, so the source may be freed afterwards. The pitch is in bytes. With an empty
// size the result has no levels and must not be drawn, because the drawing functions read
// levels[0].
RasterTexture RasterTexture::FromRgba(const uint8_t* rgba, int w, int h, int pitchBytes) {
    RasterTexture t;
    if (w <= 0 || h <= 0) return t;
    Level base{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h)};
    t.opaque = true;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = rgba + static_cast<size_t>(y) * pitchBytes + x * 4;
            // A single texel below full alpha makes the whole texture non-opaque, which rules out
            // the copying path and covering the backdrop.
            if (p[3] != 255) t.opaque = false;
            base.px[static_cast<size_t>(y) * w + x] = Premultiply(p[0], p[1], p[2], p[3]);
        }
    t.levels.push_back(std::move(base));
    BuildLevels(t);
    return t;
}

// As FromRgba, but the source is 32-bit words with alpha in the top byte, and the pitch counts
// pixels rather than bytes.
RasterTexture RasterTexture::FromArgb(const uint32_t* argb, int w, int h, int pitchPixels) {
    RasterTexture t;
    if (w <= 0 || h <= 0) return t;
    Level base{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h)};
    t.opaque = true;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t v = argb[static_cast<size_t>(y) * pitchPixels + x];
            const uint32_t a = v >> 24;
            if (a != 255) t.opaque = false;
            base.px[static_cast<size_t>(y) * w + x] = Premultiply((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF, a);
        }
    t.levels.push_back(std::move(base));
    BuildLevels(t);
    return t;
}

// Built once, on first use. The drawing code knows it by its 1 x 1 size and not by its address, so
// any texture of that size is drawn as a flat colour.
const RasterTexture& RasterWhite() {
    static const RasterTexture white = [] {
        const uint8_t px[4] = {255, 255, 255, 255};
        return RasterTexture::FromRgba(px, 1, 1, 4);
    }();
    return white;
}

// With keepInside false the rectangle is ignored and the whole canvas turns black.
void RasterClear(const RasterCanvas& canvas) { RasterClear(canvas, 0, 0, 0, 0, false); }

// keepInside leaves the rectangle unpainted for an item that will cover it. The caller must then
// give 0 <= x0 <= x1 <= canvas.w, as the two side fills use the values unchecked.
void RasterClear(const RasterCanvas& canvas, int x0, int y0, int x1, int y1, bool keepInside) {
    for (int y = 0; y < canvas.h; ++y) {
        uint32_t* row = canvas.px + static_cast<size_t>(y) * canvas.pitch;
        if (!keepInside || y < y0 || y >= y1) {
            std::fill_n(row, canvas.w, 0xFF000000u);
        } else {
            std::fill(row, row + x0, 0xFF000000u);
            std::fill(row + x1, row + canvas.w, 0xFF000000u);
        }
    }
}

// True when the item replaces every pixel of the view, so that clearing beneath it can be skipped.
// It leans towards false: even a quarter turn is refused, at the cost of one needless clear.
bool RasterCovers(const ViewInfo& view, const DrawItem& item, const RasterTexture& texture) {
    const bool plain = texture.levels[0].w == 1 && texture.levels[0].h == 1;
    if (std::fmod(item.rotation, 360.0f) != 0 || item.color.a < 1) return false;
    if (!plain && !texture.opaque) return false;
    if (item.uv.w == 0 || item.uv.h == 0) return false;
    // Negative sizes only mirror, so their absolute value counts. Touching the edge is enough:
    // width 16 centred on 0 covers a view from -8 to 8.
    const float hw = std::fabs(item.width) * 0.5f, hh = std::fabs(item.height) * 0.5f;
    return item.center.x - hw <= view.left && item.center.x + hw >= view.right && item.center.y - hh <= view.bottom &&
           item.center.y + hh >= view.top;
}

// --- Pixels

namespace {

// dst = src + dst * (256 - srcAlpha) / 256, two channels at a time: exact
// for transparent (dst kept) and opaque (src) texels, so no branches.
inline uint32_t Over(uint32_t src, uint32_t dst) {
    // Alpha 128 leaves an inverse of 128, so a canvas value of 200 adds 100. At alpha 255 the
    // inverse is 1, and any byte times 1 shifts down to 0.
    const uint32_t inv = 256 - (src >> 24);
    // Red and blue share one multiplication: each product is at most 255 * 256, which fits in 16
    // bits and cannot reach the other channel.
    uint32_t rb = ((dst & 0x00FF00FFu) * inv >> 8) & 0x00FF00FFu;
    uint32_t g = ((dst & 0x0000FF00u) * inv >> 8) & 0x0000FF00u;
    // No channel can carry into the next, because a premultiplied colour is at most its alpha and
    // the scaled canvas value is at most 255 minus that alpha. The canvas stays opaque.
    return (src + rb + g) | 0xFF000000u;
}

// Premultiplied texel times a tint (factors 0..256 for r, g, b, a; the colour
// factors already include the tint's alpha).
inline uint32_t Tint(uint32_t t, uint32_t fr, uint32_t fg, uint32_t fb, uint32_t fa) {
    const uint32_t a = ((t >> 24) * fa) >> 8;
    const uint32_t r = (((t >> 16) & 0xFF) * fr) >> 8;
    const uint32_t g = (((t >> 8) & 0xFF) * fg) >> 8;
    const uint32_t b = ((t & 0xFF) * fb) >> 8;
    // The limits hold every colour at or below the alpha, the condition for Over's sum not to
    // carry.
    return (a << 24) | (std::min(r, a) << 16) | (std::min(g, a) << 8) | std::min(b, a);
}

// The scale ends at 256 rather than 255, so that a factor of 1 followed by a shift of 8 changes
// nothing; 0.5 gives 128.
inline uint32_t Factor(float f) { return static_cast<uint32_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 256.0f)); }

// The pixel centres x + 0.5 of [lo, hi) where f0 + k * (x + 0.5) lies in [0, 1).
inline void Span(double f0, double k, int& lo, int& hi) {
    // The value is the same along the whole row, so the row is either kept as it is or emptied.
    if (k == 0) {
        if (f0 < 0 || f0 >= 1) hi = lo;  // empty
        return;
    }
    // Solves for the two x where the value crosses 0 and 1. With f0 = -1 and k = 0.5 they are 1.5
    // and 3.5, which leaves pixels 2 and 3. A negative k gives them in reverse order, hence the
    // swap.
    double x0 = (0 - f0) / k - 0.5, x1 = (1 - f0) / k - 0.5;
    if (x0 > x1) std::swap(x0, x1);
    // The range is only ever narrowed, so the caller's limits hold. The small tolerance keeps edge
    // pixels despite rounding, which can leave an end a hair outside 0..1; ClampedSteps pulls such
    // ends back in.
    lo = std::max(lo, static_cast<int>(std::ceil(x0 - 1e-6)));
    hi = std::min(hi, static_cast<int>(std::floor(x1 + 1e-6)) + 1);
}

// A run of n pixels reading texels from f (16.16 fixed point) by `step` per
// pixel: both ends inside the texture means every pixel between is, so the
// ends are clamped (rounding at the quad's edges) instead of every pixel.
inline void ClampedSteps(double f, double step, int n, double maxF, int32_t& start, int32_t& perPixel) {
    const double first = std::clamp(f, 0.0, maxF), last = std::clamp(f + step * (n - 1), 0.0, maxF);
    // The values fit in 32 bits for texture sides of up to 32768 texels.
    start = static_cast<int32_t>(first);
    // The step is worked out again from the clamped ends and cut towards zero, so n - 1 steps
    // never run past the last one. A single pixel needs no step and must not divide by zero.
    perPixel = n > 1 ? static_cast<int32_t>((last - first) / (n - 1)) : 0;
}

// How an item's texels reach the canvas.
struct Shade {
    uint32_t fr = 256, fg = 256, fb = 256, fa = 256;  // tint factors (0..256; colour ones include the alpha)
    bool untinted = true;                             // every factor 256
    bool solid = false;                               // untinted and the texture opaque: texels are copied
};

#ifdef __SSE2__
// Over and Tint on four pixels at once, channels widened to 16 bits; the
// same numbers as the one-pixel versions, bit for bit.
inline __m128i Over4(__m128i src, __m128i dst) {
    const __m128i zero = _mm_setzero_si128();
    __m128i inv = _mm_sub_epi32(_mm_set1_epi32(256), _mm_srli_epi32(src, 24));
    // Copies the inverse alpha into both 16-bit halves of its lane; the unpacking below doubles it
    // again, giving one factor for each of the pixel's four channels.
    inv = _mm_or_si128(inv, _mm_slli_epi32(inv, 16));
    // 255 * 256 still fits in an unsigned 16-bit lane, so the low half of the product is the whole
    // product. The shift must be the logical one, as the top bit may be set.
    const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dst, zero), _mm_unpacklo_epi32(inv, inv)), 8);
    const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dst, zero), _mm_unpackhi_epi32(inv, inv)), 8);
    // Byte-wise addition is enough for the same reason as in Over: no channel's sum goes above
    // 255.
    return _mm_or_si128(_mm_add_epi8(src, _mm_packus_epi16(lo, hi)), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
}

// `factors`: b, g, r, a factors as 16-bit lanes, twice (two pixels).
inline __m128i Tint4(__m128i t, __m128i factors) {
    const __m128i zero = _mm_setzero_si128();
    auto half = [&](__m128i px) {
        px = _mm_srli_epi16(_mm_mullo_epi16(px, factors), 8);
        // Colours never above the alpha (premultiplied).
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        // A signed minimum is fine here, since every lane is at most 255 after the shift.
        return _mm_min_epi16(px, alpha);
    };
    return _mm_packus_epi16(half(_mm_unpacklo_epi8(t, zero)), half(_mm_unpackhi_epi8(t, zero)));
}
#endif

// Copies a row of texels. Not memcpy: glibc's large copies (rep movsb) can
// run ten times slower when source and destination sit at an unlucky
// distance apart (seen on AMD EPYC with the 800 x 480 menu backdrop, whose
// rows line up with the window's: 0.6 ms a frame instead of 0.05).
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("no-tree-loop-distribute-patterns")))
#endif
inline void CopyRow(const uint32_t* __restrict from, int n, uint32_t* __restrict to) {
    int i = 0;
#ifdef __SSE2__
    // Unaligned loads and stores are needed because a run can start at any pixel. The two rows
    // must not overlap, as __restrict promises.
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
#endif
    for (; i < n; ++i) to[i] = from[i];
}

// One run of n pixels whose texels `texel(i)` gives.
template <class Texel>
inline void PutRun(uint32_t* __restrict out, int n, const Shade& s, Texel&& texel) {
    // Shared by the loops below: the four-pixel loop stops when fewer than four are left, and the
    // one-pixel loop goes on from there.
    int i = 0;
    // Opaque, untinted texels would come out of Over unchanged, so the canvas need not be read.
    if (s.solid) {
        for (; i < n; ++i) out[i] = texel(i);
        return;
    }
#ifdef __SSE2__
    // Fetches the texels one at a time, because a scaled or turned run does not read neighbouring
    // ones.
    auto four = [&](int k) {
        return _mm_setr_epi32(static_cast<int>(texel(k)), static_cast<int>(texel(k + 1)), static_cast<int>(texel(k + 2)),
                              static_cast<int>(texel(k + 3)));
    };
    __m128i* const at = reinterpret_cast<__m128i*>(out);
    if (s.untinted) {
        for (; i + 4 <= n; i += 4) _mm_storeu_si128(at + i / 4, Over4(four(i), _mm_loadu_si128(at + i / 4)));
    } else {
        // Lowest lane first, matching the order of the channels in memory on these processors: b,
        // g, r, a.
        const __m128i factors = _mm_setr_epi16(static_cast<short>(s.fb), static_cast<short>(s.fg), static_cast<short>(s.fr),
                                               static_cast<short>(s.fa), static_cast<short>(s.fb), static_cast<short>(s.fg),
                                               static_cast<short>(s.fr), static_cast<short>(s.fa));
        for (; i + 4 <= n; i += 4) _mm_storeu_si128(at + i / 4, Over4(Tint4(four(i), factors), _mm_loadu_si128(at + i / 4)));
    }
#endif
    if (s.untinted) {
        for (; i < n; ++i) out[i] = Over(texel(i), out[i]);
    } else {
        for (; i < n; ++i) out[i] = Over(Tint(texel(i), s.fr, s.fg, s.fb, s.fa), out[i]);
    }
}

}  // namespace

// --- Quads

bool RasterDrawItem(const RasterCanvas& canvas, const ViewInfo& view, int clipX0, int clipY0, int clipX1, int clipY1,
                    const DrawItem& item, const RasterTexture& texture) {
    // One rectangle serves as both viewport and painted area, so nothing is cut further.
    return RasterDrawItem(canvas, view, RasterRect{clipX0, clipY0, clipX1, clipY1}, RasterRect{clipX0, clipY0, clipX1, clipY1},
                          item, texture);
}

// The pixels an item covers are worked out against the whole viewport `clip`
// (so every pixel reads the same texel however the item is cut), and only
// those inside `write` are painted.
bool RasterDrawItem(const RasterCanvas& canvas, const ViewInfo& view, const RasterRect& clip, const RasterRect& write,
                    const DrawItem& item, const RasterTexture& texture) {
    const int clipX0 = clip.x0, clipY0 = clip.y0, clipX1 = clip.x1, clipY1 = clip.y1;
    // Kept apart from the item's own limits: x0 and x1 below follow the clip alone, because the
    // first texel and the step of a run are worked out from its uncut ends.
    const int wx0 = std::max(write.x0, clipX0), wx1 = std::min(write.x1, clipX1);
    // The texture window, normalised to positive extents (a negative tiling mirrors).
    double u0 = item.uv.u, uw = item.uv.w, v0 = item.uv.v, vh = item.uv.h;
    bool flipU = item.flipX, flipV = false;
    if (uw < 0) { u0 += uw; uw = -uw; flipU = !flipU; }
    if (vh < 0) { v0 += vh; vh = -vh; flipV = true; }
    // False means the item can never show; an item that merely lies outside the painted area
    // returns true.
    if (uw <= 0 || vh <= 0) return false;
    const bool plain = texture.levels[0].w == 1 && texture.levels[0].h == 1;
    // A window past 0..1 must take texel positions modulo the size, as with u 0.5 and w 1, which
    // ends at 1.5. Other windows use the cheaper clamped steps, and the tolerance keeps rounding
    // from forcing the slow way.
    const bool wrap = !plain && (u0 < -1e-4 || u0 + uw > 1 + 1e-4 || v0 < -1e-4 || v0 + vh > 1 + 1e-4);

    // The quad in pixels: P(a, b) = O + a X + b Y, (a, b) from its top-left corner.
    const double sx = view.viewportW / (view.right - view.left), sy = view.viewportH / (view.top - view.bottom);
    const double rad = item.rotation * kPi / 180.0, c = std::cos(rad), s = std::sin(rad);
    auto pixel = [&](double a, double b, double& px, double& py) {
        const double lx = (a - 0.5) * item.width, ly = (0.5 - b) * item.height;
        px = view.viewportX + (item.center.x + lx * c - ly * s - view.left) * sx;
        py = view.viewportY + (view.top - (item.center.y + lx * s + ly * c)) * sy;
    };
    double ox, oy, ax, ay, bx, by;
    pixel(0, 0, ox, oy);
    pixel(1, 0, ax, ay);
    pixel(0, 1, bx, by);
    const double Xx = ax - ox, Xy = ay - oy, Yx = bx - ox, Yy = by - oy;
    // The quad's signed area in pixels. Near zero the quad has collapsed to a line or a point, and
    // the inverse mapping below would divide by zero.
    const double det = Xx * Yy - Xy * Yx;
    if (std::fabs(det) < 1e-9) return false;
    // (a, b) of a pixel: linear in x and y.
    const double adx = Yy / det, ady = -Yx / det, bdx = -Xy / det, bdy = Xx / det;
    // Values of a and b at pixel position (0, 0). An upright 200 x 100 pixel quad with its corner
    // at (100, 50) has adx = 0.005 and a00 = -0.5, so x = 200 gives a = 0.5, its middle.
    const double a00 = -(ox * Yy - oy * Yx) / det, b00 = -(oy * Xx - ox * Xy) / det;

    // ax + Yx is the fourth corner, opposite the origin. All four are needed because any of them
    // can be outermost once the quad is turned.
    const double minX = std::min({ox, ax, bx, ax + Yx}), maxX = std::max({ox, ax, bx, ax + Yx});
    const double minY = std::min({oy, ay, by, ay + Yy}), maxY = std::max({oy, ay, by, ay + Yy});
    const int x0 = std::max(clipX0, static_cast<int>(std::floor(minX))), x1 = std::min(clipX1, static_cast<int>(std::ceil(maxX)));
    const int y0 = std::max({clipY0, write.y0, static_cast<int>(std::floor(minY))}),
              y1 = std::min({clipY1, write.y1, static_cast<int>(std::ceil(maxY))});
    // Nothing to paint in this part, but the item itself is drawable, hence true.
    if (x0 >= x1 || y0 >= y1 || std::max(x0, wx0) >= std::min(x1, wx1)) return true;

    // The mip level whose texels are about one pixel apart.
    const RasterTexture::Level* level = &texture.levels[0];
    int levelIndex = 0;
    {
        const double w0 = uw * level->w, h0 = vh * level->h;
        // Texels passed when moving one pixel right or down, as a length, so that a turned quad is
        // measured correctly too.
        const double stepX = std::hypot(adx * w0, bdx * h0), stepY = std::hypot(ady * w0, bdy * h0);
        double step = std::max(stepX, stepY);
        // Each level halves the step: 1024 texels across 200 pixels is 5.12, then 2.56, then 1.28,
        // which picks level 2. Reading full-size texels at such a step would skip many of them and
        // shimmer.
        while (step >= 2 && levelIndex + 1 < static_cast<int>(texture.levels.size())) {
            step /= 2;
            ++levelIndex;
        }
        level = &texture.levels[levelIndex];
    }
    const int W = level->w, H = level->h;
    // Texel coordinates (in 16.16 fixed point) are linear in (a, b), hence in x and y.
    const double du = (flipU ? -uw : uw) * W, dv = (flipV ? -vh : vh) * H;
    // A flipped window starts at its far end and runs backwards: with u0 = 0, uw = 1 and W = 64
    // the base is 64 and du is -64, so a = 0.25 reads at 48.
    const double ubase = (flipU ? u0 + uw : u0) * W, vbase = (flipV ? v0 + vh : v0) * H;

    Shade shade;
    shade.fa = Factor(item.color.a);
    // Texels are premultiplied, so a colour factor has to carry the alpha as well: red 0.5 at
    // alpha 0.5 is (128 * 128) >> 8 = 64.
    shade.fr = (Factor(item.color.r) * shade.fa) >> 8;
    shade.fg = (Factor(item.color.g) * shade.fa) >> 8;
    shade.fb = (Factor(item.color.b) * shade.fa) >> 8;
    shade.untinted = shade.fa == 256 && shade.fr == 256 && shade.fg == 256 && shade.fb == 256;
    shade.solid = shade.untinted && texture.opaque;
    const uint32_t* __restrict tpx = level->px.data();
    // The highest fixed-point position that still shifts down to the last texel, W - 1 or H - 1.
    const double maxU = W * 65536.0 - 1, maxV = H * 65536.0 - 1;

    if (plain) {
        // One texel means one colour for the whole quad, so it is tinted once and no texture
        // positions are needed.
        const uint32_t t = Tint(level->px[0], shade.fr, shade.fg, shade.fb, shade.fa);
        for (int y = y0; y < y1; ++y) {
            const double yc = y + 0.5;
            int lo = x0, hi = x1;
            Span(a00 + ady * yc, adx, lo, hi);
            Span(b00 + bdy * yc, bdx, lo, hi);
            if (lo >= hi) continue;
            lo = std::max(lo, wx0);
            hi = std::min(hi, wx1);
            if (lo >= hi) continue;
            uint32_t* row = canvas.px + static_cast<size_t>(y) * canvas.pitch;
            // At full alpha the colour replaces the canvas and blending can be skipped.
            if ((t >> 24) == 255)
                std::fill(row + lo, row + hi, t);
            else
                for (int x = lo; x < hi; ++x) row[x] = Over(t, row[x]);
        }
        return true;
    }

    // The comparison is exact: a rotation of 0 has a sine of exactly 0. A full turn given as 360
    // does not and goes through the general loop below.
    if (ady == 0 && bdx == 0) {
        // Upright (not turned): every row covers the same pixels and reads the
        // same texel columns, so the columns are worked out once.
        int lo = x0, hi = x1;
        Span(a00, adx, lo, hi);
        if (lo >= hi) return true;
        const int n = hi - lo;
        // Reused between calls and only ever enlarged. Each thread has its own, so items drawn on
        // different threads do not overwrite each other's columns.
        thread_local std::vector<int32_t> columns;
        if (static_cast<int>(columns.size()) < n) columns.resize(static_cast<size_t>(n));
        int32_t* __restrict col = columns.data();
        // Sampled at the centre of pixel lo, the start of the uncut run, so the columns do not
        // depend on `write`.
        const double uf = (ubase + du * (a00 + adx * (lo + 0.5))) * 65536.0, uStepF = du * adx * 65536.0;
        bool contiguous = false;
        if (wrap) {
            int64_t u = static_cast<int64_t>(uf);
            const int64_t uStep = static_cast<int64_t>(uStepF);
            for (int i = 0; i < n; ++i, u += uStep) {
                // The remainder keeps the sign of the position, so negative ones are shifted up by
                // one repeat: texel -3 of 64 becomes 61.
                const int tx = static_cast<int>((u >> 16) % W);
                col[i] = tx < 0 ? tx + W : tx;
            }
        } else {
            int32_t u, uStep;
            ClampedSteps(uf, uStepF, n, maxU, u, uStep);
            for (int i = 0; i < n; ++i, u += uStep) col[i] = u >> 16;
            // A step of exactly 65536 is one texel per pixel to the right, so the columns are
            // neighbours and a row can be read straight through. A mirrored run has a negative
            // step and does not qualify.
            contiguous = uStep == 65536;
        }
        // The part of the run inside `write`.
        const int skip = std::max(0, wx0 - lo), count = std::min(hi, wx1) - lo - skip;
        if (count <= 0) return true;
        col += skip;
        for (int y = y0; y < y1; ++y) {
            const double bRow = b00 + bdy * (y + 0.5);
            // The row range was rounded outwards, so the first or last row's centre can miss the
            // quad.
            if (bRow < 0 || bRow >= 1) continue;
            const double vf = (vbase + dv * bRow) * 65536.0;
            int ty;
            if (wrap) {
                ty = static_cast<int>((static_cast<int64_t>(vf) >> 16) % H);
                if (ty < 0) ty += H;
            } else {
                ty = static_cast<int32_t>(std::clamp(vf, 0.0, maxV)) >> 16;
            }
            const uint32_t* texels = tpx + static_cast<size_t>(ty) * W;
            uint32_t* out = canvas.px + static_cast<size_t>(y) * canvas.pitch + lo + skip;
            if (contiguous) {
                // Shown at the level's own size: whole rows of texels (a backdrop is a copy).
                const uint32_t* __restrict run = texels + col[0];
                // Only solid rows may be copied as they are; others still need the tint or the
                // blend.
                if (shade.solid)
                    CopyRow(run, count, out);
                else
                    PutRun(out, count, shade, [&](int i) { return run[i]; });
            } else {
                PutRun(out, count, shade, [&](int i) { return texels[col[i]]; });
            }
        }
        return true;
    }

    // Turned quads: each row has its own run, where both a and b lie within 0..1, and both texel
    // coordinates change along it.
    for (int y = y0; y < y1; ++y) {
        const double yc = y + 0.5;
        const double aRow = a00 + ady * yc, bRow = b00 + bdy * yc;
        int lo = x0, hi = x1;
        Span(aRow, adx, lo, hi);
        Span(bRow, bdx, lo, hi);
        if (lo >= hi) continue;
        uint32_t* row = canvas.px + static_cast<size_t>(y) * canvas.pitch;
        const double aStart = aRow + adx * (lo + 0.5), bStart = bRow + bdx * (lo + 0.5);
        const int n = hi - lo;
        const double uf = (ubase + du * aStart) * 65536.0, vf = (vbase + dv * bStart) * 65536.0;
        const double uStepF = du * adx * 65536.0, vStepF = dv * bdx * 65536.0;
        const int skip = std::max(0, wx0 - lo), count = std::min(hi, wx1) - lo - skip;
        if (count <= 0) continue;
        uint32_t* out = row + lo + skip;
        if (wrap) {
            const int64_t u = static_cast<int64_t>(uf), v = static_cast<int64_t>(vf);
            const int64_t uStep = static_cast<int64_t>(uStepF), vStep = static_cast<int64_t>(vStepF);
            PutRun(out, count, shade, [&](int k) {
                // The texel index counts from the uncut start of the run, while k counts painted
                // pixels; without skip, the picture would shift in partly repainted rows.
                const int i = k + skip;
                int tx = static_cast<int>(((u + i * uStep) >> 16) % W), ty = static_cast<int>(((v + i * vStep) >> 16) % H);
                if (tx < 0) tx += W;
                if (ty < 0) ty += H;
                return tpx[ty * W + tx];
            });
            continue;
        }
        int32_t u, uStep, v, vStep;
        ClampedSteps(uf, uStepF, n, maxU, u, uStep);
        ClampedSteps(vf, vStepF, n, maxV, v, vStep);
        // Steps ahead using the same rounded steps as the uncut run, so a part repainted later
        // matches the pixels around it exactly.
        u += skip * uStep;
        v += skip * vStep;
        // Needs no bounds check, because ClampedSteps has put both ends of the run inside the
        // texture.
        PutRun(out, count, shade, [&](int i) { return tpx[((v + i * vStep) >> 16) * W + ((u + i * uStep) >> 16)]; });
    }
    return true;
}

}  // namespace platform::desktop

namespace platform::desktop {

// --- Boxes

bool RasterItemBox(const ViewInfo& view, const RasterRect& clip, const DrawItem& item, const RasterTexture& texture,
                   RasterRect& box) {
    (void)texture;
    // Repeats RasterDrawItem's tests and corner maths without painting. The two must change
    // together, or the damage worked out from the boxes would no longer match what is painted. A
    // true result can still come with an empty box, when the item lies outside the clip.
    double uw = item.uv.w, vh = item.uv.h;
    if (uw < 0) uw = -uw;
    if (vh < 0) vh = -vh;
    if (uw <= 0 || vh <= 0) return false;
    // The same corners RasterDrawItem works from.
    const double sx = view.viewportW / (view.right - view.left), sy = view.viewportH / (view.top - view.bottom);
    const double rad = item.rotation * kPi / 180.0, c = std::cos(rad), s = std::sin(rad);
    auto pixel = [&](double a, double b, double& px, double& py) {
        const double lx = (a - 0.5) * item.width, ly = (0.5 - b) * item.height;
        px = view.viewportX + (item.center.x + lx * c - ly * s - view.left) * sx;
        py = view.viewportY + (view.top - (item.center.y + lx * s + ly * c)) * sy;
    };
    double ox, oy, ax, ay, bx, by;
    pixel(0, 0, ox, oy);
    pixel(1, 0, ax, ay);
    pixel(0, 1, bx, by);
    const double Xx = ax - ox, Xy = ay - oy, Yx = bx - ox, Yy = by - oy;
    if (std::fabs(Xx * Yy - Xy * Yx) < 1e-9) return false;
    const double minX = std::min({ox, ax, bx, ax + Yx}), maxX = std::max({ox, ax, bx, ax + Yx});
    const double minY = std::min({oy, ay, by, ay + Yy}), maxY = std::max({oy, ay, by, ay + Yy});
    // One pixel of margin each way: the box only has to hold what is painted.
    box.x0 = std::max(clip.x0, static_cast<int>(std::floor(minX)) - 1);
    box.x1 = std::min(clip.x1, static_cast<int>(std::ceil(maxX)) + 1);
    box.y0 = std::max(clip.y0, static_cast<int>(std::floor(minY)) - 1);
    box.y1 = std::min(clip.y1, static_cast<int>(std::ceil(maxY)) + 1);
    return true;
}

// --- Frame after frame

namespace {

// Leaves out the texture, which same_at compares by address. The comparison is exact, so the
// smallest movement counts as a change.
bool SameItem(const DrawItem& a, const DrawItem& b) {
    return a.center.x == b.center.x && a.center.y == b.center.y && a.width == b.width && a.height == b.height &&
           a.rotation == b.rotation && a.uv.u == b.uv.u && a.uv.v == b.uv.v && a.uv.w == b.uv.w && a.uv.h == b.uv.h &&
           a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a &&
           a.flipX == b.flipX;
}

bool SameView(const ViewInfo& a, const ViewInfo& b) {
    return a.left == b.left && a.right == b.right && a.bottom == b.bottom && a.top == b.top && a.viewportX == b.viewportX &&
           a.viewportY == b.viewportY && a.viewportW == b.viewportW && a.viewportH == b.viewportH;
}

bool Overlap(const RasterRect& a, const RasterRect& b) {
    // Right and bottom edges are exclusive, so rectangles that merely touch do not overlap.
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// How far ahead the walk looks for an item that came or went.
constexpr size_t kLookAhead = 16;

}  // namespace

void RasterRedraw::FullPaint(const RasterCanvas& canvas, const ViewInfo& view) {
    // When the bottom item hides the whole viewport, only the bars around it need clearing.
    const bool covered = !new_.empty() && RasterCovers(view, new_[0].item, *new_[0].texture);
    RasterClear(canvas, clip_.x0, clip_.y0, clip_.x1, clip_.y1, covered);
    for (const Placed& p : new_) RasterDrawItem(canvas, view, clip_, clip_, p.item, *p.texture);
}

void RasterRedraw::BuildStill(const ViewInfo& view, size_t count) {
    // As large as the canvas but with no padding between rows, so a canvas position can be used
    // here directly, with the width as the pitch.
    still_.assign(static_cast<size_t>(lastCanvas_.w) * lastCanvas_.h, 0xFF000000u);
    const RasterCanvas still{still_.data(), lastCanvas_.w, lastCanvas_.h, lastCanvas_.w};
    // Uses the same clip as the canvas, so each stored pixel equals what drawing these items there
    // would give.
    for (size_t i = 0; i < count; ++i) RasterDrawItem(still, view, clip_, clip_, new_[i].item, *new_[i].texture);
    stillCount_ = count;
    stillValid_ = true;
}

// Marks each tile the box touches. The box must lie within the canvas, as RasterItemBox ensures by
// clipping; otherwise the indices would leave the tile array.
void RasterRedraw::Dirty(const RasterRect& box) {
    if (box.empty()) return;
    // The box's end is exclusive, so one pixel is taken off: a box ending exactly on a tile's
    // border does not mark the next tile.
    const int tx0 = box.x0 / kTile, tx1 = (box.x1 - 1) / kTile, ty0 = box.y0 / kTile, ty1 = (box.y1 - 1) / kTile;
    for (int ty = ty0; ty <= ty1; ++ty)
        std::fill(tiles_.begin() + ty * tilesX_ + tx0, tiles_.begin() + ty * tilesX_ + tx1 + 1, uint8_t{1});
}

// Rebuilds one rectangle from the bottom up. The old pixels have to be replaced first, or
// translucent items would blend over their own previous image.
void RasterRedraw::Repaint(const RasterCanvas& canvas, const ViewInfo& view, const RasterRect& r) {
    size_t first = 0;
    if (stillValid_) {
        for (int y = r.y0; y < r.y1; ++y)
            std::copy_n(still_.data() + static_cast<size_t>(y) * lastCanvas_.w + r.x0, r.x1 - r.x0,
                        canvas.px + static_cast<size_t>(y) * canvas.pitch + r.x0);
        // The items below this index are already in the still picture.
        first = stillCount_;
    } else {
        for (int y = r.y0; y < r.y1; ++y)
            std::fill_n(canvas.px + static_cast<size_t>(y) * canvas.pitch + r.x0, r.x1 - r.x0, 0xFF000000u);
    }
    // Unchanged items are drawn again too where they meet the rectangle. The full clip_ decides
    // their texels and r only limits the painting, so no seam shows at its edges.
    for (size_t i = first; i < new_.size(); ++i)
        if (Overlap(new_[i].box, r)) RasterDrawItem(canvas, view, clip_, r, new_[i].item, *new_[i].texture);
}

// Paints the items in new_, bottom first, touching only what differs from the previous frame where
// it can. changed_ receives the repainted rectangles, and the result counts the drawable items,
// including those outside the viewport. Partial repainting relies on the canvas still holding the
// previous frame's pixels.
int RasterRedraw::DrawPlaced(const RasterCanvas& canvas, const ViewInfo& view) {
    changed_.clear();
    const RasterRect whole{0, 0, canvas.w, canvas.h};
    if (view.viewportW <= 0 || view.viewportH <= 0 || view.right == view.left || view.top == view.bottom) {
        RasterClear(canvas);
        // The canvas no longer shows old_, so the next frame must be painted in full.
        valid_ = stillValid_ = false;
        changed_.push_back(whole);
        return 0;
    }
    clip_ = {std::max(view.viewportX, 0), std::max(view.viewportY, 0), std::min(view.viewportX + view.viewportW, canvas.w),
             std::min(view.viewportY + view.viewportH, canvas.h)};
    int drawn = 0;
    size_t kept = 0;
    for (Placed& p : new_) {
        // Items that cannot show are neither counted nor kept.
        if (!RasterItemBox(view, clip_, p.item, *p.texture, p.box)) continue;
        ++drawn;
        // Packs the list in place, which is possible because kept never passes the item being
        // read. Items outside the viewport are counted but dropped, so their changes cause no
        // repainting.
        if (!p.box.empty()) new_[kept++] = p;
    }
    new_.resize(kept);

    // Any other buffer, size, row pitch or view makes the old pixels and boxes useless for
    // comparison.
    const bool same = valid_ && canvas.px == lastCanvas_.px && canvas.w == lastCanvas_.w && canvas.h == lastCanvas_.h &&
                      canvas.pitch == lastCanvas_.pitch && SameView(view, lastView_);
    if (!same) {
        FullPaint(canvas, view);
        changed_.push_back(whole);
        valid_ = true;
        // The still picture was made for the earlier canvas and view.
        stillValid_ = false;
        prefixFrames_ = 0;
        lastCanvas_ = canvas;
        lastView_ = view;
        // Rounded up, so a partial tile at the right or bottom edge is included.
        tilesX_ = (canvas.w + kTile - 1) / kTile;
        tilesY_ = (canvas.h + kTile - 1) / kTile;
        // This frame's list becomes the one the next frame is compared with.
        std::swap(old_, new_);
        return drawn;
    }

    // Walk the two lists side by side; what does not pair up is damage.
    tiles_.assign(static_cast<size_t>(tilesX_) * tilesY_, 0);
    auto same_at = [&](size_t i, size_t j) {
        // Textures are compared by address, so new pixels inside the same texture object do not
        // show up as a change here.
        return old_[i].texture == new_[j].texture && SameItem(old_[i].item, new_[j].item);
    };
    const size_t n = old_.size(), m = new_.size();
    size_t prefix = 0;
    while (prefix < n && prefix < m && same_at(prefix, prefix)) ++prefix;
    size_t i = prefix, j = prefix;
    bool any = false;
    while (i < n && j < m) {
        if (same_at(i, j)) {
            ++i;
            ++j;
            continue;
        }
        any = true;
        // a counts the old items to skip until one matches new_[j], and b counts the new items to
        // skip until one matches old_[i]. With old A B C and new A C, the walk stops at B, finds C
        // at a = 1 and marks only B's box.
        size_t a = 1, b = 1;
        while (a <= kLookAhead && i + a < n && !same_at(i + a, j)) ++a;
        while (b <= kLookAhead && j + b < m && !same_at(i, j + b)) ++b;
        // A count that ran past the look-ahead or the end of its list means that no match was
        // found.
        const bool oldGone = a <= kLookAhead && i + a < n, newCame = b <= kLookAhead && j + b < m;
        // The shorter gap wins, and a tie counts as a removal. When A B becomes B A, A is marked
        // as gone here and again as new at the end, so a change of order repaints it.
        if (oldGone && (!newCame || a <= b)) {
            for (size_t k = 0; k < a; ++k) Dirty(old_[i + k].box);
            i += a;
        } else if (newCame) {
            for (size_t k = 0; k < b; ++k) Dirty(new_[j + k].box);
            j += b;
        } else {
            // No match either way: one item has replaced the other or moved, so both its old place
            // and its new one need repainting.
            Dirty(old_[i++].box);
            Dirty(new_[j++].box);
        }
    }
    // Whatever is left in either list has no partner, so it was removed from or added to the top.
    for (; i < n; ++i, any = true) Dirty(old_[i].box);
    for (; j < m; ++j, any = true) Dirty(new_[j].box);

    // The bottom of the list that keeps still is kept as a picture.
    if (stillValid_ && prefix < stillCount_) {
        // Something inside the still picture changed, so it cannot be used for this frame's
        // repainting.
        stillValid_ = false;
        prefixFrames_ = 0;
    }
    if (!stillValid_) {
        // lastPrefix_: how many items at the bottom have not changed for prefixFrames_ frames.
        const size_t kept = prefixFrames_ > 0 ? std::min(lastPrefix_, prefix) : prefix;
        // Kept is the smallest unchanged run over the frames counted: 12 items and then 9 leave 9.
        // Too short a run starts the count again, as the picture would save little.
        if (kept >= kStillMinItems) {
            lastPrefix_ = kept;
            // Built from new_ before the swap, and before the repainting below, which can use it
            // at once.
            if (++prefixFrames_ >= kStillFrames) BuildStill(view, kept);
        } else {
            prefixFrames_ = 0;
        }
    }

    // With no difference the canvas is left alone and changed_ stays empty.
    if (any) {
        // Runs of damaged tiles, row by row; a run under one just like it grows that one.
        for (int ty = 0; ty < tilesY_; ++ty) {
            // Only rectangles from the rows above may grow; those added for this row come after
            // this index.
            const size_t rowEnd = changed_.size();
            const uint8_t* row = tiles_.data() + static_cast<size_t>(ty) * tilesX_;
            for (int tx = 0; tx < tilesX_;) {
                if (!row[tx]) {
                    ++tx;
                    continue;
                }
                int end = tx;
                while (end < tilesX_ && row[end]) ++end;
                // Cut to the clip so that a tile reaching across the viewport's edge leaves the
                // bars alone.
                RasterRect r{std::max(tx * kTile, clip_.x0), std::max(ty * kTile, clip_.y0),
                             std::min(end * kTile, clip_.x1), std::min((ty + 1) * kTile, clip_.y1)};
                tx = end;
                if (r.empty()) continue;
                bool grown = false;
                // Joins rectangles with equal left and right edges where one ends and the next
                // begins, so a tall damaged area is repainted in one go instead of once per tile
                // row.
                for (size_t k = 0; k < rowEnd && !grown; ++k)
                    if (changed_[k].x0 == r.x0 && changed_[k].x1 == r.x1 && changed_[k].y1 == r.y0) {
                        changed_[k].y1 = r.y1;
                        grown = true;
                    }
                if (!grown) changed_.push_back(r);
            }
        }
        // Waits until all rows are done, because rectangles may still grow until then.
        for (const RasterRect& r : changed_) Repaint(canvas, view, r);
    }
    std::swap(old_, new_);
    return drawn;
}

}  // namespace platform::desktop
