/*
 * Plays one level without a display and reports it as JSON lines. Run builds the runner and the
 * page, then for each frame collects touches from a bot or the input log, passes them to the page,
 * steps the runner once and looks at the resulting level. LoadFiles must come before Run, since it
 * fills the touch log and the setup that Run uses. Once the level has loaded, Stage applies the
 * setup a single time and leaves colour queues that ReloadColours works through after later
 * frames. Touches, shots and ticks gathered on the way end up in the trace, the hashes and the
 * final line.
 */
#include "play/Simulator.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "flow/GameData.h"
#include "flow/LevelConfig.h"
#include "foundation/CoordinateSystem.h"
#include "foundation/ScreenAdaptation.h"
#include "gameplay/Ball.h"
#include "gameplay/BallLine.h"
#include "gameplay/Connon.h"
#include "gameplay/Level.h"
#include "gameplay/LevelHash.h"
#include "gameplay/MainPage.h"
#include "gameplay/PowerBall.h"
#include "gameplay/coinScript.h"
#include "platform/Engine.h"
#include "play/Json.h"
#include "flow/CalmSeas.h"
#include "content/baseleveldata.h"
#include "foundation/Utility.h"

namespace sim {

using touchlog::TouchEvent;
using touchlog::TouchKind;

// --- Set-up

Simulator::Simulator(Options options) : options_(std::move(options)) {
    // Both players are built with the run's seed whatever the options say; Run decides which one
    // is asked.
    Bot::Settings settings;
    settings.seed = options_.seed;
    bot_ = Bot(settings);
    HumanBot::Settings person;
    person.seed = options_.seed;
    human_ = HumanBot(person);
    // Stays null without --view-stats, and the later uses test for that.
    if (options_.viewStats) viewStats_ = std::make_unique<ViewStats>();
}

Simulator::~Simulator() = default;

// A read failure gets the option's name put in front. ParseSetup already names the file and line
// in its own messages, so its error passes unchanged. An option that was not given leaves its data
// untouched.
bool Simulator::LoadFiles(std::string& error) {
    std::string text;
    if (!options_.inputPath.empty()) {
        if (!touchlog::ReadFile(options_.inputPath, text, error)) {
            error = "--input: " + error;
            return false;
        }
        if (!ParseTouchLog(text, options_.inputPath, input_, error)) return false;
    }
    if (!options_.setupPath.empty()) {
        if (!touchlog::ReadFile(options_.setupPath, text, error)) {
            error = "--setup: " + error;
            return false;
        }
        if (!ParseSetup(text, options_.setupPath, setup_, error)) return false;
    }
    return true;
}

// "running" covers three cases: no page yet, a level still in play, and a run that reached its
// time limit undecided. A win is tested first and takes precedence should both flags be set.
std::string Simulator::outcome() const {
    const Level* level = page_ ? page_->level.get() : nullptr;
    if (!level) return "running";
    if (level->youWin) return "won";
    // A lost level can no longer be won, even while its chains still rush in.
    if (level->loseLevel) return "lost";
    return "running";
}

// --- Staging

bool Simulator::Stage(std::string& error) {
    // Runs once, from Run, after the level has loaded. Chains must be staged before powers,
    // because a marker is attached to a ball that StageBalls has put in place. A failure leaves
    // the earlier changes standing, and Run then ends with BadInput.
    Level& level = *page_->level;
    const std::string where = options_.setupPath.empty() ? "setup" : options_.setupPath;
    for (const StagedField& f : setup_.fields) {
        const double v = f.value;
        if (f.name == "levelMaxSpeed") level.levelMaxSpeed = static_cast<float>(v);
        else if (f.name == "levelMinSpeed") level.levelMinSpeed = static_cast<float>(v);
        else if (f.name == "stopScore") level.stopScore = static_cast<float>(v);
        else if (f.name == "levelPoints") level.levelPoints = static_cast<int>(v);
        else if (f.name == "chainBonus") level.chainBonus = static_cast<int>(v);
        else if (f.name == "numBallColors") level.numBallColors = std::clamp(static_cast<int>(v), 1, 8);
        else if (f.name == "repeatOdds") level.repeatOdds = std::max(1, static_cast<int>(v));
        else if (f.name == "maxBallCount") page_->maxBallCount = static_cast<int>(v);
    }
    for (const StagedChain& c : setup_.chains) {
        // Only the upper bound is tested, since ParseSetup refuses negative indices.
        if (c.index >= static_cast<int>(level.ballLines.size())) {
            error = where + ": chain " + std::to_string(c.index) + " does not exist: level " + options_.level +
                    " has " + std::to_string(level.ballLines.size()) + " chain(s)";
            return false;
        }
        BallLine& line = *level.ballLines[static_cast<size_t>(c.index)];
        // A ball beyond this is swallowed by the hole at once.
        const float last = static_cast<float>(line.points.size()) - 18;
        // A track of 500 points gives a limit of 482: a ball at 482 passes, one at 482.5 is
        // refused. The whole list is checked before StageBalls, so a bad entry does not leave this
        // chain half replaced.
        for (size_t i = 0; i < c.balls.size(); ++i) {
            if (c.balls[i].second > last) {
                error = where + ": chain " + std::to_string(c.index) + " ball " + std::to_string(i) + " at waypoint " +
                        std::to_string(c.balls[i].second) + " is past the hole (the track has " +
                        std::to_string(line.points.size()) + " waypoints)";
                return false;
            }
        }
        line.StageBalls(c.balls);
    }
    for (const StagedPower& p : setup_.powers) {
        // The index needs no test here: ParseSetup ties a power to an earlier chain line, and that
        // chain has just passed the check above.
        BallLine& line = *level.ballLines[static_cast<size_t>(p.chain)];
        Ball* ball = line.BallAt(p.ball);
        PowerBall* marker = ball ? page_->AddPower() : nullptr;
        // Without a ball or a marker the power is skipped and staging goes on, with no error.
        if (!marker) continue;
        marker->init(p.kind);
        marker->gameObject().SetParent(&ball->gameObject());
        marker->gameObject().SetLocalPosition({0, 0, 0});
        marker->addTime = level.StopWatchMs();
        ball->powerUp = marker->SelfRef<PowerBall>();
    }
    for (const StagedCannon& c : setup_.cannons) {
        if (c.index >= static_cast<int>(level.cannons.size())) {
            error = where + ": cannon " + std::to_string(c.index) + " does not exist: level " + options_.level +
                    " has " + std::to_string(level.cannons.size()) + " cannon(s)";
            return false;
        }
        Connon* cannon = level.cannons[static_cast<size_t>(c.index)].Get();
        if (!cannon) continue;
        // A ball already in the cannon is recoloured; an empty cannon gets a new one. Either way
        // the first listed colour is used up here.
        if (Ball* b = cannon->ball.Get()) {
            b->ballColor(c.colours.front());
        } else {
            level.AddBallToCannon(*cannon, c.colours.front());
        }
        // For "cannon 0 3 5 1" the loaded ball takes 3 and the queue keeps 5 and 1. `lastBall` is
        // read after the loading step, so that ReloadColours does not spend 5 on the ball that
        // already has its colour.
        ColourQueue q;
        q.cannon = c.index;
        q.colours.assign(c.colours.begin() + 1, c.colours.end());
        q.lastBall = cannon->ball.Object();
        queues_.push_back(std::move(q));
    }
    return true;
}

// Gives each staged cannon's fresh balls the listed colours, in turn.
void Simulator::ReloadColours() {
    // Recognises a reload by the cannon holding a different ball object than last time. A cannon
    // whose shot is out is passed over. The new ball is remembered even when the list is used up,
    // and from then on balls keep the colour the game gave them.
    Level& level = *page_->level;
    for (ColourQueue& q : queues_) {
        Connon* cannon = level.cannons[static_cast<size_t>(q.cannon)].Get();
        if (!cannon || cannon->Out) continue;
        Ball* ball = cannon->ball.Get();
        if (!ball || cannon->ball.Object() == q.lastBall) continue;
        q.lastBall = cannon->ball.Object();
        if (q.next < q.colours.size()) ball->ballColor(q.colours[q.next++]);
    }
}

// Counts changes of `Out` from false to true, so a shot that stays out for many frames counts
// once: false, true, true, false, true makes two shots. The resize fills new entries with false
// and keeps the existing ones.
void Simulator::CountShots() {
    const Level& level = *page_->level;
    wasOut_.resize(level.cannons.size(), false);
    for (size_t i = 0; i < level.cannons.size(); ++i) {
        const Connon* c = level.cannons[i].Get();
        const bool out = c && c->Out;
        if (out && !wasOut_[i]) ++shots_;
        wasOut_[i] = out;
    }
}

// --- The frame loop

Simulator::Status Simulator::Run(std::ostream& out, std::string& error) {
    // The facades start fresh for every run, as in a new process.
    GameData::Reset();
    LevelConfig::Reset();
    CoordinateSystem::Reset();
    ScreenAdaptation::ResetStatics();

    runner_ = std::make_unique<platform::HeadlessRunner>(options_.seed, options_.fps);
    // Assigned even when false, because the value is static and would otherwise carry over from an
    // earlier run.
    CalmSeas::nextTry = options_.calm;
    // Stays empty without --cannons. With it, the loader wraps the normal lookup and swaps the
    // cannon text; a null map is passed on as it is. The lambda holds its own copy of the text.
    std::function<std::unique_ptr<baseleveldata>(std::string_view)> maps;
    if (!options_.cannons.empty())
        maps = [cannons = options_.cannons](std::string_view name) {
            auto map = Utility::GetLevelDataClass(name);
            if (map) map->cannons = cannons;
            return map;
        };
    page_ = &MainPage::Create(runner_->engine(), options_.level, maps);
    if (onPage) onPage(*page_);
    const double step = runner_->step();
    const double limit = options_.seconds ? *options_.seconds : kDefaultLimitSeconds;
    // Rounding absorbs the error of the division: 2 s at a step of 1/60 s must give 120 frames,
    // not 119. The frames spent loading count towards this limit too.
    const long lastFrame = static_cast<long>(std::llround(limit / step));

    size_t nextInput = 0;
    long lastTick = 0;
    std::vector<TouchEvent> now;
    // The counter moves in the body, right after Step. Touches therefore carry the number of the
    // frame they precede, and the `continue` while loading cannot skip the increment.
    for (frame_ = 0; frame_ < lastFrame;) {
        Level* level = page_->level.get();
        if (!level) {
            error = "level " + options_.level + ": the page made no level";
            return Status::Failed;
        }

        now.clear();
        if (beforeFrame) beforeFrame(frame_, *page_);
        // `human` is tested first because --human sets `bot` as well. Logged touches are released
        // in file order once their frame is reached, possibly several in one frame.
        if (options_.human) {
            human_.Decide(frame_, *page_, now);
        } else if (options_.bot) {
            bot_.Decide(frame_, *page_, now);
        } else {
            while (nextInput < input_.size() && input_[nextInput].frame <= frame_) now.push_back(input_[nextInput++]);
        }
        for (const TouchEvent& t : now) {
            const MainPage::Touch kind = t.kind == TouchKind::Down ? MainPage::Touch::Down
                                         : t.kind == TouchKind::Drag ? MainPage::Touch::Drag
                                                                     : MainPage::Touch::Up;
            page_->TouchDesign(kind, t.x, t.y);
            // Recorded whatever the source, with the frame number from before the step, so a
            // replay delivers the touch ahead of the same step.
            recorded_.push_back({frame_, t.kind, t.x, t.y});
        }

        runner_->Step();
        ++frame_;

        if (!level->levelLoaded) {
            // Measured in game time, so the verdict does not depend on the speed of the machine.
            if (static_cast<double>(frame_) * step > kLoadLimitSeconds) {
                error = "level " + options_.level + " (map '" + level->backgroundScreen + "') did not finish loading";
                return Status::Failed;
            }
            continue;
        }
        // Staging happens before the first trace line and hash are taken, so both already show the
        // staged situation.
        if (!staged_) {
            staged_ = true;
            loadedFrame_ = frame_;
            if (!Stage(error)) return Status::BadInput;
        }
        // Has to precede the trace and the hash, or a fresh ball would appear there with the
        // colour it had before the setup's was applied.
        ReloadColours();
        CountShots();
        if (viewStats_) viewStats_->AfterFrame(*level);
        // Output follows ticks, not frames: a frame that brings no new tick adds neither a trace
        // line nor a hash.
        if (level->ticks != lastTick) {
            lastTick = level->ticks;
            if (options_.trace) out << TraceLine() << '\n';
            if (recordHashes) tickHashes_.push_back(HashLevelState(*level));
        }
        // A win ends the run at once. A loss goes on until its dialog has been shown, so the trace
        // may hold further ticks with `loseLevel` already set.
        if (level->youWin || level->shownYouLoseDialog) break;
    }
    // Also reached when the frame limit runs out, with the outcome "running". The line is kept as
    // well as written.
    finalLine_ = FinalLine();
    out << finalLine_ << '\n';
    out.flush();
    return Status::Ok;
}

// --- JSON lines

std::string Simulator::TraceLine() const {
    // Needs the page and its level to exist. The arrays follow the level's own order, so a
    // position in the output is the index in the game.
    const Level& level = *page_->level;
    JsonWriter j;
    j.BeginObject();
    j.Field("tick", level.ticks);
    j.Field("levelPoints", level.levelPoints);
    j.Field("chainBonus", level.chainBonus);
    j.Field("reachedScoreStop", level.reachedScoreStop);
    j.Field("loseLevel", level.loseLevel);
    j.Field("youWin", level.youWin);
    j.Field("allIntrosDone", level.allIntrosDone);
    j.Key("chains").BeginArray();
    for (const auto& line : level.ballLines) {
        j.BeginObject();
        j.Key("balls").BeginArray();
        for (const auto& ref : line->balls) {
            const Ball* b = ref.Get();
            // A missing ball is written as null instead of being dropped, which keeps the later
            // balls at their index.
            if (!b) {
                j.Null();
                continue;
            }
            j.BeginObject();
            j.Field("color", b->ballColor());
            j.Field("waypoint", b->waypoint);
            // The key is present even without a marker, so the ball objects all have the same
            // fields.
            if (const PowerBall* p = b->powerUp.Get()) j.Field("power", p->Type);
            else j.Key("power").Null();
            j.EndObject();
        }
        j.EndArray();
        j.Field("combo", line->combo);
        j.Field("snapBalls", static_cast<int>(line->snapBalls.size()));
        j.Field("pushBalls", static_cast<int>(line->pushBalls.size()));
        j.EndObject();
    }
    j.EndArray();
    j.Key("cannons").BeginArray();
    for (const auto& ref : level.cannons) {
        const Connon* c = ref.Get();
        if (!c) {
            j.Null();
            continue;
        }
        j.BeginObject();
        const Ball* b = c->ball.Get();
        if (b) j.Field("color", b->ballColor());
        else j.Key("color").Null();
        j.Field("Out", c->Out);
        j.Field("rotation", c->rotation());
        j.Field("active", c->Active());
        // The key is written before the choice, and one value must follow on both paths. The
        // ball's position counts as a shot only while the cannon is out.
        j.Key("shot");
        if (c->Out && b) {
            j.BeginObject().Field("x", b->x()).Field("y", b->y()).EndObject();
        } else {
            j.Null();
        }
        j.EndObject();
    }
    j.EndArray();
    j.Key("coin");
    if (const coinScript* coin = level.coin.Get()) {
        j.BeginObject().Field("x", coin->x()).Field("y", coin->y()).EndObject();
    } else {
        j.Null();
    }
    j.EndObject();
    return j.str();
}

std::string Simulator::FinalLine() const {
    const Level& level = *page_->level;
    JsonWriter j;
    j.BeginObject();
    j.Field("outcome", outcome());
    j.Field("level", options_.level);
    j.Field("levelId", level.levelId);
    j.Field("seed", static_cast<unsigned long long>(options_.seed));
    j.Field("points", level.levelPoints);
    j.Field("ticks", level.ticks);
    j.Field("frames", frame_);
    // Game time, not wall-clock time, with loading included: 600 frames at a step of 1/60 s give
    // 10.
    j.Field("seconds", static_cast<double>(frame_) * runner_->step());
    j.Field("ballsLeft", level.GetTotalBallCount());
    if (options_.human) {
        // The human player's runs feed the difficulty report, which wants the target.
        j.Field("player", std::string("human"));
        // `stopScore` is a float and a setup may give it a fraction, which the cast drops: 1500.5
        // is written as 1500.
        j.Field("target", static_cast<int>(level.stopScore));
    }
    j.Key("stats").BeginObject();
    j.Field("combosStat", level.combosStat);
    j.Field("maxCombosStat", level.maxCombosStat);
    j.Field("maxChainStat", level.maxChainStat);
    j.Field("coinsHitStat", level.coinsHitStat);
    j.Field("shots", shots_);
    // Counts single events, so a tap made of down and up adds two.
    j.Field("touches", static_cast<int>(recorded_.size()));
    j.EndObject();
    // Called after "stats" is closed but while the outer object is still open, so its output lands
    // beside "stats".
    if (viewStats_) viewStats_->Write(j);
    j.EndObject();
    return j.str();
}

}  // namespace sim
