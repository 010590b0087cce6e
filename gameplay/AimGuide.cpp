/*
 * Flies the loaded shot ahead of time and draws the result as dots and a ring. Each Update first
 * checks that the player is aiming and the cannon could fire, and hides the guide if not.
 * Otherwise it traces from the loaded ball along the cannon's rotation and lays the dots on the
 * straight line between the path's two ends. The trace only reads the level and takes balls and
 * coin where they stand now, so the chains' movement during the flight is not foreseen.
 */
#include "gameplay/AimGuide.h"

#include <algorithm>
#include <cmath>

#include "flow/GameConfig.h"
#include "foundation/CoordinateSystem.h"
#include "foundation/Utility.h"
#include "gameplay/Ball.h"
#include "gameplay/BallLine.h"
#include "gameplay/Connon.h"
#include "gameplay/Level.h"
#include "gameplay/MainPage.h"
#include "gameplay/coinScript.h"
#include "platform/Render.h"

namespace {

constexpr int kMaxTicks = 400;     // far longer than any flight across the area

}  // namespace

AimGuide::Path AimGuide::Trace(const Level& level, float startX, float startY, float bearing) {
    Path p;
    p.x0 = startX;
    p.y0 = startY;
    const float xmin = level.rootMovie ? level.rootMovie->xmin : 0, ymin = level.rootMovie ? level.rootMovie->ymin : 0;
    constexpr float kRad = 0.017453292f;
    const float speed = static_cast<float>(level.cannonBallSpeed);
    const coinScript* coin = level.coin.Get();
    float x = startX, y = startY;
    for (int t = 0; t < kMaxTicks; ++t) {
        // Tested before the point is stored, so x1, y1 stay at the last position inside the area
        // when the shot flies out.
        if (x >= 800 || x <= xmin || y >= 480 || y <= ymin) break;
        p.x1 = x;
        p.y1 = y;
        p.ticks = t;
        // The coin comes before the balls: when both are within reach in the same step, the coin
        // is the hit.
        if (coin && Utility::md(x, y, coin->x(), coin->y()) <= GameConfig::ballSize) {
            p.hit = p.coin = true;
            return p;
        }
        for (size_t c = 0; c < level.ballLines.size(); ++c) {
            const BallLine& line = *level.ballLines[c];
            const int n = line.BallCount();
            for (int i = 0; i < n; ++i) {
                const Ball* b = line.BallAt(i);
                if (b && Utility::md(x, y, b->x(), b->y()) <= GameConfig::ballSize) {
                    p.hit = true;
                    p.chain = static_cast<int>(c);
                    p.ball = i;
                    return p;
                }
            }
        }
        // The shot's own step: y first, then x.
        y = y - std::cos(bearing * kRad) * speed;
        // Bearing 0 is up the screen and y grows downwards, hence the minus on the cosine; at
        // bearing 90 only x grows, by the full speed.
        x = x + std::sin(bearing * kRad) * speed;
    }
    return p;
}

void AimGuide::Build(platform::GameObject& layer) {
    if (!dots_.empty()) return;
    auto quad = [&](const char* name, const char* texture, float size, float alpha) -> platform::GameObject& {
        platform::GameObject& o = layer.scene().Create(name, &layer);
        auto* r = o.AddComponent<platform::SpriteRenderer>();
        r->texture = texture;
        r->size = {size / 100, size / 100, 0};
        r->color.a = alpha;
        // Over the holes and the track art; the line ends where balls begin.
        r->sortingLayer = "explosion_l_mc";
        r->sortingOrder = -5;
        r->visible = false;
        return o;
    };
    // Handles are kept instead of pointers, so each use asks Get again and skips a quad that is
    // gone.
    for (int k = 0; k < kDots; ++k) dots_.push_back(quad("GuideDot", "guide_dot", 11, 0.7f).ref());
    ring_ = quad("GuideRing", "guide_ring", 40, 0.55f).ref();
}

void AimGuide::Hide() {
    // Frames on which the guide is already hidden end here without touching the quads.
    if (!showing_) return;
    showing_ = false;
    dotsShown_ = 0;
    for (auto& d : dots_)
        if (platform::GameObject* o = d.Get())
            if (auto* r = o->GetComponent<platform::SpriteRenderer>()) r->visible = false;
    if (platform::GameObject* o = ring_.Get())
        if (auto* r = o->GetComponent<platform::SpriteRenderer>()) r->visible = false;
}

void AimGuide::Update() {
    const Level* level = page ? page->level.get() : nullptr;
    const Connon* cannon = level ? level->activeCannon.Get() : nullptr;
    const Ball* loaded = cannon ? cannon->ball.Get() : nullptr;
    // A finger aims while it is down; keys and a pad aim all the time they are in use.
    const bool aiming = page && (page->MouseDown || engine().keysInUse());
    if (!enabled || !level || !aiming || page->isPaused || !level->levelLoaded || level->loseLevel ||
        level->youWin || !cannon || cannon->Out || !loaded) {
        Hide();
        return;
    }
    // The dots are made the first time the guide shows.
    Build(gameObject());
    path_ = Trace(*level, loaded->x(), loaded->y(), cannon->rotation());
    showing_ = true;
    const float dx = path_.x1 - path_.x0, dy = path_.y1 - path_.y0;
    const float length = std::hypot(dx, dy);
    // Dots stop short of the ring, which marks the shot at the hit.
    const float end = path_.hit ? length - 14 : length;
    int k = 0;
    for (float d = kFirstDot; d <= end && k < kDots; d += kDotSpacing, ++k) {
        platform::GameObject* o = dots_[static_cast<size_t>(k)].Get();
        if (!o) continue;
        o->SetPosition(CoordinateSystem::DesignToScene(path_.x0 + dx * d / length, path_.y0 + dy * d / length));
        if (auto* r = o->GetComponent<platform::SpriteRenderer>()) {
            r->visible = true;
            // Fainter towards the far end.
            r->color.a = 0.75f - 0.3f * std::min(1.0f, d / 700.0f);
        }
    }
    dotsShown_ = k;
    // k carries on from the loop above, so dots left over from a longer line of the frame before
    // go dark.
    for (; k < kDots; ++k)
        if (platform::GameObject* o = dots_[static_cast<size_t>(k)].Get())
            if (auto* r = o->GetComponent<platform::SpriteRenderer>()) r->visible = false;
    if (platform::GameObject* o = ring_.Get()) {
        o->SetPosition(CoordinateSystem::DesignToScene(path_.x1, path_.y1));
        // A hit closer than the first dot shows no ring, as it would sit on the cannon's mouth.
        if (auto* r = o->GetComponent<platform::SpriteRenderer>()) r->visible = path_.hit && length > kFirstDot;
    }
}
