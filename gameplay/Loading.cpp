#include "gameplay/Loading.h"

#include <cmath>
#include <vector>

#include "content/baseleveldata.h"
#include "foundation/ScreenAdaptation.h"
#include "gameplay/BallLine.h"
#include "gameplay/Level.h"
#include "gameplay/MainPage.h"
#include "gameplay/MapText.h"
#include "platform/Engine.h"
#include "platform/Files.h"

void Loading::init(MainPage* _rootMovie) {
    rootMovie = _rootMovie;
    auto& templates = engine().templates();
    if (!loadAnim_link.empty() && templates.Has(loadAnim_link)) {
        platform::GameObject& anim = templates.Instantiate(loadAnim_link, &gameObject());
        platform::Vec3 p = anim.localPosition();
        anim.SetLocalPosition({p.x - ScreenAdaptation::clip_width, p.y, p.z});
        loadAnim_Obj = anim.ref();
    }
    if (rootMovie && rootMovie->level) {
        rootMovie->level->cannons.clear();
        rootMovie->level->coinLocations.clear();
    }
    waitNum = 0;
    doEnterType = 0;
    onEnterFrame("WaitToInit");
}

void Loading::WaitToInit() {
    waitNum += 1;
    if (waitNum <= kWaitCalls) return;
    RemoveEnterFrame();
    if (!rootMovie || !rootMovie->level) return;
    if (doEnterType == 0) {
        std::unique_ptr<baseleveldata> map;
        if (rootMovie->mapSource) map = rootMovie->mapSource(rootMovie->level->backgroundScreen);
        InitLevel(map.get());
    } else {
        rootMovie->level->SwitchToCannon(0);
        rootMovie->unloadLoading();
    }
}

void Loading::InitLevel(const baseleveldata* tmp_class) {
    platform::Log& log = engine().log();
    if (!tmp_class) {
        log.Write("error===map class not exit====================");
        return;
    }
    Level& level = *rootMovie->level;
    const std::string mapName = level.backgroundScreen;

    // Tracks: entries "track,x,y"; a track's first entry follows those of every lower track.
    std::vector<Path> paths;
    for (std::string_view entry : MapText::Split(tmp_class->paths, '|')) {
        const auto fields = MapText::Split(entry, ',');
        int track = 0;
        if (!MapText::ParseInt(fields[0], track)) {
            log.Write("map " + mapName + ": path entry \"" + platform::Printable(entry, 48) + "\" has no track number; skipped");
            continue;
        }
        if (fields.size() != 3) continue;
        if (track < 0 || track >= kMaxTracks || track > static_cast<int>(paths.size())) {
            log.Write("map " + mapName + ": path entry \"" + platform::Printable(entry, 48) + "\" names track " +
                      std::to_string(track) + " out of order; skipped");
            continue;
        }
        if (track == static_cast<int>(paths.size())) paths.emplace_back();
        paths[static_cast<size_t>(track)].AddPoint(std::string(fields[1]) + "," + std::string(fields[2]));
    }
    for (size_t i = 0; i < paths.size(); ++i) {
        if (i >= level.ballLines.size()) {
            log.Write("map " + mapName + ": track " + std::to_string(i) + " has no chain in this level; ignored");
            continue;
        }
        level.ballLines[i]->path = paths[i];
        level.ballLines[i]->CalculatePoints();
    }
    for (size_t i = paths.size(); i < level.ballLines.size(); ++i)
        log.Write("map " + mapName + ": no track for chain " + std::to_string(i) + "; it stays empty");

    // Cannons: entries "x,y,rotation,index", made in index order.
    struct CannonEntry {
        bool set = false;
        float x = 0, y = 0, ro = 0;
    };
    const auto cannonTexts = MapText::Split(tmp_class->cannons, '|');
    std::vector<CannonEntry> slots(cannonTexts.size());
    for (std::string_view entry : cannonTexts) {
        const auto f = MapText::Split(entry, ',');
        CannonEntry c;
        int index = -1;
        if (f.size() != 4 || !MapText::ParseNumber(f[0], c.x) || !MapText::ParseNumber(f[1], c.y) ||
            !MapText::ParseNumber(f[2], c.ro) || !MapText::InBounds(c.x, c.y) ||
            std::fabs(c.ro) > MapText::kMaxRotation || !MapText::ParseInt(f[3], index) || index < 0 ||
            index >= static_cast<int>(slots.size()) || slots[static_cast<size_t>(index)].set) {
            log.Write("cannons Point Error================");
            continue;
        }
        c.set = true;
        slots[static_cast<size_t>(index)] = c;
    }
    for (const CannonEntry& c : slots)
        if (c.set) level.AddCannon(c.x, c.y, c.ro);

    // Coin places: entries "x,y"; other shapes are skipped.
    const float shift = static_cast<float>(static_cast<int>(MapText::ClipShift()));
    for (std::string_view entry : MapText::Split(tmp_class->coins, '|')) {
        float x = 0, y = 0;
        if (!MapText::ParsePoint(entry, x, y)) continue;
        if (MapText::InBounds(x, y)) level.AddCoinLocation(x - shift, y);
        else log.Write("map " + mapName + ": coin place \"" + platform::Printable(entry, 48) + "\" lies outside -10000 ... 10000; skipped");
    }

    level.bgIndex = tmp_class->bgIndex;
    float bx = 0, by = 0;
    if (MapText::ParsePoint(tmp_class->bgPos, bx, by)) {
        if (MapText::InBounds(bx, by)) level.AddBgLocation(bx, by);
        else log.Write("map " + mapName + ": background position \"" + platform::Printable(tmp_class->bgPos, 48) +
                       "\" lies outside -10000 ... 10000; ignored");
    }

    waitNum = 0;
    doEnterType = 1;
    onEnterFrame("WaitToInit");
}

void Loading::Dispose() {
    rootMovie = nullptr;
    RemoveEnterFrame();
    BaseSprite::Dispose();
}
