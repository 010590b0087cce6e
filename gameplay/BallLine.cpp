/*
 * Runs one chain of balls along its track. CalculatePoints turns the map's corners into a row of
 * waypoints; each tick then changes the balls' waypoint numbers, and PlaceBalls turns those
 * numbers into positions. The list of balls runs from the front, nearest the hole, to the rear,
 * and moving, inserting and gap finding all rely on that order. A shot that lands is put into the
 * list by PushBalls and tested by CheckRemove; CheckSnap records gaps between equal colours,
 * SnapBalls closes them, and each closed gap goes back to CheckRemove, which is how combos build
 * up.
 */
#include "gameplay/BallLine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flow/GameConfig.h"
#include "foundation/Utility.h"
#include "gameplay/Ball.h"
#include "gameplay/BoomEffect.h"
#include "gameplay/Level.h"
#include "gameplay/MainPage.h"
#include "content/MapRules.h"
#include "content/MapText.h"
#include "gameplay/PowerBall.h"
#include "platform/Engine.h"
#include "platform/Files.h"


namespace {

// A waypoint index as drawn: rounded to the nearest integer, halves to even.
inline int RoundHalfEven(float v) { return static_cast<int>(std::nearbyint(v)); }

// Caller names handed to MoveBall and CheckRemove. MoveBall counts the pushed balls only for the
// first, and CheckRemove treats only the second as a shot; the third changes nothing in either.
constexpr std::string_view kEnterFrame = "EnterFrame";
constexpr std::string_view kPushBalls = "PushBalls";
constexpr std::string_view kSnapBalls = "SnapBalls";

}  // namespace

// --- Construction and staging

BallLine::BallLine(MainPage* _rootMovie, Level* owner) : rootMovie(_rootMovie), level(owner) {
    // The push and snap speeds are worked out once here, while DriveChain reads the page's
    // multiplier again on each tick.
    const int speedMultiplier = rootMovie ? rootMovie->speedMultiplier : 1;
    pushSpeed = 6 * speedMultiplier;
    snapSpeed = GameConfig::ballRadius2 * speedMultiplier;
    // Room for a full level's chain, so the step never allocates.
    balls.reserve(256);
    snapBalls.reserve(32);
    pushBalls.reserve(16);
    colorsInLine.My.reserve(8);
}

BallLine::~BallLine() = default;

Ball* BallLine::BallAt(int i) const {
    // Callers pass BallCount() - 1 without a test of their own: on an empty chain that is -1 and
    // gives nullptr. A ball that is already gone gives nullptr too.
    if (i < 0 || i >= static_cast<int>(balls.size())) return nullptr;
    return balls[static_cast<size_t>(i)].Get();
}

void BallLine::SetCorners(const std::vector<Waypoint>& corners) {
    path.points.clear();
    // The corners are written as text because CalculatePoints reads its track from path.points, as
    // it does for a map's own track.
    for (const Waypoint& c : corners) path.AddPoint(MapText::FormatPoint(c.x, c.y));
    CalculatePoints();
}

void BallLine::StageBalls(const std::vector<std::pair<int, float>>& colorAndWaypoint) {
    for (auto& ref : balls)
        if (Ball* b = ref.Get()) b->Dispose();
    for (auto& e : pushBalls)
        if (Ball* b = e.ball.Get()) b->Dispose();
    balls.clear();
    pushBalls.clear();
    snapBalls.clear();
    // One past the starting number, so EnterBalls takes the starting balls as already entered and
    // does not add one on each tick behind the staged ones.
    numBallsStartAdded = numBallsStart + 1;
    // Front first in the list given; AddBall appends at the rear.
    for (const auto& [color, wp] : colorAndWaypoint) {
        AddBall(color, 0);
        if (Ball* b = BallAt(BallCount() - 1)) {
            b->waypoint = wp;
            const Waypoint p = PointAt(wp);
            b->SetFlashPostion(p.x, p.y);
        }
    }
}

Waypoint BallLine::PointAt(float waypoint) const {
    if (points.empty()) return {};
    int i = RoundHalfEven(waypoint);
    // A place before the start or past the end gives the nearest end of the track, so callers may
    // aim beyond the last waypoint.
    i = std::clamp(i, 0, static_cast<int>(points.size()) - 1);
    return points[static_cast<size_t>(i)];
}

float BallLine::NowMs() const { return level ? static_cast<float>(level->NowMs()) : 0.0f; }

// --- Track sampling and intro markers

void BallLine::CalculatePoints() {
    points.clear();
    arrows.clear();
    StarAry.clear();
    std::vector<Waypoint> corners;
    corners.reserve(path.points.size());
    for (const std::string& text : path.points) {
        Waypoint c;
        // An unreadable corner is left out and the track is built from the remaining ones.
        if (MapText::ParsePoint(text, c.x, c.y)) {
            corners.push_back(c);
        } else if (rootMovie) {
            rootMovie->engine().log().Write("map track " + std::to_string(myIndex) + ": corner point \"" + text +
                                            "\" is not two numbers; skipped");
        }
    }
    points = content::WalkTrack(corners);
    // The shift comes after the sampling, so a cropped screen moves the track left but leaves the
    // number of waypoints, and with it the length of play, unchanged.
    const float clipShift = MapText::ClipShift();
    for (Waypoint& p : points) p.x -= clipShift;

    // Marker groups from the hole end backwards, one every 50 waypoints.
    const int n = static_cast<int>(points.size());
    for (const int a : content::IntroArrowIndices(n)) {
        MarkerGroup arrowGroup, starGroup;
        arrowGroup.a = a;
        starGroup.a = a;
        const Waypoint& pa = points[static_cast<size_t>(a)];
        // The heading is taken over the 36 waypoints leading up to the marker and points towards
        // the hole. The index is used unchecked, so IntroArrowIndices must give no value below 36
        // or above n - 1.
        const Waypoint& pb = points[static_cast<size_t>(a - 36)];
        const float heading = Utility::GetAngle(pb.x, pb.y, pa.x, pa.y);
        if (rootMovie) {
            arrowGroup.items[0] = rootMovie->AddLevelPathDirect(pa.x, pa.y, heading, false);
            starGroup.items[0] = rootMovie->AddLevelPathStar(pa.x, pa.y);
        }
        int f = a - 2;
        for (int d = 1; d <= 3; ++d) {
            // The draws are made with or without a page, gap before r; changing their number or
            // order shifts whatever is drawn from the same source later. Without a level the steps
            // are fixed: for a = 100 the three points fall at 97, 90 and 83.
            const int gap = level ? level->Rand(5, 8) : 5;
            const int r = level ? level->Rand(2, 6) : 2;
            const int m = (2 * f - r) / 2;
            const Waypoint& pm = points[static_cast<size_t>(std::clamp(m, 0, n - 1))];
            if (rootMovie) {
                arrowGroup.items[d] = rootMovie->AddLevelPoint(pm.x, pm.y, false);
                starGroup.items[d] = rootMovie->AddLevelPathStar(pm.x, pm.y);
            }
            f = f - r - gap;
        }
        arrows.push_back(arrowGroup);
        StarAry.push_back(starGroup);
    }
    // The groups were added from the hole end, so counting down from the last one reveals them
    // from the start of the track towards the hole.
    introArrowIndex = static_cast<int>(arrows.size()) - 1;
    // A track of 1500 waypoints has its danger zone from 1220 on. On a track shorter than 280 the
    // value is negative, which BackupBalls allows for.
    dangerZone = n - 280;
    // The share of the track to be filled at the start, in whole balls: a quarter of 1440
    // waypoints at a ball size of 36 gives 10.
    numBallsStart = static_cast<int>(std::floor(numBallsStartPct * static_cast<float>(n) / GameConfig::ballSize));
}

// --- The chain step
// One level tick of the chain, in this order:
//   intro    until every chain's intro is done, reveal the next marker group
//            and nothing else
//   danger   the warning near the hole
//   entries  a new ball at the start of the track
//   push     the driving ball (the rear one; the front one while backing up)
//            moves and pushes the balls it touches
//   gaps     closing gaps pull the part ahead back (SnapBalls)
//   placing  every ball drawn at its waypoint; one past the last place falls
//            into the hole and loses the level
//   shots    shots in flight move towards their places (PushBalls)

void BallLine::EnterFrame() {
    if (!level) return;
    // Either flag, this chain's or the level's, is enough to let the chain step go ahead.
    if (!isIntroDone && !level->allIntrosDone) {
        DoIntro();
        return;
    }
    DoDanger();
    // A chain without a track (a map that gave it none) holds no balls.
    if (points.empty()) {
        colorsInLine.My.clear();
        return;
    }
    // The order matters. A new ball has to be in the list before DriveChain, since the rear ball
    // drives the rest; placing follows both kinds of movement, so balls are drawn where this tick
    // left them. A shot inserted by PushBalls is placed on the track by the next tick.
    EnterBalls();
    DriveChain();
    SnapBalls();
    PlaceBalls();
    PushBalls();
}

void BallLine::EnterBalls() {
    const int n = BallCount();
    const int total = level->GetTotalBallCount();
    const int maxBallCount = rootMovie ? rootMovie->maxBallCount : 200;
    // One time in repeatOdds the new ball repeats the rear ball's colour; otherwise -1 leaves the
    // choice to AddBall. An empty chain skips this draw.
    auto entryColor = [&]() {
        int color = -1;
        if (n > 0 && level->Rand(1, level->repeatOdds) == 1)
            if (Ball* rear = BallAt(n - 1)) color = rear->ballColor();
        return color;
    };
    // Starting balls enter one per tick without waiting for room: the newcomer at 0 drives the
    // others ahead of it to a ball size apart. After them a ball enters only when the rear one has
    // moved a full ball size, the level is still running and the level's total is under the limit.
    if (numBallsStartAdded <= numBallsStart) {
        AddBall(entryColor(), -1);
        numBallsStartAdded += 1;
    } else {
        Ball* rear = BallAt(n - 1);
        if ((n == 0 || (rear && rear->waypoint >= GameConfig::ballSize)) && !level->loseLevel &&
            !level->reachedScoreStop && total < maxBallCount)
            AddBall(entryColor(), -1);
    }
}

void BallLine::DriveChain() {
    const int count = BallCount();
    Ball* front = BallAt(0);
    // Backing up ends as soon as the front ball is below the goal, and this same tick already
    // drives forward again.
    if (front && backupBalls && !backupBallsWaypointReached && front->waypoint < backupBallsToWaypoint) {
        backupBallsWaypointReached = true;
        backupBalls = false;
    }

    // Driver, direction and step.
    const int speedMultiplier = rootMovie ? rootMovie->speedMultiplier : 1;
    // Going forward the rear ball drives and pushes what it touches, so a part beyond a gap stands
    // still. A lost level overrides both backing up and the slow-down.
    int driver = count - 1;
    int dir = 1;
    float step;
    if (level->loseLevel) {
        step = loseBallSpeed;
    } else if (backupBalls && !backupBallsWaypointReached) {
        driver = 0;
        dir = -1;
        step = backupBallSpeed;
    } else {
        step = level->levelMaxSpeed;
        // The count comes from the last forward drive: a pushed group of k balls leaves k - 2.
        // With 10 balls of which the last 5 were pushed it is 3, and index 7 is tested, the third
        // ball of the group. Near the hole the group goes at the level's lowest speed.
        if (pushForwardCount >= 1 && count - pushForwardCount >= 0) {
            Ball* lead = BallAt(count - pushForwardCount);
            if (lead && lead->waypoint > dangerZone) step = level->levelMinSpeed;
        }
        // A lone ball leaves the count at -1, which the test above passes over, so it is handled
        // here.
        if (count == 1 && front && front->waypoint > dangerZone) step = level->levelMinSpeed;
        if (slowDownBallEffectOn) {
            if (slowDownBallEffectEndTime < NowMs()) slowDownBallEffectOn = false;
            else level->PlaySound(GameConfig::ClockClip, 1, 1);
            // The effect stops the chain altogether, including on the tick that switches the
            // effect off.
            step = 0;
        }
    }
    step *= static_cast<float>(speedMultiplier);
    float target = 0;
    if (Ball* d = BallAt(driver)) {
        d->speed = step;
        target = d->waypoint + (dir > 0 ? step : -step);
    }
    // Reset just before the move, because MoveBall counts up from -1 and stops counting at the
    // first gap.
    pushForwardFound = false;
    pushForwardCount = -1;
    MoveBall(driver, target, dir, kEnterFrame);
}

void BallLine::PlaceBalls() {
    // Rebuilt from the balls on each tick, so a colour leaves the list once its last ball has
    // gone.
    colorsInLine.My.clear();
    const bool animate = rootMovie && rootMovie->AnimateBall;
    const int lastPlaced = static_cast<int>(points.size()) - GameConfig::ballRadius;
    ParentFrame frame;
    size_t i = 0;
    while (i < balls.size()) {
        Ball* ball = balls[i].Get();
        if (!ball) {
            // The next ball slides into this index, so i stays as it is.
            balls.erase(balls.begin() + static_cast<long>(i));
            continue;
        }
        // The parent's frame is worked out again only when the parent changes from one ball to the
        // next.
        if (const platform::GameObject* parent = ball->gameObject().parent(); parent != frame.parent || !frame.parent)
            frame = ParentFrame::Of(parent);
        if (animate && ball->waypoint != -1 && ball->_currentframe <= 47) RollBall(*ball);
        if (!colorsInLine.Contains(ball->ballColor())) colorsInLine.Add(ball->ballColor());
        if (ball->waypoint <= static_cast<float>(lastPlaced)) {
            // Backing up can carry a waypoint below 0; such a ball is drawn at the start of the
            // track.
            const int w = std::max(0, RoundHalfEven(ball->waypoint));
            const Waypoint& p = points[static_cast<size_t>(std::min(w, static_cast<int>(points.size()) - 1))];
            ball->SetFlashPostion(p.x, p.y, frame);
            if (coveredUntil > 0) {
                // An empty box: nothing of the ball (nor of its marker) draws.
                platform::GameObject& o = ball->gameObject();
                // Balls on the covered first stretch get the empty box, and one that rolls out of
                // it, or was hidden and has come past its end, gets its normal drawing back.
                if (w < coveredUntil) {
                    if (!o.clipBox()) o.SetClipBox({1, 1, -1, -1});
                } else if (o.clipBox()) {
                    o.ClearClipBox();
                }
            }
            if (w > GameConfig::ballSize) PowerUpUpkeep(*ball, w);
        } else {
            // The hole. The ball behind moves up to this index and waits
            // for the next tick to be placed.
            level->PlaySound(GameConfig::CurshClip, 1, 0.1f);
            level->LoseLevel();
            // Erasing drops only the handle; the ball itself is still there to pop. It was given
            // no points, so this pop pays nothing.
            balls.erase(balls.begin() + static_cast<long>(i));
            if (ball->_currentframe <= 47) ball->gotoAndStop2("pop");
        }
        i += 1;
    }
}

void BallLine::RollBall(Ball& ball) {
    const int w = RoundHalfEven(ball.waypoint);
    // 94 waypoints make one full roll: waypoint 60 gives frame 30, and 100 gives 3. The clamp
    // turns 0 into 1 and keeps the frame below 48, where popping begins.
    const int rollFrame = RoundHalfEven(static_cast<float>(std::fmod(static_cast<double>(w), 94.0)) * 0.5f);
    ball._currentframe = std::clamp(rollFrame, 1, 47);
    if (w + 1 >= 0 && w + 1 < static_cast<int>(points.size())) {
        const Waypoint& next = points[static_cast<size_t>(w + 1)];
        // PlaceBalls calls this before it moves the ball, so the angle runs from the ball's
        // previous position to the waypoint after its new one.
        ball.rotation(Utility::GetAngle(ball.x(), ball.y(), next.x, next.y) - 90);
    }
}

bool BallLine::DoIntro() {
    // Reached one call after the last group was shown: with three groups, the fourth call ends the
    // intro. A track without groups ends it on the first call.
    if (introArrowIndex < 0) {
        StarAry.clear();
        isIntroDone = true;
        if (level) level->PlaySound(GameConfig::LevelShowClip, 1, 5);
        return true;
    }
    if (level) level->PlaySound(GameConfig::LevelBeginClip, 1, 5);
    introFrameCnt += 1;
    if (introArrowIndex < static_cast<int>(arrows.size()))
        for (auto& item : arrows[static_cast<size_t>(introArrowIndex)].items)
            if (platform::GameObject* o = item.Get()) {
                if (auto* s = o->GetComponent<BaseSprite>()) s->alpha(1);
                else BaseSprite::alphaTo(o, 1);
            }
    if (introArrowIndex < static_cast<int>(StarAry.size()))
        for (auto& item : StarAry[static_cast<size_t>(introArrowIndex)].items)
            if (platform::GameObject* o = item.Get())
                if (auto* anim = o->GetComponentInChildren<platform::Animator>()) anim->SetBool("show", true);
    introArrowIndex -= 1;
    return false;
}

void BallLine::DoDanger() {
    Ball* front = BallAt(0);
    if (front) {
        // DoDanger runs before the chain moves, so this is the waypoint the last tick left.
        const float w = front->waypoint;
        if (w > dangerZone && !dangerOn) {
            dangerOn = true;
            level->PlaySound(GameConfig::WarnClip, 1, 1.5f);
        } else if (w < dangerZone) {
            dangerOn = false;
        } else if (dangerOn) {
            level->PlaySound(GameConfig::WarnClip, 1, 1.5f);
        }
    } else if (!level->loseLevel) {
        dangerOn = false;
    }
}

void BallLine::AddBall(int ballColor, int waypoint) {
    if (Ball* rear = BallAt(BallCount() - 1)) rear->speed = 0;
    // Colour -1 asks the level for one. This happens before the page is checked, so the draw is
    // made even when no ball can be created.
    if (ballColor == -1 && level) ballColor = level->GetColor();
    if (!rootMovie) return;
    Ball* ball = rootMovie->AddBall(2);
    if (!ball) return;
    ball->ballColor(ballColor);
    float sx = 0, sy = 0;
    // The first corner is read as raw map text, so it needs the same clip shift that
    // CalculatePoints gave the waypoints.
    if (!path.points.empty() && MapText::ParsePoint(path.points[0], sx, sy)) sx -= MapText::ClipShift();
    else if (!points.empty()) sx = points[0].x, sy = points[0].y;
    ball->init(sx, sy, rootMovie);
    ball->waypoint = waypoint == -1 ? 0.0f : static_cast<float>(waypoint);
    ball->speed = 0;
    balls.push_back(ball->SelfRef<Ball>());
}

// --- Moving and pushing

Ball* BallLine::MoveBall(int ballIndex, float newwaypoint, int dir, std::string_view origCaller) {
    // Sets the ball to its new waypoint and then walks on through the list in the direction of
    // travel, towards index 0 when dir is positive and towards the rear otherwise, moving each
    // neighbour that would overlap. An index outside the list does nothing, and the result is
    // nullptr on every path.
    const int n = BallCount();
    if (ballIndex < 0 || ballIndex > n - 1) return nullptr;
    const float size = GameConfig::ballSize;
    const bool fromStep = origCaller == kEnterFrame;
    auto at = [&](int k) { return balls[static_cast<size_t>(k)].Get(); };
    int i = ballIndex;
    float v = newwaypoint;
    // Each ball is resolved once: the neighbour looked at in one round is
    // the ball moved in the next.
    Ball* b = at(i);
    while (true) {
        float next;
        Ball* neighbour = nullptr;
        if (dir > 0 && i >= 1) {
            // A ball moved to 100 sends a neighbour at 130 to 136; the next one at 200 lies beyond
            // 172 and keeps its place, which marks the gap.
            next = v + size;
            neighbour = at(i - 1);
            if (neighbour && neighbour->waypoint > next) {
                pushForwardFound = true;
                next = neighbour->waypoint;
            }
            // Only balls before the first gap count, and only in the chain's own step, so shots
            // making room do not disturb the speed choice in DriveChain.
            if (fromStep && !pushForwardFound) pushForwardCount += 1;
        } else {
            next = 0;
            if (i + 1 < n) {
                if (Ball* behind = at(i + 1)) {
                    next = behind->waypoint;
                    // Backing up mirrors this: a ball moved back to 130 sends one at 104 to 94,
                    // since 104 + 36 is more than 130. One further behind stays.
                    if (behind->waypoint + size > v) next = v - size;
                    if (dir <= 0) neighbour = behind;
                }
            }
        }
        if (b) b->waypoint = v;
        if (dir > 0) {
            if (i <= 0) break;
            i -= 1;
        } else {
            if (i >= n - 1) break;
            i += 1;
        }
        b = neighbour ? neighbour : at(i);
        v = next;
    }
    return nullptr;
}

void BallLine::BackupBalls() {
    sentScoreStopBackup = true;
    // DriveChain ignores the backup while this flag is set, so it has to be cleared for a new one
    // to start.
    backupBallsWaypointReached = false;
    // The goal lies 140 waypoints before the danger zone: 1080 on a track of 1500.
    backupBallsToWaypoint = std::max(0, dangerZone - 140);
    backupBalls = true;
}

// --- Inserting shots

void BallLine::PushBalls() {
    size_t k = 0;
    const float radius = GameConfig::ballRadius;
    while (k < pushBalls.size()) {
        // A shot in flight starts the count at 1, so the first gap that closes after its burst
        // already scores as a combo.
        combo = 1;
        PushEntry& entry = pushBalls[k];
        Ball* shot = entry.ball.Get();
        if (!shot) {  // the shot went with its page
            pushBalls.erase(pushBalls.begin() + static_cast<long>(k));
            continue;
        }
        entry.ticks += 1;
        const int n = BallCount();
        if (entry.hitBall) {
            // Follow the ball that was hit: shots landing ahead of it move it
            // to a later index.
            const auto it = std::find(balls.begin(), balls.end(), entry.hitBall);
            if (it != balls.end()) entry.hitIndex = static_cast<int>(it - balls.begin());
            else entry.hitBall = nullptr;
        }
        const int h = entry.hitIndex;
        const float last = entry.lastDist;
        // a is the ball that moves forward to make room: the one ahead of the hit ball when the
        // shot goes in front, otherwise the hit ball itself. b is the ball right behind a.
        const int a = (shot->closeToFront && h >= 1) ? h - 1 : h;
        int b = a + 1;
        bool followerValid = true;
        if (h >= n || a >= n) {
            // The chain shrank under the flying shot. It is re-aimed at the
            // rear ball (or dropped when the chain is empty) and flies on from
            // the next step; the entries behind it wait for that step too.
            level->rootMovie->engine().log().Write(a >= n ? "error=========================22"
                                                          : "error=========================11");
            // A rear ball beyond a short reach (the chain emptied and a new
            // ball entered far away) is not worth the crawl: the shot goes as
            // if no ball were left.
            Ball* rear = n > 0 ? balls[static_cast<size_t>(n - 1)].Get() : nullptr;
            // The same spot a shot going in behind the rear ball would aim for, so the reach is
            // measured to where it would fly next.
            const Waypoint rp = rear ? PointAt(rear->waypoint - 2 * radius + GameConfig::ballRadius2) : Waypoint{};
            if (rear && Utility::md(shot->x(), shot->y(), rp.x, rp.y) <= kReaimReach) {
                entry.hitIndex = n - 1;
                entry.hitBall = nullptr;
                shot->closeToFront = false;
            } else {
                pushBalls.erase(pushBalls.begin() + static_cast<long>(k));
                shot->Dispose();
                // A dropped shot burst nothing, so the row of bursting shots ends.
                level->chainBonus = 0;
            }
            break;
        }
        if (b >= n) {
            // The shot goes in at the very rear: b only has to be a valid index here, and no
            // follower needs room.
            b = a;
            followerValid = false;
        }
        Ball* hit = balls[static_cast<size_t>(h)].Get();
        Ball* pusher = balls[static_cast<size_t>(a)].Get();
        Ball* follower = balls[static_cast<size_t>(b)].Get();
        if (!hit || !pusher || !follower) break;
        const float target = shot->closeToFront ? hit->waypoint + 2 * radius
                                                : hit->waypoint - 2 * radius + GameConfig::ballRadius2;
        const Waypoint p = PointAt(target);
        const float d = Utility::md(shot->x(), shot->y(), p.x, p.y);
        // The shot lands within 5 design units of its place, or when it is further away than a
        // tick ago, which means it has passed the place or the place is running from it. A last
        // distance of -1 means none was measured yet.
        if (d < 5 || (last != -1 && d > last)) {
            shot->alpha(1);
            pusher->speed = 0;
            platform::Ref<Ball> ref = entry.ball;
            if (shot->closeToFront) {
                // It joins exactly one ball size from the hit ball. Inserting at h puts it ahead
                // and at h + 1 behind, which keeps the list in order from front to rear.
                shot->waypoint = hit->waypoint + GameConfig::ballSize;
                balls.insert(balls.begin() + h, ref);
            } else {
                shot->waypoint = hit->waypoint - GameConfig::ballSize;
                balls.insert(balls.begin() + h + 1, ref);
            }
            pushBalls.erase(pushBalls.begin() + static_cast<long>(k));
            CheckRemove(shot, kPushBalls);
        } else {
            entry.lastDist = d;
            const bool makeRoom = shot->closeToFront ? target - pusher->waypoint < GameConfig::ballSize
                                                     : followerValid && target - follower->waypoint < GameConfig::ballSize;
            if (makeRoom) {
                pusher->speed = static_cast<float>(pushSpeed);
                // The pusher stops one ball size ahead of the target: at speed 6 and target 236 it
                // still goes from 266 to 272, but not on to 278.
                if ((pusher->waypoint + pushSpeed) - target <= GameConfig::ballSize)
                    MoveBall(a, pusher->waypoint + pushSpeed, 1, kPushBalls);
            }
            shot->waypoint = target;
            // The aim is taken afresh on each tick because the target moves along with the chain.
            const float g = Utility::GetAngle(shot->x(), shot->y(), p.x, p.y) * 0.017453292f;
            shot->SetFlashPostion(shot->x() + std::sin(g) * pushSpeed, shot->y() - std::cos(g) * pushSpeed);
        }
        k += 1;
    }
}

// --- Runs, gaps and combos

bool BallLine::CheckRemove(Ball* ball, std::optional<std::string_view> caller) {
    if (!ball || !level) return false;
    const int color = ball->ballColor();
    // Balls up to 45 waypoints apart count as neighbours, 9 more than a ball size.
    const float maxInside = 2 * GameConfig::ballRadius + GameConfig::ballRadiusRadius;  // 45
    // The run as [first, last] index: a run is always a contiguous stretch.
    int runFirst = -1, runLast = -1;
    bool holdsBall = false;
    const int n = BallCount();
    for (int i = 0; i < n; ++i) {
        Ball* x = balls[static_cast<size_t>(i)].Get();
        Ball* a = i == 0 ? x : balls[static_cast<size_t>(i - 1)].Get();
        if (!x || !a) continue;
        const bool joins = x->ballColor() == color &&
                           (i == 0 || a->waypoint - x->waypoint <= maxInside || a->ballColor() != x->ballColor());
        if (joins) {
            if (runFirst < 0) runFirst = i;
            runLast = i;
            if (x == ball) holdsBall = true;
        } else {
            // Another colour or a gap ends a run. If the run held the ball in question the search
            // is over; otherwise it is forgotten and the search goes on towards the rear.
            if (holdsBall) break;
            runFirst = runLast = -1;
            holdsBall = false;
        }
    }
    const int runSize = runFirst < 0 ? 0 : runLast - runFirst + 1;
    const bool afterShot = caller && *caller == kPushBalls;
    if (runSize < 3) {
        if (afterShot) level->chainBonus = 0;
        combo = 0;
        // No burst, but the new arrangement may have equal colours on both sides of a gap, which
        // then has to close. After a burst the gap check waits for the pop of the ball marked
        // snapMe.
        CheckSnap();
        return false;
    }

    int multiplier = 1;
    int shown = 0;
    const char* label = "";
    if (afterShot) {
        level->chainBonus += 1;
        level->maxChainStat = std::max(level->maxChainStat, level->chainBonus);
        // Shots that burst in a row pay normally up to the fourth; from the fifth on their number
        // is the multiplier.
        if (level->chainBonus >= 5) {
            multiplier = level->chainBonus;
            label = "Chain";
            shown = level->chainBonus;
        }
    } else {
        // A burst from a closing gap pays singly when the count was 0; after a shot it was 1, so
        // the first such burst is a double, the next a triple.
        const int c = combo;
        combo = c + 1;
        if (c >= 1) {
            multiplier = c + 1;
            level->combosStat += 1;
            shown = combo;
            level->maxCombosStat = std::max(level->maxCombosStat, combo);
            label = "Combo";
        }
    }
    // Every ball of the run carries this amount: 4 balls at multiplier 5 give each 20 times the
    // base score.
    const int perBall = runSize * GameConfig::BaseScore * multiplier;
    const int middle = RoundHalfEven(static_cast<float>(runSize - 1) * 0.5f);

    // From the rear of the run to its front, so erasing one ball leaves the indices still to come
    // valid, and lastRemovedWaypoint ends up as that of the run's front ball.
    for (int j = runSize - 1; j >= 0; --j) {
        const int index = runFirst + j;
        Ball* b = balls[static_cast<size_t>(index)].Get();
        if (!b) {
            balls.erase(balls.begin() + index);
            continue;
        }
        if (j == 0) b->snapMe = true;
        b->comboNum = shown;
        b->newPoints = perBall;
        if (j == middle) b->pointsDisplay = label;
        if (b->_currentframe < 48) b->gotoAndStop2("pop");
        b->ballLineIndex = myIndex;
        // Called while the ball is still in the list, so the front ball a backwards marker
        // measures from can belong to this very run.
        if (b->powerUp) StartPowerUp(*b);
        lastRemovedWaypoint = b->waypoint;
        balls.erase(balls.begin() + index);
    }
    level->PlaySound(GameConfig::CurshClip, 1, 0);
    level->PlaySound(GameConfig::CurshClip + std::clamp(combo, 1, 5), 1, 0);
    return true;
}

void BallLine::CheckSnap() {
    const int n = BallCount();
    if (n == 0) return;
    const float gap = GameConfig::ballSize + 1;  // 37
    int a = n - 2;
    while (a >= 0) {
        Ball* ahead = balls[static_cast<size_t>(a)].Get();
        Ball* behind = balls[static_cast<size_t>(a + 1)].Get();
        if (ahead && behind && ahead->waypoint - behind->waypoint > gap && ahead->ballColor() == behind->ballColor()) {
            // f moves forward to the front of the unbroken stretch ahead of the gap. With balls at
            // 300, 264 and 100, the last two of one colour, the entry is front 0, behind 2, target
            // 136.
            int f = a;
            while (f - 1 >= 0) {
                Ball* fb = balls[static_cast<size_t>(f - 1)].Get();
                Ball* fa = balls[static_cast<size_t>(f)].Get();
                if (!fb || !fa || fb->waypoint - fa->waypoint > gap) break;
                f -= 1;
            }
            snapBalls.push_back({f, a + 1, behind->waypoint + GameConfig::ballSize});
            a = f - 2;
        } else {
            a -= 1;
        }
    }
}

void BallLine::SnapBalls() {
    if (snapBalls.empty()) return;
    const int n = BallCount();
    // One gap closes at a time, oldest first. The entry is a copy because it is still needed after
    // its erasure from the list is possible.
    SnapEntry entry = snapBalls.front();
    if (entry.front > n - 1) {
        // The chain shrank since the gap was seen: the gap is gone with it
        // (a burst records its own gaps again when it is paid).
        snapBalls.erase(snapBalls.begin());
        return;
    }
    Ball* front = balls[static_cast<size_t>(entry.front)].Get();
    // The joint is the ball right before the gap; its arrival decides when the gap is closed.
    Ball* joint = (entry.behind - 1 >= 0 && entry.behind <= n) ? balls[static_cast<size_t>(entry.behind - 1)].Get() : front;
    if (!front || !joint) {
        snapBalls.erase(snapBalls.begin());
        return;
    }
    front->speed = static_cast<float>(-snapSpeed);
    float target = entry.target;
    // In a combo the part is pulled past contact and knocks the balls behind it back: by 36
    // waypoints at combo 2, by 72 at 3.
    if (combo >= 2) target = target + GameConfig::ballSize - static_cast<float>(combo * GameConfig::ballSize);
    if (joint->waypoint > target) {
        // The front ball of the part is moved, and MoveBall hands the movement back ball by ball
        // until it reaches the joint.
        MoveBall(entry.front, front->waypoint - static_cast<float>(snapSpeed), -1, kSnapBalls);
        return;
    }
    front->speed = 0;
    snapBalls.erase(snapBalls.begin());
    // No caller name is given, so a burst here counts towards the combo and leaves the row of
    // bursting shots alone.
    CheckRemove(joint, std::nullopt);
}

// --- Power-ups

void BallLine::AddPowerUp() {
    const int n = BallCount();
    if (n == 0 || !rootMovie || !level) return;
    Ball* ball = BallAt(level->Rand(0, n - 1));
    // A ball that already has a marker keeps it; no other ball is picked in its place.
    if (!ball || ball->powerUp) return;
    const char* kind = PowerBall::KindOf(level->Rand(0, 2));
    PowerBall* marker = rootMovie->AddPower();
    if (!marker) return;
    marker->init(kind);
    marker->gameObject().SetParent(&ball->gameObject());
    marker->gameObject().SetLocalPosition({0, 0, 0});
    // Taken from the same clock PowerUpUpkeep reads, which sends the marker away after 20 seconds
    // on it.
    marker->addTime = level->StopWatchMs();
    ball->powerUp = marker->SelfRef<PowerBall>();
}

void BallLine::PowerUpUpkeep(Ball& ball, int roundedWaypoint) {
    PowerBall* marker = ball.powerUp.Get();
    if (!marker) return;
    if (level->StopWatchMs() - marker->addTime >= 20000) {
        marker->goAway = true;
    } else if (rootMovie && !rootMovie->AnimateBall) {
        // Balls that are not animated are not turned by RollBall, so the marker is turned instead,
        // by the direction to the point one ball size back on the track.
        const int back = roundedWaypoint - GameConfig::ballSize;
        const Waypoint& p = points[static_cast<size_t>(std::clamp(back, 0, static_cast<int>(points.size()) - 1))];
        ball.TmpR(Utility::GetAngle(ball.x(), ball.y(), p.x, p.y) + 90);
    }
}

void BallLine::StartPowerUp(Ball& ball) {
    PowerBall* marker = ball.powerUp.Get();
    if (!marker) return;
    const std::string& type = marker->Type;
    if (type == PowerBall::kBackwards) {
        backupBallsWaypointReached = false;
        Ball* front = BallAt(0);
        // The goal is 400 waypoints behind the front ball and not below 0: from 1000 back to 600,
        // from 300 to 0.
        const int to = front ? static_cast<int>(front->waypoint) - 400 : 0;
        backupBallsToWaypoint = std::max(0, to);
        backupBalls = true;
        level->PlaySound(GameConfig::BackClip, 1, 0.3f);
    } else if (type == PowerBall::kBoom) {
        if (BoomEffect* boom = rootMovie ? rootMovie->AddBoomEffect() : nullptr) {
            boom->init(rootMovie, myIndex, ball.x(), ball.y());
        }
        level->PlaySound(GameConfig::BombClip, 1, 0.3f);
    } else if (type == PowerBall::kSlowDown) {
        slowDownBallEffectOn = true;
        // Measured on the clock DriveChain tests. A second marker restarts the 5 seconds instead
        // of adding to them.
        slowDownBallEffectEndTime = NowMs() + 5000;
    }
}

void BallLine::clear() {
    // Only the handles are dropped; unlike StageBalls, nothing is disposed here. With the page and
    // the waypoints gone, AddBall makes nothing and EnterFrame ends before the chain moves.
    balls.clear();
    colorsInLine.My.clear();
    knockbackBalls.clear();
    rootMovie = nullptr;
    points.clear();
    snapBalls.clear();
    pushBalls.clear();
    arrows.clear();
    StarAry.clear();
}
