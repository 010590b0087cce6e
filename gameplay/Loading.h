#pragma once
// --- Loading: the loading screen of a level
// Shows for six handler calls, then parses the level's map (tracks, cannons,
// coin places, background), shows for six more and hands over to the level
// tick (MainPage::unloadLoading).
//
// Map texts that break the format are rejected entry by entry with one log
// line each, and the rest of the map is used: a path entry whose track
// number is not an integer, above 3, or out of order; a track the level has
// no chain for; a cannon entry of the wrong shape, with numbers that do not
// read, or with an index outside 0 ... entries - 1 or already taken.
#include <memory>
#include <string>

#include "foundation/BaseSprite.h"

class MainPage;
class baseleveldata;

class Loading : public BaseSprite {
    BROADSIDE_HANDLERS(Loading, BaseSprite, Handler("WaitToInit", &Loading::WaitToInit));

public:
    static constexpr int kWaitCalls = 5;    // calls shown before each phase ends (the sixth acts)
    static constexpr int kMaxTracks = 4;

    MainPage* rootMovie = nullptr;
    std::string loadAnim_link;
    platform::ObjectRef loadAnim_Obj;
    int waitNum = 0;
    int doEnterType = 0;                    // 0 = map not yet parsed, 1 = parsed

    void init(MainPage* _rootMovie);
    void WaitToInit();
    // Builds the level from the map; a null map logs and leaves the level unloaded.
    void InitLevel(const baseleveldata* tmp_class);
    void Dispose() override;
};
