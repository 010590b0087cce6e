/*
 * Handles a ball's colour art, its rolling placement and its pop. gotoAndStop2 with "pop" shows
 * the explosion, drops the art and installs DoDispose as the enter-frame handler, which after six
 * calls goes through Remove to report the burst and destroy the ball.
 */
#include "gameplay/Ball.h"

#include "gameplay/GameplayTemplates.h"
#include "gameplay/Level.h"
#include "gameplay/MainPage.h"
#include "gameplay/PowerBall.h"
#include "platform/Engine.h"

void Ball::TmpR(float v) {
    if (PowerBall* p = powerUp.Get()) p->rotation(v);
}

void Ball::ballColor(int value) {
    if (value < 0 || value == _ballColor || value >= maxBalls) return;
    // The colour changes even when it has no registered template; the ball then simply has no art.
    _ballColor = value;
    DestroyArt();
    if (static_cast<size_t>(value) < Balls_link.size() && engine().templates().Has(Balls_link[value]))
    {
        platform::GameObject& art = engine().templates().Instantiate(Balls_link[value], &gameObject());
        ApplyPageLayer(art);
        bg = art.ref();
    }
}

void Ball::init(float xx, float yy, MainPage* _rootMovie) {
    SetFlashPostion(xx, yy);
    rootMovie = _rootMovie;
}

void Ball::SetFlashPostion(float x, float y) {
    if (x == _x && y == _y) return;
    BaseSprite::SetFlashPostion(x, y);
    t_rot += r_speed;
    if (t_rot > 360) t_rot = 0;
    rotation(t_rot);
}

// Adds up local positions from the parent to the root. A turned or scaled ancestor stops the walk
// with origin incomplete, so origin counts only while translationOnly is true. A null parent gives
// a zero origin.
ParentFrame ParentFrame::Of(const platform::GameObject* parent) {
    ParentFrame f;
    f.parent = parent;
    f.translationOnly = true;
    for (const platform::GameObject* p = parent; p; p = p->parent()) {
        const platform::Vec3 s = p->localScale();
        if (p->localRotation() != 0 || s.x != 1 || s.y != 1 || s.z != 1) {
            f.translationOnly = false;
            break;
        }
        f.origin = f.origin + p->localPosition();
    }
    return f;
}

void Ball::SetFlashPostion(float x, float y, const ParentFrame& frame) {
    if (!frame.translationOnly) {
        SetFlashPostion(x, y);
        return;
    }
    if (x == _x && y == _y) return;
    // This path bypasses the BaseSprite setters, so _x, _y and _rotation must be kept in step by
    // hand.
    _x = x;
    _y = y;
    // Design point (400, 240) is the scene's origin and y is flipped: (500, 140) becomes (1, 1).
    const platform::Vec3 world{(x - 400.0f) / 100.0f, (240.0f - y) / 100.0f, 0};
    gameObject().SetLocalPosition(world - frame.origin);
    t_rot += r_speed;
    if (t_rot > 360) t_rot = 0;
    _rotation = t_rot;
    gameObject().SetLocalRotation(-t_rot);
}

void Ball::gotoAndStop(int Frame) {
    // From frame 48 on the frame is locked here, so a popping ball cannot return to rolling.
    if (_currentframe < 48) _currentframe = Frame;
}

void Ball::gotoAndStop2(const std::string& KeyFrame) {
    _currentframe = 50;
    if (KeyFrame != "pop") return;
    if (rootMovie) {
        platform::Vec3 p = gameObject().position();
        rootMovie->showExplosion(p.x, p.y, _ballColor);
    }
    DestroyArt();
    enter_time = 0;
    onEnterFrame("DoDispose");
}

void Ball::DoDispose() {
    enter_time += 1;
    if (enter_time > 5) {
        RemoveEnterFrame();
        Remove();
    }
}

void Ball::Remove() {
    // The burst must be reported before Dispose, which clears rootMovie and with it the way to the
    // level.
    if ((snapMe || newPoints != -1) && rootMovie && rootMovie->level)
        rootMovie->level->ExplodeBall(snapMe, ballLineIndex, newPoints, pointsDisplay, comboNum, _ballColor, _x, _y);
    Dispose();
}

void Ball::Dispose() {
    DestroyArt();
    if (PowerBall* p = powerUp.Get()) p->Dispose();
    powerUp = nullptr;
    rootMovie = nullptr;
    BaseSprite::Dispose();
}

void Ball::DestroyArt() {
    if (bg) scene().Destroy(bg);
    bg = {};
}
