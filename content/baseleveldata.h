#pragma once
// A track map: the tracks, cannons, coin places and background of a level,
// held as the texts the loading screen parses. Each of the 26 maps is a
// record type of its own (content/MapRecords.h) that only fills these fields
// in its constructor; the level table names the map of every level.
#include <string>

class baseleveldata {
public:
    virtual ~baseleveldata() = default;

    // Corner points, "track,x,y" entries joined by "|", each track's entries
    // in travel order from its (usually off-screen) start to its hole.
    std::string paths;
    // Cannons, "x,y,rotation,index" entries joined by "|"; built in index order.
    std::string cannons;
    // Coin places, "x,y" entries joined by "|"; entries of another shape are skipped.
    std::string coins;
    // Display name of the map; nothing in the game reads it.
    std::string name;
    // Background position "x,y"; used only when it has exactly two fields.
    std::string bgPos;
    // Index of the background art on the gameplay page.
    int bgIndex = 0;
    // Never set by a map and read by nothing; kept so the record has its full shape.
    int ad = 0;
};
