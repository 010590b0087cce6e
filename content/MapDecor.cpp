#include "content/MapDecor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <mutex>

#include "content/MapCatalog.h"
#include "content/MapLayout.h"
#include "content/baseleveldata.h"
#include "foundation/Utility.h"

namespace content {

namespace {

DecorPiece Gulls(std::string_view slot, float w, float dx, float dy, float bob) {
    return {slot, "deco_gulls", w, w / 2, dx, dy, 1, bob, slot.substr(0, 2) == "r_", 0.8f, 0.8f};
}
DecorPiece Palm(float dy = -196) { return {"r_top", "deco_palm", 100, 134, 366, dy, 2, 0, true, 0.8f, 0.8f}; }
DecorPiece Barrel(float dy = 202) { return {"r_buttom", "deco_barrel", 60, 70, 356, dy, 2, 0, true, 0.8f, 0.8f}; }
// The rope's band is 22 of its picture's 80 rows.
DecorPiece Rope(float dx = -40, float dy = 224, float w = 200) {
    return {"m_buttom", "deco_rope", w, 50, dx, dy, 1, 0, false, 0.3f, 1.0f};
}

// Each piece in its usual place first, then the places it may move to when
// that one lies on the map's tracks or pieces of play; a piece with no clear
// place is left out.
using Choices = std::vector<DecorPiece>;

// Other places, nearest the usual one first: a piece that keeps to the right
// edge moves up or down it; the others anywhere over the play area, in open
// water between the lanes too.
Choices Around(const DecorPiece& home) {
    Choices c{home};
    std::vector<std::pair<float, DecorPiece>> others;
    if (home.rightEdge) {
        for (float y = -196; y <= 196; y += 14) {
            DecorPiece d = home;
            d.dy = y;
            others.push_back({std::fabs(y - home.dy), d});
        }
    } else {
        for (float x = -320; x <= 320; x += 20)
            for (float y = -170; y <= 220; y += 15) {
                DecorPiece d = home;
                d.dx = x;
                d.dy = y;
                others.push_back({std::hypot(x - home.dx, y - home.dy), d});
            }
    }
    std::stable_sort(others.begin(), others.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& o : others) c.push_back(o.second);
    return c;
}
Choices GullChoices(std::string_view slot, float w, float dx, float dy, float bob) {
    return Around(Gulls(slot, w, dx, dy, bob));
}
// A palm or barrel with no clear place on the right edge may stand in the
// open elsewhere, moving with the map (the background's spare slot).
Choices EdgeOrOpen(const DecorPiece& home) {
    Choices c = Around(home);
    DecorPiece open = home;
    open.slot = "c_03";
    open.rightEdge = false;
    Choices more = Around(open);
    c.insert(c.end(), more.begin() + 1, more.end());
    return c;
}
Choices PalmChoices() { return EdgeOrOpen(Palm()); }
Choices BarrelChoices() { return EdgeOrOpen(Barrel()); }
// The rope stays along the bottom, where it lies on the page's edge.
Choices RopeChoices() {
    Choices c{Rope()};
    for (float w : {200.0f, 140.0f, 100.0f})
        for (float x : {-40.0f, -140.0f, 60.0f, -240.0f, 160.0f, -300.0f, 260.0f})
            for (float y : {224.0f, 229.0f})
                if (!(w == 200 && x == -40 && y == 224)) c.push_back(Rope(x, y, w));
    return c;
}

// The things a background piece must keep off: the balls where they show,
// and the pieces of play, as discs.
struct Disc {
    MapPoint at;
    double radius;
};

std::vector<Disc> PlayDiscs(int bgIndex) {
    std::vector<Disc> discs;
    for (std::string_view name : MapClassNames()) {
        const std::unique_ptr<baseleveldata> map = Utility::GetLevelDataClass(name);
        if (!map || map->bgIndex != bgIndex) continue;
        const ParsedMap parsed = ParseMap(*map, map->name);
        for (const auto& corners : parsed.tracks) {
            const std::vector<MapPoint> w = SampleTrack(corners);
            const VisibleStretch v = VisiblePart(w);
            for (int i = std::max(0, v.first); v.first >= 0 && i <= v.last; i += 4)
                discs.push_back({w[static_cast<size_t>(i)], kBallRadius + 2});
            const int hole = HoleIndex(static_cast<int>(w.size()));
            if (hole >= 0) discs.push_back({w[static_cast<size_t>(hole)], kHoleRadius});
        }
        for (const MapCannon& c : parsed.cannons) discs.push_back({{c.x, c.y}, kCannonRing});
        for (const MapPoint& c : parsed.coins) discs.push_back({c, kCoinRadius});
        break;
    }
    return discs;
}

bool Clear(const DecorPiece& d, const std::vector<Disc>& discs, const std::vector<DecorPiece>& placed) {
    const double cx = 400 + d.dx, cy = 240 + d.dy;
    const double hw = d.w * d.drawnWidth / 2, hh = d.h * d.drawnHeight / 2 + d.bob;
    for (double shift : {0.0, d.rightEdge ? -50.0 : 0.0}) {
        for (const Disc& disc : discs) {
            const double ex = std::max({cx + shift - hw - disc.at.x, 0.0, disc.at.x - cx - shift - hw});
            const double ey = std::max({cy - hh - disc.at.y, 0.0, disc.at.y - cy - hh});
            if (std::hypot(ex, ey) < disc.radius) return false;
        }
    }
    for (const DecorPiece& p : placed)
        if (std::fabs(p.dx - d.dx) * 2 < p.w * p.drawnWidth + d.w * d.drawnWidth &&
            std::fabs(p.dy - d.dy) * 2 < p.h * p.drawnHeight + d.h * d.drawnHeight)
            return false;
    return true;
}

constexpr int kBackgrounds = 26;

std::vector<DecorPiece> Arrange(int bgIndex) {
    // Four arrangements take turns by index.
    std::vector<Choices> wanted;
    switch (bgIndex % 4) {
        case 0:
            wanted = {GullChoices("m_top", 100, -120, -165, 6), PalmChoices(), BarrelChoices()};
            break;
        case 1:
            wanted = {RopeChoices(), PalmChoices(), GullChoices("c_01", 80, 150, -150, 5)};
            break;
        case 2:
            wanted = {GullChoices("m_top", 100, 60, -170, 6), BarrelChoices(), RopeChoices()};
            break;
        default:
            wanted = {GullChoices("r_center", 90, 330, -40, 5), PalmChoices(), RopeChoices(),
                      GullChoices("c_02", 64, -200, -175, 4)};
            break;
    }
    const std::vector<Disc> discs = PlayDiscs(bgIndex);
    std::vector<DecorPiece> placed;
    for (const Choices& choices : wanted)
        for (const DecorPiece& d : choices)
            if (std::none_of(placed.begin(), placed.end(), [&](const DecorPiece& p) { return p.slot == d.slot; }) &&
                Clear(d, discs, placed)) {
                placed.push_back(d);
                break;
            }
    return placed;
}

}  // namespace

std::vector<DecorPiece> BackgroundDecor(int bgIndex) {
    if (bgIndex < 0 || bgIndex >= kBackgrounds) return {};
    // Worked out once a background: it reads every map of it, and every
    // level load (a harbour verifying runs on many threads) asks again.
    static std::array<std::once_flag, kBackgrounds> once;
    static std::array<std::vector<DecorPiece>, kBackgrounds> arranged;
    const auto k = static_cast<size_t>(bgIndex);
    std::call_once(once[k], [k] { arranged[k] = Arrange(static_cast<int>(k)); });
    return arranged[k];
}

}  // namespace content
