#pragma once
// --- Ball
// One ball of a chain or of a cannon: its colour, its place along the track
// (a real waypoint index) and its pop. A ball belongs to the chain whose
// `balls` or `pushBalls` holds it, or to its cannon; once it leaves a chain
// it lives on only for its pop and then destroys itself.
#include <string>
#include <vector>

#include "foundation/BaseSprite.h"
#include "platform/Handle.h"

class MainPage;
class PowerBall;

// Where a parent object sits in the scene, for placing many balls under it
// at once: when the parent and its ancestors are only moved (not turned or
// scaled), a child's world position is its local one plus `origin`.
struct ParentFrame {
    const platform::GameObject* parent = nullptr;
    platform::Vec3 origin{};
    bool translationOnly = false;
    static ParentFrame Of(const platform::GameObject* parent);
};

class Ball : public BaseSprite {
    BROADSIDE_HANDLERS(Ball, BaseSprite, Handler("DoDispose", &Ball::DoDispose));

public:
    // Template name of the colour art, by colour index (set by the template).
    std::vector<std::string> Balls_link;
    platform::ObjectRef bg;            // the current colour's art, a child of the ball
    MainPage* rootMovie = nullptr;
    float waypoint = -1;               // position along the track; -1 = not on a track
    float speed = 0;                   // last step given by the chain (informative)
    int _ballColor = -1;
    int maxBalls = 8;
    float fireAngle = 0;               // recorded only
    float travelAngle = 0;             // recorded only
    float ballToCannon = 0;            // recorded only
    bool closeToFront = false;         // an inserted shot goes ahead of (true) or behind the ball it hit
    platform::Ref<PowerBall> powerUp;  // the marker on this ball, or null
    bool snapMe = false;               // front ball of a burst run: its removal starts the gap check
    std::string pointsDisplay;         // "", "Combo" or "Chain"
    int comboNum = 0;
    int newPoints = -1;                // points paid when the pop ends; -1 = none
    int ballLineIndex = 0;             // chain the ball was burst from
    int _currentframe = 1;             // 1 ... 47 rolling, 50 popping
    int enter_time = 0;                // handler calls since the pop began
    float r_speed = 0.7f;              // degrees rolled per position change
    float t_rot = 0;                   // current roll angle

    // Reading gives 0; writing turns the power-up marker (if any).
    float TmpR() const { return 0; }
    void TmpR(float v);

    int ballColor() const { return _ballColor; }
    // Ignores negative values, the current colour and values >= maxBalls;
    // otherwise replaces the colour art.
    void ballColor(int value);

    bool popping() const { return _currentframe >= 48; }

    void init(float xx, float yy, MainPage* _rootMovie);
    // Moves the ball to design point (x, y); every move rolls it by r_speed.
    void SetFlashPostion(float x, float y);
    // The same, with the parent's frame worked out once by the caller (the
    // chain's ball pass places every ball of a layer in one go). `frame`
    // must be ParentFrame::Of(this ball's parent).
    void SetFlashPostion(float x, float y, const ParentFrame& frame);
    void gotoAndStop(int Frame);
    // "pop" starts the pop: explosion, art removed, then "DoDispose" for six
    // handler calls. Other labels only set the frame.
    void gotoAndStop2(const std::string& KeyFrame);
    void DoDispose();
    // Pays the burst (if any) through the level, then disposes the ball.
    void Remove();
    void Dispose() override;

private:
    void DestroyArt();
};
