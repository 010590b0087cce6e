/*
 * Builds the level's map behind the loading screen, in two waits that share WaitToInit and
 * waitNum. doEnterType tells them apart: after the first wait the map is parsed into tracks,
 * cannons and coin places, after the second the first cannon is switched on and the screen goes.
 * The level must already have its chains and background name.
 */
#include "gameplay/Loading.h"

#include "content/MapRules.h"
#include "content/baseleveldata.h"
#include "foundation/ScreenAdaptation.h"
#include "gameplay/BallLine.h"
#include "gameplay/Level.h"
#include "gameplay/MainPage.h"
#include "content/MapText.h"
#include "platform/Engine.h"

void Loading::init(MainPage* _rootMovie) {
    rootMovie = _rootMovie;
    ShowStill();
    if (rootMovie && rootMovie->level) {
        // InitLevel appends to both lists, so old entries would shift the cannon indices.
        rootMovie->level->cannons.clear();
        rootMovie->level->coinLocations.clear();
    }
    waitNum = 0;
    doEnterType = 0;
    onEnterFrame("WaitToInit");
}

void Loading::ShowStill() {
    // Once the animation exists, a repeated call returns here and does not take the crop off the
    // position a second time.
    if (loadAnim_Obj) return;
    // The whole screen, its panel with the animation on it, sits in the
    // middle of the visible area (the animation moves with it, by the crop).
    platform::Vec3 at = gameObject().localPosition();
    gameObject().SetLocalPosition({at.x - ScreenAdaptation::clip_width, at.y, at.z});
    auto& templates = engine().templates();
    if (!loadAnim_link.empty() && templates.Has(loadAnim_link)) {
        platform::GameObject& anim = templates.Instantiate(loadAnim_link, &gameObject());
        loadAnim_Obj = anim.ref();
    }
}

void Loading::WaitToInit() {
    waitNum += 1;
    // The work runs on call kWaitCalls + 1. The handler is removed first so that it runs once;
    // InitLevel sets it again for the second wait.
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

// `tmp_class` is borrowed: WaitToInit frees it after the call. Without a map the second wait is
// not started.
void Loading::InitLevel(const baseleveldata* tmp_class) {
    platform::Log& log = engine().log();
    if (!tmp_class) {
        log.Write("error===map class not exit====================");
        return;
    }
    Level& level = *rootMovie->level;
    const std::string mapName = level.backgroundScreen;

    const content::ParsedMap parsed =
        content::ParseMap(*tmp_class, mapName, [&log](const std::string& line) { log.Write(line); });

    for (size_t i = 0; i < parsed.cornerTexts.size(); ++i) {
        if (i >= level.ballLines.size()) {
            log.Write("map " + mapName + ": track " + std::to_string(i) + " has no chain in this level; ignored");
            continue;
        }
        BallLine& line = *level.ballLines[i];
        // Starts from an empty path, so corners do not pile up on older ones; CalculatePoints
        // follows once the last corner is in.
        line.path = Path{};
        for (const std::string& corner : parsed.cornerTexts[i]) line.path.AddPoint(corner);
        line.CalculatePoints();
    }
    for (size_t i = parsed.cornerTexts.size(); i < level.ballLines.size(); ++i)
        log.Write("map " + mapName + ": no track for chain " + std::to_string(i) + "; it stays empty");

    // Added in map order; the first becomes cannon 0, the one active at the start.
    for (const content::MapCannon& c : parsed.cannons)
        level.AddCannon(static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.rotation));

    // Coin places stay in map coordinates; the coin moves with the crop
    // when it is placed (Level::AddCoin).
    for (const content::MapPoint& coin : parsed.coins)
        level.AddCoinLocation(static_cast<float>(coin.x), static_cast<float>(coin.y));

    // Set before AddBgLocation, which passes it on to the page.
    level.bgIndex = tmp_class->bgIndex;
    if (parsed.bgPos) level.AddBgLocation(static_cast<float>(parsed.bgPos->x), static_cast<float>(parsed.bgPos->y));

    waitNum = 0;
    doEnterType = 1;
    onEnterFrame("WaitToInit");
}

void Loading::Dispose() {
    rootMovie = nullptr;
    // Stops a pending wait from running on a disposed screen.
    RemoveEnterFrame();
    BaseSprite::Dispose();
}
