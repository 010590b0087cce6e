#pragma once
// --- Level: one play of one level
// Made by the gameplay page for the chosen level name. Asks the level table
// for its map and difficulty, starts the loading screen that builds the
// tracks, and from then on runs the level tick (EnterFrame): shots fly and
// are handed to the chains they hit, every chain takes its step, the colours
// still on the tracks are gathered, and the level is won or lost.
//
// A plain object, owned by the page. It owns its chains, and disposes its
// cannons and coin (sprites made by the page) when cleared. All positions
// are design coordinates (800 x 480, y down); "ms" is game time x 1000.
//
// Sections (Level.cpp): start of a play / the level tick / scoring / end of
// a level / cannons / coins / clear.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/MyArray.h"
#include "platform/Handle.h"

class Ball;
class BallLine;
class BaseSprite;
class Connon;
class MainPage;
class coinScript;

class Level {
public:
    explicit Level(MainPage* _rootMovie);
    ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // --- Fields (in the order the game's record keeps them)
    MainPage* rootMovie = nullptr;
    int activeCannonIndex = 0;
    int cannonBallSpeed = 25;
    bool levelLoaded = false;
    int levelPoints = 0;
    bool loseLevel = false;
    int stageIndex = 0;
    int levelIndex = 0;
    bool reachedScoreStop = false;
    platform::Ref<coinScript> coin;
    bool dangerOn = false;
    bool dangerPrevious = false;
    bool youWin = false;
    float gaugePct = 0;
    bool shownLevelCompleteDialog = false;
    bool shownYouLoseDialog = false;
    int endLevelAnimationFrameCnt = 0;
    float endLevelAnimationFrameTimer = 0;
    bool endLevelAnimationDone = false;
    bool allIntrosDone = false;
    float loseLevelTimer = 0;
    bool endLevelAnimationCalled = false;
    int chainBonus = 0;
    int startTime = 0;
    int levelTimeStat = 0;
    int combosStat = 0;
    int maxCombosStat = 0;
    int maxChainStat = 0;
    int coinsHitStat = 0;
    int levelId = -1;
    std::string levelName;
    std::vector<std::unique_ptr<BallLine>> ballLines;
    std::string backgroundScreen;
    float stopScore = 0;
    int numBallColors = 4;
    float levelSpeed = 1;
    float levelMaxSpeed = 1;
    float levelMinSpeed = 1;
    bool calmTry = false;           // a calm try: the chains at CalmSeas::kSpeed of the table's speeds
    int repeatOdds = 6;
    float scoreStopBackupDistancePct = 0;
    std::vector<platform::Ref<Connon>> cannons;
    std::vector<std::string> coinLocations;   // "x,y"
    platform::Ref<Connon> activeCannon;
    MyArray allColorsInLine;
    int gamePoints = 0;
    int extraLifePointCounter = 0;
    int extraLifeAt = 30000;
    int bgIndex = 0;
    int endAddScore = 50;

    // --- Start of a play
    void Init();
    void AddBallLine(std::unique_ptr<BallLine> ballLine);
    void AddBgLocation(float p_x, float p_y);

    // --- The level tick
    bool MyHitTest(BaseSprite& shape1, BaseSprite& shape2, bool shape2IsBall);
    void EnterFrame();
    int GetTotalBallCount() const;

    // --- End of a level
    void LoseLevel();
    bool EndLevelBonusAnimation();
    void ShowLevelCompleteDialog();
    void GameOver();
    void YouLoseHandle() {}

    // --- Scoring
    void ExplodeBall(bool snapMe, int ballLineIndex, int newPoints, const std::string& pointsDisplay,
                     int ComboNum, int ballColor, float xCoord, float yCoord);
    void AddPoints(int newPoints);

    // --- Cannons
    Connon* AddCannon(float p_x, float p_y, float ro);
    void SwitchToCannon(int cannonIndex);
    void AddBallToCannon(Connon& cannon, int ballColor);
    void CheckCannonColors();
    int GetColor();

    // --- Coins
    void AddCoinLocation(float p_x, float p_y);
    // A coin place the screen shows, inside the page's play area.
    bool CoinPlaceInPlay(float x, float y) const;
    void AddCoin();
    void TimeoutCoin();
    void CoinHideCallBack();

    // --- End of the page
    void clear();

    // --- Shared helpers for the chains, cannons and effects
    void PlaySound(int id, float volume, float wait) const;
    double NowMs() const;
    int Rand(int min, int max) const;       // both ends included, the run's random source
    float StopWatchMs() const;              // the page stopwatch's elapsed time (0 without one)
    // Ticks run so far in this play (the simulator's and tests' clock).
    long ticks = 0;

private:
    // The level tick's steps, in the order EnterFrame runs them.
    void TickCannons();
    void UpdateGauge();
    int TickChains();
    void CheckWon(int ballsOnTracks);
    void CheckLost(int ballsOnTracks);
    void CannonTick(Connon& cannon);
    void InsertShot(Ball& shot, Connon& cannon, BallLine& line, int hitIndex);
};
