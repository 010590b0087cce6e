#pragma once
// --- The pieces laid over a gameplay background
// Gulls, a palm, a powder barrel and a rope lie at the edges of the play
// area, under the balls, one arrangement per background index. They live
// here, beside the maps, so that the map check can keep them off the tracks
// and the pieces of play; the gameplay page builds them from this table.
//
// Positions are design units from the page's centre (400, 240), y down; the
// picture is w x h round that point. Right-hand pieces keep to the screen's
// right edge, so on a narrow screen they come up to 50 units nearer the
// middle; the others move with the map.
#include <string_view>
#include <vector>

namespace content {

struct DecorPiece {
    std::string_view slot;     // the background's field it fills ("m_top", "r_buttom", ...)
    std::string_view texture;  // "deco_gulls", "deco_palm", "deco_barrel", "deco_rope"
    float w = 0, h = 0;        // picture size
    float dx = 0, dy = 0;      // centre, from the page's centre
    int order = 1;             // drawing order within the background layer
    float bob = 0;             // gulls bob this far up and down (design units)
    bool rightEdge = false;    // follows the screen's right edge
    // The share of the picture's height its drawing fills round the centre
    // line (a rope is a thin band across its picture).
    float drawnHeight = 0.8f;
    float drawnWidth = 0.8f;
};

// The pieces of background `bgIndex` (0 ... 25) as the map that uses it
// lets them lie: each in its usual place, or the first other place clear of
// the shown tracks, the holes, cannons and coin places; a piece with no clear
// place is left out. None for other indices.
std::vector<DecorPiece> BackgroundDecor(int bgIndex);

}  // namespace content
