#pragma once
// --- Loading: the loading screen of a level
// Shows for six handler calls, then parses the level's map (tracks, cannons,
// coin places, background), shows for six more and hands over to the level
// tick (MainPage::unloadLoading).
//
// The map's texts are read by the content rules (content/MapRules.h): entries
// that break the format are rejected one by one with a log line and the rest
// of the map is used. A track the level has no chain for, and a chain without
// a track, are logged here.
#include <memory>
#include <string>

#include "foundation/BaseSprite.h"

class MainPage;
class baseleveldata;

class Loading : public BaseSprite {
    BROADSIDE_HANDLERS(Loading, BaseSprite, Handler("WaitToInit", &Loading::WaitToInit));

public:
    static constexpr int kWaitCalls = 5;    // calls shown before each phase ends (the sixth acts)

    MainPage* rootMovie = nullptr;
    std::string loadAnim_link;
    platform::ObjectRef loadAnim_Obj;
    int waitNum = 0;
    int doEnterType = 0;                    // 0 = map not yet parsed, 1 = parsed

    void init(MainPage* _rootMovie);
    // The screen as it looks while loading, without starting to load: a
    // page sliding in shows it from its first frame (MainPage::PrepareSlide).
    void ShowStill();
    void WaitToInit();
    // Builds the level from the map; a null map logs and leaves the level unloaded.
    void InitLevel(const baseleveldata* tmp_class);
    void Dispose() override;
};
