// The pixel loops are the whole cost of a frame without a GPU; let the
// compiler vectorise them even in builds that do not ask for -O3.
#if defined(__GNUC__) && !defined(__clang__) && defined(NDEBUG)
#pragma GCC optimize("O3")
#endif

#include "platform/sdl/SoftwareRaster.h"

#include <algorithm>
#include <cmath>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef BROADSIDE_RASTER_AVX2
#include <atomic>
#endif

// --- Sections
// --- Textures
// --- Pixels
// --- Quads

namespace platform::desktop {

namespace {

constexpr int kMaxLevels = 5;

// --- Textures

uint32_t Premultiply(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    r = (r * a + 127) / 255;
    g = (g * a + 127) / 255;
    b = (b * a + 127) / 255;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

void FindSpans(RasterTexture::Level& level) {
    level.spanLo.assign(static_cast<size_t>(level.h), 0);
    level.spanHi.assign(static_cast<size_t>(level.h), 0);
    for (int y = 0; y < level.h; ++y) {
        const uint32_t* row = &level.px[static_cast<size_t>(y) * level.w];
        int lo = 0, hi = level.w;
        while (lo < hi && (row[lo] >> 24) == 0) ++lo;
        while (hi > lo && (row[hi - 1] >> 24) == 0) --hi;
        level.spanLo[y] = lo;
        level.spanHi[y] = hi;
    }
}

void BuildLevels(RasterTexture& t) {
    FindSpans(t.levels[0]);
    // The halved copies wait until a sprite is first drawn small enough to
    // want one (RasterTexture::EnsureMips): most pictures never are.
    t.mipsPending = true;
}

}  // namespace

void RasterTexture::EnsureMips() const {
    if (!mipsPending) return;
    mipsPending = false;
    const size_t first = levels.size();
    while (static_cast<int>(levels.size()) < kMaxLevels) {
        const RasterTexture::Level& src = levels.back();
        if (src.w < 2 || src.h < 2) break;
        RasterTexture::Level dst;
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
                    out |= ((sum + 2) / 4) << shift;
                }
                dst.px[static_cast<size_t>(y) * dst.w + x] = out;
            }
        levels.push_back(std::move(dst));
    }
    for (size_t i = first; i < levels.size(); ++i) FindSpans(levels[i]);
}

namespace {

// A picture of w x h texels, `texel(x, y)` giving each one premultiplied.
template <class Texel>
RasterTexture FromTexels(int w, int h, Texel texel) {
    RasterTexture t;
    if (w <= 0 || h <= 0) return t;
    RasterTexture::Level base{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h)};
    uint32_t alphas = 0xFF;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t v = texel(x, y);
            alphas &= v >> 24;
            base.px[static_cast<size_t>(y) * w + x] = v;
        }
    t.opaque = alphas == 0xFF;
    t.levels.push_back(std::move(base));
    BuildLevels(t);
    return t;
}

}  // namespace

RasterTexture RasterTexture::FromRgba(const uint8_t* rgba, int w, int h, int pitchBytes) {
    return FromTexels(w, h, [&](int x, int y) {
        const uint8_t* p = rgba + static_cast<size_t>(y) * pitchBytes + x * 4;
        return Premultiply(p[0], p[1], p[2], p[3]);
    });
}

RasterTexture RasterTexture::FromArgb(const uint32_t* argb, int w, int h, int pitchPixels) {
    return FromTexels(w, h, [&](int x, int y) {
        const uint32_t v = argb[static_cast<size_t>(y) * pitchPixels + x];
        return Premultiply((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF, v >> 24);
    });
}

RasterTexture RasterTexture::FromRgb(const uint8_t* rgb, int w, int h, int pitchBytes) {
    return FromTexels(w, h, [&](int x, int y) {
        const uint8_t* p = rgb + static_cast<size_t>(y) * pitchBytes + x * 3;
        return 0xFF000000u | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    });
}

const RasterTexture& RasterWhite() {
    static const RasterTexture white = [] {
        const uint8_t px[4] = {255, 255, 255, 255};
        return RasterTexture::FromRgba(px, 1, 1, 4);
    }();
    return white;
}

void RasterClear(const RasterCanvas& canvas) { RasterClear(canvas, 0, 0, 0, 0, false); }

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

bool RasterCovers(const ViewInfo& view, const DrawItem& item, const RasterTexture& texture) {
    const bool plain = texture.levels[0].w == 1 && texture.levels[0].h == 1;
    if (std::fmod(item.rotation, 360.0f) != 0 || item.color.a < 1) return false;
    if (!plain && !texture.opaque) return false;
    if (item.uv.w == 0 || item.uv.h == 0) return false;
    const float hw = std::fabs(item.width) * 0.5f, hh = std::fabs(item.height) * 0.5f;
    return item.center.x - hw <= view.left && item.center.x + hw >= view.right && item.center.y - hh <= view.bottom &&
           item.center.y + hh >= view.top;
}

#include "platform/sdl/RasterQuads.inl"

// --- Quads

#ifdef BROADSIDE_RASTER_AVX2
// SoftwareRasterAvx2.cpp: the same loops, eight pixels at a time.
bool RasterDrawItemAvx2(const RasterCanvas& canvas, const ViewInfo& view, const RasterRect& clip, const RasterRect& write,
                        const DrawItem& item, const RasterTexture& texture);

namespace {
std::atomic<bool> allowAvx2{true};
bool UseAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has && allowAvx2.load(std::memory_order_relaxed);
}
}  // namespace

bool RasterHasAvx2() { return __builtin_cpu_supports("avx2"); }
void RasterAllowAvx2(bool allow) { allowAvx2 = allow; }
#else
bool RasterHasAvx2() { return false; }
void RasterAllowAvx2(bool) {}
#endif

bool RasterDrawItem(const RasterCanvas& canvas, const ViewInfo& view, const RasterRect& clip, const RasterRect& write,
                    const DrawItem& item, const RasterTexture& texture) {
#ifdef BROADSIDE_RASTER_AVX2
    if (UseAvx2()) return RasterDrawItemAvx2(canvas, view, clip, write, item, texture);
#endif
    return DrawQuad(canvas, view, clip, write, item, texture);
}


bool RasterDrawItem(const RasterCanvas& canvas, const ViewInfo& view, int clipX0, int clipY0, int clipX1, int clipY1,
                    const DrawItem& item, const RasterTexture& texture) {
    return RasterDrawItem(canvas, view, RasterRect{clipX0, clipY0, clipX1, clipY1}, RasterRect{clipX0, clipY0, clipX1, clipY1},
                          item, texture);
}

}  // namespace platform::desktop

namespace platform::desktop {

// --- Boxes

bool RasterItemBox(const ViewInfo& view, const RasterRect& clip, const DrawItem& item, const RasterTexture& texture,
                   RasterRect& box) {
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
    const double det = Xx * Yy - Xy * Yx;
    if (std::fabs(det) < 1e-9) return false;
    // A window of nothing but see-through texels paints nothing, wherever it is.
    double u0 = item.uv.u, v0 = item.uv.v;
    if (item.uv.w < 0) u0 += item.uv.w;
    if (item.uv.h < 0) v0 += item.uv.h;
    const bool plain = texture.levels[0].w == 1 && texture.levels[0].h == 1;
    const bool wrap = !plain && (u0 < -1e-4 || u0 + uw > 1 + 1e-4 || v0 < -1e-4 || v0 + vh > 1 + 1e-4);
    if (!plain && !wrap) {
        const int level = MipLevel(texture, uw, vh, Yy / det, -Yx / det, -Xy / det, Xx / det);
        if (WindowSeeThrough(texture.levels[level], u0, uw, v0, vh)) {
            box = {};
            return true;
        }
    }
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
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// How far ahead the walk looks for an item that came or went.
constexpr size_t kLookAhead = 16;

}  // namespace

void RasterRedraw::FullPaint(const RasterCanvas& canvas, const ViewInfo& view) {
    const bool covered = !new_.empty() && RasterCovers(view, new_[0].item, *new_[0].texture);
    RasterClear(canvas, clip_.x0, clip_.y0, clip_.x1, clip_.y1, covered);
    for (const Placed& p : new_) RasterDrawItem(canvas, view, clip_, clip_, p.item, *p.texture);
}

void RasterRedraw::BuildStill(const ViewInfo& view, size_t count) {
    still_.assign(static_cast<size_t>(lastCanvas_.w) * lastCanvas_.h, 0xFF000000u);
    const RasterCanvas still{still_.data(), lastCanvas_.w, lastCanvas_.h, lastCanvas_.w};
    stillItems_.assign(new_.begin(), new_.begin() + static_cast<long>(count));
    moving_.assign(obsMoving_.begin(), obsMoving_.begin() + static_cast<long>(count));
    for (size_t i = 0; i < count; ++i)
        if (!moving_[i]) RasterDrawItem(still, view, clip_, clip_, new_[i].item, *new_[i].texture);
    // The place the moving ones move about in, with a margin.
    hole_ = obsHole_.empty() ? RasterRect{}
                             : RasterRect{std::max(clip_.x0, obsHole_.x0 - kHoleMargin), std::max(clip_.y0, obsHole_.y0 - kHoleMargin),
                                          std::min(clip_.x1, obsHole_.x1 + kHoleMargin), std::min(clip_.y1, obsHole_.y1 + kHoleMargin)};
    stillCount_ = count;
    stillValid_ = true;
}

// The bottom of the list that keeps still is kept as a picture: the first
// items whose pictures stay in place, drawn without the few among them that
// move (a bobbing decoration over the backdrop). The picture stands for
// those items wherever none of the moving ones can be (outside hole_), as
// long as the still ones stay as they were and the moving ones stay inside.
void RasterRedraw::KeepStill(const ViewInfo& view) {
    auto same = [](const Placed& a, const Placed& b) { return a.texture == b.texture && SameItem(a.item, b.item); };
    auto inside = [](const RasterRect& a, const RasterRect& b) {
        return a.empty() || (a.x0 >= b.x0 && a.y0 >= b.y0 && a.x1 <= b.x1 && a.y1 <= b.y1);
    };
    const size_t n = old_.size(), m = new_.size();
    size_t aligned = 0;  // the same pictures at the same places in the list
    while (aligned < n && aligned < m && old_[aligned].texture == new_[aligned].texture) ++aligned;
    if (stillValid_) {
        bool ok = m >= stillCount_;
        for (size_t i = 0; ok && i < stillCount_; ++i)
            ok = moving_[i] ? inside(new_[i].box, hole_) : same(stillItems_[i], new_[i]);
        if (ok) return;
        stillValid_ = false;
        prefixFrames_ = 0;
    }
    if (prefixFrames_ == 0) {
        lastPrefix_ = aligned;
        obsMoving_.assign(aligned, 0);
        obsBoxes_.assign(aligned, RasterRect{});
    }
    lastPrefix_ = std::min(lastPrefix_, aligned);
    auto join = [](const RasterRect& a, const RasterRect& b) {
        if (a.empty()) return b;
        if (b.empty()) return a;
        return RasterRect{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    };
    for (size_t i = 0; i < lastPrefix_; ++i)
        if (!same(old_[i], new_[i])) {
            obsMoving_[i] = 1;
            obsBoxes_[i] = join(obsBoxes_[i], join(old_[i].box, new_[i].box));
        }
    // The bottom run ends before the moving item that would be one too many,
    // or whose room would make the hole too large.
    const long area = long(clip_.x1 - clip_.x0) * (clip_.y1 - clip_.y0);
    size_t keep = 0;
    obsHole_ = {};
    std::vector<std::pair<size_t, RasterRect>> movers;  // where each one left out is, and the hole before it
    for (; keep < lastPrefix_; ++keep) {
        if (!obsMoving_[keep]) continue;
        const RasterRect h = join(obsHole_, obsBoxes_[keep]);
        if (movers.size() + 1 > kStillMaxMoving || long(h.x1 - h.x0) * (h.y1 - h.y0) * 4 > area) break;
        movers.emplace_back(keep, obsHole_);
        obsHole_ = h;
    }
    // Leaving a moving item out pays only with many still ones above it (a
    // menu's pulsing button over a few others is better kept out of the run:
    // its repaints then still start from the picture).
    while (!movers.empty() && keep - movers.back().first - 1 < kStillWorthAbove) {
        keep = movers.back().first;
        obsHole_ = movers.back().second;
        movers.pop_back();
    }
    if (keep < kStillMinItems) {
        prefixFrames_ = 0;
        return;
    }
    if (++prefixFrames_ >= kStillFrames) BuildStill(view, keep);
}

void RasterRedraw::Dirty(const RasterRect& box) {
    if (box.empty()) return;
    dirtyBounds_ = dirtyBounds_.empty() ? box
                                        : RasterRect{std::min(dirtyBounds_.x0, box.x0), std::min(dirtyBounds_.y0, box.y0),
                                                     std::max(dirtyBounds_.x1, box.x1), std::max(dirtyBounds_.y1, box.y1)};
    const int tx0 = box.x0 / kTile, tx1 = (box.x1 - 1) / kTile, ty0 = box.y0 / kTile, ty1 = (box.y1 - 1) / kTile;
    for (int ty = ty0; ty <= ty1; ++ty)
        std::fill(tiles_.begin() + ty * tilesX_ + tx0, tiles_.begin() + ty * tilesX_ + tx1 + 1, uint8_t{1});
}

void RasterRedraw::Repaint(const RasterCanvas& canvas, const ViewInfo& view, const RasterRect& r) {
    size_t first = 0;
    if (stillValid_ && !Overlap(r, hole_)) {
        for (int y = r.y0; y < r.y1; ++y)
            std::copy_n(still_.data() + static_cast<size_t>(y) * lastCanvas_.w + r.x0, r.x1 - r.x0,
                        canvas.px + static_cast<size_t>(y) * canvas.pitch + r.x0);
        first = stillCount_;
    } else {
        for (int y = r.y0; y < r.y1; ++y)
            std::fill_n(canvas.px + static_cast<size_t>(y) * canvas.pitch + r.x0, r.x1 - r.x0, 0xFF000000u);
    }
    for (size_t i = first; i < new_.size(); ++i)
        if (Overlap(new_[i].box, r)) RasterDrawItem(canvas, view, clip_, r, new_[i].item, *new_[i].texture);
}

int RasterRedraw::DrawPlaced(const RasterCanvas& canvas, const ViewInfo& view) {
    changed_.clear();
    const RasterRect whole{0, 0, canvas.w, canvas.h};
    if (view.viewportW <= 0 || view.viewportH <= 0 || view.right == view.left || view.top == view.bottom) {
        RasterClear(canvas);
        valid_ = stillValid_ = false;
        changed_.push_back(whole);
        return 0;
    }
    clip_ = {std::max(view.viewportX, 0), std::max(view.viewportY, 0), std::min(view.viewportX + view.viewportW, canvas.w),
             std::min(view.viewportY + view.viewportH, canvas.h)};
    const bool same = valid_ && canvas.px == lastCanvas_.px && canvas.w == lastCanvas_.w && canvas.h == lastCanvas_.h &&
                      canvas.pitch == lastCanvas_.pitch && SameView(view, lastView_);
    int drawn = 0;
    size_t kept = 0;
    // An item just as it was last frame (most of them: the backdrop, the
    // track, balls at rest) has the box it had then; the two lists are in
    // the same order, so a cursor through the old one finds it.
    size_t cursor = 0;
    for (Placed& p : new_) {
        bool known = false;
        if (same)
            for (size_t k = cursor; k < old_.size() && k <= cursor + kBoxLookAhead; ++k)
                if (old_[k].texture == p.texture && SameItem(old_[k].item, p.item)) {
                    p.box = old_[k].box;
                    cursor = k + 1;
                    known = true;
                    break;
                }
        if (!known && !RasterItemBox(view, clip_, p.item, *p.texture, p.box)) continue;
        ++drawn;
        if (!p.box.empty()) new_[kept++] = p;
    }
    new_.resize(kept);

    if (!same) {
        FullPaint(canvas, view);
        changed_.push_back(whole);
        valid_ = true;
        stillValid_ = false;
        prefixFrames_ = 0;
        lastCanvas_ = canvas;
        lastView_ = view;
        tilesX_ = (canvas.w + kTile - 1) / kTile;
        tilesY_ = (canvas.h + kTile - 1) / kTile;
        std::swap(old_, new_);
        return drawn;
    }

    // Walk the two lists side by side; what does not pair up is damage.
    tiles_.assign(static_cast<size_t>(tilesX_) * tilesY_, 0);
    dirtyBounds_ = {};
    auto same_at = [&](size_t i, size_t j) {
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
        size_t a = 1, b = 1;
        while (a <= kLookAhead && i + a < n && !same_at(i + a, j)) ++a;
        while (b <= kLookAhead && j + b < m && !same_at(i, j + b)) ++b;
        const bool oldGone = a <= kLookAhead && i + a < n, newCame = b <= kLookAhead && j + b < m;
        if (oldGone && (!newCame || a <= b)) {
            for (size_t k = 0; k < a; ++k) Dirty(old_[i + k].box);
            i += a;
        } else if (newCame) {
            for (size_t k = 0; k < b; ++k) Dirty(new_[j + k].box);
            j += b;
        } else {
            Dirty(old_[i++].box);
            Dirty(new_[j++].box);
        }
    }
    for (; i < n; ++i, any = true) Dirty(old_[i].box);
    for (; j < m; ++j, any = true) Dirty(new_[j].box);

    KeepStill(view);

    if (any) {
        // Runs of damaged tiles, row by row; a run under one just like it grows that one.
        for (int ty = 0; ty < tilesY_; ++ty) {
            const size_t rowEnd = changed_.size();
            const uint8_t* row = tiles_.data() + static_cast<size_t>(ty) * tilesX_;
            for (int tx = 0; tx < tilesX_;) {
                if (!row[tx]) {
                    ++tx;
                    continue;
                }
                int end = tx;
                while (end < tilesX_ && row[end]) ++end;
                // Tiles cut to the bounds of all the damage (one small change
                // repaints its own box, not the tiles around it).
                const RasterRect& d = dirtyBounds_;
                RasterRect r{std::max({tx * kTile, clip_.x0, d.x0}), std::max({ty * kTile, clip_.y0, d.y0}),
                             std::min({end * kTile, clip_.x1, d.x1}), std::min({(ty + 1) * kTile, clip_.y1, d.y1})};
                tx = end;
                if (r.empty()) continue;
                bool grown = false;
                for (size_t k = 0; k < rowEnd && !grown; ++k)
                    if (changed_[k].x0 == r.x0 && changed_[k].x1 == r.x1 && changed_[k].y1 == r.y0) {
                        changed_[k].y1 = r.y1;
                        grown = true;
                    }
                if (!grown) changed_.push_back(r);
            }
        }
        for (const RasterRect& r : changed_) Repaint(canvas, view, r);
    }
    std::swap(old_, new_);
    return drawn;
}

}  // namespace platform::desktop
