#pragma once
// --- Painting helpers of the art baker
// Small wrappers over cairo shared by every picture: colours, shapes, outlined
// text, deterministic noise, per-pixel fills and sprite-sheet cells.
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace art {

// --- Colours
struct Rgb {
    double r = 0, g = 0, b = 0;
};
Rgb Hex(uint32_t rgb);
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Lighter(Rgb c, double t);   // towards white
Rgb Darker(Rgb c, double t);    // towards black
void SetRgb(cairo_t* cr, Rgb c, double alpha = 1);

// --- Gradients: like SetRgb, make a gradient through `stops` the source (the
// context keeps the pattern, so there is nothing to free). Coordinates are in
// the user space at the time of the call.
struct Stop {
    double at = 0;      // 0 … 1 along the gradient
    Rgb c;
    double alpha = 1;
};
void SetLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops);
void SetRadial(cairo_t* cr, double cx0, double cy0, double r0, double cx1, double cy1, double r1,
               std::initializer_list<Stop> stops);

// --- Asset registry
// One picture: its name (file name without .png), size in pixels and painter.
struct Picture {
    std::string name;
    int w = 0, h = 0;
    std::function<void(cairo_t*, int w, int h)> paint;
};
using Pictures = std::vector<Picture>;

// Full-screen pictures (page backdrops) reach this far beyond the 800 x 480
// page on every side, in design units, so that every screen shape from 4:3
// to 2.7:1 is filled: 248 at each side covers 2.7:1 (1296 units across),
// 44 above and below covers a 5:4 screen (about 565 units high).
constexpr int kBleedX = 248;
constexpr int kBleedY = 44;
// A page backdrop of w x h pixels for the 800 x 480 page (`scale` pixels per
// design unit), baked with the bleed: `paint` draws as for the page itself
// (its 0, 0 is the page's top-left corner and it gets w, h), and whatever it
// fills with PixelFill or cairo_paint also covers the bleed.
Picture Bleed(std::string name, int w, int h, std::function<void(cairo_t*, int w, int h)> paint, int scale = 1);
// The whole surface in the painter's coordinates (with a bleed, it starts
// left of and above 0, 0).
void CanvasBox(cairo_t* cr, double& x0, double& y0, double& x1, double& y1);

// Groups of pictures, one function per file that draws them.
void AddGameplay(Pictures& out);
void AddBackgrounds(Pictures& out);
void AddInterface(Pictures& out);
void AddMenus(Pictures& out);
void AddEffects(Pictures& out);
void AddDesktop(Pictures& out); // focus ring, quit, sound settings, leaderboard
void AddIcons(Pictures& out);   // the game's icon, icon_16 ... icon_512
void AddWorld(Pictures& out);    // the harbour's World board and the replay ribbon
void AddScenes(Pictures& out);   // the test scenes' caption font

// --- Sheets: calls cell(cr, k, cw, ch) once per cell, translated and clipped
// to the cell, cells counted row by row from the top-left.
void Sheet(cairo_t* cr, int cols, int rows, int cw, int ch,
           const std::function<void(cairo_t*, int k, int cw, int ch)>& cell);

// --- Shapes
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Star(cairo_t* cr, double cx, double cy, double rOut, double rIn, int points, double rotDeg = -90);
void Circle(cairo_t* cr, double cx, double cy, double r);
void Heart(cairo_t* cr, double cx, double cy, double s);
// Radial glow: colour at the centre fading to transparent at radius r.
void Glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha);
// A soft drop shadow ellipse.
void Shadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha);

// --- Text (DejaVu through cairo's toy font API)
enum class Font { Serif, SerifBold, Sans, SansBold, SansCondensedBold, SerifCondensedBold };
void SelectFont(cairo_t* cr, Font f, double size);
// Width of the text's ink in the current font.
double TextWidth(cairo_t* cr, const std::string& text);
// Draws text centred on (cx, cy) with a fill (vertical gradient top → bottom),
// an outline of the given width and an optional drop shadow.
struct TextStyle {
    Font font = Font::SerifBold;
    double size = 32;
    Rgb top{1, 1, 1}, bottom{1, 1, 1};
    Rgb outline{0, 0, 0};
    double outlineWidth = 0;
    double shadow = 0;         // shadow offset in pixels (0 = none)
    double shadowAlpha = 0.5;
    double maxWidth = 0;       // shrink the size to fit (0 = no limit)
};
void Text(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& st);
// The smallest cap height (picture pixels) of the text drawn on this thread
// since the last reset: the baker notes it per picture (text.txt), so tests
// can tell how tall a picture's words are wherever it is drawn.
void ResetTextCaps();
double SmallestTextCap();   // 0: no text
// Draws every word of this thread larger (1: as designed); the phone twins.
void SetTextScale(double k);
double TextScale();

// --- Phone-sized text
// The twin of a picture with larger words is named NAME + kPhoneSuffix. Its
// smallest letters reach kPhoneCap picture pixels: 9.4 CSS pixels of cap
// height on a 667 x 375 phone, for the pictures drawn at 2 pixels a design
// unit (480 design units span 375 CSS pixels there).
inline constexpr const char* kPhoneSuffix = "_phone";
inline constexpr double kPhoneCap = 24;
// How much larger a picture's twin draws its words (at most twice), or 1
// for no twin: pictures whose smallest letters are already large enough, and
// art whose letters are decoration (backgrounds, props, icons, test scenes).
double PhoneTextScale(const std::string& name, double smallestCap);

// --- Noise (deterministic value noise)
double Hash2(int x, int y, int seed);              // 0 … 1
double ValueNoise(double x, double y, int seed);   // smooth, 0 … 1
double Fbm(double x, double y, int seed, int octaves = 5, double lacunarity = 2, double gain = 0.5);

// A deterministic random source for placing decorations.
class Rand {
public:
    explicit Rand(uint32_t seed) : s_(seed * 2654435761u + 12345u) {}
    uint32_t Next();
    double Uniform(double lo = 0, double hi = 1);
    int Int(int lo, int hi);   // inclusive

private:
    uint32_t s_;
};

// --- Per-pixel fill: colour and alpha (0 … 1, straight alpha) of each pixel of
// the whole surface, blended over what is already there; f gets the painter's
// coordinates (those of a bleed included).
struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;
};
void PixelFill(cairo_t* cr, const std::function<Rgba(double x, double y)>& f);
// Same but only inside the rectangle (x0, y0, w, h) of the surface.
void PixelFillRect(cairo_t* cr, int x0, int y0, int w, int h, const std::function<Rgba(double x, double y)>& f);

double Clamp01(double v);
double Smooth(double e0, double e1, double x);

}  // namespace art
