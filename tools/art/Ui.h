#pragma once
// --- Shared interface drawing: panels, banners, buttons and the ship's wheel,
// used by the windows, the menu and the level-select map.
#include <functional>
#include <string>

#include "Paint.h"

namespace art {

inline const Rgb kGold = Hex(0xffd54a);
inline const Rgb kGoldDark = Hex(0x8a5a10);

void ParchmentFill(cairo_t* cr, double x, double y, double w, double h, int seed);
// A wooden frame with a parchment inset and gold corner studs.
void Panel(cairo_t* cr, double x, double y, double w, double h, double r, int seed);
// A red ribbon banner with a title, centred on (cx, cy).
void Banner(cairo_t* cr, double cx, double cy, double w, double h, const std::string& title);
void InkText(cairo_t* cr, const std::string& t, double cx, double cy, double size);
void NumberSlot(cairo_t* cr, double cx, double cy, double w, double h);
// A rounded plank button of the given colour with a label, filling w × h.
void PlankButton(cairo_t* cr, double w, double h, Rgb face, const std::string& label);
// A round button with a gold rim filling w × w; `icon` draws around (0, 0)
// with r the icon's radius.
void RoundButton(cairo_t* cr, double w, Rgb face, const std::function<void(cairo_t*, double r)>& icon);
// Fills and outlines the current path as a white icon.
void IconInk(cairo_t* cr, double r);
void ShipWheel(cairo_t* cr, double cx, double cy, double r, double angle);

}  // namespace art
