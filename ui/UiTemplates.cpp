#include "ui/UiTemplates.h"

#include <array>

#include "platform/Render.h"
#include "platform/Touch.h"
#include "ui/GameButton.h"
#include "ui/GameScoreScript.h"
#include "ui/Num.h"
#include "ui/NumEffect.h"

using platform::Engine;
using platform::GameObject;
using platform::Vec3;

// Index: Templates and layers, Digits and displays

namespace ui {

namespace {

struct SetInfo {
    std::string_view name;
    float w, h;       // design units per digit
    float width;      // distance between digit centres, scene units
};

constexpr std::array<SetInfo, 8> kSets = {{{"LevelNum", 20, 28, 0.18f},
                                           {"LevelScore", 20, 28, 0.18f},
                                           {"LevelHScore", 20, 28, 0.18f},
                                           {"WinNum", 28, 40, 0.26f},
                                           {"ScoreNum2", 18, 26, 0.15f},
                                           {"ScoreNum3", 18, 26, 0.15f},
                                           {"ScoreNum4", 14, 20, 0.12f},
                                           {"ScoreNum5", 12, 18, 0.10f}}};

const SetInfo* FindSet(std::string_view set) {
    for (auto& s : kSets)
        if (s.name == set) return &s;
    return nullptr;
}

}  // namespace

Vec3 DigitSize(std::string_view set) {
    const SetInfo* s = FindSet(set);
    return s ? Vec3{s->w, s->h, 0} : Vec3{20, 28, 0};
}

float DigitWidth(std::string_view set) {
    const SetInfo* s = FindSet(set);
    return s ? s->width : 0.18f;
}

GameObject& AddPicture(GameObject& parent, std::string name, std::string texture, float designW, float designH,
                       float dx, float dy, std::string_view layer, int order) {
    GameObject& o = parent.scene().Create(std::move(name), &parent);
    o.SetLocalPosition({dx / 100, -dy / 100, 0});
    auto* r = o.AddComponent<platform::SpriteRenderer>();
    r->texture = std::move(texture);
    r->size = {designW / 100, designH / 100, 0};
    r->sortingLayer = std::string(layer);
    r->sortingOrder = order;
    return o;
}

GameButton& AddButton(GameObject& parent, std::string name, std::string texture, float designW, float designH,
                      float dx, float dy, std::string_view layer, int order) {
    GameObject& o = AddPicture(parent, std::move(name), std::move(texture), designW, designH, dx, dy, layer, order);
    auto* col = o.AddComponent<platform::Collider2D>();
    col->size = {designW / 100, designH / 100, 0};
    return *o.AddComponent<GameButton>();
}

GameScoreScript& AddNumberDisplay(GameObject& parent, std::string name, std::string_view set, int wei,
                                  std::string_view align, float dx, float dy, std::string_view effect) {
    GameObject& o = parent.scene().Create(std::move(name), &parent);
    o.SetLocalPosition({dx / 100, -dy / 100, 0});
    auto* d = o.AddComponent<GameScoreScript>();
    d->Name = std::string(set);
    d->wei = wei;
    d->align = std::string(align);
    d->numWidth = DigitWidth(set);
    d->Effect_Link = std::string(effect);
    return *d;
}

}  // namespace ui

namespace {

void RegisterLayers(platform::SortingLayers& layers) {
    std::vector<std::string> missing;
    for (std::string_view n : {"page_bg", "page", "page_top", "window", "testwin", "Effect", "particle"})
        if (layers.IndexOf(n) == 0) missing.emplace_back(n);
    if (!missing.empty()) layers.Register(missing);
}

void RegisterDigits(platform::Templates& t) {
    for (auto set : Num::kSetNames) {
        const Vec3 size = ui::DigitSize(set);
        for (int d = 0; d < 10; ++d) {
            t.Register("digit_" + std::string(set) + "_" + std::to_string(d), [set, size, d](GameObject& o) {
                auto* r = o.AddComponent<platform::SpriteRenderer>();
                r->texture = "digits_" + std::string(set);
                r->uv = {static_cast<float>(d) / 10.0f, 0, 0.1f, 1};
                r->size = {size.x / 100, size.y / 100, 0};
            });
        }
    }
    t.Register("Num", [](GameObject& o) { o.AddComponent<Num>()->UseStandardDigits(); });
    t.Register("ChangeTweenNum", [](GameObject& o) { o.AddComponent<ChangeTweenNum>(); });
    t.Register("SaleTweenNum", [](GameObject& o) { o.AddComponent<SaleTweenNum>(); });
    for (auto set : Num::kSetNames) {
        t.Register("NumDisplay_" + std::string(set), [set](GameObject& o) {
            auto* d = o.AddComponent<GameScoreScript>();
            d->Name = std::string(set);
            d->wei = 7;
            d->numWidth = ui::DigitWidth(set);
            d->Effect_Link = "ChangeTweenNum";
        });
        t.Register("PulseDisplay_" + std::string(set), [set](GameObject& o) {
            auto* d = o.AddComponent<GameScoreScript>();
            d->Name = std::string(set);
            d->wei = 7;
            d->numWidth = ui::DigitWidth(set);
            d->Effect_Link = "SaleTweenNum";
        });
    }
}

}  // namespace

void RegisterUiTemplates(Engine& engine) {
    RegisterLayers(engine.sortingLayers());
    platform::Templates& t = engine.templates();
    if (t.Has("Num")) return;
    RegisterDigits(t);
}
