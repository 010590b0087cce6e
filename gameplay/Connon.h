#pragma once
// --- Connon: a cannon
// Exactly one cannon of a level is active; it turns towards the finger while
// dragged and fires its loaded ball on release. The level owns the list of
// cannons and loads them (Level::AddBallToCannon); the page makes the sprites.
#include <string>

#include "foundation/BaseSprite.h"
#include "foundation/IntervalTimer.h"
#include "platform/Handle.h"

class Ball;
class MainPage;

class Connon : public BaseSprite {
    BROADSIDE_HANDLERS(Connon, BaseSprite, Handler("StopShoot", &Connon::StopShoot));

public:
    static constexpr float kTouchHalf = 35;   // the touch box is the position +- 35
    static constexpr float kShootTime = 0.37f;

    MainPage* rootMovie = nullptr;
    int cannonIndex = 0;
    bool Out = false;                 // the loaded ball has been fired and is not gone yet
    float xbase = 0, ybase = 0;
    std::string TimerLink{IntervalTimer::kTemplateName};
    platform::Ref<IntervalTimer> TimeShoot;
    bool _active = false;
    float min_x = 0, max_x = 0, min_y = 0, max_y = 0;
    platform::Ref<Ball> ball;         // loaded ball, or the shot while Out
    float angle = 0;                  // bearing of the last shot
    std::string ActiveIndex_link;
    platform::ObjectRef ActiveIndexObj;
    std::string Shoot_Link;
    platform::ObjectRef ShootObj;

    void init(MainPage* _rootMovie, float p_x, float p_y, float ro);
    bool Active() const { return _active; }
    void Active(bool value);
    void Shoot();
    void StopShoot();
    // Strictly inside the touch box.
    bool hitTest(float xx, float yy) const;
    void Dispose() override;

private:
    void SetShootParam(int value);
};
