#include "gameplay/TargetBar.h"

#include <algorithm>

#include "gameplay/Level.h"
#include "gameplay/MainPage.h"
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

void TargetBar::Build() {
    platform::GameObject& o = gameObject();
    Quad(o, "BarTrack", "bar_track", kWidth, kHeight, 0, 1);
    platform::GameObject& fill = Quad(o, "BarFill", "bar_fill", kWidth, kHeight, -kWidth / 2, 2);
    fill.GetComponent<platform::SpriteRenderer>()->pivot = {0, 0.5f, 0};
    fillObj_ = fill.ref();
    // The mark: an unlit socket, and the lit star over it.
    platform::GameObject& socket = Quad(o, "BarSocket", "win_star", kMarkSize, kMarkSize, kWidth / 2 + 4, 3);
    socket.GetComponent<platform::SpriteRenderer>()->uv = {0, 0, 0.5f, 1};
    platform::GameObject& mark = Quad(o, "BarMark", "bar_mark", kMarkSize + 6, kMarkSize + 6, kWidth / 2 + 4, 4);
    mark.SetLocalScale({0, 0, 0});
    markObj_ = mark.ref();
    ShowFill(0);
}

void TargetBar::ShowFill(float share) {
    if (share == fill_) return;
    fill_ = share;
    if (platform::GameObject* o = fillObj_.Get()) {
        auto* r = o->GetComponent<platform::SpriteRenderer>();
        r->visible = share > 0;
        r->size.x = kWidth * share / 100;
        r->uv = {0, 0, share, 1};
    }
}

void TargetBar::Update() {
    const Level* level = page ? page->level.get() : nullptr;
    if (!level || level->stopScore <= 0) return;
    // The points as the score display shows them while it counts up.
    const GameScoreScript* shown = page->ScoreNum.Get();
    const int points = shown ? shown->crrrentScore : page->score();
    ShowFill(Share(points, level->stopScore));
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
