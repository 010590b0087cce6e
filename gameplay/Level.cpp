/*
 * Runs one play of a level, from the reset in Init through the tick to the win or the loss.
 * EnterFrame moves the shots first and the chains after them, then judges the result from the ball
 * count the chains left behind. Score, colours on the tracks and the end flags are shared state:
 * reachedScoreStop changes how colours are drawn, and the end flags stop cannons from loading.
 * Cannons, balls and coins are page sprites held through refs that may turn null, so they are
 * fetched again before use. Random draws happen in a fixed order, which replays depend on.
 */
#include "gameplay/Level.h"

#include "flow/CalmSeas.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "flow/GameConfig.h"
#include "flow/SoundManage.h"
#include "foundation/ScreenAdaptation.h"
#include "foundation/StopWatch.h"
#include "foundation/Utility.h"
#include "gameplay/Ball.h"
#include "gameplay/BallLine.h"
#include "gameplay/Connon.h"
#include "gameplay/Levels.h"
#include "gameplay/MainPage.h"
#include "content/MapText.h"
#include "gameplay/coinScript.h"
#include "platform/Engine.h"


Level::Level(MainPage* _rootMovie) : rootMovie(_rootMovie) {
    cannonBallSpeed = 25 * (rootMovie ? rootMovie->speedMultiplier : 1);
    allColorsInLine.My.reserve(8);
}

// Defined here because the header only forward-declares BallLine, and destroying the unique_ptrs
// in ballLines needs the full type.
Level::~Level() = default;

// --- Shared helpers

void Level::PlaySound(int id, float volume, float wait) const {
    if (rootMovie)
        if (SoundManage* sound = rootMovie->Sound()) sound->PlaySound(id, volume, wait);
}

double Level::NowMs() const { return rootMovie ? rootMovie->engine().Now() * 1000.0 : 0.0; }

// Draws from the engine's random source, so an added, dropped or reordered call shifts the later
// draws of a run and breaks its replay.
int Level::Rand(int min, int max) const {
    if (rootMovie) return Utility::randRange(rootMovie->engine().random(), min, max);
    return Utility::randRange(min, max);
}

float Level::StopWatchMs() const {
    if (rootMovie)
        if (StopWatch* watch = rootMovie->stopWatch.Get()) return watch->elapsedTime;
    return 0;
}

// --- Start of a play

void Level::Init() {
    // stageIndex, levelIndex and calmTry are inputs set before the call, so they are not reset
    // here.
    levelLoaded = loseLevel = reachedScoreStop = shownLevelCompleteDialog = shownYouLoseDialog = false;
    endLevelAnimationCalled = youWin = dangerOn = dangerPrevious = endLevelAnimationDone = allIntrosDone = false;
    levelPoints = 0;
    gaugePct = 0;
    activeCannonIndex = 0;
    loseLevelTimer = 0;
    gamePoints = extraLifePointCounter = endLevelAnimationFrameCnt = 0;
    endLevelAnimationFrameTimer = 0;
    levelTimeStat = combosStat = maxCombosStat = maxChainStat = coinsHitStat = chainBonus = startTime = 0;
    coin = nullptr;
    endAddScore = 50;
    allColorsInLine.My.clear();
    ticks = 0;

    Levels table(rootMovie);
    table.InitLevel(*this);
    // Comes after InitLevel, which fills in the table's speeds; scaling earlier would be
    // overwritten.
    if (calmTry) {
        levelMaxSpeed *= CalmSeas::kSpeed;
        levelMinSpeed *= CalmSeas::kSpeed;
    }
    // The indices count from 0 and the names from 1: stageIndex 3 with levelIndex 1 looks up
    // "4-2". An unknown name gives -1.
    levelId = table.GetLevelId(std::to_string(stageIndex + 1) + "-" + std::to_string(levelIndex + 1));
    if (rootMovie) {
        rootMovie->topLevel = levelId;
        rootMovie->levelName = levelName;
        rootMovie->ShowLoad();
    }
}

// The order of adding matters: Loading gives track i to chain i, and ExplodeBall finds a chain by
// the same index.
void Level::AddBallLine(std::unique_ptr<BallLine> ballLine) { ballLines.push_back(std::move(ballLine)); }

void Level::AddBgLocation(float p_x, float p_y) {
    // Reads bgIndex as it stands, so the caller must set it first.
    if (rootMovie) rootMovie->SetBackGround(backgroundScreen, bgIndex, p_x, p_y);
}

// --- The level tick

bool Level::MyHitTest(BaseSprite& shape1, BaseSprite& shape2, bool shape2IsBall) {
    // Two shapes touch when their centres are at most one ball size apart, whatever their real
    // outlines. A hit on a ball also plays the hit sound, so this is not a plain query: testing
    // the same pair twice would sound twice.
    const bool hit = Utility::md(shape1.x(), shape1.y(), shape2.x(), shape2.y()) <= GameConfig::ballSize;
    if (hit && shape2IsBall) PlaySound(GameConfig::HitedClip, 1, 0);
    return hit;
}

int Level::GetTotalBallCount() const {
    int total = 0;
    for (const auto& line : ballLines) total += line->BallCount();
    return total;
}

// Hands a shot over to the chain it hit. hitIndex must name a living ball of `line`, as it is used
// unchecked. Both angles are taken towards the cannon's base, one from the shot and one from the
// hit ball.
void Level::InsertShot(Ball& shot, Connon& cannon, BallLine& line, int hitIndex) {
    Ball* hit = line.BallAt(hitIndex);
    shot.rotation(0);
    shot.waypoint = hit->waypoint;
    shot.travelAngle = Utility::GetAngle(shot.x(), shot.y(), cannon.xbase, cannon.ybase);
    shot.ballToCannon = Utility::GetAngle(hit->x(), hit->y(), cannon.xbase, cannon.ybase);
    const int last = static_cast<int>(line.points.size()) - 1;
    // The places one ball ahead of and one behind the hit ball: the shot
    // goes in on the side it is nearer.
    int front = static_cast<int>(std::nearbyint(hit->waypoint + GameConfig::ballSize));
    // Near the ends of the track the two places are pulled back onto it: a ball hit at waypoint 5
    // has its rear place at 0, not at a negative index.
    if (front > last) front = last;
    int rear = static_cast<int>(std::nearbyint(hit->waypoint - GameConfig::ballSize));
    if (rear < 0) rear = 0;
    front = std::clamp(front, 0, std::max(0, last));
    rear = std::clamp(rear, 0, std::max(0, last));
    const Waypoint& frontPoint = line.points[static_cast<size_t>(front)];
    const Waypoint& rearPoint = line.points[static_cast<size_t>(rear)];
    shot.closeToFront = Utility::md(shot.x(), shot.y(), frontPoint.x, frontPoint.y) <
                        Utility::md(shot.x(), shot.y(), rearPoint.x, rearPoint.y);
    // The chain takes the ball over through pushBalls. The cannon merely forgets it; disposing it
    // here would destroy a ball the chain still has to insert.
    line.pushBalls.push_back({shot.SelfRef<Ball>(), hitIndex, -1.0f, 0, hit->SelfRef<Ball>()});
    cannon.ball = nullptr;
    cannon.Out = false;
}

// One cannon's tick, in four steps: drop a shot that left the map, reload if empty, test the
// flying shot against the coin and the chains, then move it. Testing comes before moving, so a new
// position is tested on the next tick. A cannon whose shot left the map reloads in this same tick,
// one whose shot hit something in the next.
void Level::CannonTick(Connon& cannon) {
    // Off the play area.
    if (Ball* shot = cannon.ball.Get(); shot && cannon.Out) {
        // Measured on the map, whatever the screen's crop: a replay on
        // another screen shape (the simulator's) loses the shot on the same
        // tick, so its cannon loads again on the same tick too.
        const float xmin = rootMovie ? rootMovie->xmin : 0, ymin = rootMovie ? rootMovie->ymin : 0;
        // Sprites sit shifted left by the crop; adding it back gives the map coordinate.
        const float mapX = shot->x() + MapText::ClipShift();
        if (mapX >= 800 || mapX <= xmin || shot->y() >= 480 || shot->y() <= ymin) {
            shot->Dispose();
            cannon.ball = nullptr;
            cannon.Out = false;
            // A shot that hits nothing ends the run of chain bonuses.
            chainBonus = 0;
        }
    }
    // This may leave the cannon empty once the level is ending, hence the null checks on the shot
    // below.
    if (!cannon.ball) AddBallToCannon(cannon, -1);
    Ball* shot = cannon.ball.Get();
    if (cannon.Out && shot) {
        coinScript* c = coin.Get();
        // The coin is tested before the chains, so a shot touching both takes the coin and leaves
        // the chain alone.
        if (c && MyHitTest(*shot, *c, false)) {
            coinsHitStat += 1;
            if (shot->_currentframe < 48) shot->gotoAndStop2("pop");
            c->gotoAndPlay("hitCoin");
            shot->Dispose();
            cannon.ball = nullptr;
            cannon.Out = false;
            PlaySound(GameConfig::CoinClip, 1, 0);
            AddPoints(400);
            if (rootMovie) rootMovie->ShowCoinEffect(c->x(), c->y());
        } else {
            // Chains are tried in order and their balls from index 0; the first touch wins. Both
            // loops stop there, so a shot joins one chain and sounds once.
            for (auto& line : ballLines) {
                const int n = line->BallCount();
                int hitIndex = -1;
                for (int i = 0; i < n; ++i) {
                    Ball* b = line->BallAt(i);
                    if (b && MyHitTest(*shot, *b, true)) {
                        hitIndex = i;
                        break;
                    }
                }
                if (hitIndex >= 0) {
                    InsertShot(*shot, cannon, *line, hitIndex);
                    break;
                }
            }
        }
    }
    // Fetched again because a hit above has emptied the cannon; the old pointer would move a ball
    // that now belongs to a chain or is disposed.
    shot = cannon.ball.Get();
    if (cannon.Out && shot) {
        constexpr float kRad = 0.017453292f;
        const float speed = static_cast<float>(cannonBallSpeed);
        // Angle 0 flies straight up, as y grows downwards, and positive angles lean right. At
        // speed 25 and angle 90 the shot gains 25 in x and keeps its y.
        const float y = shot->y() - std::cos(cannon.angle * kRad) * speed;
        shot->SetFlashPostion(shot->x(), y);
        const float x = shot->x() + std::sin(cannon.angle * kRad) * speed;
        shot->SetFlashPostion(x, y);
    } else if (shot) {
        // A ball not yet fired turns with its cannon.
        shot->rotation(cannon.rotation());
    }
}

// The order counts. Cannons go first, so a shot that lands is in pushBalls before its chain steps.
// CheckCannonColors needs the colours TickChains has just gathered, and both end checks use the
// ball count it returns.
void Level::EnterFrame() {
    ticks += 1;
    TickCannons();
    UpdateGauge();
    const int ballsOnTracks = TickChains();
    CheckCannonColors();
    CheckWon(ballsOnTracks);
    CheckLost(ballsOnTracks);
}

// Every cannon's part of the tick: its shot flies and lands, it reloads.
void Level::TickCannons() {
    for (auto& ref : cannons)
        if (Connon* c = ref.Get()) CannonTick(*c);
}

// The points so far against the score target; reaching it stops new balls.
void Level::UpdateGauge() {
    // A target of 0 or less keeps the gauge at 0, so it is not reached. With a target of 3000,
    // 1500 points give 0.5. Once set, reachedScoreStop holds until the next Init.
    gaugePct = stopScore > 0 ? static_cast<float>(levelPoints) / stopScore : 0;
    if (gaugePct >= 1 && !reachedScoreStop) reachedScoreStop = true;
}

// Every chain's part of the tick, with the draws for a power-up and a coin
// before it, in chain order; gathers the colours on the tracks and the
// danger flags, and starts the stopwatch once every intro is over. Returns
// the balls left on all tracks.
int Level::TickChains() {
    allColorsInLine.My.clear();
    dangerOn = false;
    int total = 0;
    bool allIntro = true;
    for (auto& line : ballLines) {
        // Read before the chain steps, so an intro that ends in this tick counts from the next
        // one. The chain's danger flag is likewise the one left by its previous step.
        const bool introDoneBefore = line->isIntroDone;
        if (line->dangerOn) {
            dangerOn = true;
            dangerPrevious = true;
        }
        if (reachedScoreStop && !line->sentScoreStopBackup) line->BackupBalls();
        // A chance of 1 in 1800 per chain and tick. This number is drawn whatever the state of the
        // level.
        if (Rand(1, 1800) == 88) line->AddPowerUp();
        // The && chain stops early, so the second number is drawn only after the intros and before
        // the score target. Moving Rand within the condition would change the sequence of draws.
        if (allIntrosDone && !reachedScoreStop && Rand(1, 1800) == 88 && !loseLevel && !youWin) AddCoin();
        TimeoutCoin();
        line->EnterFrame();
        total += line->BallCount();
        // Gathered after the step, so the list matches the balls as they now stand; a colour on
        // both tracks is entered once.
        for (int color : line->colorsInLine.My)
            if (!allColorsInLine.Contains(color)) allColorsInLine.Add(color);
        allIntro = allIntro && introDoneBefore;
    }
    if (dangerPrevious && !dangerOn) dangerPrevious = false;
    // The started stopwatch is also what lets coins appear, as AddCoin refuses while it reads 0.
    if (!allIntrosDone && allIntro) {
        allIntrosDone = true;
        if (rootMovie)
            if (StopWatch* watch = rootMovie->stopWatch.Get()) watch->StartTiming();
    }
    return total;
}

// Won: the tracks are empty after the score target was reached; the bonus
// walk runs first, then the level-complete window opens.
void Level::CheckWon(int ballsOnTracks) {
    if (ballsOnTracks == 0 && reachedScoreStop && !youWin && !loseLevel && !shownLevelCompleteDialog) {
        if (rootMovie)
            if (StopWatch* watch = rootMovie->stopWatch.Get()) watch->Stop();
        // Called again tick after tick until it returns true; the flags set below then keep the
        // window from opening twice.
        if (EndLevelBonusAnimation()) {
            youWin = true;
            shownLevelCompleteDialog = true;
            ShowLevelCompleteDialog();
        }
    }
}

// Lost: half a second after the chains have rushed into their holes, a life
// goes and the game-over window opens.
void Level::CheckLost(int ballsOnTracks) {
    // The wait and the empty tracks are both needed: a level lost at 12000 ms ends on the first
    // tick past 12500 that finds no balls. shownYouLoseDialog makes sure one life is taken, not
    // one per tick.
    if (ballsOnTracks == 0 && loseLevel && !shownYouLoseDialog && NowMs() - loseLevelTimer > 500) {
        shownYouLoseDialog = true;
        if (rootMovie) {
            rootMovie->lives -= 1;
            rootMovie->RenderNumLives();
        }
        GameOver();
    }
}

// --- End of a level

void Level::LoseLevel() {
    // A second call keeps the first time, so another chain reaching its hole does not restart the
    // wait.
    if (loseLevel) return;
    loseLevel = true;
    loseLevelTimer = static_cast<float>(NowMs());
}

// Pays for the free track in steps of 40 waypoints, on every second call. With one track of 400
// points last cleared at 200, the walk stops at 360: it pays 51, 52, 53 and 54 at 200, 240, 280
// and 320, 210 points together. The next step finds nothing to pay, plays the closing sound and
// notes the time; the result turns true more than 1000 ms later.
bool Level::EndLevelBonusAnimation() {
    // From here on AddBallToCannon loads nothing.
    endLevelAnimationCalled = true;
    if (endLevelAnimationDone) return NowMs() - endLevelAnimationFrameTimer > 1000;
    endLevelAnimationFrameCnt += 1;
    if (endLevelAnimationFrameCnt % 2 == 1) return false;
    endAddScore += 1;
    bool stepped = false;
    for (auto& line : ballLines) {
        const float end = static_cast<float>(line->points.size()) - 40;
        if (line->lastRemovedWaypoint < end) {
            const int at = std::clamp(static_cast<int>(line->lastRemovedWaypoint), 0,
                                      std::max(0, static_cast<int>(line->points.size()) - 1));
            // Two chains still walking are paid the same amount in one step, since endAddScore
            // rises per step and not per chain.
            AddPoints(endAddScore);
            if (rootMovie && !line->points.empty()) {
                const Waypoint& p = line->points[static_cast<size_t>(at)];
                rootMovie->ShowPoints(p.x, p.y, endAddScore, "", -1, 0);
            }
            PlaySound(GameConfig::CurshClip, 1, 0.1f);
            stepped = true;
        }
        line->lastRemovedWaypoint += 40;
    }
    if (stepped) return false;
    if (endLevelAnimationFrameTimer != 0) return true;
    PlaySound(GameConfig::LevelCompletedClip, 1, 2);
    endLevelAnimationDone = true;
    endLevelAnimationFrameTimer = static_cast<float>(NowMs());
    return false;
}

void Level::ShowLevelCompleteDialog() {
    if (rootMovie) rootMovie->showCompleted();
}

void Level::GameOver() {
    PlaySound(GameConfig::LostClip, 1, 0.1f);
    if (rootMovie) rootMovie->showGameOverWin();
}

// --- Scoring

void Level::ExplodeBall(bool snapMe, int ballLineIndex, int newPoints, const std::string& pointsDisplay,
                        int ComboNum, int ballColor, float xCoord, float yCoord) {
    // Snapping and scoring are independent: an index outside the list skips the snap, and -1
    // points skip both the score and the pop-up.
    if (snapMe && ballLineIndex >= 0 && ballLineIndex < static_cast<int>(ballLines.size()))
        ballLines[static_cast<size_t>(ballLineIndex)]->CheckSnap();
    if (newPoints != -1) {
        AddPoints(newPoints);
        if (rootMovie) rootMovie->ShowPoints(xCoord, yCoord, newPoints, pointsDisplay, ComboNum, ballColor);
    }
}

// Coins, bursts and the bonus walk all score through here. levelPoints feeds the gauge, while
// gamePoints is the number the page shows.
void Level::AddPoints(int newPoints) {
    levelPoints += newPoints;
    gamePoints += newPoints;
    if (rootMovie) rootMovie->SetScore(gamePoints);
    extraLifePointCounter += newPoints;
}

// --- Cannons

Connon* Level::AddCannon(float p_x, float p_y, float ro) {
    if (!rootMovie) return nullptr;
    Connon* cannon = rootMovie->AddConnon(p_x, p_y, ro);
    if (!cannon) return nullptr;
    // The index is the cannon's place in the list, which SwitchToCannon looks up, so removing or
    // reordering entries would break the match.
    cannon->cannonIndex = static_cast<int>(cannons.size());
    cannons.push_back(cannon->SelfRef<Connon>());
    return cannon;
}

void Level::SwitchToCannon(int cannonIndex) {
    if (cannonIndex < 0 || cannonIndex >= static_cast<int>(cannons.size())) {
        if (rootMovie)
            rootMovie->engine().log().Write("SwitchToCannon: no cannon " + std::to_string(cannonIndex) + " on this map");
        return;
    }
    // Switching off comes first, so choosing the cannon that is already active still leaves it on.
    if (Connon* current = activeCannon.Get()) current->Active(false);
    activeCannonIndex = cannonIndex;
    activeCannon = cannons[static_cast<size_t>(cannonIndex)];
    if (Connon* c = activeCannon.Get()) c->Active(true);
}

// A ballColor of -1 asks GetColor for one. The call does nothing once the level is ending, so
// callers must expect an empty cannon.
void Level::AddBallToCannon(Connon& cannon, int ballColor) {
    if (endLevelAnimationCalled || loseLevel || youWin || !rootMovie) return;
    if (ballColor == -1) ballColor = GetColor();
    Ball* ball = rootMovie->AddBall(1);
    if (!ball) return;
    ball->ballColor(ballColor);
    ball->init(cannon.x(), cannon.y(), rootMovie);
    ball->waypoint = 1;
    ball->speed = 0;
    cannon.ball = ball->SelfRef<Ball>();
    cannon.Out = false;
}

// Before the score target the colour is any of the level's: with 4 colours, Rand(1, 4) - 1 gives 0
// to 3. Afterwards it comes from those still on the tracks, so that the player can clear them; an
// empty list gives 0.
int Level::GetColor() {
    if (!reachedScoreStop) return Rand(1, numBallColors) - 1;
    const int count = allColorsInLine.Count();
    if (count == 0) return 0;
    return allColorsInLine.Get(Rand(0, count - 1));
}

// After the target, swaps a ball whose colour has left the tracks, as it could match nothing
// there. A shot in flight is still the cannon's ball, so it is swapped too.
void Level::CheckCannonColors() {
    if (!reachedScoreStop) return;
    for (auto& ref : cannons) {
        Connon* cannon = ref.Get();
        if (!cannon) continue;
        Ball* ball = cannon->ball.Get();
        if (ball && !allColorsInLine.Contains(ball->ballColor())) {
            ball->Dispose();
            cannon->ball = nullptr;
            AddBallToCannon(*cannon, -1);
        }
    }
}

// --- Coins

void Level::AddCoinLocation(float p_x, float p_y) {
    coinLocations.push_back(MapText::FormatPoint(p_x, p_y));
    if (rootMovie && !CoinPlaceInPlay(p_x, p_y))
        rootMovie->engine().log().Write("coin place " + coinLocations.back() + " of map " + backgroundScreen +
                                        " lies outside the play area; it is never chosen");
}

bool Level::CoinPlaceInPlay(float x, float y) const {
    if (!rootMovie) return true;
    // Map coordinates, the same on every screen shape: which places are
    // drawn from is a rule of the game, so a run replays on any screen.
    return x >= rootMovie->xmin && x <= rootMovie->xmax && y >= rootMovie->ymin && y <= rootMovie->ymax;
}

void Level::AddCoin() {
    // One coin at a time: the slot must be free, and the stopwatch running.
    if (coinLocations.empty() || StopWatchMs() <= 0 || coin || !rootMovie) return;
    // Only places inside the play area are drawn from: a coin off the screen
    // could not be hit and would hold the coin slot for its whole life.
    std::array<Waypoint, 16> usable{};
    int count = 0;
    for (const std::string& text : coinLocations) {
        float px = 0, py = 0;
        // The first 16 usable places are kept; later ones are passed over.
        if (count < static_cast<int>(usable.size()) && MapText::ParsePoint(text, px, py) && CoinPlaceInPlay(px, py))
            usable[static_cast<size_t>(count++)] = {px, py};
    }
    if (count == 0) return;
    const Waypoint& place = usable[static_cast<size_t>(Rand(0, count - 1))];
    const float fx = place.x, fy = place.y;
    coinScript* c = rootMovie->AddCoinUI();
    if (!c) return;
    c->init();
    c->Tmp_level = this;
    // Stopwatch time, the same clock TimeoutCoin compares with.
    c->addTime = StopWatchMs();
    // A whole map unit, then moved with the crop as the tracks and cannons
    // are (so it sits where the simulator, uncropped, has it among them).
    c->SetFlashPostion(static_cast<float>(static_cast<int>(fx)) - MapText::ClipShift(),
                       static_cast<float>(static_cast<int>(fy)));
    coin = c->SelfRef<coinScript>();
}

void Level::TimeoutCoin() {
    coinScript* c = coin.Get();
    // A coin added at 10000 ms starts its timeout animation once the stopwatch passes 40000.
    if (c && StopWatchMs() - c->addTime > 30000) c->gotoAndPlay("coinTimeout");
}

// Frees the coin slot, so AddCoin can place another.
void Level::CoinHideCallBack() {
    if (coinScript* c = coin.Get()) c->Dispose();
    coin = nullptr;
}

// --- End of the page

void Level::clear() {
    for (auto& ref : cannons)
        if (Connon* c = ref.Get()) c->Dispose();
    for (auto& line : ballLines) line->clear();
}
