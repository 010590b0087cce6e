#pragma once
// --- BallLine: one chain of balls on one track
// Sections (BallLine.cpp): construction and staging / track sampling and
// intro markers / the chain step / moving and pushing / inserting shots /
// runs, gaps and combos / power-ups.
//
// balls[0] is the front ball (furthest along, nearest the hole); the last
// ball entered last. Positions are real waypoint indices into `points`; two
// balls touch when their waypoints differ by 36 (GameConfig::ballSize).
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/MyArray.h"
#include "gameplay/Path.h"
#include "platform/Handle.h"

class Ball;
class Level;
class MainPage;

// A shot flying to its place in this chain.
struct PushEntry {
    platform::Ref<Ball> ball;
    int hitIndex = 0;       // index in balls of the ball it hit, kept up to date from `hitBall`
    float lastDist = -1;    // distance to the target in the previous step; -1 before the first
    int ticks = 0;          // steps flown (read by nothing)
    // The ball it hit. Another shot landing ahead of it shifts the indices
    // behind; the shot follows this ball, and falls back on the index only
    // once the ball has left the chain (burst or swallowed).
    platform::Ref<Ball> hitBall;
};

// A gap waiting to close.
struct SnapEntry {
    int front = 0;          // index of the front ball of the part ahead of the gap
    int behind = 0;         // index of the ball directly behind the gap
    float target = 0;       // waypoint of that ball at detection + 36
};

// A group of intro markers at waypoint `a`: an arrow and three dots
// (arrows) or four stars (StarAry), all hidden until the intro reveals them.
struct MarkerGroup {
    int a = 0;
    platform::ObjectRef items[4];
};

class BallLine {
public:
    BallLine(MainPage* _rootMovie, Level* level);
    ~BallLine();
    BallLine(const BallLine&) = delete;
    BallLine& operator=(const BallLine&) = delete;

    // --- Fields
    MainPage* rootMovie = nullptr;
    Level* level = nullptr;                 // the level that owns the chain
    std::vector<Waypoint> points;           // the sampled track
    // Balls short of this waypoint are inside the culvert the track comes
    // out of (or behind it) and are not drawn; 0 when there is none.
    int coveredUntil = 0;
    std::vector<SnapEntry> snapBalls;
    std::vector<PushEntry> pushBalls;
    std::vector<platform::Ref<Ball>> knockbackBalls;  // not used
    int combo = 1;
    std::vector<platform::Ref<Ball>> balls; // front first
    int myIndex = 0;
    int pushSpeed = 6;
    int snapSpeed = 15;
    std::vector<MarkerGroup> arrows;
    std::vector<MarkerGroup> StarAry;       // emptied when the intro ends
    int introFrameCnt = 0;
    bool dangerOn = false;
    bool raiseFlag = false;
    bool sentScoreStopBackup = false;
    int pushForwardCount = -1;
    bool pushForwardFound = false;
    bool slowDownBallEffectOn = false;
    float slowDownBallEffectEndTime = 0;    // ms
    bool isIntroDone = false;
    Path path;
    float numBallsStartPct = 0;
    int introArrowIndex = -1;
    int dangerZone = 0;
    int numBallsStart = 0;
    bool backupBallsWaypointReached = false;
    int backupBallsToWaypoint = 0;
    bool backupBalls = false;
    int numBallsStartAdded = 0;
    float loseBallSpeed = 40;
    float backupBallSpeed = 8;
    // How far (design units) a shot whose ball left the chain may still fly
    // to the new rear ball; one further away is dropped rather than crawl
    // across the board at the push speed.
    static constexpr float kReaimReach = 3 * 36.0f;
    float lastRemovedWaypoint = 0;
    MyArray colorsInLine;

    // --- Operations
    void EnterFrame();
    bool DoIntro();
    void DoDanger();
    void AddBall(int ballColor, int waypoint);
    Ball* MoveBall(int ballIndex, float newwaypoint, int dir, std::string_view origCaller);
    void PushBalls();
    void BackupBalls();
    void RemoveHole() {}
    void clear();
    void CalculatePoints();
    bool CheckRemove(Ball* ball, std::optional<std::string_view> caller);
    void CheckSnap();
    void SnapBalls();
    void AddPowerUp();

    // --- Headless helpers (tests, the simulator)
    // Samples the track from corner points given as numbers.
    void SetCorners(const std::vector<Waypoint>& corners);
    // Replaces every ball of the chain (and any shot flying into it) with
    // balls of these colours at these waypoints, front first. The start
    // phase counts as done, so no ball enters until the rear has moved 36.
    void StageBalls(const std::vector<std::pair<int, float>>& colorAndWaypoint);
    int BallCount() const { return static_cast<int>(balls.size()); }
    Ball* BallAt(int i) const;

private:
    // The steps of EnterFrame, in their order (BallLine.cpp, the chain step).
    void EnterBalls();
    void DriveChain();
    void PlaceBalls();
    void RollBall(Ball& ball);                    // the rolling frame and heading of a drawn ball
    Waypoint PointAt(float waypoint) const;       // the drawn point of a waypoint (rounded, clamped)
    void PowerUpUpkeep(Ball& ball, int roundedWaypoint);
    void StartPowerUp(Ball& ball);
    float NowMs() const;
};
