#include "gameplay/TargetBar.h"

#include <algorithm>

#include "content/LevelStarTable.h"
#include "gameplay/Level.h"
#include "gameplay/LevelStars.h"
#include "gameplay/MainPage.h"
#include "foundation/ScreenAdaptation.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "ui/GameScoreScript.h"

namespace {

platform::GameObject& Quad(platform::GameObject& parent, const char* name, const char* texture, float w, float h,
                           float dx, int order) {
    platform::GameObject& o = parent.scene().Create(name, &parent);
    o.SetLocalPosition({dx / 100, 0, 0});
    auto* r = o.AddComponent<platform::SpriteRenderer>();
    r->texture = texture;
    r->size = {w / 100, h / 100, 0};
    r->sortingLayer = "header_l_mc";
    r->sortingOrder = order;
    return o;
}

}  // namespace

float TargetBar::Share(int points, float target) {
    if (target <= 0) return 1;
    return std::clamp(static_cast<float>(points) / target, 0.0f, 1.0f);
}

float TargetBar::WidthFor(float clipWidth) {
    // The best frame's left edge is at 360 on 5:3 and moves left by two crops;
    // the slot keeps 8 units and its end mark clear of it.
    constexpr float kBestLeft = 360, kGap = 10;
    // With no crop the room is 360 - 10 - 158 = 192, cut to 120; a crop of 0.4 leaves 112, and 0.8
    // leaves 32, raised to 50.
    const float room = kBestLeft - 200 * clipWidth - kGap - (kX - kWidth / 2);
    return std::clamp(room, kMinWidth, kWidth);
}

void TargetBar::Layout(float width) {
    if (width == width_) return;
    width_ = width;
    // Positions from the slot's left end, which stays at kX - kWidth / 2.
    const float left = -kWidth / 2;
    if (platform::GameObject* o = trackObj_.Get()) {
        o->SetLocalPosition({(left + width / 2) / 100, 0, 0});
        o->GetComponent<platform::SpriteRenderer>()->size.x = width / 100;
    }
    if (platform::GameObject* o = fillObj_.Get()) o->SetLocalPosition({left / 100, 0, 0});
    PlaceMarks();
    const float share = fill_, length = length_;
    fill_ = length_ = -1;
    ShowFill(std::max(0.0f, share));
    if (scale_ > 0) ShowLength(std::max(0.0f, length));
}

void TargetBar::PlaceMarks() {
    const float width = width_ > 0 ? width_ : kWidth;
    const float left = -kWidth / 2;
    // A mark at share s of the bar, kept inside its ends.
    auto at = [&](float s, float size) {
        return (left + std::clamp(s * width, size / 2 + 1, width - size / 2 - 1)) / 100;
    };
    for (const auto& ref : {socketObj_, markObj_})
        if (platform::GameObject* o = ref.Get()) o->SetLocalPosition({at(targetAt_, kMarkSize), 0, 0});
    const float shares[2] = {twoAt_, 1};
    for (int k = 0; k < 2; ++k)
        if (platform::GameObject* o = starObj_[k].Get()) o->SetLocalPosition({at(shares[k], kStarMarkSize), 0, 0});
}

void TargetBar::Build() {
    platform::GameObject& o = gameObject();
    trackObj_ = Quad(o, "BarTrack", "bar_track", kWidth, kHeight, 0, 1).ref();
    platform::GameObject& fill = Quad(o, "BarFill", "bar_fill", kWidth, kHeight, -kWidth / 2, 2);
    fill.GetComponent<platform::SpriteRenderer>()->pivot = {0, 0.5f, 0};
    fillObj_ = fill.ref();
    // The mark: an unlit socket, and the lit star over it.
    platform::GameObject& socket = Quad(o, "BarSocket", "win_star", kMarkSize, kMarkSize, kWidth / 2 + 4, 3);
    socket.GetComponent<platform::SpriteRenderer>()->uv = {0, 0, 0.5f, 1};
    socketObj_ = socket.ref();
    platform::GameObject& mark = Quad(o, "BarMark", "bar_mark", kMarkSize + 1, kMarkSize + 1, kWidth / 2, 4);
    mark.SetLocalScale({0, 0, 0});
    markObj_ = mark.ref();
    // The 2- and 3-star marks: small unlit stars until their points are reached.
    for (int k = 0; k < 2; ++k) {
        platform::GameObject& star =
            Quad(o, k == 0 ? "BarTwoStars" : "BarThreeStars", "win_star", kStarMarkSize, kStarMarkSize, 0, 3);
        auto* r = star.GetComponent<platform::SpriteRenderer>();
        r->uv = {0, 0, 0.5f, 1};
        r->visible = false;
        starObj_[k] = star.ref();
    }
    ShowFill(0);
    Layout(WidthFor(ScreenAdaptation::clip_width));
}

void TargetBar::ShowFill(float share) {
    if (share == fill_) return;
    fill_ = share;
    // Until the star points are known the bar runs to the target.
    if (scale_ <= 0) ShowLength(share);
}

void TargetBar::ShowLength(float share) {
    if (share == length_) return;
    length_ = share;
    if (platform::GameObject* o = fillObj_.Get()) {
        auto* r = o->GetComponent<platform::SpriteRenderer>();
        r->visible = share > 0;
        r->size.x = (width_ > 0 ? width_ : kWidth) * share / 100;
        r->uv = {0, 0, share, 1};
    }
}

void TargetBar::Update() {
    const Level* level = page ? page->level.get() : nullptr;
    // A refitted screen (a resized window) may move the best frame.
    Layout(WidthFor(ScreenAdaptation::clip_width));
    if (!level || level->stopScore <= 0) return;
    // The points as the score display shows them while it counts up.
    const GameScoreScript* shown = page->ScoreNum.Get();
    const int points = shown ? shown->crrrentScore : page->score();
    if (scale_ <= 0) {
        // The level's star points, once: the bar's length and its marks.
        const auto row = content::StarPointsOf(level->levelId);
        marksShown_ = !level->calmTry;
        starPoints_[0] = row ? row->twoStars : static_cast<int>(LevelStars::kTwoStarTimes * level->stopScore);
        starPoints_[1] = row ? row->threeStars : static_cast<int>(LevelStars::kThreeStarTimes * level->stopScore);
        scale_ = marksShown_ ? static_cast<float>(std::max(starPoints_[1], 1)) : level->stopScore;
        targetAt_ = std::clamp(level->stopScore / scale_, 0.0f, 1.0f);
        twoAt_ = std::clamp(static_cast<float>(starPoints_[0]) / scale_, 0.0f, 1.0f);
        for (const auto& ref : starObj_)
            if (platform::GameObject* o = ref.Get()) o->GetComponent<platform::SpriteRenderer>()->visible = marksShown_;
        PlaceMarks();
    }
    ShowFill(Share(points, level->stopScore));
    ShowLength(std::clamp(static_cast<float>(points) / scale_, 0.0f, 1.0f));
    for (int k = 0; k < 2; ++k) {
        if (starLit_[k] || !marksShown_ || points < starPoints_[k]) continue;
        starLit_[k] = true;
        if (platform::GameObject* o = starObj_[k].Get()) o->GetComponent<platform::SpriteRenderer>()->uv = {0.5f, 0, 0.5f, 1};
    }
    if (!lit_ && fill_ >= 1) {
        lit_ = true;
        if (platform::GameObject* mark = markObj_.Get()) {
            platform::TweenArgs pop;
            pop.time = 0.45f;
            pop.easeType = "easeOutBack";
            pop.value = {1, 1, 1};
            engine().tweens().ScaleTo(mark->ref(), pop);
        }
    }
}
