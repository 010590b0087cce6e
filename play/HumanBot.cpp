#include "play/HumanBot.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

#include "foundation/Utility.h"
#include "gameplay/Ball.h"
#include "gameplay/BallLine.h"
#include "gameplay/Connon.h"
#include "gameplay/Level.h"
#include "gameplay/MainPage.h"
#include "gameplay/coinScript.h"
#include "play/Bot.h"

namespace sim {

using touchlog::TouchEvent;
using touchlog::TouchKind;

// One chain as the player sees it: colours and waypoints front first, and
// how fast the pushed rear part moves.
struct SeenChain {
    const BallLine* line = nullptr;
    std::vector<int> colour;
    std::vector<float> waypoint;
    std::vector<float> velocity;
    float urgency = 0;       // 0 calm ... 1 the front is at the danger zone
    double secondsToDanger = 1e9;  // until the front reaches its danger zone at its pace

    Waypoint At(float w) const {
        const int last = static_cast<int>(line->points.size()) - 1;
        const int i = std::clamp(static_cast<int>(std::nearbyint(w)), 0, last);
        return line->points[static_cast<size_t>(i)];
    }
};

struct Seen {
    const Level* level = nullptr;
    const MainPage* page = nullptr;
    std::vector<SeenChain> chains;
    float urgency = 0;
    bool coin = false;       // a coin on the map, and where
    float coinX = 0, coinY = 0;
};

namespace {

constexpr float kBallSize = 36;        // balls touch at this waypoint distance
constexpr float kRunGap = 45;          // the widest gap a run of one colour bridges
constexpr float kHitDistance = 36;     // a shot hits what is this close
constexpr float kDegToRad = 0.017453292f;
constexpr int kMaxFlightTicks = 48;
// The level ticks about this often (MouseEvent::kTickInterval, rounded up to
// whole frames at 60 fps); a person reckons in seconds, the chains in ticks.
constexpr double kSecondsPerTick = 2.0 / 60;
// A typical reach across the play area, for the expected times (a third of
// its width: from a cannon to the tracks round it).
constexpr float kTypicalReach = 260;

float Dist(float ax, float ay, float bx, float by) { return Utility::Hypot(ax - bx, ay - by); }

Seen Look(const MainPage& page) {
    Seen s;
    s.page = &page;
    s.level = page.level.get();
    const Level& level = *s.level;
    for (const auto& l : level.ballLines) {
        SeenChain c;
        c.line = l.get();
        for (const auto& ref : l->balls) {
            const Ball* b = ref.Get();
            c.colour.push_back(b ? b->ballColor() : -1);
            c.waypoint.push_back(b ? b->waypoint : 0);
        }
        const int n = static_cast<int>(c.waypoint.size());
        c.velocity.assign(static_cast<size_t>(n), 0);
        if (n > 0 && !l->slowDownBallEffectOn && !(l->backupBalls && !l->backupBallsWaypointReached)) {
            int front = n - 1;
            while (front > 0 && c.waypoint[front - 1] - c.waypoint[front] <= kBallSize + 0.5f) --front;
            const float step = c.waypoint[static_cast<size_t>(front)] > static_cast<float>(l->dangerZone)
                                   ? level.levelMinSpeed
                                   : level.levelMaxSpeed;
            for (int i = front; i < n; ++i) c.velocity[static_cast<size_t>(i)] = step;
        }
        if (n > 0) {
            constexpr float kSpan = 250;
            const float dz = static_cast<float>(l->dangerZone);
            c.urgency = std::clamp((c.waypoint[0] - (dz - kSpan)) / kSpan, 0.0f, 1.0f);
            const double pace = level.levelMaxSpeed / kSecondsPerTick;   // waypoints a second
            if (pace > 0) c.secondsToDanger = std::max(0.0, (dz - c.waypoint[0]) / pace);
        }
        s.urgency = std::max(s.urgency, c.urgency);
        s.chains.push_back(std::move(c));
    }
    if (const coinScript* coin = level.coin.Get()) {
        s.coin = true;
        s.coinX = coin->x();
        s.coinY = coin->y();
    }
    return s;
}

// The first thing a shot along `bearing` from (x, y) would hit, with the
// chains as they stand: chain and ball (-2 = the coin, -1 = nothing), and
// the shot's point at the hit.
struct LineHit {
    int chain = -1, ball = -1;
    float x = 0, y = 0;
};

LineHit Trace(const Seen& s, float x, float y, float bearing) {
    const float speed = static_cast<float>(s.level->cannonBallSpeed);
    const float dx = std::sin(bearing * kDegToRad) * speed, dy = std::cos(bearing * kDegToRad) * speed;
    LineHit h;
    for (int t = 0; t <= kMaxFlightTicks; ++t) {
        if (x >= s.page->xmax || x <= s.page->xmin || y >= s.page->ymax || y <= s.page->ymin) return h;
        if (s.coin && Dist(x, y, s.coinX, s.coinY) <= kHitDistance) {
            h.chain = -2;
            h.x = x;
            h.y = y;
            return h;
        }
        for (size_t c = 0; c < s.chains.size(); ++c) {
            const SeenChain& ch = s.chains[c];
            for (size_t i = 0; i < ch.waypoint.size(); ++i) {
                const Waypoint p = ch.At(ch.waypoint[i]);
                if (Utility::HypotAtMost(x - p.x, y - p.y, kHitDistance)) {
                    h.chain = static_cast<int>(c);
                    h.ball = static_cast<int>(i);
                    h.x = x;
                    h.y = y;
                    return h;
                }
            }
        }
        y -= dy;
        x += dx;
    }
    return h;
}

// A touch point on the ray from the cannon along `bearing`, `d` units out or
// as near to that as the play area allows.
bool PointOnRay(const Level& level, const Connon& cannon, float bearing, float d, float& x, float& y) {
    static const float kFactors[] = {1.0f, 0.8f, 1.2f, 0.6f, 1.5f, 0.4f, 2.0f, 3.0f};
    const float sx = std::sin(bearing * kDegToRad), sy = -std::cos(bearing * kDegToRad);
    for (float f : kFactors) {
        const float r = std::max(30.0f, d * f);
        const float px = cannon.x() + sx * r, py = cannon.y() + sy * r;
        if (AimTouchOk(level, cannon, px, py)) {
            x = px;
            y = py;
            return true;
        }
    }
    return false;
}

// What the player means to do with one cannon.
struct Intent {
    int cannon = -1;
    float aimX = 0, aimY = 0;     // the point aimed at
    double value = -std::numeric_limits<double>::infinity();
    int options = 1;              // what was weighed (for the choice time)
    bool burst = false;
    int chain = -1;               // the chain it would hit
    int ball = -1;                // the ball of that chain aimed beside
    float seenWaypoint = 0;       // where that ball was seen
};

// A run of the loaded colour somewhere on the tracks.
struct Group {
    int chain = 0, first = 0, last = 0;
    double salience = 0;
};

// The best shot for `cannon`, weighing the few groups that catch the eye.
// `delayTicks`: how long until the shot leaves (the player's own delay),
// which it leads along with the flight.
Intent Weigh(const Seen& s, const Connon& cannon, int cannonIndex, int attention, platform::Random& hand,
             float leadFactor, float delayTicks) {
    Intent best;
    best.cannon = cannonIndex;
    const Ball* loaded = cannon.ball.Get();
    if (!loaded) return best;
    const int colour = loaded->ballColor();
    std::vector<Group> groups;
    for (size_t c = 0; c < s.chains.size(); ++c) {
        const SeenChain& ch = s.chains[c];
        const int n = static_cast<int>(ch.colour.size());
        for (int i = 0; i < n;) {
            int j = i;
            while (j + 1 < n && ch.colour[static_cast<size_t>(j + 1)] == ch.colour[static_cast<size_t>(i)] &&
                   ch.waypoint[static_cast<size_t>(j)] - ch.waypoint[static_cast<size_t>(j + 1)] <= kRunGap)
                ++j;
            if (ch.colour[static_cast<size_t>(i)] == colour) {
                const Waypoint p = ch.At(ch.waypoint[static_cast<size_t>(i)]);
                if (p.x > 0 && p.x < 800 && p.y > 0 && p.y < 480) {
                    const double frontness = 1.0 - static_cast<double>(i) / n;
                    Group g{static_cast<int>(c), i, j, 0};
                    g.salience = (j - i + 1) + 1.5 * ch.urgency * frontness + hand.Value();
                    groups.push_back(g);
                }
            }
            i = j + 1;
        }
    }
    std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.salience > b.salience; });
    if (static_cast<int>(groups.size()) > attention) groups.resize(static_cast<size_t>(attention));
    best.options = std::max(1, static_cast<int>(groups.size()));

    const float speed = static_cast<float>(s.level->cannonBallSpeed);
    for (const Group& g : groups) {
        const SeenChain& ch = s.chains[static_cast<size_t>(g.chain)];
        // Either end of the group: just ahead of its front ball, just behind its rear one.
        const std::pair<int, float> ends[] = {{g.first, kBallSize * 0.5f}, {g.last, -kBallSize * 0.5f}};
        for (const auto& [ball, side] : ends) {
            const float w0 = ch.waypoint[static_cast<size_t>(ball)] + side;
            Waypoint p = ch.At(w0);
            const float t = Dist(cannon.x(), cannon.y(), p.x, p.y) / speed;
            p = ch.At(std::max(0.0f, w0 + ch.velocity[static_cast<size_t>(ball)] * (delayTicks + t) * leadFactor));
            if (Dist(cannon.x(), cannon.y(), p.x, p.y) < 1) continue;
            const float bearing = Utility::GetAngle(cannon.x(), cannon.y(), p.x, p.y);
            const LineHit hit = Trace(s, cannon.x(), cannon.y(), bearing);
            if (hit.chain < 0) continue;
            const SeenChain& hc = s.chains[static_cast<size_t>(hit.chain)];
            const float hw = hc.waypoint[static_cast<size_t>(hit.ball)];
            const Waypoint f = hc.At(std::min(hw + kBallSize, static_cast<float>(hc.line->points.size()) - 1));
            const Waypoint r = hc.At(std::max(hw - kBallSize, 0.0f));
            const bool ahead = Dist(hit.x, hit.y, f.x, f.y) < Dist(hit.x, hit.y, r.x, r.y);
            // Only the burst itself is foreseen, not what the closing gap does next.
            const int run = Bot::Judge(hc.colour, hc.waypoint, hit.ball, colour, ahead).run;
            const double frontness = 1.0 - static_cast<double>(hit.ball) / (hc.colour.size() + 1.0);
            double value;
            if (run >= 3)
                value = 10 + run + 6 * hc.urgency * frontness;
            else if (run == 2)
                value = 1 - 2 * hc.urgency * frontness;
            else
                value = -2 - 3 * hc.urgency * frontness;
            if (value > best.value) {
                best.value = value;
                best.aimX = p.x;
                best.aimY = p.y;
                best.burst = run >= 3;
                best.chain = hit.chain;
                best.ball = ball;
                best.seenWaypoint = ch.waypoint[static_cast<size_t>(ball)];
            }
        }
    }
    return best;
}

// Where an unwanted ball does least harm: behind the rear ball of the chain
// whose front is farthest from its hole.
bool RearOfChain(const Seen& s, float& x, float& y) {
    float mostRoom = -std::numeric_limits<float>::infinity();
    bool found = false;
    for (const SeenChain& ch : s.chains) {
        if (ch.waypoint.empty()) continue;
        const Waypoint p = ch.At(ch.waypoint.back() - kBallSize * 0.5f);
        if (!(p.x > 0 && p.x < 800 && p.y > MainPage::kHeaderBottom && p.y < 480)) continue;
        const float room = static_cast<float>(ch.line->points.size()) - ch.waypoint.front();
        if (room > mostRoom) {
            mostRoom = room;
            x = p.x;
            y = p.y;
            found = true;
        }
    }
    return found;
}

}  // namespace

// What the player has seen lately, oldest first, one look a frame.
struct HumanBot::Looks {
    std::deque<std::pair<double, Seen>> frames;
};

float HumanBot::Normal() {
    // Box-Muller on the player's own generator.
    const float u1 = std::max(hand_.Value(), 1e-7f);
    const float u2 = hand_.Value();
    return std::sqrt(-2.0f * std::log(u1)) * std::cos(6.2831853f * u2);
}

double HumanBot::ThinkSeconds(int options, float fingerTravel) {
    const double hick = settings_.baseChoiceSeconds + settings_.hickSecondsPerBit * std::log2(options + 1.0);
    const double fitts =
        settings_.fittsBaseSeconds + settings_.fittsSecondsPerBit * std::log2(fingerTravel / kBallSize + 1.0);
    auto spread = [&](double t) { return t * std::exp(settings_.timeSpread * Normal()); };
    return spread(hick) + spread(fitts);
}

double HumanBot::ShotSeconds() const {
    // The mean time of a shot from the look: a choice among a few groups and
    // a reach across the area.
    return settings_.baseChoiceSeconds + settings_.hickSecondsPerBit * std::log2(settings_.attention + 1.0) +
           settings_.fittsBaseSeconds + settings_.fittsSecondsPerBit * std::log2(kTypicalReach / kBallSize + 1.0);
}

double HumanBot::SwitchSeconds() const {
    // A switch is a touch of its own: a choice between two (one bit) and a reach.
    return settings_.baseChoiceSeconds + settings_.hickSecondsPerBit * 1.0 + settings_.fittsBaseSeconds +
           settings_.fittsSecondsPerBit * std::log2(kTypicalReach / kBallSize + 1.0);
}

bool HumanBot::Choose(const Seen& seen, const Level& level, double leadSeconds, float leadFactor, Plan& plan,
                      int& options) {
    const Connon* active = level.activeCannon.Get();
    if (!active) return false;
    const float delayTicks = static_cast<float>(leadSeconds / kSecondsPerTick);
    const double switchSeconds = SwitchSeconds();

    // Make up one's mind: the active cannon first; another one when the
    // active one has nothing that bursts, or when another chain will reach
    // its danger zone before the player could switch and fire twice there
    // and the other cannon can burst on it.
    Intent intent = Weigh(seen, *active, level.activeCannonIndex, settings_.attention, hand_, leadFactor, delayTicks);
    const double defendSeconds = switchSeconds + 2 * ShotSeconds();
    int urgent = -1;
    for (size_t c = 0; c < seen.chains.size(); ++c)
        if (seen.chains[c].secondsToDanger <= defendSeconds &&
            (urgent < 0 || seen.chains[c].secondsToDanger < seen.chains[static_cast<size_t>(urgent)].secondsToDanger))
            urgent = static_cast<int>(c);
    const bool defend = urgent >= 0 && intent.chain != urgent;
    bool switchTo = false;
    if (!intent.burst || defend) {
        for (size_t i = 0; i < level.cannons.size(); ++i) {
            const Connon* c = level.cannons[i].Get();
            if (!c || c == active || c->Out || !c->ball.Get() || c->y() <= MainPage::kHeaderBottom + 1) continue;
            // After a switch the shot comes one switch later.
            Intent other = Weigh(seen, *c, static_cast<int>(i), settings_.attention, hand_, leadFactor,
                                 delayTicks + static_cast<float>(switchSeconds / kSecondsPerTick));
            if (other.burst && (other.value > intent.value || (defend && other.chain == urgent))) {
                intent = other;
                switchTo = true;
            }
        }
    }
    if (!switchTo && !intent.burst) {
        if (seen.coin) {
            intent.aimX = seen.coinX;
            intent.aimY = seen.coinY;
            intent.value = 0.5;
            intent.chain = -2;
        } else if (intent.value < 1) {
            float x = 0, y = 0;
            if (RearOfChain(seen, x, y)) {
                intent.aimX = x;
                intent.aimY = y;
            } else if (intent.value == -std::numeric_limits<double>::infinity()) {
                return false;
            }
        }
    }
    const Connon* cannon = level.cannons[static_cast<size_t>(intent.cannon)].Get();
    plan.switching = switchTo;
    plan.cannon = intent.cannon;
    plan.aimX = switchTo ? cannon->x() : intent.aimX;
    plan.aimY = switchTo ? cannon->y() : intent.aimY;
    plan.chain = intent.chain;
    plan.ball = intent.ball;
    plan.seenWaypoint = intent.seenWaypoint;
    options = intent.options;
    return true;
}

void HumanBot::Decide(long frame, const MainPage& page, std::vector<TouchEvent>& out) {
    const Level* level = page.level.get();
    if (!level || !level->levelLoaded || level->youWin || level->loseLevel || page.isPaused) return;
    const double now = page.engine().Now();
    // The eye takes in every frame; what reaches the hand is a reaction old.
    if (!looks_) looks_ = std::make_shared<Looks>();
    looks_->frames.emplace_back(now, Look(page));
    while (looks_->frames.size() > 2 && looks_->frames[1].first <= now - settings_.perceptionSeconds)
        looks_->frames.pop_front();

    if (!level->allIntrosDone || level->GetTotalBallCount() == 0) return;
    for (const auto& line : level->ballLines)
        if (line->numBallsStartAdded <= line->numBallsStart) return;
    const Connon* active = level->activeCannon.Get();
    if (!active) return;
    // The player waits for the ball to come back to the cannon.
    if (active->Out || !active->ball.Get()) {
        plan_.reset();
        return;
    }
    if (!plan_) {
        // Thinking and reaching take a while, by what there is to choose
        // from and how far the finger goes.
        Plan plan;
        int options = 1;
        if (!Choose(looks_->frames.back().second, *level, ShotSeconds(), 1.0f, plan, options)) return;
        plan.seenAt = now;
        plan.actAt = now + ThinkSeconds(options, Dist(fingerX_, fingerY_, plan.aimX, plan.aimY));
        plan_ = plan;
        return;
    }
    if (now < plan_->actAt) return;
    plan_.reset();
    // The action follows what the eye saw one reaction before: that look's
    // chains, led on by the lead the player guesses over the time since and
    // the shot's flight.
    const auto& [seenAt, seen] = looks_->frames.front();
    Plan plan;
    int options = 1;
    const float leadFactor = 1.0f + settings_.leadSpread * Normal();
    if (!Choose(seen, *level, now - seenAt, leadFactor, plan, options)) return;
    plan.seenAt = seenAt;
    plan.actAt = now;
    const Connon* cannon = level->cannons[static_cast<size_t>(plan.cannon)].Get();
    if (!cannon) return;
    last_ = plan;

    if (plan.switching) {
        fingerX_ = cannon->x();
        fingerY_ = cannon->y();
        out.push_back({frame, TouchKind::Down, cannon->x(), cannon->y()});
        out.push_back({frame, TouchKind::Up, cannon->x(), cannon->y()});
        return;
    }
    fingerX_ = plan.aimX;
    fingerY_ = plan.aimY;
    // The finger lands beside the point aimed at.
    const float d = Dist(cannon->x(), cannon->y(), plan.aimX, plan.aimY);
    if (d < 1) return;
    float bearing = Utility::GetAngle(cannon->x(), cannon->y(), plan.aimX, plan.aimY);
    const float miss = settings_.aimSpread * Normal();
    bearing += std::atan2(miss, d) * 57.29578f;
    float x = 0, y = 0;
    if (!PointOnRay(*level, *cannon, bearing, d, x, y)) return;
    out.push_back({frame, TouchKind::Down, x, y});
    out.push_back({frame, TouchKind::Drag, x, y});
    out.push_back({frame, TouchKind::Up, x, y});
    ++shots_;
}

}  // namespace sim
