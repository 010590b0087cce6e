#include "gameplay/GameplayTemplates.h"

#include <string>

#include "effects/EffectsTemplates.h"
#include "foundation/BaseSprite.h"
#include "foundation/IntervalTimer.h"
#include "foundation/StopWatch.h"
#include "gameplay/Ball.h"
#include "effects/Explosion.h"
#include "gameplay/BoomEffect.h"
#include "gameplay/Connon.h"
#include "gameplay/FlyCoin.h"
#include "gameplay/Hole.h"
#include "gameplay/Loading.h"
#include "gameplay/MainPage.h"
#include "gameplay/MouseEvent.h"
#include "gameplay/PowerBall.h"
#include "gameplay/coinScript.h"
#include "platform/Touch.h"
#include "ui/GameButton.h"
#include "ui/GameScoreScript.h"
#include "ui/UiTemplates.h"

using platform::GameObject;

std::vector<std::string> PageLayersWithEffects() {
    std::vector<std::string> names;
    for (std::string_view name : kPageLayerNames) {
        if (name == "header_l_mc") {
            names.emplace_back("Effect");
            names.emplace_back("particle");
        }
        names.emplace_back(name);
    }
    return names;
}

namespace {

// --- Small helpers

platform::UvRect Cell(int k, int cols, int rows) {
    // Cells are counted along the rows, starting at 0. Cell(5, 4, 2) is column 1 of row 1, which
    // gives an offset of (0.25, 0.5) and a size of (0.25, 0.5).
    return {static_cast<float>(k % cols) / static_cast<float>(cols), static_cast<float>(k / cols) / static_cast<float>(rows),
            1.0f / static_cast<float>(cols), 1.0f / static_cast<float>(rows)};
}

platform::SpriteRenderer& Quad(GameObject& o, std::string texture, float designW, float designH, std::string layer,
                               int order = 0) {
    auto* r = o.AddComponent<platform::SpriteRenderer>();
    r->texture = std::move(texture);
    r->size = {designW / 100.0f, designH / 100.0f, 0};
    r->sortingLayer = std::move(layer);
    r->sortingOrder = order;
    return *r;
}

// A looping (or one-shot) animation over cells first ... last of a sheet.
platform::AnimatorState Frames(std::string name, const std::string& texture, int first, int last, int cols, int rows,
                               float fps, bool loop, std::string parameter = "", int equals = 0) {
    platform::AnimatorState s;
    s.name = std::move(name);
    s.parameter = std::move(parameter);
    s.equals = equals;
    // Both ends are included: 0 to 7 gives eight frames, and equal ends give a still picture.
    for (int k = first; k <= last; ++k) s.frames.push_back({texture, Cell(k, cols, rows)});
    s.fps = fps;
    s.loop = loop;
    return s;
}

// Shows its object's renderers only while the animator's "show" flag is set
// (the intro stars), then stops looking.
class ShowWhenFlagged : public platform::Component {
    BROADSIDE_NO_HANDLERS(ShowWhenFlagged, platform::Component)
public:
    void Update() override {
        auto* anim = gameObject().GetComponent<platform::Animator>();
        auto* r = gameObject().GetComponent<platform::SpriteRenderer>();
        if (!anim || !r) return;
        // The flag is copied each frame until it is first set. After that this component is off,
        // so clearing the flag later does not hide the picture again.
        r->visible = anim->GetBool("show");
        if (r->visible) SetEnabled(false);
    }
};


// Background picture sizes in pixels (1 px per design unit), by bgIndex.
// The backgrounds' sizes in design units (the art baker's pictures, one pixel
// per unit): centred on their map's bgPos and reaching 248 units beyond the
// page at the sides and 44 above and below, so that every screen shape from
// 5:4 to 2.7:1 is covered.
constexpr int kBgSize[26][2] = {{1304, 676}, {1314, 616}, {1314, 626}, {1316, 580}, {1314, 626}, {1488, 634},
                                {1352, 624}, {1304, 620}, {1304, 624}, {1308, 614}, {1304, 626}, {1356, 624},
                                {1320, 576}, {1304, 626}, {1364, 636}, {1350, 624}, {1316, 616}, {1540, 616},
                                {1304, 616}, {1318, 624}, {1352, 632}, {1312, 612}, {1342, 626}, {1304, 636},
                                {1308, 616}, {1304, 576}};
// Full-screen pictures (the loading screen): the 800 x 480 page and its bleed.
constexpr float kScreenArtW = 800 + 2 * 248, kScreenArtH = 480 + 2 * 44;

void RegisterLayers(platform::SortingLayers& layers) {
    std::vector<std::string> missing;
    for (const std::string& name : PageLayersWithEffects())
        if (layers.IndexOf(name) == 0) missing.push_back(name);
    if (!missing.empty()) layers.Register(missing);
}

// The header strip: level number on the left; best score, score and the
// pause button on the right (those four follow the visible right edge on
// narrow screens). Frames and digit sets as the asset list describes them:
// each frame's number area is centred 30 units right of the frame's centre.
void MakeHeader(GameObject& page, MainPage& p) {
    constexpr float kY = 25 - 240;   // design y 25, as an offset from the page centre
    // The beam runs on past the page to the screen's edges at every shape
    // (248 units at each side, 44 above): its lower edge stays at y 50.
    ui::AddPicture(page, "HeaderBar", "header_bar", 1296, 94, 0, kY - 22, "header_l_mc", 0);
    ui::AddPicture(page, "LevelBg", "frame_level", 140, 36, 80 - 400, kY, "header_l_mc", 1);
    p.LevelNum = ui::AddNumberDisplay(page, "LevelNum", "LevelNum", 2, "center", 110 - 400, kY, "")
                     .SelfRef<GameScoreScript>();
    p.BestBg = ui::AddPicture(page, "BestBg", "frame_best", 180, 36, 450 - 400, kY, "header_l_mc", 1).ref();
    p.BestNum = ui::AddNumberDisplay(page, "BestNum", "LevelHScore", 6, "center", 480 - 400, kY, "ChangeTweenNum")
                    .SelfRef<GameScoreScript>();
    p.ScoreBg = ui::AddPicture(page, "ScoreBg", "frame_score", 180, 36, 645 - 400, kY, "header_l_mc", 1).ref();
    p.ScoreNum = ui::AddNumberDisplay(page, "ScoreNum", "LevelScore", 6, "center", 675 - 400, kY, "ChangeTweenNum")
                     .SelfRef<GameScoreScript>();
    p.PauseMc = ui::AddButton(page, "PauseMc", "btn_pause", 44, 44, 770 - 400, kY, "header_l_mc", 2).SelfRef<GameButton>();
}

// --- The families of templates

// The gameplay page, its touch surface, stopwatch and loading screen.
void RegisterPageTemplates(platform::Templates& t) {
    t.Register(std::string(kMainPageTemplate), [](GameObject& o) {
        auto* page = o.AddComponent<MainPage>();
        for (int k = 0; k < 26; ++k) page->Bg_link.push_back("Bg_" + std::to_string(k));
        for (int k = 0; k < 26; ++k) page->BgBg_link.push_back("BgBg_" + std::to_string(k));
        for (int k = 0; k < 8; ++k) page->Exp_link.push_back("Exp_" + std::to_string(k));
        page->emptyObj_link = "GameplayLayer";
        page->Load_Link = "Loading";
        page->Dirct_link = "Dirct";
        page->Point_link = "Point";
        page->ConnonBg_link = "ConnonBg";
        page->Connon_link = "Connon";
        page->mouseEvent_link = "MouseEvent";
        page->Ball_link = "Ball";
        page->PopScore_link1 = "PopScore_style";
        page->PopScore_link2 = "PopScore_style2";
        page->Watch_link = "StopWatch";
        page->Coin_Link = "coinScript";
        page->Power_link = "PowerBall";
        page->BoomEffect_link = "BoomEffect";
        page->BombExplosion = "BombExplosion";
        page->Hole_link = "Hole";
        page->PauseWin_link = "Pausewins";
        page->Complete_Link = "LevelCompleted";
        page->over_link = "GameOver";
        page->record_link = "NewRecord";
        page->Star_link = "Star";
        page->FlyCoin_link = "FlyCoin";
        MakeHeader(o, *page);
    });
    t.Register("NewRecord", [](GameObject& o) {
        Quad(o, "new_record", 260, 156, "header_l_mc", 10);
        o.SetLocalPosition({0, 1.1f, 0});   // design (400, 130): under the header, clear of most tracks' middles
    });
    t.Register("GameplayLayer", [](GameObject&) {});
    t.Register("MouseEvent", [](GameObject& o) {
        o.AddComponent<MouseEvent>();
        auto* box = o.AddComponent<platform::Collider2D>();
        box->size = {8.0f, 4.8f, 0};
    });
    t.Register("StopWatch", [](GameObject& o) { o.AddComponent<StopWatch>(); });
    t.Register("Loading", [](GameObject& o) {
        auto* l = o.AddComponent<Loading>();
        l->loadAnim_link = "LoadingWheel";
        Quad(o, "loading_bg", kScreenArtW, kScreenArtH, "free_l_mc", 10);
    });
    t.Register("LoadingWheel", [](GameObject& o) {
        // In the open parchment above the words, clear of both lines.
        Quad(o, "loading_wheel", 120, 120, "free_l_mc", 11).uv = Cell(0, 4, 2);
        o.SetLocalPosition({0, 0.45f, 0});
        o.AddComponent<platform::Animator>()->states.push_back(Frames("turn", "loading_wheel", 0, 7, 4, 2, 16, true));
    });
}

// Balls, power-up balls and their art per colour.
void RegisterBallTemplates(platform::Templates& t) {
    t.Register("Ball", [](GameObject& o) {
        auto* b = o.AddComponent<Ball>();
        for (int k = 0; k < 8; ++k) b->Balls_link.push_back("BallArt_" + std::to_string(k));
    });
    for (int k = 0; k < 8; ++k) {
        const std::string texture = "ball_" + std::to_string(k);
        t.Register("BallArt_" + std::to_string(k), [texture](GameObject& o) {
            Quad(o, texture, 40, 40, "Default").uv = Cell(0, 4, 4);
        });
    }
    t.Register("PowerBall", [](GameObject& o) {
        auto* p = o.AddComponent<PowerBall>();
        p->Bouns_link = {"PowerArt_0", "PowerArt_1", "PowerArt_2"};
    });
    for (int k = 0; k < 3; ++k) {
        const std::string texture = "power_" + std::to_string(k);
        t.Register("PowerArt_" + std::to_string(k), [texture](GameObject& o) { Quad(o, texture, 48, 48, "ball_l_mc", 5); });
    }
}

// Cannons, their firing and active looks, their bases.
void RegisterCannonTemplates(platform::Templates& t) {
    t.Register("Connon", [](GameObject& o) {
        auto* c = o.AddComponent<Connon>();
        c->Shoot_Link = "ConnonShoot";
        c->ActiveIndex_link = "ConnonActive";
        Quad(o, "cannon", 120, 120, "cannon_l_mc");
    });
    t.Register("ConnonShoot", [](GameObject& o) {
        Quad(o, "cannon_fire", 120, 120, "cannon_l_mc", 1).uv = Cell(7, 4, 2);
        auto* anim = o.AddComponent<platform::Animator>();
        anim->states.push_back(Frames("shoot", "cannon_fire", 0, 6, 4, 2, 20, false, "shoot", 1));
        anim->states.push_back(Frames("rest", "cannon_fire", 7, 7, 4, 2, 1, false));
    });
    t.Register("ConnonActive", [](GameObject& o) {
        o.AddComponent<BaseSprite>();
        Quad(o, "cannon_active", 80, 80, "activeCannonIndicator_l_mc").uv = Cell(0, 4, 2);
        o.AddComponent<platform::Animator>()->states.push_back(Frames("turn", "cannon_active", 0, 7, 4, 2, 12, true));
    });
    t.Register("ConnonBg", [](GameObject& o) { Quad(o, "cannon_base", 100, 100, "activeCannonIndicator_l_mc", -1); });
}

// Track markers, holes, track entries and the backgrounds.
void RegisterTrackTemplates(platform::Templates& t) {
    t.Register("Dirct", [](GameObject& o) {
        o.AddComponent<BaseSprite>();
        Quad(o, "intro_arrow", 24, 24, "arrow_l_mc");
    });
    t.Register("Point", [](GameObject& o) {
        o.AddComponent<BaseSprite>();
        Quad(o, "intro_dot", 12, 12, "arrow_l_mc");
    });
    t.Register("Star", [](GameObject& o) {
        auto& r = Quad(o, "intro_star", 32, 32, "arrow_l_mc", 1);
        r.uv = Cell(0, 4, 2);
        r.visible = false;
        auto* anim = o.AddComponent<platform::Animator>();
        anim->states.push_back(Frames("show", "intro_star", 0, 7, 4, 2, 16, false, "show", 1));
        o.AddComponent<ShowWhenFlagged>();
    });
    t.Register("Hole", [](GameObject& o) {
        auto* h = o.AddComponent<Hole>();
        h->Hole_link = {"HoleArt_0", "HoleArt_1"};
    });
    // Covers a track's entry, above the balls (MainPage::SetBackGround).
    t.Register("TrackEntry", [](GameObject& o) {
        o.AddComponent<BaseSprite>();
        Quad(o, "track_entry", 60, 46, "flag_l_mc");
    });
    for (int k = 0; k < 2; ++k) {
        const std::string texture = "hole_" + std::to_string(k);
        // 80 across: a hole is wider than a ball and stays off the rows beside its lane.
        t.Register("HoleArt_" + std::to_string(k), [texture](GameObject& o) { Quad(o, texture, 80, 80, "smoke_l_mc"); });
    }
    for (int k = 0; k < 26; ++k) {
        const std::string texture = "bg_" + std::to_string(k);
        const float w = static_cast<float>(kBgSize[k][0]), h = static_cast<float>(kBgSize[k][1]);
        t.Register("Bg_" + std::to_string(k), [texture, w, h](GameObject& o) { Quad(o, texture, w, h, "background_l_mc"); });
    }
}

// Coins and the bomb's blast.
void RegisterCoinAndBlastTemplates(platform::Templates& t) {
    t.Register("coinScript", [](GameObject& o) {
        auto* c = o.AddComponent<coinScript>();
        c->Coin_link = "CoinArt";
    });
    t.Register("CoinArt", [](GameObject& o) {
        Quad(o, "coin", 48, 48, "coin_l_mc").uv = Cell(0, 4, 2);
        o.AddComponent<platform::Animator>()->states.push_back(Frames("turn", "coin", 0, 7, 4, 2, 12, true));
    });
    t.Register("FlyCoin", [](GameObject& o) {
        auto* f = o.AddComponent<FlyCoin>();
        f->Coin = "CoinBase";
    });
    t.Register("CoinBase", [](GameObject& o) {
        o.AddComponent<CoinBase>();
        Quad(o, "coin_particle", 16, 16, "score_l_mc").uv = Cell(0, 4, 1);
        o.AddComponent<platform::Animator>()->states.push_back(Frames("spin", "coin_particle", 0, 3, 4, 1, 16, true));
    });
    t.Register("BoomEffect", [](GameObject& o) {
        o.AddComponent<BoomEffect>();
        Quad(o, "blast_flash", 180, 180, "explosion_l_mc");
    });
    if (!t.Has("BombExplosion"))
        t.Register("BombExplosion", [](GameObject& o) {
            // Sparks, fire and smoke; the emitters stay when their particles
            // have died and RemoveExplision takes the whole blast after 1.5 s.
            auto* e = o.AddComponent<platform::ParticleEmitter>();
            e->settings.texture = "blast_spark";
            e->settings.burstCount = 30;
            e->settings.speedMin = 0.5f;
            e->settings.speedMax = 2.5f;
            e->settings.lifetime = 0.6f;
            e->settings.startSize = 0.16f;
            e->settings.endSize = 0.04f;
            e->settings.sortingLayer = "particle";
            e->settings.destroyWhenDone = false;
            auto emitter = [&o](const char* name, const char* texture, int count, float speed, float life, float size,
                                float endSize, platform::Color start, float rise) {
                auto* p = o.scene().Create(name, &o).AddComponent<platform::ParticleEmitter>();
                p->settings.texture = texture;
                p->settings.burstCount = count;
                p->settings.speedMin = speed * 0.3f;
                p->settings.speedMax = speed;
                p->settings.lifetime = life;
                p->settings.lifetimeJitter = life * 0.3f;
                p->settings.startSize = size;
                p->settings.endSize = endSize;
                p->settings.startColor = start;
                p->settings.endColor = {start.r, start.g, start.b, 0};
                p->settings.gravity = {0, rise, 0};
                p->settings.sortingLayer = "particle";
                p->settings.destroyWhenDone = false;
            };
            emitter("Fire", "blast_fire", 14, 1.4f, 0.45f, 0.5f, 0.15f, {1, 0.85f, 0.6f, 1}, 0);
            emitter("Smoke", "blast_smoke", 10, 0.6f, 1.2f, 0.4f, 0.9f, {0.8f, 0.8f, 0.8f, 0.7f}, 0.6f);
            o.AddComponent<RemoveExplision>();
        });
}

}  // namespace

void ApplyPageLayer(GameObject& object) {
    std::string layer;
    // The walk starts at the parent, so the object's own name does not count, and the nearest
    // matching ancestor wins.
    for (GameObject* p = object.parent(); p; p = p->parent()) {
        const std::string& n = p->name();
        // The length test keeps size() - 5 from wrapping below zero for short names and also
        // rejects a bare "_l_mc".
        if (n.size() > 5 && n.compare(n.size() - 5, 5, "_l_mc") == 0) {
            layer = n;
            break;
        }
    }
    // Outside a page layer the pictures keep the layers they have.
    if (layer.empty()) return;
    // A lambda cannot call itself by name, so it is passed to itself as an argument to walk down
    // through all children.
    auto apply = [&](auto&& self, GameObject& o) -> void {
        // Pictures still on "Default" are moved; a layer chosen by the template stays. BallArt
        // therefore follows its parent, while PowerArt keeps "ball_l_mc".
        for (auto& c : o.components())
            if (auto* r = dynamic_cast<platform::SpriteRenderer*>(c.get()); r && r->sortingLayer == "Default")
                r->sortingLayer = layer;
        for (GameObject* child : o.children()) self(self, *child);
    };
    apply(apply, object);
}

void RegisterGameplayTemplates(platform::Engine& engine) {
    platform::Templates& t = engine.templates();
    RegisterLayers(engine.sortingLayers());
    if (t.Has(kMainPageTemplate)) return;
    // The burst explosions ("Exp_0" ... "Exp_7") and the timer come with the effects.
    RegisterEffectsTemplates(engine);
    if (!t.Has(IntervalTimer::kTemplateName)) IntervalTimer::RegisterTemplate(t);

    RegisterPageTemplates(t);
    RegisterBallTemplates(t);
    RegisterCannonTemplates(t);
    RegisterTrackTemplates(t);
    RegisterCoinAndBlastTemplates(t);
    // The header's digits and buttons and the page's windows.
    RegisterUiTemplates(engine);
}
