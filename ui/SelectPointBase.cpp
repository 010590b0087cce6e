/*
 * Sets up the map's points and thumbs from the game data and turns a touch into a level choice.
 * init compares the level with unlock_level and shows either the lock or the number, stars and
 * score. A touch starts a shake whose end calls ShakeComplete, which reports to the controller
 * unless OnTouchCancel has set cancelled_ meanwhile.
 */
#include "ui/SelectPointBase.h"

#include "flow/GameData.h"
#include "flow/LevelConfig.h"
#include "platform/Engine.h"
#include "platform/Touch.h"
#include "ui/GameControl.h"
#include "ui/GameScoreScript.h"

// --- SelectPointBase

void SelectPointBase::init(int levelid) {
    levelId = levelid;
    if (levelid <= LevelConfig::unlock_level)
        if (platform::Animator* art = BackGrooud_Obj.Get()) art->SetBool("unlock", true);
}

void SelectPointBase::Dispose() {
    Game = nullptr;
    Sprite::Dispose();
}

// --- LevelSelectThume

void LevelSelectThume::init(int levelid) {
    SelectPointBase::init(levelid);
    if (levelId > LevelConfig::unlock_level) {
        // Without its collider a locked thumb receives no touches, so OnTouchDown needs no lock
        // check.
        if (auto* col = gameObject().GetComponent<platform::Collider2D>()) col->SetEnabled(false);
        if (platform::GameObject* lock = slock.Get()) lock->SetActive(true);
    } else {
        if (GameScoreScript* n = levelNum.Get()) {
            n->init();
            n->setNumber(levelId);
        }
        if (GameScoreScript* s = ScoreNum.Get()) s->init();
        const int stars = GameData::getStarOfLevel(levelId);
        if (stars > 0) {
            platform::Animator* all[] = {star1.Get(), star2.Get(), star3.Get()};
            // With 2 stars all three objects appear and the first two light up. With none, the
            // star objects are left as they were.
            for (int k = 0; k < 3; ++k) {
                if (!all[k]) continue;
                all[k]->gameObject().SetActive(true);
                if (stars <= 3 && k < stars) all[k]->SetBool("light", true);
            }
        }
        const int best = GameData::getScoreOflevel(levelId);
        if (GameScoreScript* s = ScoreNum.Get()) {
            if (best > 0) {
                s->gameObject().SetActive(true);
                s->setNumber(best);
            } else {
                s->gameObject().SetActive(false);
            }
        }
    }
    if (levelid == LevelConfig::current_level) {
        DalayTime = 1.5f;
        // The method is found by name, so the string must match the entry in the header's handler
        // list; the same holds for "ShakeComplete".
        onEnterFrame("UpdateAnim");
    }
}

void LevelSelectThume::UpdateAnim() {
    platform::TweenArgs a;
    a.time = 0.2f;
    a.value = {0.25f, 0.25f, 0};
    engine().tweens().ShakeScale(objectRef(), a);
}

void LevelSelectThume::OnTouchDown(const platform::TouchPoint&) {
    cancelled_ = false;
    // A second press cannot start another shake while this one runs. Only a cancel switches the
    // collider back on; after a completed choice it stays off.
    if (auto* col = gameObject().GetComponent<platform::Collider2D>()) col->SetEnabled(false);
    platform::TweenArgs a;
    a.time = 0.3f;
    a.value = {0, 0.08f, 0};
    a.onComplete.method = "ShakeComplete";
    engine().tweens().ShakePosition(objectRef(), a);
}

// A swipe that starts on a thumb flips the map instead: the engine cancels
// the touch, usually well within the shake, and the level is not chosen.
void LevelSelectThume::OnTouchCancel() {
    if (cancelled_) return;
    cancelled_ = true;
    if (auto* col = gameObject().GetComponent<platform::Collider2D>()) col->SetEnabled(true);
}

void LevelSelectThume::ShakeComplete() {
    // Cancelling does not stop the tween, so its end still arrives here. The flag is used up
    // without choosing a level.
    if (cancelled_) {
        cancelled_ = false;
        return;
    }
    // The controller gets the object's name, not levelId, so renaming a thumb changes what is
    // reported.
    if (Game) Game->LevelSelectHandle(gameObject().name());
}

void LevelSelectThume::Dispose() {
    RemoveEnterFrame();
    Game = nullptr;
    SelectPointBase::Dispose();
}

// --- LevelIcon

void LevelIcon::SetLightGone(bool BOOL) {
    platform::GameObject* glow = light.Get();
    if (!glow) return;
    if (BOOL) {
        glow->SetActive(false);
        return;
    }
    // The full size is recorded only once. Read again during a pop-in, it could be 0.3 of the real
    // size, and the glow would then grow no further than that.
    if (!haveGlowScale_) {
        haveGlowScale_ = true;
        glowScale_ = glow->localScale();
    }
    glow->SetActive(true);
    // From nothing to the glow's own size, also when a pop-in is still running.
    engine().tweens().Stop(light);
    glow->SetLocalScale({0, 0, 0});
    platform::TweenArgs a;
    a.time = 0.4f;
    a.value = glowScale_;
    engine().tweens().ScaleTo(light, a);
}
