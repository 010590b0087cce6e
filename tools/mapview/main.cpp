// broadside-mapview: looking at the level content.
//
//   broadside-mapview --preview MAP --out FILE.png     draw a track map
//   broadside-mapview --preview-levels PAGE --out FILE.png
//                                                     draw a level-select page (0 ... 5)
//   broadside-mapview --dump-map MAP                  the map record as one JSON line
//   broadside-mapview --check [MAP]                   playability figures (all maps without MAP);
//                                                     exit 3 when a cannon stands on a track or a
//                                                     piece of play is hidden or covered
//   broadside-mapview --help                          the options and the map names
//
// MAP is the map's class name ("ye_death_spiral").
//
// --- Sections: helpers, JSON dump, figures, map preview, level page preview, main.
#include <cairo.h>

#include <algorithm>
#if BROADSIDE_MAPVIEW_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "content/LevelSelectLayout.h"
#include "content/MapCatalog.h"
#include "content/MapGeometry.h"
#include "content/MapLayout.h"
#include "content/MapRecords.h"
#include "foundation/LayoutEntry.h"
#include "foundation/Utility.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Numbers.h"

using content::MapPoint;

namespace {

// --- Helpers
std::string JsonString(std::string_view text) {
    // Both quotes are added here, so a format string that takes the result must not put its own
    // round it. AppendJsonEscaped works on the text in between.
    std::string out = "\"";
    platform::AppendJsonEscaped(out, text);
    return out += '"';
}

// Gives null for an unknown name, after listing the known ones on stderr. Run turns that null into
// exit status 2 for the commands that name a map.
std::unique_ptr<baseleveldata> LoadMap(std::string_view name) {
    auto map = Utility::GetLevelDataClass(name);
    if (!map) {
        // A string_view need not end in a zero byte, so its length goes along through %.*s. That
        // precision has to be an int, hence the casts here and below.
        std::fprintf(stderr, "broadside-mapview: no map named '%.*s'; the maps are:", static_cast<int>(name.size()),
                     name.data());
        for (std::string_view known : content::MapClassNames())
            std::fprintf(stderr, " %.*s", static_cast<int>(known.size()), known.data());
        std::fprintf(stderr, "\n");
    }
    return map;
}

// --- JSON dump
void DumpMap(std::string_view className, const baseleveldata& map) {
    // Everything goes out in a single printf, which keeps the record on one line. The strings
    // arrive quoted from JsonString, and its temporaries live until the call ends, so their
    // c_str() pointers hold that long.
    std::printf("{\"class\":%s,\"name\":%s,\"paths\":%s,\"cannons\":%s,\"coins\":%s,\"bgPos\":%s,\"bgIndex\":%d,\"ad\":%d}\n",
                JsonString(className).c_str(), JsonString(map.name).c_str(), JsonString(map.paths).c_str(),
                JsonString(map.cannons).c_str(), JsonString(map.coins).c_str(), JsonString(map.bgPos).c_str(),
                map.bgIndex, map.ad);
}

// --- Figures
// Prints the map's figures and its layout faults (content/MapLayout.h);
// false when a cannon stands on a track or the layout has a fault.
bool PrintFigures(std::string_view className, const baseleveldata& map) {
    // One survey supplies the figures printed below and is also handed to LayoutFaults, so the
    // printed numbers and the verdict rest on the same data.
    const content::MapSurvey s = content::SurveyMap(map);
    std::printf("%.*s\n", static_cast<int>(className.size()), className.data());
    for (size_t t = 0; t < s.tracks.size(); ++t) {
        const auto& track = s.tracks[t];
        std::printf("  track %zu: %d corners, length %.1f, %d waypoints, starts %s, entry %d, "
                    "box x %.0f..%.0f y %.0f..%.0f, hole (%.0f, %.0f), %zu intro groups\n",
                    t, track.corners, track.length, track.waypoints, track.startsOutside ? "outside" : "INSIDE",
                    track.entryIndex, track.lowBound.x, track.highBound.x, track.lowBound.y, track.highBound.y,
                    track.hole.x, track.hole.y, track.introArrows.size());
    }
    for (const auto& cannon : s.cannons) {
        // The line is built in pieces: this part ends without a newline, the loop adds one
        // percentage per share (0.25 prints as 25%), and the last printf closes it.
        std::printf("  cannon %d at (%.1f, %.1f): nearest track %.0f, plain view", cannon.cannon.index, cannon.cannon.x,
                    cannon.cannon.y, cannon.nearestTrack);
        for (double share : cannon.plainView) std::printf(" %.0f%%", share * 100);
        std::printf(" (all %.0f%%)%s\n", cannon.plainViewAll * 100,
                    cannon.onTrack ? "  CANNON ON A TRACK: balls pass under it" : "");
    }
    // Overlapping boxes are only printed here. They make the map fail only if LayoutFaults reports
    // a fault as well.
    std::printf("  plain view from some cannon: %.0f%%%s\n", s.plainViewAnyCannon * 100,
                s.cannonBoxesOverlap ? "  CANNON BOXES OVERLAP" : "");
    // coinNearestTrack runs parallel to parsed.coins, so one index serves both.
    for (size_t c = 0; c < s.parsed.coins.size(); ++c)
        std::printf("  coin (%.0f, %.0f): nearest track %.0f\n", s.parsed.coins[c].x, s.parsed.coins[c].y,
                    s.coinNearestTrack[c]);
    std::printf("  coin entries %d, used %zu; cannon entries %d, bad %d\n", s.parsed.coinEntries, s.parsed.coins.size(),
                s.parsed.cannonEntries, s.parsed.badCannonEntries);
    for (const auto& a : s.approaches)
        std::printf("  close: track %d #%d and track %d #%d, %.1f apart at (%.0f, %.0f)\n", a.trackA, a.indexA,
                    a.trackB, a.indexB, a.distance, a.where.x, a.where.y);
    const std::vector<std::string> faults = content::LayoutFaults(map, s);
    for (const std::string& fault : faults) std::printf("  FAULT: %s\n", fault.c_str());
    // Both conditions are needed for true: no layout fault and no cannon on a track. Run turns
    // false into exit status 3.
    return faults.empty() &&
           std::none_of(s.cannons.begin(), s.cannons.end(), [](const content::CannonSurvey& c) { return c.onTrack; });
}

// --- Map preview
constexpr double kMargin = 70;  // room round the area for off-screen starts

void SetColour(cairo_t* cr, unsigned rgb, double alpha = 1) {
    // The colour is packed as 0xRRGGBB and cairo wants shares from 0 to 1. For 0x1d3b53 the bytes
    // are 29, 59 and 83, so red becomes 29 / 255, about 0.11.
    cairo_set_source_rgba(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha);
}

void Label(cairo_t* cr, double x, double y, const std::string& text, double size = 11) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    // (x, y) is the left end of the baseline, not a corner or the centre, so callers shift it
    // themselves to centre a text. The colour is whatever was set last.
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

void DrawFrame(cairo_t* cr) {
    // The layers go from back to front. This first colour fills the whole surface, margin
    // included, because cairo_paint ignores the path; the next rectangle then covers only the
    // design area.
    SetColour(cr, 0x1d3b53);
    cairo_paint(cr);
    SetColour(cr, 0x2f6f8f);
    cairo_rectangle(cr, 0, 0, content::kDesignWidth, content::kDesignHeight);
    cairo_fill(cr);
    SetColour(cr, 0x000000, 0.25);  // header strip
    cairo_rectangle(cr, 0, 0, content::kDesignWidth, content::kHeaderHeight);
    cairo_fill(cr);
    SetColour(cr, 0xffffff, 0.35);  // what a 4:3 screen still shows
    cairo_set_line_width(cr, 1);
    const double dash[] = {6, 4};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_move_to(cr, content::kSafeLeft, 0);
    cairo_line_to(cr, content::kSafeLeft, content::kDesignHeight);
    cairo_move_to(cr, content::kSafeRight, 0);
    cairo_line_to(cr, content::kSafeRight, content::kDesignHeight);
    cairo_stroke(cr);
    // The dash pattern stays in the context until it is changed. Without this reset the frame
    // below, and every line drawn later in the preview, would be dashed.
    cairo_set_dash(cr, nullptr, 0, 0);
    SetColour(cr, 0xffffff, 0.8);
    cairo_rectangle(cr, 0, 0, content::kDesignWidth, content::kDesignHeight);
    cairo_stroke(cr);
}

// A preview picture: the design area with kMargin round it, the origin at
// the area's top-left and the frame drawn. The context owns the surface.
cairo_t* BeginPreview() {
    // The margin counts twice, once for each side, so the picture is 140 pixels wider and higher
    // than the design area.
    const int width = static_cast<int>(content::kDesignWidth + 2 * kMargin);
    const int height = static_cast<int>(content::kDesignHeight + 2 * kMargin);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // cairo_create has taken its own reference, so this drops only the local one. The surface now
    // lives exactly as long as the context, and FinishPreview frees both with one call.
    cairo_surface_destroy(surface);
    // From here on design coordinates can be used as they are. Points in the margin have negative
    // values, down to -70, or lie beyond the design size.
    cairo_translate(cr, kMargin, kMargin);
    DrawFrame(cr);
    return cr;
}

// Writes the picture to `out` as a PNG and frees it; false, after a message,
// when the file could not be written.
bool FinishPreview(cairo_t* cr, const std::string& out) {
    // The file has to be written before the context is destroyed, because the context holds the
    // last reference to the surface.
    const bool ok = cairo_surface_write_to_png(cairo_get_target(cr), out.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    if (!ok) std::fprintf(stderr, "broadside-mapview: could not write %s\n", out.c_str());
    return ok;
}

bool PreviewMap(std::string_view className, const baseleveldata& map, const std::string& out) {
    // The drawing order is the stacking order: background mark, tracks, cannons, coins, then the
    // captions in the top margin. Layout faults are not looked at, so the result tells only
    // whether the file was written.
    const content::MapSurvey s = content::SurveyMap(map);
    cairo_t* cr = BeginPreview();

    // Background position.
    if (s.parsed.bgPos) {
        const MapPoint bg = *s.parsed.bgPos;
        SetColour(cr, 0xffe08a, 0.9);
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, bg.x - 14, bg.y);
        cairo_line_to(cr, bg.x + 14, bg.y);
        cairo_move_to(cr, bg.x, bg.y - 14);
        cairo_line_to(cr, bg.x, bg.y + 14);
        cairo_stroke(cr);
        Label(cr, bg.x + 6, bg.y - 6, "bg " + std::to_string(map.bgIndex), 10);
    }

    const unsigned trackColour[] = {0xe8c07d, 0xb6e3a8, 0xe0a0d0, 0xa0c8f0};
    // s.waypoints, s.tracks and s.parsed.tracks are all read with the same t, so the three lists
    // must keep the same order.
    for (size_t t = 0; t < s.waypoints.size(); ++t) {
        const auto& points = s.waypoints[t];
        // The code below reads points[0] without asking again, so a track without waypoints has to
        // be left out here.
        if (points.empty()) continue;
        // The ball lane, one ball wide.
        SetColour(cr, trackColour[t % 4], 0.25);
        cairo_set_line_width(cr, content::kBallSize);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_move_to(cr, points[0].x, points[0].y);
        for (const MapPoint& p : points) cairo_line_to(cr, p.x, p.y);
        cairo_stroke(cr);
        // Waypoints: the line through them, shaded where no cannon has a
        // clear shot at them.
        std::vector<signed char> view;
        // Each cannon gives one flag list for this track, and the element-wise maximum keeps the
        // best view of any cannon. {0, 1, 0} and {0, 0, 1} give {0, 1, 1}, so only the first slot
        // stays hidden. The lists must be equally long, as the first one sets the size of view.
        for (const auto& c : s.parsed.cannons) {
            auto flags = content::PlainViewFlags(s.waypoints, static_cast<int>(t), {c.x, c.y}, 3);
            if (view.empty()) view = flags;
            else
                for (size_t i = 0; i < flags.size(); ++i) view[i] = std::max(view[i], flags[i]);
        }
        cairo_set_line_width(cr, 3);
        // Each piece is stroked on its own because the colour may change from one to the next, and
        // a cairo path has a single colour.
        for (size_t i = 1; i < points.size(); ++i) {
            // The flags were asked for with a step of 3, so one flag covers three waypoints: i =
            // 3, 4 and 5 all read slot 1. This 3 and the one passed to PlainViewFlags must change
            // together.
            const size_t slot = i / 3;
            // Only a flag of exactly 0 counts as hidden. Without cannons view stays empty and the
            // track keeps its own colour throughout.
            const bool hidden = slot < view.size() && view[slot] == 0;
            SetColour(cr, hidden ? 0xd04040 : trackColour[t % 4], 0.95);
            cairo_move_to(cr, points[i - 1].x, points[i - 1].y);
            cairo_line_to(cr, points[i].x, points[i].y);
            cairo_stroke(cr);
        }
        // A tick every ball width along the track.
        SetColour(cr, 0xffffff, 0.6);
        for (size_t i = 0; i < points.size(); i += 36) {
            cairo_arc(cr, points[i].x, points[i].y, 1.6, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        // Corner points.
        SetColour(cr, 0x202020, 0.8);
        // The squares gather in one path and are filled together after the loop.
        for (const MapPoint& c : s.parsed.tracks[t]) cairo_rectangle(cr, c.x - 1.5, c.y - 1.5, 3, 3);
        cairo_fill(cr);
        // Intro markers: the arrow at each group and its three dots at the
        // middle of their random spread.
        const auto& track = s.tracks[t];
        // Each entry is a waypoint index into points, not a position.
        for (int a : track.introArrows) {
            const MapPoint& p = points[a];
            // The direction is taken from 36 waypoints back, or from the track's start when the
            // arrow is nearer than that: a = 20 measures from waypoint 0. Bearing's result is
            // treated as degrees and turned into radians for sin and cos.
            const double h = content::Bearing(points[std::max(0, a - 36)], p) * M_PI / 180;
            SetColour(cr, 0xffffff, 0.9);
            // The tip lies 7 units ahead. With y growing downwards, h = 0 points up and 90 degrees
            // points right. The two rear corners lie 5 units out, 2.4 radians (about 137 degrees)
            // to either side.
            cairo_move_to(cr, p.x + 7 * std::sin(h), p.y - 7 * std::cos(h));
            cairo_line_to(cr, p.x + 5 * std::sin(h + 2.4), p.y - 5 * std::cos(h + 2.4));
            cairo_line_to(cr, p.x + 5 * std::sin(h - 2.4), p.y - 5 * std::cos(h - 2.4));
            cairo_close_path(cr);
            cairo_fill(cr);
            int f = a - 2;
            for (int k = 0; k < 3; ++k) {
                const int r = 4, g = 6;
                // A dot's spread runs from f - r to f, so its middle is f - 2. For a = 100, f is
                // 98, 88 and 78, and the dots land on waypoints 96, 86 and 76.
                const int m = (2 * f - r) / 2;
                // Close to the track's start the later dots fall before waypoint 0 and are left
                // out. For a = 10 the first is at 6 and the next would be at -4.
                if (m >= 0 && m < static_cast<int>(points.size())) {
                    cairo_arc(cr, points[m].x, points[m].y, 1.5, 0, 2 * M_PI);
                    cairo_fill(cr);
                }
                f = f - r - g;
            }
        }
        // Start and hole.
        SetColour(cr, 0x40ff60);
        cairo_arc(cr, points[0].x, points[0].y, 6, 0, 2 * M_PI);
        cairo_fill(cr);
        Label(cr, points[0].x + 8, points[0].y - 4, "start " + std::to_string(t));
        // A negative index means there is no hole to draw.
        if (track.holeIndex >= 0) {
            SetColour(cr, 0x000000, 0.85);
            cairo_arc(cr, track.hole.x, track.hole.y, 20, 0, 2 * M_PI);
            cairo_fill(cr);
            SetColour(cr, 0xffd040);
            cairo_set_line_width(cr, 2);
            // The fill above has used up the path, so the circle is built again for its rim. The
            // path is then empty, and no line runs to the circle from the end of the "start"
            // label.
            cairo_arc(cr, track.hole.x, track.hole.y, 20, 0, 2 * M_PI);
            cairo_stroke(cr);
            Label(cr, track.hole.x - 12, track.hole.y + 4, "hole", 9);
        }
    }

    // Cannons with their touch boxes and rotation.
    for (const auto& cannon : s.parsed.cannons) {
        SetColour(cr, 0xffffff, 0.5);
        cairo_set_line_width(cr, 1);
        // The box is a square centred on the cannon, kCannonReach to each side.
        cairo_rectangle(cr, cannon.x - content::kCannonReach, cannon.y - content::kCannonReach,
                        2 * content::kCannonReach, 2 * content::kCannonReach);
        cairo_stroke(cr);
        SetColour(cr, 0x303030);
        cairo_arc(cr, cannon.x, cannon.y, 16, 0, 2 * M_PI);
        cairo_fill(cr);
        // The rotation is in degrees, with 0 pointing up and 90 to the right. The barrel is 26
        // long from the centre, so 10 units of it show beyond the disc of radius 16.
        const double r = cannon.rotation * M_PI / 180;
        SetColour(cr, 0xf0f0f0);
        cairo_set_line_width(cr, 5);
        cairo_move_to(cr, cannon.x, cannon.y);
        cairo_line_to(cr, cannon.x + 26 * std::sin(r), cannon.y - 26 * std::cos(r));
        cairo_stroke(cr);
        Label(cr, cannon.x - 4, cannon.y + 4, std::to_string(cannon.index), 11);
    }

    // Coin places (well-formed ones; a place off the picture is drawn at the edge).
    for (const MapPoint& coin : s.parsed.coins) {
        // The limits stay 12 units inside the picture so that the whole disc of radius 11 shows. A
        // coin at x = -200 is drawn at -70 + 12 = -58.
        const double x = std::clamp(coin.x, -kMargin + 12, content::kDesignWidth + kMargin - 12);
        const double y = std::clamp(coin.y, -kMargin + 12, content::kDesignHeight + kMargin - 12);
        SetColour(cr, 0xffc020);
        cairo_arc(cr, x, y, 11, 0, 2 * M_PI);
        cairo_fill(cr);
        SetColour(cr, 0x805000);
        Label(cr, x - 4, y + 4, "$", 11);
        // clamp returns a value within its limits unchanged, so this exact comparison is true only
        // for a coin that was moved. The label then gives its real x, even if y was the one out of
        // range.
        if (x != coin.x || y != coin.y) {
            SetColour(cr, 0xffc020);
            Label(cr, x - 40, y - 14, "coin at x " + std::to_string(static_cast<int>(coin.x)), 10);
        }
    }

    SetColour(cr, 0xffffff);
    std::ostringstream title;
    title << className << "  \"" << map.name << "\"";
    for (size_t t = 0; t < s.tracks.size(); ++t)
        title << "  track " << t << ": " << s.tracks[t].corners << " corners, " << static_cast<int>(std::lround(s.tracks[t].length));
    // Both captions sit in the top margin, with baselines 18 and 36 pixels below the picture's
    // edge, so they stay clear of the design area.
    Label(cr, -kMargin + 8, -kMargin + 18, title.str(), 13);
    std::ostringstream view;
    view << "plain view:";
    for (const auto& c : s.cannons) view << "  cannon " << c.cannon.index << " " << std::lround(c.plainViewAll * 100) << "%";
    view << "  any " << std::lround(s.plainViewAnyCannon * 100) << "%   (red = no clear shot from any cannon)";
    Label(cr, -kMargin + 8, -kMargin + 36, view.str(), 11);

    return FinishPreview(cr, out);
}

// --- Level page preview
bool PreviewLevels(int page, const std::string& out) {
    const auto& pages = LevelSelectLayoutPages();
    // Pages count from 0. Run also comes here with a page that is too high, just for this message,
    // so the check must stay ahead of any drawing or writing.
    if (page < 0 || page >= static_cast<int>(pages.size())) {
        std::fprintf(stderr, "broadside-mapview: page %d does not exist; pages are 0 ... %zu\n", page, pages.size() - 1);
        return false;
    }
    // Level numbers run on from page to page, starting at 1. If the first two pages held 10 and 12
    // entries, page 2 would begin with level 23.
    int first = 1;
    for (int p = 0; p < page; ++p) first += static_cast<int>(pages[p].size());

    cairo_t* cr = BeginPreview();
    SetColour(cr, 0xd9c29a);
    cairo_rectangle(cr, 0, content::kHeaderHeight, content::kDesignWidth, content::kDesignHeight - content::kHeaderHeight);
    cairo_fill(cr);
    // Flip buttons' corners.
    SetColour(cr, 0x000000, 0.2);
    cairo_rectangle(cr, 0, 200, 70, 80);
    cairo_rectangle(cr, 730, 200, 70, 80);
    cairo_fill(cr);

    struct Pair {
        double x, y;
    };
    // One list per level, in page order: element 0 is the thumb and the rest are the road points
    // that lead on to the next level. Position k stands for level first + k, so the order has to
    // be kept.
    std::vector<std::vector<Pair>> entries;
    for (const std::string& entry : pages[page]) {
        std::vector<LayoutPoint> points;
        if (!ReadLayoutEntry(entry, points)) std::fprintf(stderr, "mapview: bad layout entry '%s'\n", entry.c_str());
        std::vector<Pair> pairs;
        for (const LayoutPoint& p : points) pairs.push_back({p.x, p.y});
        entries.push_back(pairs);
    }
    // The road: thumb, its road points, the next thumb.
    SetColour(cr, 0x7a5230, 0.5);
    cairo_set_line_width(cr, 2);
    // Each level strokes its own stretch, from its thumb through its road points to the next
    // thumb. The page's last level has no next one, so its road ends at its last point. The thumbs
    // are drawn later and cover the line's ends.
    for (size_t k = 0; k < entries.size(); ++k) {
        for (size_t i = 0; i < entries[k].size(); ++i) {
            if (i == 0) cairo_move_to(cr, entries[k][i].x, entries[k][i].y);
            else cairo_line_to(cr, entries[k][i].x, entries[k][i].y);
        }
        if (k + 1 < entries.size()) cairo_line_to(cr, entries[k + 1][0].x, entries[k + 1][0].y);
        cairo_stroke(cr);
    }
    for (size_t k = 0; k < entries.size(); ++k) {
        // Starts at 1 because point 0 is the thumb, which gets the larger disc below.
        for (size_t i = 1; i < entries[k].size(); ++i) {
            SetColour(cr, 0x8b2a1a);
            cairo_arc(cr, entries[k][i].x, entries[k][i].y, 4, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        const Pair thumb = entries[k][0];
        SetColour(cr, 0xf4e6c4);
        cairo_arc(cr, thumb.x, thumb.y, 24, 0, 2 * M_PI);
        cairo_fill(cr);
        SetColour(cr, 0x5a3a1a);
        cairo_set_line_width(cr, 2);
        cairo_arc(cr, thumb.x, thumb.y, 24, 0, 2 * M_PI);
        cairo_stroke(cr);
        const std::string number = std::to_string(first + static_cast<int>(k));
        // A rough centring that allows 8 units per digit and moves the text left by half of that:
        // "7" starts 4 units left of the centre and "12" starts 8. The 5 lowers the baseline so
        // that the digits sit about the middle.
        Label(cr, thumb.x - 4.0 * number.size(), thumb.y + 5, number, 13);
    }
    SetColour(cr, 0xffffff);
    // The last number is inclusive, hence the - 1: with first = 11 and 10 entries the caption says
    // levels 11 - 20.
    Label(cr, -kMargin + 8, -kMargin + 18,
          "level-select page " + std::to_string(page) + ": levels " + std::to_string(first) + " - " +
              std::to_string(first + static_cast<int>(entries.size()) - 1),
          13);
    return FinishPreview(cr, out);
}

constexpr const char* kUsage =
    "usage: broadside-mapview --preview MAP --out FILE.png\n"
    "       broadside-mapview --preview-levels PAGE --out FILE.png\n"
    "       broadside-mapview --dump-map MAP\n"
    "       broadside-mapview --check [MAP]\n"
    "       broadside-mapview --help\n";

// A command line it cannot run: what is wrong, the usage, exit status 2.
int Usage(const std::string& why) {
    std::fprintf(stderr, "broadside-mapview: %s\n%s(see --help)\n", why.c_str(), kUsage);
    return 2;
}

// The options and every map name, on stdout.
int Help() {
    std::printf("%s\n", kUsage);
    std::printf("  --preview MAP --out FILE.png    draw a track map with its tracks, cannons and coin places\n"
                "  --preview-levels PAGE --out F   draw a level-select page, PAGE 0 ... 5\n"
                "  --dump-map MAP                  the map record as one JSON line\n"
                "  --check [MAP]                   playability figures (every map without MAP)\n"
                "  --help                          this text\n\n"
                "Maps (MAP is one of these class names):\n");
    // The copy into a std::string supplies the ending zero byte that %s needs.
    for (std::string_view name : content::MapClassNames()) std::printf("  %s\n", std::string(name).c_str());
    return 0;
}

}  // namespace

// Declared ahead so that main can wrap it. Run returns from many places, and this way the cleanup
// stands once, after all of them.
int Run(int argc, char** argv);

// --- Main
int main(int argc, char** argv) {
    const int status = Run(argc, argv);
    // cairo allows this only when none of its objects are left, which holds because FinishPreview
    // destroys the context before Run returns. It comes before FcFini because cairo's font caches
    // can still hold fontconfig objects.
    cairo_debug_reset_static_data();
#if BROADSIDE_MAPVIEW_FONTCONFIG
    FcFini();
#endif
    return status;
}

int Run(int argc, char** argv) {
    // Works in three stages: sort the words into `given`, check that they make exactly one
    // command, then run it. The exit status is 0 for success, 1 when a picture could not be
    // written, 2 for a bad command line, map or page, and 3 when a check finds something wrong.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage("no command given");
    // Help is served only when it is the sole word. If --help or -h turns up further down, it came
    // with something else and is refused.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) return Help();
    // Every word is a known option or the value right after one.
    static const std::vector<std::pair<std::string_view, bool>> kOptions = {
        {"--preview", true}, {"--preview-levels", true}, {"--out", true}, {"--dump-map", true},
        {"--check", false},  {"--help", false},          {"-h", false}};
    // std::less<> lets `has` look up a string_view without building a std::string first.
    std::map<std::string, std::string, std::less<>> given;
    for (size_t i = 0; i < args.size(); ++i) {
        auto known = std::find_if(kOptions.begin(), kOptions.end(), [&](const auto& o) { return o.first == args[i]; });
        // The Printable form is for messages only; options are matched and stored by the raw word.
        const std::string shown = platform::Printable(args[i], 80);
        if (known == kOptions.end()) {
            // "--check MAP" takes its map as a plain word.
            if (i == 1 && args[0] == "--check" && args[i].rfind("-", 0) != 0) {
                // The pass before has already stored "--check" with an empty value, which is
                // filled in here. Only the second word gets this treatment, and only when it does
                // not begin with a dash.
                given["--check"] = args[i];
                continue;
            }
            return Usage(args[i].rfind("-", 0) == 0 ? "unknown option '" + shown + "'" : "unexpected word '" + shown + "'");
        }
        if (given.count(args[i])) return Usage("option '" + shown + "' given twice");
        if (known->second) {
            if (i + 1 >= args.size()) return Usage("option '" + shown + "' needs a value");
            // The next word is taken as the value whatever it looks like, even if it begins with a
            // dash, and the ++i keeps it from being read again as an option.
            given[args[i]] = args[i + 1];
            ++i;
        } else {
            // Looking up the key is enough to create it with an empty value, which is how `has`
            // and the check for repeats see an option that takes no value.
            given[args[i]];
        }
    }
    auto has = [&](std::string_view name) { return given.find(name) != given.end(); };
    int commands = 0;
    // Each match adds 1. --out is not counted, since it only accompanies a preview.
    for (std::string_view c : {"--preview", "--preview-levels", "--dump-map", "--check", "--help", "-h"}) commands += has(c);
    if (commands != 1) return Usage(commands == 0 ? "no command given" : "more than one command given");
    if (has("--help") || has("-h")) return Usage("--help takes nothing else");
    const bool wantsOut = has("--preview") || has("--preview-levels");
    // The two must agree, which catches both mistakes at once: a preview without --out, and --out
    // without a preview. When they differ, wantsOut tells which one it was.
    if (has("--out") != wantsOut) return Usage(wantsOut ? "--out FILE.png is missing" : "--out belongs to a preview");

    if (has("--dump-map")) {
        auto map = LoadMap(given["--dump-map"]);
        if (!map) return 2;
        DumpMap(given["--dump-map"], *map);
        return 0;
    }
    if (has("--check")) {
        // An empty value means that no map was named, and the check then goes over all of them.
        if (const std::string& name = given["--check"]; !name.empty()) {
            auto map = LoadMap(name);
            if (!map) return 2;
            return PrintFigures(name, *map) ? 0 : 3;
        }
        bool clear = true;
        // PrintFigures stands to the left of && on purpose. The other way round, the first map
        // with a fault would stop the figures of all maps after it from being printed.
        for (std::string_view name : content::MapClassNames()) clear = PrintFigures(name, *LoadMap(name)) && clear;
        return clear ? 0 : 3;
    }
    const std::string& out = given["--out"];
    if (has("--preview")) {
        auto map = LoadMap(given["--preview"]);
        if (!map) return 2;
        return PreviewMap(given["--preview"], *map, out) ? 0 : 1;
    }
    int number = 0;
    // The 0 and 1000 are only wide limits for reading the number. How many pages there really are
    // is checked next, so that case gets a message naming the valid range.
    if (!platform::ParseWholeIn(std::string_view(given["--preview-levels"]), number, 0, 1000))
        return Usage("'" + platform::Printable(given["--preview-levels"], 80) + "' is not a page number");
    if (number >= static_cast<int>(LevelSelectLayoutPages().size())) {
        // The result is not needed: the page is too high, so the call prints its message and
        // returns before it draws. The status is 2 for a wrong argument, unlike the 1 for a failed
        // write below.
        PreviewLevels(number, out);   // names the pages there are
        return 2;
    }
    return PreviewLevels(number, out) ? 0 : 1;
}
