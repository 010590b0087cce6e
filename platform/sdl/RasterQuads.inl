// The rasteriser's pixel loops, compiled twice: in SoftwareRaster.cpp for
// every processor (SSE2 where there is SSE2, else one pixel at a time) and in
// SoftwareRasterAvx2.cpp with AVX2 (eight pixels at a time), chosen at run
// time. Both give the same numbers, bit for bit. Everything here has internal
// linkage; include it inside namespace platform::desktop, after
// SoftwareRaster.h and the intrinsics headers. No include guard on purpose.

namespace {

constexpr float kPi = 3.14159265358979f;

// dst = src + dst * (256 - srcAlpha) / 256, two channels at a time: exact
// for transparent (dst kept) and opaque (src) texels, so no branches.
inline uint32_t Over(uint32_t src, uint32_t dst) {
    const uint32_t inv = 256 - (src >> 24);
    uint32_t rb = ((dst & 0x00FF00FFu) * inv >> 8) & 0x00FF00FFu;
    uint32_t g = ((dst & 0x0000FF00u) * inv >> 8) & 0x0000FF00u;
    return (src + rb + g) | 0xFF000000u;
}

// Premultiplied texel times a tint (factors 0..256 for r, g, b, a; the colour
// factors already include the tint's alpha).
inline uint32_t Tint(uint32_t t, uint32_t fr, uint32_t fg, uint32_t fb, uint32_t fa) {
    const uint32_t a = ((t >> 24) * fa) >> 8;
    const uint32_t r = (((t >> 16) & 0xFF) * fr) >> 8;
    const uint32_t g = (((t >> 8) & 0xFF) * fg) >> 8;
    const uint32_t b = ((t & 0xFF) * fb) >> 8;
    return (a << 24) | (std::min(r, a) << 16) | (std::min(g, a) << 8) | std::min(b, a);
}

inline uint32_t Factor(float f) { return static_cast<uint32_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 256.0f)); }

// The pixel centres x + 0.5 of [lo, hi) where f0 + k * (x + 0.5) lies in [0, 1).
inline void Span(double f0, double k, int& lo, int& hi) {
    if (k == 0) {
        if (f0 < 0 || f0 >= 1) hi = lo;  // empty
        return;
    }
    double x0 = (0 - f0) / k - 0.5, x1 = (1 - f0) / k - 0.5;
    if (x0 > x1) std::swap(x0, x1);
    lo = std::max(lo, static_cast<int>(std::ceil(x0 - 1e-6)));
    hi = std::min(hi, static_cast<int>(std::floor(x1 + 1e-6)) + 1);
}

// A run of n pixels reading texels from f (16.16 fixed point) by `step` per
// pixel: both ends inside the texture means every pixel between is, so the
// ends are clamped (rounding at the quad's edges) instead of every pixel.
inline void ClampedSteps(double f, double step, int n, double maxF, int32_t& start, int32_t& perPixel) {
    const double first = std::clamp(f, 0.0, maxF), last = std::clamp(f + step * (n - 1), 0.0, maxF);
    start = static_cast<int32_t>(first);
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
    inv = _mm_or_si128(inv, _mm_slli_epi32(inv, 16));
    const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dst, zero), _mm_unpacklo_epi32(inv, inv)), 8);
    const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dst, zero), _mm_unpackhi_epi32(inv, inv)), 8);
    return _mm_or_si128(_mm_add_epi8(src, _mm_packus_epi16(lo, hi)), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
}

// `factors`: b, g, r, a factors as 16-bit lanes, twice (two pixels).
inline __m128i Tint4(__m128i t, __m128i factors) {
    const __m128i zero = _mm_setzero_si128();
    auto half = [&](__m128i px) {
        px = _mm_srli_epi16(_mm_mullo_epi16(px, factors), 8);
        // Colours never above the alpha (premultiplied).
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        return _mm_min_epi16(px, alpha);
    };
    return _mm_packus_epi16(half(_mm_unpacklo_epi8(t, zero)), half(_mm_unpackhi_epi8(t, zero)));
}
#endif

#ifdef __AVX2__
// The same on eight pixels (the 256-bit forms work lane by lane, as the
// 128-bit ones do on four).
inline __m256i Over8(__m256i src, __m256i dst) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i inv = _mm256_sub_epi32(_mm256_set1_epi32(256), _mm256_srli_epi32(src, 24));
    inv = _mm256_or_si256(inv, _mm256_slli_epi32(inv, 16));
    const __m256i lo = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dst, zero), _mm256_unpacklo_epi32(inv, inv)), 8);
    const __m256i hi = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dst, zero), _mm256_unpackhi_epi32(inv, inv)), 8);
    return _mm256_or_si256(_mm256_add_epi8(src, _mm256_packus_epi16(lo, hi)), _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
}

inline __m256i Tint8(__m256i t, __m256i factors) {
    const __m256i zero = _mm256_setzero_si256();
    auto half = [&](__m256i px) {
        px = _mm256_srli_epi16(_mm256_mullo_epi16(px, factors), 8);
        const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(px, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        return _mm256_min_epi16(px, alpha);
    };
    return _mm256_packus_epi16(half(_mm256_unpacklo_epi8(t, zero)), half(_mm256_unpackhi_epi8(t, zero)));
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
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
#endif
    for (; i < n; ++i) to[i] = from[i];
}

// One run of n pixels whose texels `texel(i)` gives.
template <class Texel>
inline void PutRun(uint32_t* __restrict out, int n, const Shade& s, Texel&& texel) {
    int i = 0;
    if (s.solid) {
        for (; i < n; ++i) out[i] = texel(i);
        return;
    }
#ifdef __AVX2__
    {
        auto eight = [&](int k) {
            return _mm256_setr_epi32(static_cast<int>(texel(k)), static_cast<int>(texel(k + 1)), static_cast<int>(texel(k + 2)),
                                     static_cast<int>(texel(k + 3)), static_cast<int>(texel(k + 4)),
                                     static_cast<int>(texel(k + 5)), static_cast<int>(texel(k + 6)),
                                     static_cast<int>(texel(k + 7)));
        };
        __m256i* const at8 = reinterpret_cast<__m256i*>(out);
        if (s.untinted) {
            for (; i + 8 <= n; i += 8) _mm256_storeu_si256(at8 + i / 8, Over8(eight(i), _mm256_loadu_si256(at8 + i / 8)));
        } else {
            const __m256i factors = _mm256_setr_epi16(
                static_cast<short>(s.fb), static_cast<short>(s.fg), static_cast<short>(s.fr), static_cast<short>(s.fa),
                static_cast<short>(s.fb), static_cast<short>(s.fg), static_cast<short>(s.fr), static_cast<short>(s.fa),
                static_cast<short>(s.fb), static_cast<short>(s.fg), static_cast<short>(s.fr), static_cast<short>(s.fa),
                static_cast<short>(s.fb), static_cast<short>(s.fg), static_cast<short>(s.fr), static_cast<short>(s.fa));
            for (; i + 8 <= n; i += 8)
                _mm256_storeu_si256(at8 + i / 8, Over8(Tint8(eight(i), factors), _mm256_loadu_si256(at8 + i / 8)));
        }
    }
#endif
#ifdef __SSE2__
    auto four = [&](int k) {
        return _mm_setr_epi32(static_cast<int>(texel(k)), static_cast<int>(texel(k + 1)), static_cast<int>(texel(k + 2)),
                              static_cast<int>(texel(k + 3)));
    };
    __m128i* const at = reinterpret_cast<__m128i*>(out);
    if (s.untinted) {
        for (; i + 4 <= n; i += 4) _mm_storeu_si128(at + i / 4, Over4(four(i), _mm_loadu_si128(at + i / 4)));
    } else {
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


// The mip level whose texels are about one pixel apart, for a window of
// uw x vh of the texture and pixel steps (adx, ady, bdx, bdy) in the quad.
int MipLevel(const RasterTexture& texture, double uw, double vh, double adx, double ady, double bdx, double bdy) {
    const RasterTexture::Level& base = texture.levels[0];
    const double w0 = uw * base.w, h0 = vh * base.h;
    const double stepX = std::hypot(adx * w0, bdx * h0), stepY = std::hypot(ady * w0, bdy * h0);
    double step = std::max(stepX, stepY);
    if (step >= 2) texture.EnsureMips();
    int levelIndex = 0;
    while (step >= 2 && levelIndex + 1 < static_cast<int>(texture.levels.size())) {
        step /= 2;
        ++levelIndex;
    }
    return levelIndex;
}

// Whether every texel a quad showing the window [u0, u0 + uw) x [v0, v0 + vh)
// of the level can read is wholly transparent (a texel of margin each way).
bool WindowSeeThrough(const RasterTexture::Level& level, double u0, double uw, double v0, double vh) {
    const int c0 = std::max(0, static_cast<int>(std::floor(u0 * level.w)) - 1);
    const int c1 = std::min(level.w, static_cast<int>(std::ceil((u0 + uw) * level.w)) + 1);
    const int r0 = std::max(0, static_cast<int>(std::floor(v0 * level.h)) - 1);
    const int r1 = std::min(level.h, static_cast<int>(std::ceil((v0 + vh) * level.h)) + 1);
    for (int r = r0; r < r1; ++r)
        if (level.spanLo[r] < level.spanHi[r] && level.spanLo[r] < c1 && level.spanHi[r] > c0) return false;
    return true;
}


// The pixels an item covers are worked out against the whole viewport `clip`
// (so every pixel reads the same texel however the item is cut), and only
// those inside `write` are painted.
bool DrawQuad(const RasterCanvas& canvas, const ViewInfo& view, const RasterRect& clip, const RasterRect& write,
              const DrawItem& item, const RasterTexture& texture) {
    const int clipX0 = clip.x0, clipY0 = clip.y0, clipX1 = clip.x1, clipY1 = clip.y1;
    const int wx0 = std::max(write.x0, clipX0), wx1 = std::min(write.x1, clipX1);
    // The texture window, normalised to positive extents (a negative tiling mirrors).
    double u0 = item.uv.u, uw = item.uv.w, v0 = item.uv.v, vh = item.uv.h;
    bool flipU = item.flipX, flipV = false;
    if (uw < 0) { u0 += uw; uw = -uw; flipU = !flipU; }
    if (vh < 0) { v0 += vh; vh = -vh; flipV = true; }
    if (uw <= 0 || vh <= 0) return false;
    const bool plain = texture.levels[0].w == 1 && texture.levels[0].h == 1;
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
    const double det = Xx * Yy - Xy * Yx;
    if (std::fabs(det) < 1e-9) return false;
    // (a, b) of a pixel: linear in x and y.
    const double adx = Yy / det, ady = -Yx / det, bdx = -Xy / det, bdy = Xx / det;
    const double a00 = -(ox * Yy - oy * Yx) / det, b00 = -(oy * Xx - ox * Xy) / det;

    const double minX = std::min({ox, ax, bx, ax + Yx}), maxX = std::max({ox, ax, bx, ax + Yx});
    const double minY = std::min({oy, ay, by, ay + Yy}), maxY = std::max({oy, ay, by, ay + Yy});
    const int x0 = std::max(clipX0, static_cast<int>(std::floor(minX))), x1 = std::min(clipX1, static_cast<int>(std::ceil(maxX)));
    const int y0 = std::max({clipY0, write.y0, static_cast<int>(std::floor(minY))}),
              y1 = std::min({clipY1, write.y1, static_cast<int>(std::ceil(maxY))});
    if (x0 >= x1 || y0 >= y1 || std::max(x0, wx0) >= std::min(x1, wx1)) return true;

    // The mip level whose texels are about one pixel apart.
    const RasterTexture::Level* level = &texture.levels[MipLevel(texture, uw, vh, adx, ady, bdx, bdy)];
    // Nothing but see-through texels (a sprite sheet's empty frame): nothing to paint.
    if (!plain && !wrap && WindowSeeThrough(*level, u0, uw, v0, vh)) return true;
    const int W = level->w, H = level->h;
    // Texel coordinates (in 16.16 fixed point) are linear in (a, b), hence in x and y.
    const double du = (flipU ? -uw : uw) * W, dv = (flipV ? -vh : vh) * H;
    const double ubase = (flipU ? u0 + uw : u0) * W, vbase = (flipV ? v0 + vh : v0) * H;

    Shade shade;
    shade.fa = Factor(item.color.a);
    shade.fr = (Factor(item.color.r) * shade.fa) >> 8;
    shade.fg = (Factor(item.color.g) * shade.fa) >> 8;
    shade.fb = (Factor(item.color.b) * shade.fa) >> 8;
    shade.untinted = shade.fa == 256 && shade.fr == 256 && shade.fg == 256 && shade.fb == 256;
    shade.solid = shade.untinted && texture.opaque;
    const uint32_t* __restrict tpx = level->px.data();
    const double maxU = W * 65536.0 - 1, maxV = H * 65536.0 - 1;

    if (plain) {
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
            if ((t >> 24) == 255)
                std::fill(row + lo, row + hi, t);
            else
                for (int x = lo; x < hi; ++x) row[x] = Over(t, row[x]);
        }
        return true;
    }

    if (ady == 0 && bdx == 0) {
        // Upright (not turned): every row covers the same pixels and reads the
        // same texel columns, so the columns are worked out once.
        int lo = x0, hi = x1;
        Span(a00, adx, lo, hi);
        if (lo >= hi) return true;
        const int n = hi - lo;
        thread_local std::vector<int32_t> columns;
        if (static_cast<int>(columns.size()) < n) columns.resize(static_cast<size_t>(n));
        int32_t* __restrict col = columns.data();
        const double uf = (ubase + du * (a00 + adx * (lo + 0.5))) * 65536.0, uStepF = du * adx * 65536.0;
        bool contiguous = false;
        if (wrap) {
            int64_t u = static_cast<int64_t>(uf);
            const int64_t uStep = static_cast<int64_t>(uStepF);
            for (int i = 0; i < n; ++i, u += uStep) {
                const int tx = static_cast<int>((u >> 16) % W);
                col[i] = tx < 0 ? tx + W : tx;
            }
        } else {
            int32_t u, uStep;
            ClampedSteps(uf, uStepF, n, maxU, u, uStep);
            for (int i = 0; i < n; ++i, u += uStep) col[i] = u >> 16;
            contiguous = uStep == 65536;
        }
        // The part of the run inside `write`.
        const int skip = std::max(0, wx0 - lo), count = std::min(hi, wx1) - lo - skip;
        if (count <= 0) return true;
        col += skip;
        for (int y = y0; y < y1; ++y) {
            const double bRow = b00 + bdy * (y + 0.5);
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
            // Pixels reading see-through texels keep what is under them: a row
            // paints only where its texels are not (columns run one way or the other).
            int first = 0, last = count;
            if (!wrap && !shade.solid) {
                const int32_t tlo = level->spanLo[ty], thi = level->spanHi[ty];
                if (tlo >= thi) continue;
                if (col[0] <= col[count - 1]) {
                    first = static_cast<int>(std::lower_bound(col, col + count, tlo) - col);
                    last = static_cast<int>(std::lower_bound(col, col + count, thi) - col);
                } else {
                    first = static_cast<int>(std::partition_point(col, col + count, [thi](int32_t v) { return v >= thi; }) - col);
                    last = static_cast<int>(std::partition_point(col, col + count, [tlo](int32_t v) { return v >= tlo; }) - col);
                }
                if (first >= last) continue;
            }
            const int runN = last - first;
            uint32_t* const runOut = out + first;
            const int32_t* const runCol = col + first;
            if (contiguous) {
                // Shown at the level's own size: whole rows of texels (a backdrop is a copy).
                const uint32_t* __restrict run = texels + runCol[0];
                if (shade.solid)
                    CopyRow(run, runN, runOut);
                else
                    PutRun(runOut, runN, shade, [&](int i) { return run[i]; });
            } else {
                PutRun(runOut, runN, shade, [&](int i) { return texels[runCol[i]]; });
            }
        }
        return true;
    }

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
        u += skip * uStep;
        v += skip * vStep;
        PutRun(out, count, shade, [&](int i) { return tpx[((v + i * vStep) >> 16) * W + ((u + i * uStep) >> 16)]; });
    }
    return true;
}

}  // namespace
