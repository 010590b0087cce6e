#pragma once
// --- The objects of the level-select map
// SelectPointBase: a road point, drawn unlocked ("unlock" on its art's
// animator) when the level it leads to is unlocked. LevelSelectThume: a
// level's thumb, with its number, stars and best score, or a lock; touching
// an unlocked thumb shakes it and then starts its level through the
// controller. LevelIcon: the you-are-here marker with its glow.
#include <string>

#include "foundation/Sprite.h"
#include "platform/Handle.h"
#include "platform/Render.h"

class GameControl;
class GameScoreScript;

class SelectPointBase : public Sprite {
    BROADSIDE_NO_HANDLERS(SelectPointBase, Sprite)
public:
    int levelId = 0;                            // the level the point leads to / the thumb's level
    platform::Ref<platform::Animator> BackGrooud_Obj;   // art, boolean parameter "unlock"
    GameControl* Game = nullptr;

    virtual void init(int levelid);
    void Dispose() override;
};

class LevelSelectThume : public SelectPointBase {
    BROADSIDE_HANDLERS(LevelSelectThume, SelectPointBase,
        Handler("UpdateAnim", &LevelSelectThume::UpdateAnim),
        Handler("ShakeComplete", &LevelSelectThume::ShakeComplete));
public:
    platform::Ref<GameScoreScript> levelNum;    // the level number
    platform::Ref<GameScoreScript> ScoreNum;    // the best score
    platform::ObjectRef slock;                  // lock shown on a locked thumb
    platform::Ref<platform::Animator> star1, star2, star3;   // boolean parameter "light"

    void init(int levelid) override;
    // The current level's thumb shakes its scale every 1.5 s.
    void UpdateAnim();
    void OnTouchDown(const platform::TouchPoint&) override;
    void OnTouchCancel() override;
    void ShakeComplete();
    void Dispose() override;

private:
    bool cancelled_ = false;   // the touch became a swipe before the shake ended
};

class LevelIcon : public Sprite {
    BROADSIDE_NO_HANDLERS(LevelIcon, Sprite)
public:
    platform::ObjectRef light;                  // the glow

    // true hides the glow; false shows it, popping in over 0.4 s.
    void SetLightGone(bool BOOL);

private:
    bool haveGlowScale_ = false;
    platform::Vec3 glowScale_{1, 1, 1};
};
