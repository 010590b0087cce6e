#include "ui/UiTemplates.h"

#include <array>

#include "platform/Render.h"
#include "platform/Touch.h"
#include "ui/GameButton.h"
#include "ui/GameScoreScript.h"
#include "ui/Num.h"
#include "ui/NumEffect.h"
#include "ui/GameOver.h"
#include "ui/LevelCompleted.h"
#include "ui/Pausewins.h"
#include "ui/Popup.h"
#include "ui/SetWins.h"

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

// --- Windows

// The backdrop of a window: its picture, and a touch area of its size so
// touches on the window never reach what lies under it.
void WindowBackdrop(GameObject& o, const char* texture, float w, float h) {
    auto* r = o.AddComponent<platform::SpriteRenderer>();
    r->texture = texture;
    r->size = {w / 100, h / 100, 0};
    r->sortingLayer = "window";
    o.AddComponent<platform::Collider2D>()->size = {w / 100, h / 100, 0};
}

void RegisterWindows(platform::Templates& t) {
    t.Register("Pausewins", [](GameObject& o) {
        WindowBackdrop(o, "win_pause", 360, 280);
        auto* w = o.AddComponent<Pausewins>();
        w->Resume = ui::AddButton(o, "Resume", "btn_resume", 200, 56, 0, -10, "window", 1).SelfRef<GameButton>();
        w->Menu = ui::AddButton(o, "Menu", "btn_menu", 200, 56, 0, 70, "window", 1).SelfRef<GameButton>();
    });
    t.Register("GameOver", [](GameObject& o) {
        WindowBackdrop(o, "win_gameover", 400, 300);
        auto* w = o.AddComponent<GameOver>();
        w->ScoreNum = ui::AddNumberDisplay(o, "ScoreNum", "WinNum", 7, "center", 40, -10, "ChangeTweenNum")
                          .SelfRef<GameScoreScript>();
        w->Back = ui::AddButton(o, "Back", "btn_back", 200, 56, 0, 95, "window", 1).SelfRef<GameButton>();
    });
    t.Register("LevelCompleted", [](GameObject& o) {
        WindowBackdrop(o, "win_complete", 440, 320);
        auto* w = o.AddComponent<LevelCompleted>();
        w->levelscore = ui::AddNumberDisplay(o, "levelscore", "WinNum", 7, "center", 40, -40, "ChangeTweenNum")
                            .SelfRef<GameScoreScript>();
        w->levelbest = ui::AddNumberDisplay(o, "levelbest", "WinNum", 7, "center", 40, 15, "ChangeTweenNum")
                           .SelfRef<GameScoreScript>();
        w->Next = ui::AddButton(o, "Next", "btn_next", 200, 56, 0, 105, "window", 1).SelfRef<GameButton>();
    });
    t.Register("SetWins", [](GameObject& o) {
        WindowBackdrop(o, "win_settings", 360, 260);
        auto* w = o.AddComponent<SetWins>();
        w->SoundSelect = ui::AddButton(o, "SoundSelect", "btn_sound", 56, 56, 70, 10, "window", 1).SelfRef<GameButton>();
        w->SoundOk = ui::AddPicture(o, "SoundOk", "tick", 56, 56, 70, 10, "window", 2).ref();
        w->Close = ui::AddButton(o, "Close", "btn_close", 44, 44, 155, -105, "window", 1).SelfRef<GameButton>();
    });
}

// --- Popup

void RegisterPopup(platform::Templates& t) {
    // Row pictures: the template name is the texture's.
    struct Pic {
        const char* name;
        float w, h;
    };
    for (Pic p : {Pic{"popup_title_0", 240, 42}, Pic{"popup_title_1", 240, 42}, Pic{"popup_title_2", 240, 42},
                  Pic{"popup_message_0", 280, 40}, Pic{"popup_message_1", 280, 40}, Pic{"popup_message_2", 280, 40},
                  Pic{"popup_button_0", 120, 35}, Pic{"popup_button_1", 120, 35}, Pic{"popup_button_2", 120, 35},
                  Pic{"popup_button_3", 120, 35}, Pic{"popup_bottom", 160, 40}})
        t.Register(p.name, [p](GameObject& o) {
            auto* r = o.AddComponent<platform::SpriteRenderer>();
            r->texture = p.name;
            r->size = {p.w / 100, p.h / 100, 0};
            r->sortingLayer = "window";
            r->sortingOrder = 2;
        });
    auto names = [](const char* stem, int n) {
        std::vector<std::string> v;
        for (int k = 0; k < n; ++k) v.push_back(std::string(stem) + std::to_string(k));
        return v;
    };
    t.Register("wintop", [names](GameObject& o) { o.AddComponent<wintop>()->title = names("popup_title_", 3); });
    t.Register("wintopMess", [names](GameObject& o) { o.AddComponent<wintopMess>()->message = names("popup_message_", 3); });
    t.Register("wincenterbutton", [names](GameObject& o) {
        auto* row = o.AddComponent<wincenterbutton>();
        row->title = names("popup_button_", 4);
        row->ButtonBG = ui::AddButton(o, "ButtonBG", "", 120, 35, 110, 17.5f, "window", 1).SelfRef<GameButton>();
        row->ButtonBG->gameObject().GetComponent<platform::SpriteRenderer>()->visible = false;
    });
    t.Register("winButtomButton", [](GameObject& o) {
        auto* row = o.AddComponent<winButtomButton>();
        row->title = {"popup_bottom"};
        row->ButtonBG = ui::AddButton(o, "ButtonBG", "", 160, 40, 110, 20, "window", 1).SelfRef<GameButton>();
        row->ButtonBG->gameObject().GetComponent<platform::SpriteRenderer>()->visible = false;
    });
    t.Register("winImageload", [](GameObject& o) {
        auto* row = o.AddComponent<winImageload>();
        row->Images = ui::AddPicture(o, "Images", "popup_icon_frame", 80, 80, 110, 40, "window", 2).ref();
    });
    t.Register("Popup", [](GameObject& o) {
        WindowBackdrop(o, "popup_bg", 320, 240);
        o.AddComponent<Popup>();
    });
}

}  // namespace

void RegisterUiTemplates(Engine& engine) {
    RegisterLayers(engine.sortingLayers());
    platform::Templates& t = engine.templates();
    if (t.Has("Num")) return;
    RegisterDigits(t);
    RegisterWindows(t);
    RegisterPopup(t);
}
