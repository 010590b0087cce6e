#include "play/Bot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "flow/GameConfig.h"
#include "foundation/Utility.h"
#include "gameplay/Ball.h"
#include "gameplay/BallLine.h"
#include "gameplay/Connon.h"
#include "gameplay/Level.h"
#include "gameplay/MainPage.h"
#include "gameplay/coinScript.h"

namespace sim {

using touchlog::TouchEvent;
using touchlog::TouchKind;

namespace {

constexpr float kBallSize = 36;         // balls touch at this waypoint distance
constexpr float kRunGap = 45;           // the widest gap a run bridges
constexpr float kHitDistance = 36;      // a shot hits what is this close
constexpr int kMaxFlightTicks = 48;     // longer than any flight across the area
constexpr float kDegToRad = 0.017453292f;
constexpr int kDumpBearings = 30;       // throw-away directions tried, evenly spread

int RoundHalfEven(float v) { return static_cast<int>(std::nearbyint(v)); }

float Dist(float ax, float ay, float bx, float by) { return Utility::Hypot(ax - bx, ay - by); }

// How close a chain's front ball is to trouble: 0 until 250 waypoints before
// the danger zone, 1 from the danger zone on.
float Urgency(float frontWaypoint, float dangerZone) {
    constexpr float kSpan = 250;
    return std::clamp((frontWaypoint - (dangerZone - kSpan)) / kSpan, 0.0f, 1.0f);
}

// From this urgency on, the bot fires without waiting for the last shot.
constexpr float kUrgent = 0.8f;

// --- The chain model

struct Track {
    const std::vector<Waypoint>* points = nullptr;
    Waypoint At(float waypoint) const {
        const int last = static_cast<int>(points->size()) - 1;
        return (*points)[static_cast<size_t>(std::clamp(RoundHalfEven(waypoint), 0, last))];
    }
};

// The step a chain's driver will take next tick, as the chain step picks it.
float NextStep(const Level& level, const BallLine& line, const std::vector<float>& wp, int rearGroupFront) {
    if (line.slowDownBallEffectOn) return 0;
    const float multiplier = line.rootMovie ? static_cast<float>(line.rootMovie->speedMultiplier) : 1.0f;
    if (!wp.empty() && wp[static_cast<size_t>(rearGroupFront)] > static_cast<float>(line.dangerZone))
        return level.levelMinSpeed * multiplier;
    return level.levelMaxSpeed * multiplier;
}

Bot::ChainModel Model(const Level& level, const BallLine& line, int index) {
    Bot::ChainModel m;
    m.index = index;
    m.length = static_cast<float>(line.points.size());
    m.dangerZone = static_cast<float>(line.dangerZone);
    for (const auto& ref : line.balls) {
        const Ball* b = ref.Get();
        m.colour.push_back(b ? b->ballColor() : -1);
        m.waypoint.push_back(b ? b->waypoint : 0);
    }
    const int n = static_cast<int>(m.waypoint.size());
    m.velocity.assign(static_cast<size_t>(n), 0);
    if (n == 0) return m;

    // The chain is pushed from its rear: the touching part at the rear moves
    // with the step, parts ahead of a gap stand until reached. A back-up
    // drags the touching part at the front backwards instead.
    if (line.backupBalls && !line.backupBallsWaypointReached) {
        for (int i = 0; i < n; ++i) {
            if (i > 0 && m.waypoint[i - 1] - m.waypoint[i] > kBallSize + 0.5f) break;
            m.velocity[i] = -line.backupBallSpeed;
        }
    } else {
        int front = n - 1;
        while (front > 0 && m.waypoint[front - 1] - m.waypoint[front] <= kBallSize + 0.5f) --front;
        const float step = NextStep(level, line, m.waypoint, front);
        for (int i = front; i < n; ++i) m.velocity[i] = step;
    }
    m.urgency = Urgency(m.waypoint[0], m.dangerZone);
    return m;
}

}  // namespace

// --- Judging an outcome

Bot::Insertion Bot::Judge(const std::vector<int>& colour, const std::vector<float>& waypoint, int index,
                          int shotColour, bool ahead) {
    const int n = static_cast<int>(colour.size());
    const int k = ahead ? index : index + 1;    // where the shot goes in the list

    // The list after the insertion, with gap[i] = distance from ball i-1 to ball i.
    std::vector<int> c(colour);
    std::vector<float> gap(static_cast<size_t>(n + 1), 0);
    for (int i = 1; i < n; ++i) gap[i] = waypoint[i - 1] - waypoint[i];
    c.insert(c.begin() + k, shotColour);
    const float big = std::numeric_limits<float>::infinity();
    const float old = (k >= 1 && k < n) ? gap[k] : big;
    // The shot takes its place touching the ball it hit; the balls ahead are
    // pushed when there was no room, otherwise the old gap shrinks by a ball.
    const float spare = old >= 2 * kBallSize ? old - kBallSize : kBallSize;
    const float before = ahead ? spare : kBallSize;
    const float after = ahead ? kBallSize : spare;
    std::vector<float> g(static_cast<size_t>(n + 1), 0);
    for (int i = 1; i < k; ++i) g[i] = gap[i];
    if (k >= 1) g[k] = before;
    if (k < n) g[k + 1] = after;
    for (int i = k + 1; i < n; ++i) g[i + 1] = gap[i];

    Insertion result;
    int at = k;
    bool first = true;
    for (;;) {
        const int m = static_cast<int>(c.size());
        const int want = c[at];
        int a = at, b = at;
        while (a - 1 >= 0 && c[a - 1] == want && g[a] <= kRunGap) --a;
        while (b + 1 < m && c[b + 1] == want && g[b + 1] <= kRunGap) ++b;
        const int size = b - a + 1;
        if (first) result.run = size;
        if (size < 3) break;
        result.burst += size;
        if (!first) ++result.combos;
        first = false;
        // The gap left behind closes only when its two sides share a colour.
        if (a - 1 < 0 || b + 1 >= m || c[a - 1] != c[b + 1]) break;
        c.erase(c.begin() + a, c.begin() + b + 1);
        g.erase(g.begin() + a, g.begin() + b + 1);   // g[a] now joins ball a-1 and the old b+1
        g[a] = kBallSize;
        at = a - 1;
    }
    return result;
}

// --- Choosing and touching

namespace {

struct Candidate {
    int cannon = -1;
    float x = 0, y = 0;         // the touch point
    float bearing = 0;
    float distance = 0;         // to the point aimed at
    double value = -std::numeric_limits<double>::infinity();
    int chain = -1, ball = -1;
    bool coin = false;
    int burst = 0;
};

// Everything the bot looks at in one decision.
struct View {
    const MainPage* page = nullptr;
    const Level* level = nullptr;
    std::vector<Bot::ChainModel> chains;
    std::vector<Track> tracks;
    // Predicted drawn positions of every chain ball (chains in order, balls
    // front first) after t chain steps: pos[t * total + g].
    std::vector<Waypoint> pos;
    std::vector<std::pair<int, int>> owner;    // g -> (chain, ball)
    int total = 0;
    bool coin = false;
    float coinX = 0, coinY = 0;
    float urgency = 0;

    const Waypoint& At(int t, int g) const { return pos[static_cast<size_t>(t * total + g)]; }
};

View Look(const MainPage& page) {
    View v;
    v.page = &page;
    v.level = page.level.get();
    const Level& level = *v.level;
    for (size_t c = 0; c < level.ballLines.size(); ++c) {
        const BallLine& line = *level.ballLines[c];
        v.chains.push_back(Model(level, line, static_cast<int>(c)));
        v.tracks.push_back(Track{&line.points});
        v.urgency = std::max(v.urgency, v.chains.back().urgency);
        for (size_t i = 0; i < v.chains.back().colour.size(); ++i)
            v.owner.emplace_back(static_cast<int>(c), static_cast<int>(i));
    }
    v.total = static_cast<int>(v.owner.size());
    v.pos.resize(static_cast<size_t>(v.total) * (kMaxFlightTicks + 1));
    for (int t = 0; t <= kMaxFlightTicks; ++t) {
        for (int g = 0; g < v.total; ++g) {
            const auto [c, i] = v.owner[static_cast<size_t>(g)];
            const Bot::ChainModel& m = v.chains[static_cast<size_t>(c)];
            const float w = m.waypoint[static_cast<size_t>(i)] + m.velocity[static_cast<size_t>(i)] * static_cast<float>(t);
            v.pos[static_cast<size_t>(t * v.total + g)] = v.tracks[static_cast<size_t>(c)].At(std::max(0.0f, w));
        }
    }
    if (const coinScript* coin = level.coin.Get()) {
        v.coin = true;
        v.coinX = coin->x();
        v.coinY = coin->y();
    }
    return v;
}

}  // namespace

bool AimTouchOk(const Level& level, const Connon& active, float x, float y) {
    if (!(x > 1 && x < 799 && y > MainPage::kHeaderBottom + 1 && y < 479)) return false;
    if (Dist(x, y, active.x(), active.y()) < 20) return false;
    for (const auto& ref : level.cannons) {
        const Connon* c = ref.Get();
        if (!c || c == &active) continue;
        if (std::fabs(x - c->x()) <= Connon::kTouchHalf + 1 && std::fabs(y - c->y()) <= Connon::kTouchHalf + 1)
            return false;
    }
    return true;
}

namespace {

// A touch point that aims `cannon` along `bearing`, nearest first to `prefer`
// design units out; false when the whole ray is unusable.
bool PointOnRay(const Level& level, const Connon& cannon, float bearing, float prefer, float& x, float& y) {
    static const float kFactors[] = {1.0f, 0.75f, 1.25f, 0.5f, 1.5f, 0.35f, 2.0f, 2.5f, 3.0f};
    const float sx = std::sin(bearing * kDegToRad), sy = -std::cos(bearing * kDegToRad);
    for (float f : kFactors) {
        const float d = std::max(30.0f, prefer * f);
        const float px = cannon.x() + sx * d, py = cannon.y() + sy * d;
        if (AimTouchOk(level, cannon, px, py)) {
            x = px;
            y = py;
            return true;
        }
    }
    return false;
}

// Flies a shot from `cannon` along `bearing` through the predicted chains.
// Returns the chain ball hit (g index), -2 for the coin, -1 when it leaves
// the area; `tick` and the shot's position at the hit are filled in.
int Fly(const View& v, const Connon& cannon, float bearing, int& tick, float& sx, float& sy) {
    const float speed = static_cast<float>(v.level->cannonBallSpeed);
    const float dx = std::sin(bearing * kDegToRad) * speed;
    const float dy = std::cos(bearing * kDegToRad) * speed;
    const MainPage& page = *v.page;
    float x = cannon.x(), y = cannon.y();
    for (int t = 0; t <= kMaxFlightTicks; ++t) {
        if (x >= page.xmax || x <= page.xmin || y >= page.ymax || y <= page.ymin) return -1;
        if (v.coin && Dist(x, y, v.coinX, v.coinY) <= kHitDistance) {
            tick = t;
            sx = x;
            sy = y;
            return -2;
        }
        for (int g = 0; g < v.total; ++g) {
            const Waypoint& p = v.At(t, g);
            if (Utility::HypotAtMost(x - p.x, y - p.y, kHitDistance)) {
                tick = t;
                sx = x;
                sy = y;
                return g;
            }
        }
        y -= dy;
        x += dx;
    }
    return -1;
}

// Scores the outcome of one bearing from one cannon.
void Evaluate(const View& v, const Connon& cannon, int cannonIndex, float bearing, float preferDistance,
              Candidate& best) {
    Candidate c;
    c.cannon = cannonIndex;
    c.distance = preferDistance;
    if (!PointOnRay(*v.level, cannon, bearing, preferDistance, c.x, c.y)) return;
    // The game fires along the bearing to the touch point itself.
    c.bearing = Utility::GetAngle(cannon.x(), cannon.y(), c.x, c.y);
    const Ball* loaded = cannon.ball.Get();
    if (!loaded) return;
    const int colour = loaded->ballColor();

    int tick = 0;
    float sx = 0, sy = 0;
    const int hit = Fly(v, cannon, c.bearing, tick, sx, sy);
    if (hit == -1) {
        c.value = -1.0 - (v.level->chainBonus >= 3 ? 0.5 : 0.0);
    } else if (hit == -2) {
        c.coin = true;
        c.value = 0.5 + 5.0 * (1.0 - v.urgency);
    } else {
        const auto [ci, h] = v.owner[static_cast<size_t>(hit)];
        const Bot::ChainModel& m = v.chains[static_cast<size_t>(ci)];
        const Track& track = v.tracks[static_cast<size_t>(ci)];
        // Where the chain is at the hit, and which side of the ball the shot takes.
        std::vector<float> wp(m.waypoint);
        for (size_t i = 0; i < wp.size(); ++i) wp[i] += m.velocity[i] * static_cast<float>(tick);
        const float hw = wp[static_cast<size_t>(h)];
        const Waypoint f = track.At(std::min(hw + kBallSize, m.length - 1));
        const Waypoint r = track.At(std::max(hw - kBallSize, 0.0f));
        const bool ahead = Dist(sx, sy, f.x, f.y) < Dist(sx, sy, r.x, r.y);
        const Bot::Insertion ins = Bot::Judge(m.colour, wp, h, colour, ahead);
        const int k = ahead ? h : h + 1;
        const double n = static_cast<double>(m.colour.size()) + 1;
        const double frontness = 1.0 - static_cast<double>(k) / n;
        const double u = m.urgency;
        c.chain = ci;
        c.ball = h;
        c.burst = ins.burst;
        if (ins.burst > 0) {
            c.value = 8 + 1.5 * ins.burst + 10.0 * ins.combos + 12.0 * u * frontness +
                      (v.level->chainBonus >= 4 ? 2.0 : 0.0);
        } else if (ins.run == 2) {
            c.value = 1.0 - 2.0 * u * frontness;
        } else {
            c.value = -2.5 - 4.0 * u * frontness;
        }
    }
    if (c.value > best.value) best = c;
}

// The best shot for one loaded cannon.
Candidate BestFor(const View& v, const Connon& cannon, int cannonIndex) {
    Candidate best;
    const Ball* loaded = cannon.ball.Get();
    if (!loaded) return best;
    const int colour = loaded->ballColor();
    const float speed = static_cast<float>(v.level->cannonBallSpeed);
    for (const Bot::ChainModel& m : v.chains) {
        const Track& track = v.tracks[static_cast<size_t>(m.index)];
        for (size_t i = 0; i < m.colour.size(); ++i) {
            if (m.colour[i] != colour) continue;
            // Aim at the contact point on either side of a ball of the shot's
            // colour, led by the chain's movement during the flight.
            for (float side : {kBallSize * 0.5f, -kBallSize * 0.5f}) {
                Waypoint p = track.At(m.waypoint[i] + side);
                for (int iter = 0; iter < 3; ++iter) {
                    const float t = Dist(cannon.x(), cannon.y(), p.x, p.y) / speed;
                    p = track.At(std::max(0.0f, m.waypoint[i] + side + m.velocity[i] * t));
                }
                if (Dist(cannon.x(), cannon.y(), p.x, p.y) < 1) continue;
                const float bearing = Utility::GetAngle(cannon.x(), cannon.y(), p.x, p.y);
                Evaluate(v, cannon, cannonIndex, bearing, Dist(cannon.x(), cannon.y(), p.x, p.y), best);
            }
        }
    }
    if (v.coin && Dist(cannon.x(), cannon.y(), v.coinX, v.coinY) >= 1) {
        const float bearing = Utility::GetAngle(cannon.x(), cannon.y(), v.coinX, v.coinY);
        Evaluate(v, cannon, cannonIndex, bearing, Dist(cannon.x(), cannon.y(), v.coinX, v.coinY), best);
    }
    for (int d = 0; d < kDumpBearings; ++d)
        Evaluate(v, cannon, cannonIndex, 360.0f * static_cast<float>(d) / kDumpBearings, 120, best);
    return best;
}

}  // namespace

void Bot::Decide(long frame, const MainPage& page, std::vector<TouchEvent>& out) {
    const Level* level = page.level.get();
    if (!level || !level->levelLoaded || level->youWin || level->loseLevel || page.isPaused) return;
    if (!level->allIntrosDone || level->GetTotalBallCount() == 0) return;
    const double now = page.engine().Now();

    // Settled: no chain still shooting in its opening row, no shot flying or
    // sliding into place, no gap closing. Then a moment to react.
    bool busy = false;
    for (const auto& line : level->ballLines) {
        if (line->numBallsStartAdded <= line->numBallsStart) return;
        busy = busy || !line->pushBalls.empty() || !line->snapBalls.empty();
    }
    for (const auto& ref : level->cannons)
        if (const Connon* c = ref.Get(); c && c->Out) busy = true;

    // Waits only while no chain is about to reach its hole.
    float urgency = 0;
    for (const auto& line : level->ballLines) {
        const Ball* front = line->balls.empty() ? nullptr : line->balls.front().Get();
        if (front) urgency = std::max(urgency, Urgency(front->waypoint, static_cast<float>(line->dangerZone)));
    }
    if (busy && urgency < kUrgent) {
        readyAt_ = now + settings_.reactionSeconds;
        return;
    }
    if (now < readyAt_) return;
    const View view = Look(page);

    Candidate best;
    int activeIndex = -1;
    for (size_t i = 0; i < level->cannons.size(); ++i) {
        const Connon* c = level->cannons[i].Get();
        if (!c || c->Out || !c->ball.Get()) continue;
        // A cannon under the header strip cannot be touched into action.
        if (!c->Active() && c->y() <= MainPage::kHeaderBottom + 1) continue;
        Candidate cand = BestFor(view, *c, static_cast<int>(i));
        if (c->Active()) {
            activeIndex = static_cast<int>(i);
        } else {
            cand.value -= settings_.switchPenalty;
        }
        if (cand.value > best.value) best = cand;
    }
    if (best.cannon < 0) return;

    plan_ = Plan{};
    plan_.cannon = best.cannon;
    plan_.bearing = best.bearing;
    plan_.value = best.value;
    plan_.chain = best.chain;
    plan_.ball = best.ball;
    plan_.coin = best.coin;
    plan_.burst = best.burst;

    if (best.cannon != activeIndex) {
        // Touch the other cannon to make it active; aim with it next time.
        const Connon* c = level->cannons[static_cast<size_t>(best.cannon)].Get();
        plan_.switched = true;
        plan_.x = c->x();
        plan_.y = c->y();
        out.push_back({frame, TouchKind::Down, c->x(), c->y()});
        out.push_back({frame, TouchKind::Up, c->x(), c->y()});
        readyAt_ = now + 0.1;
        return;
    }
    if (settings_.aimError > 0 && best.distance > 1) {
        // The finger lands a little beside the aim.
        const Connon& cannon = *level->cannons[static_cast<size_t>(best.cannon)].Get();
        const float miss = hand_.Range(-settings_.aimError, settings_.aimError);
        const float bearing = best.bearing + std::atan2(miss, best.distance) * 57.29578f;
        float x = 0, y = 0;
        if (PointOnRay(*level, cannon, bearing, best.distance, x, y)) {
            best.x = x;
            best.y = y;
        }
    }
    plan_.x = best.x;
    plan_.y = best.y;
    out.push_back({frame, TouchKind::Down, best.x, best.y});
    out.push_back({frame, TouchKind::Drag, best.x, best.y});
    out.push_back({frame, TouchKind::Up, best.x, best.y});
    ++shots_;
    readyAt_ = now + settings_.reactionSeconds;
}

}  // namespace sim
