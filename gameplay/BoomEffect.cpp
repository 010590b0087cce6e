/*
 * Grows a blast step by step and takes out the balls it touches. init places the sprite and starts
 * the per-step handler; that handler stops itself after kSteps and disposes of the object, and the
 * disposal, while the page is still known, asks the source chain to CheckSnap.
 */
#include "gameplay/BoomEffect.h"

#include "flow/GameConfig.h"
#include "foundation/Utility.h"
#include "gameplay/Ball.h"
#include "gameplay/BallLine.h"
#include "gameplay/Level.h"
#include "gameplay/MainPage.h"

void BoomEffect::init(MainPage* _rootMovie, int LineIndex, float x, float y) {
    rootMovie = _rootMovie;
    ballLineIndex = LineIndex;
    xx = x;
    yy = y;
    if (rootMovie) rootMovie->AddExplode(xx, yy);
    SetFlashPostion(xx, yy);
    scale(0);  // the art grows with the blast from its first step
    GoTimes = 0;
    onEnterFrame("DoEnterFrame");
}

void BoomEffect::DoEnterFrame() {
    GoTimes += 1;
    if (GoTimes > kSteps) {
        RemoveEnterFrame();
        Dispose();
        return;
    }
    // The blast art follows the diameter of the step (the art is 180 units across).
    scale(BombWidth[static_cast<size_t>(GoTimes)] / 180.0f);
    Level* level = rootMovie ? rootMovie->level.get() : nullptr;
    if (!level) return;
    // A ball is hit as soon as its rim meets the blast circle: step 1 has a width of 60, so
    // centres nearer than 30 plus the ball radius count.
    const float reach = BombWidth[static_cast<size_t>(GoTimes)] * 0.5f + GameConfig::ballRadius;
    for (auto& line : level->ballLines) {
        // Runs from the back because erase shifts the later balls down; the indexes still to visit
        // stay valid.
        for (int i = static_cast<int>(line->balls.size()) - 1; i >= 0; --i) {
            Ball* ball = line->balls[static_cast<size_t>(i)].Get();
            if (!ball) continue;
            if (Utility::md(ball->x(), ball->y(), xx, yy) >= reach) continue;
            const float bx = ball->x(), by = ball->y();
            if (ball->_currentframe < 48) ball->gotoAndStop2("pop");
            level->AddPoints(kPointsPerBall);
            rootMovie->ShowPoints(bx, by, kPointsPerBall, "", -1, 0);
            line->balls.erase(line->balls.begin() + i);
        }
    }
}

void BoomEffect::Dispose() {
    if (rootMovie && rootMovie->level) {
        Level& level = *rootMovie->level;
        if (ballLineIndex >= 0 && ballLineIndex < static_cast<int>(level.ballLines.size()))
            level.ballLines[static_cast<size_t>(ballLineIndex)]->CheckSnap();
    }
    rootMovie = nullptr;
    BaseSprite::Dispose();
}
