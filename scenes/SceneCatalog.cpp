/*
 * Builds a named show scene in which effects, windows, digits, balls or maps can be played one at
 * a time. Build looks the name up in Entries, creates the TestScene and runs the entry's builder,
 * which lays out the lasting objects and appends items: a name, a caption, a design point, a
 * length and an action. The actions run later, long after the builder has returned, so they
 * capture values, handles and shared pointers instead of references to its locals. Things that
 * last hang from the scene's own object, while most of what an action shows for one play goes
 * under Stage().
 */
#include "scenes/SceneCatalog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "content/MapCatalog.h"
#include "content/MapGeometry.h"
#include "content/baseleveldata.h"
#include "effects/BaseSpriteAnim.h"
#include "effects/Effect_RowBomb.h"
#include "effects/Effect_StarRadius.h"
#include "effects/Effect_starDis.h"
#include "effects/Explosion.h"
#include "effects/FlyScore_style.h"
#include "effects/PopScore_style.h"
#include "effects/TrailLine1.h"
#include "flow/GameConfig.h"
#include "flow/GameData.h"
#include "foundation/CoordinateSystem.h"
#include "foundation/Events.h"
#include "foundation/ScreenAdaptation.h"
#include "foundation/Utility.h"
#include "platform/Render.h"
#include "platform/Tween.h"
#include "scenes/SceneText.h"
#include "scenes/TestScene.h"
#include "ui/GameOver.h"
#include "ui/GameScoreScript.h"
#include "ui/LevelCompleted.h"
#include "ui/Num.h"
#include "ui/Pausewins.h"
#include "ui/Popup.h"
#include "ui/SetWins.h"
#include "ui/TipWIndowsScript.h"

// --- Sections
// --- Helpers
// --- idle, scores, bursts, trails
// --- windows
// --- hints
// --- digits, balls
// --- maps
// --- The list

namespace scenes {

using platform::Color;
using platform::GameObject;
using platform::Params;
using platform::Vec3;

namespace {

// --- Helpers

// A point of the 800-unit layout on the visible width (narrower screens show less).
float VisibleX(float x) { return x * (800 - 200 * ScreenAdaptation::clip_width) / 800; }

// Takes x and y in design units and converts them here. Whoever lays out a fixed column that must
// fit a narrow screen passes x through VisibleX first, as BuildDigits and BuildBalls do; the item
// actions pass on the point they were given.
GameObject& Make(TestScene& s, const std::string& templ, GameObject* parent, float x, float y) {
    GameObject& o = s.engine().templates().Instantiate(templ, parent);
    o.SetPosition(CoordinateSystem::DesignToScene(x, y));
    return o;
}

// Sizes come in design units, 100 to a scene unit, so w = 120 becomes 1.2. Each call adds another
// renderer, so an object gets one call, and a shape of two parts, such as the cross in Spot, needs
// two child objects. The renderer is returned for further settings; the flying score's target uses
// that to choose one cell of its sheet.
platform::SpriteRenderer& Quad(GameObject& o, std::string texture, float w, float h, std::string layer, int order = 0,
                               Color c = {}) {
    auto* r = o.AddComponent<platform::SpriteRenderer>();
    r->texture = std::move(texture);
    r->size = {w / 100, h / 100, 0};
    r->sortingLayer = std::move(layer);
    r->sortingOrder = order;
    r->color = c;
    return *r;
}

// A small cross-hair where an item plays; it fades from 0.8 s on.
void Spot(TestScene& s, float x, float y) {
    GameObject& o = s.scene().Create("Spot", &s.Stage());
    o.SetPosition(CoordinateSystem::DesignToScene(x, y));
    GameObject& h = s.scene().Create("h", &o);
    Quad(h, "", 22, 2, "scene_ui", 1, {1, 0.3f, 0.3f, 0.9f});
    GameObject& v = s.scene().Create("v", &o);
    Quad(v, "", 2, 22, "scene_ui", 1, {1, 0.3f, 0.3f, 0.9f});
    // The tween below names its completion method as the string "Dispose", so a component that
    // answers to that name has to be on the object; RemoveScript is the one. The fade starts at
    // 0.8 s and takes 0.5 s, so the cross goes about 1.3 s after it appeared.
    o.AddComponent<RemoveScript>();
    platform::TweenArgs fade;
    fade.time = 0.5f;
    fade.delay = 0.8f;
    fade.easeType = "linear";
    fade.value = {0, 0, 0};
    fade.onComplete.method = "Dispose";
    s.engine().tweens().FadeTo(o.ref(), fade);
}

// A soft light behind what an item shows.
void Glow(TestScene& s, float x, float y, float size = 170) {
    GameObject& o = s.scene().Create("Glow", &s.Stage());
    o.SetPosition(CoordinateSystem::DesignToScene(x, y));
    Quad(o, "you_glow", size, size, "page", 0, {1, 0.95f, 0.7f, 0.9f});
}

// Both numbers reach snprintf as doubles, so f may hold up to two conversions of the %f kind and
// no %d. With a single conversion b is ignored, and text beyond 159 characters is cut off.
std::string Fmt(const char* f, double a, double b = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, f, a, b);
    return buf;
}

// A plain backdrop of sea for the scenes that show no map.
void Backdrop(TestScene& s, const char* texture = "menu_bg") {
    // Hangs from the scene's own object and not from Stage(), because the items call ClearStage
    // between plays and the backdrop has to outlast them. The sea quad lies one order behind the
    // picture and is larger than 800 x 480, so it fills what the picture leaves open at the sides.
    GameObject& o = s.scene().Create("Backdrop", &s.gameObject());
    Quad(o, texture, 800, 480, "page_bg", 0, {0.55f, 0.6f, 0.7f, 1});
    GameObject& sea = s.scene().Create("Sea", &o);
    Quad(sea, "", 1400, 700, "page_bg", -1, {0.05f, 0.12f, 0.2f, 1});
}

using Item = TestScene::Item;

// --- idle

void BuildIdle(TestScene& s) {
    Backdrop(s);
    struct Kind {
        int type;
        const char* name;
        const char* texture;
        float x;
        const char* caption;
    };
    // Static, because make and the item actions read the table after this function has returned;
    // they carry only the index k.
    static const Kind kKinds[] = {
        {1, "bob", "menu_icon", 200, "BaseSpriteAnim Type 1: bobs 0.08 up and down, 0.8 s each way"},
        {3, "pulse", "btn_play", 400, "BaseSpriteAnim Type 3: pulses +0.1 / -0.08 in size (the menu's play button)"},
        {4, "shake", "menu_part6", 600, "BaseSpriteAnim Type 4: a short scale shake now and then"},
    };
    // One slot per kind, shared by make and by the pause and resume items. A restart puts the new
    // sprite's handle in the same slot, so pause and resume reach the sprite now on show and not
    // the one it replaced. The slots hold handles and not pointers, and each is checked before
    // use.
    auto actors = std::make_shared<std::vector<platform::Ref<BaseSpriteAnim>>>(3);
    auto make = [actors](TestScene& sc, int k) {
        const Kind& kind = kKinds[k];
        // The sprite hangs from the scene's object, so ClearStage does not take it away. Without
        // this Destroy every restart would leave another sprite on top of the last one.
        if (BaseSpriteAnim* old = (*actors)[static_cast<size_t>(k)].Get()) sc.scene().Destroy(&old->gameObject());
        GameObject& o = sc.scene().Create(kind.name, &sc.gameObject());
        o.SetPosition(CoordinateSystem::DesignToScene(VisibleX(kind.x), 250));
        Quad(o, kind.texture, 120, 120, "page", 1);
        auto* a = o.AddComponent<BaseSpriteAnim>();
        a->init(Params{{"Type", kind.type}});
        (*actors)[static_cast<size_t>(k)] = a->SelfRef<BaseSpriteAnim>();
    };
    for (int k = 0; k < 3; ++k) {
        const Kind& kind = kKinds[k];
        // AddText is given offsets from the middle of the 800 x 480 layout, hence the - 400 and -
        // 240 here and in the other builders: a label at design (400, 350) on a full-width screen
        // is passed as (0, 110).
        AddText(s.gameObject(), std::string("label_") + kind.name,
                std::string("Type ") + std::to_string(kind.type) + " " + kind.name, 14, VisibleX(kind.x) - 400, 350 - 240,
                SceneText::Align::Center);
        s.items.push_back({kind.name, kind.caption, kind.x, 250, 3.0f, false, [make, k](TestScene& sc, float x, float y) {
                               sc.ClearStage();
                               Glow(sc, x, y);
                               make(sc, k);
                           }});
    }
    s.items.push_back({"pause", "PauseAnim on all three: each stops at the end of its cycle", 400, 250, 2.5f, false,
                       [actors](TestScene& sc, float x, float y) {
                           sc.ClearStage();
                           // The cross goes 70 above the point to stay clear of the middle sprite:
                           // that one is 120 high around y 250, so its top is at 190, and the
                           // cross is centred at 180.
                           Spot(sc, x, y - 70);
                           Glow(sc, x, y);
                           for (auto& a : *actors)
                               if (a) a->PauseAnim();
                       }});
    s.items.push_back({"resume", "ResumeAnim on all three: they go on after a short wait", 400, 250, 2.5f, false,
                       [actors](TestScene& sc, float x, float y) {
                           sc.ClearStage();
                           Glow(sc, x, y);
                           for (auto& a : *actors)
                               if (a) a->ResumeAnim();
                       }});
    // All three move from the start; the loop restarts them one by one.
    for (int k = 0; k < 3; ++k) make(s, k);
}

// --- scores

// Shows what a flying score's "flyscoreend" carried.
class Catcher : public platform::Component {
    BROADSIDE_NO_HANDLERS(Catcher, platform::Component)
public:
    platform::Ref<TestScene> scene;
    void Got(CEvent& e) {
        // The payload may be missing or of another type; the note then shows "?" in place of the
        // score, so that the arrival of the event is still visible.
        const FlyEvent* fe = e.dataAs<FlyEvent>();
        if (TestScene* t = scene.Get())
            t->Note("listener got '" + e.name() + "' with Score " + (fe ? std::to_string(fe->Score) : std::string("?")));
    }
};

void BuildScores(TestScene& s) {
    Backdrop(s);
    // pop and label are factories: each call returns an action that has its own copy of the score
    // or the label text's pointer, since the locals here are gone when the action runs. label
    // stores the bare char pointer, so it may only be given string literals or other text that
    // lives as long as the items.
    auto pop = [](int score) {
        return [score](TestScene& sc, float x, float y) {
            Spot(sc, x, y);
            GameObject& o = sc.engine().templates().Instantiate("PopScore_style2", &sc.Stage());
            if (auto* p = o.GetComponent<PopScore_style2>()) {
                p->SetFlashPostion(x, y);
                p->init(score);
            }
        };
    };
    auto label = [](const char* dis, int num) {
        return [dis, num](TestScene& sc, float x, float y) {
            Spot(sc, x, y);
            GameObject& o = sc.engine().templates().Instantiate("PopScore_style", &sc.Stage());
            if (auto* p = o.GetComponent<PopScore_style>()) {
                // Keeps a label with its number off the side edges. The cross is not clamped:
                // played at x 40, it shows at 40 while the label appears at 100.
                p->SetFlashPostion(std::clamp(x, 100.0f, 700.0f), y);
                p->init2(dis, num);
            }
        };
    };
    s.items.push_back({"points", "PopScore_style2.init(120): points pop up, rise, flicker and shrink (1.2 s)", 300, 240, 1.6f,
                       true, pop(120)});
    s.items.push_back({"big", "PopScore_style2.init(98765): a large score", 500, 240, 1.6f, true, pop(98765)});
    s.items.push_back({"combo", "PopScore_style.init2(\"Combo\", 3): label and number", 300, 260, 1.6f, true, label("Combo", 3)});
    s.items.push_back({"chain", "PopScore_style.init2(\"Chain\", 6)", 400, 300, 1.6f, true, label("Chain", 6)});
    s.items.push_back({"coin", "PopScore_style.init2(\"Coin\", 400)", 500, 260, 1.6f, true, label("Coin", 400)});
    s.items.push_back({"bonus", "PopScore_style.init2(\"Bonus\", 50): no such label, only the number", 400, 220, 1.6f, true,
                       label("Bonus", 50)});
    s.items.push_back({"fly", "FlyScore_style: 250 flies to the star, then sends \"flyscoreend\" (see below)", 200, 330, 2.2f,
                       true, [](TestScene& sc, float x, float y) {
                           Spot(sc, x, y);
                           // The target stays at design (680, 120) wherever the item is played, so
                           // the chosen point moves only the start of the flight. The same place
                           // is handed to init below; change both together.
                           GameObject& star = sc.scene().Create("Target", &sc.Stage());
                           star.SetPosition(CoordinateSystem::DesignToScene(680, 120));
                           Quad(star, "intro_star", 40, 40, "scene_ui", 1).uv = {0, 0, 0.25f, 0.5f};
                           GameObject& o = sc.engine().templates().Instantiate("FlyScore_style", &sc.Stage());
                           auto* f = o.GetComponent<FlyScore_style>();
                           if (!f) return;
                           // The listener sits on the star, which is under Stage() like the flying
                           // score, so both belong to the same play. It holds the scene as a
                           // handle and checks it before writing the note.
                           auto* c = star.AddComponent<Catcher>();
                           c->scene = sc.SelfRef<TestScene>();
                           // Registered before init starts the flight, so the listener is already
                           // in place whenever the end event is sent.
                           f->addEventListener(GameEvent::FLY_SCORE_END, DataEventHandlerFunction(c, &Catcher::Got));
                           f->init(250, CoordinateSystem::DesignToScene(x, y), CoordinateSystem::DesignToScene(680, 120), Params{});
                       }});
}

// --- bursts

void BuildBursts(TestScene& s) {
    Backdrop(s);
    s.items.push_back({"explosion", "Explosion: a ball's burst, 4 x 4 tiles at 0.03 s, then gone (colour by turn)", 400, 240,
                       1.2f, true, [](TestScene& sc, float x, float y) {
                           Spot(sc, x, y);
                           // Cycles through the templates Exp_0 to Exp_7 by the play count: count
                           // 7 takes Exp_7 and count 8 takes Exp_0 again.
                           Make(sc, "Exp_" + std::to_string(sc.Plays() % 8), &sc.Stage(), x, y);
                       }});
    s.items.push_back({"bomb", "BombExplosion: the blast's particles; RemoveExplision takes them after 1.5 s", 400, 240, 2.0f,
                       true, [](TestScene& sc, float x, float y) {
                           Spot(sc, x, y);
                           Make(sc, "BombExplosion", &sc.Stage(), x, y);
                       }});
    s.items.push_back({"remove", "RemoveScript: the burst's smoke fades and calls \"Dispose\" by name", 400, 240, 1.4f, true,
                       [](TestScene& sc, float x, float y) {
                           Spot(sc, x, y);
                           GameObject& puff = Make(sc, "ExpSmoke", &sc.Stage(), x, y);
                           // Darker than in play, to stand out from the sky on its own.
                           if (auto* r = puff.GetComponent<platform::SpriteRenderer>()) r->color = {0.3f, 0.25f, 0.25f, 1};
                       }});
    s.items.push_back({"sparks", "Effect_starDis: twelve sparks drift, spin and shrink away", 400, 240, 1.4f, true,
                       [](TestScene& sc, float x, float y) {
                           Spot(sc, x, y);
                           // The settings repeat every four sparks, so each combination occurs
                           // three times among the twelve. For k = 0, 1, 2, 3 the Type is 0, 1, 0,
                           // 1, power_direct is 1, 1, 2, 2 and power_add is -0.04, +0.04, -0.04,
                           // +0.04. All twelve start from the same point.
                           for (int k = 0; k < 12; ++k) {
                               GameObject& o = Make(sc, "Effect_starDis", &sc.Stage(), x, y);
                               if (auto* d = o.GetComponent<Effect_starDis>())
                                   d->init(Params{{"Type", k % 2},
                                                  {"ShowPer", 0},
                                                  {"power_direct", k % 4 < 2 ? 1 : 2},
                                                  {"power_add", (k % 2 ? 0.04f : -0.04f)},
                                                  {"Scale_begin", 0.5f},
                                                  {"Scale_Cha", 0.03f}});
                           }
                       }});
    s.items.push_back({"row", "Effect_RowBomb.init(1): a blast along the row, throwing sparks", 400, 240, 1.2f, true,
                       [](TestScene& sc, float x, float y) {
                           Spot(sc, x, y);
                           GameObject& o = Make(sc, "Effect_RowBomb", &sc.Stage(), x, y);
                           if (auto* b = o.GetComponent<Effect_RowBomb>()) b->init(1);
                       }});
    s.items.push_back({"column", "Effect_RowBomb.init(2): the same along the column", 400, 240, 1.2f, true,
                       [](TestScene& sc, float x, float y) {
                           Spot(sc, x, y);
                           GameObject& o = Make(sc, "Effect_RowBomb", &sc.Stage(), x, y);
                           if (auto* b = o.GetComponent<Effect_RowBomb>()) b->init(2);
                       }});
    s.items.push_back({"spiral", "Effect_StarRadius: sixteen stars spiral in, the centre star fades", 400, 240, 1.4f, true,
                       [](TestScene& sc, float x, float y) {
                           Spot(sc, x, y);
                           GameObject& o = Make(sc, "Effect_StarRadius", &sc.Stage(), x, y);
                           if (auto* r = o.GetComponent<Effect_StarRadius>()) r->init();
                       }});
}

// --- trails

void BuildTrails(TestScene& s) {
    Backdrop(s);
    struct Way {
        const char* name;
        float bx, by, ex, ey;
    };
    // Each way is a start and an end in design units. "short" is there for the lower limit of the
    // time below, "right" and "left" for the upper one.
    static const Way kWays[] = {{"right", 150, 260, 650, 260}, {"left", 650, 200, 150, 200}, {"up", 400, 400, 400, 110},
                                {"down", 300, 110, 300, 400}, {"short", 380, 240, 460, 250}, {"diagonal", 120, 400, 700, 100}};
    for (const Way& w : kWays) {
        const float dist = std::hypot(w.ex - w.bx, w.ey - w.by) / 100;
        // A quarter second per scene unit, held between 0.4 and 1 s: "right" is 5 units, 1.25 s,
        // cut to 1; "up" is 2.9 units and takes about 0.73 s; "short" is about 0.8 units, 0.2 s,
        // raised to 0.4. The value serves only the caption and the item's length. TrailLine1 is
        // given just the two end points, so its own timing and this formula have to be kept in
        // step by hand.
        const float t = std::clamp(dist * 0.25f, 0.4f, 1.0f);
        const std::string caption = std::string("TrailLine1 ") + w.name + ": " + Fmt("%.1f units in %.2f s", dist, t) +
                                    ", lingers 0.5 s at the end";
        s.items.push_back({w.name, caption, w.bx, w.by, t + 1.0f, true, [w](TestScene& sc, float x, float y) {
                               // The end moves along with the start, so the trail keeps its
                               // direction and length wherever it is played: "right" started at
                               // (200, 300) ends at (700, 300).
                               const float ex = w.ex + (x - w.bx), ey = w.ey + (y - w.by);
                               Spot(sc, x, y);
                               Spot(sc, ex, ey);
                               GameObject& o = Make(sc, "TrailLine1", &sc.Stage(), x, y);
                               if (auto* l = o.GetComponent<TrailLine1>()) l->init(CoordinateSystem::DesignToScene(x, y), CoordinateSystem::DesignToScene(ex, ey));
                           }});
    }
}

// --- windows

struct WindowState {
    // The window made by OpenWindow, if one is open. Popups are not kept here, as the page opens
    // them itself and holds them in PopupObj, so closing or answering has to look in both places.
    platform::Ref<WindowsBase> window;
    platform::ObjectRef popup;     // the popup last seen open
};

// The popups' settings for the scene: the other platform, something to rate
// and something to recommend. Answers are stored in the scene's own
// preference file (the program gives scenes one of their own).
void PreparePopups(TestScene& s) {
    // Must run before a popup is opened. Names that are already set are kept and only empty ones
    // are filled in, and the application name has to be filled before the last line builds a
    // preference key from it. Rated and the "_tui" entry go back to 0 on each play, so an answer
    // stored by an earlier play does not carry over into this one.
    GameData::Platform = GameConfig::IPHONE;
    if (GameData::RateAppId.empty()) GameData::RateAppId = "broadside.scene";
    if (GameData::tujian_appId.empty()) GameData::tujian_appId = "broadside.scene.friend";
    if (GameData::tujian_icon.empty()) GameData::tujian_icon = "friend";
    GameData::Rated = 0;
    s.engine().prefs().SetInt(GameData::tujian_appId + "_tui", 0);
}

// Leaves the scene with neither window nor popup. Either handle may be empty or its object already
// gone, in which case that half does nothing beyond clearing the handle. Each item of the windows
// scene comes through here, directly or by way of OpenWindow, so two windows never lie on top of
// each other.
void CloseWindows(TestScene& s, WindowState& st) {
    if (WindowsBase* w = st.window.Get()) w->Dispose();
    st.window = nullptr;
    if (Popup* p = s.PopupObj.Get()) p->Dispose();
    s.PopupObj = nullptr;
}

// Opens a window as the only one and returns it for the caller to start with init, whose arguments
// differ by window; Game is set before that, so the window knows the page it answers. Returns null
// when the template carries no W. The odd "template" keyword is needed because w's type depends on
// W, and without it the compiler would read the angle bracket as less-than.
template <class W>
W* OpenWindow(TestScene& s, WindowState& st, const std::string& templ) {
    CloseWindows(s, st);
    GameObject& o = s.engine().templates().Instantiate(templ, &s.gameObject());
    W* w = o.GetComponent<W>();
    if (!w) return nullptr;
    w->Game = s.SelfRef<PageInterface>();
    st.window = w->template SelfRef<WindowsBase>();
    return w;
}

// After `delay` seconds the scene answers for the player, unless someone did.
void AutoAnswer(TestScene& s, std::shared_ptr<WindowState> st, double delay, std::string type) {
    // The play count serves as a ticket. If the player closes the pause window early and starts
    // the settings item, the pause item's timer still fires at 1.8 s, but it finds another count
    // and leaves the new window alone.
    const size_t play = s.Plays();
    platform::Ref<TestScene> ref = s.SelfRef<TestScene>();
    // The callback holds a handle to the scene and a share of the state instead of the references
    // passed in, as it runs after this function has returned and the scene may have gone by then.
    s.engine().Wait(s.objectRef(), delay, [ref, st, play, type] {
        TestScene* sc = ref.Get();
        if (!sc || sc->Plays() != play) return;
        if (WindowsBase* w = st->window.Get()) {
            // A window or popup that is already closing has had its answer, so it does not get a
            // second one. The popup is looked at only when no window is open.
            if (!w->Closing()) w->Hide(type);
        } else if (Popup* p = sc->PopupObj.Get()) {
            if (!p->Closing()) p->DoButtonHandle(type);
        }
    });
}

// The popups answer the page directly; the scene notes what was stored.
class PopupWatch : public platform::Component {
    BROADSIDE_NO_HANDLERS(PopupWatch, platform::Component)
public:
    platform::Ref<TestScene> scene;
    std::shared_ptr<WindowState> st;
    // Looks once per frame and writes notes only when the open popup has changed since the last
    // look. When one popup gives way to another between two frames, as the thanks note may do
    // after the rate popup, both notes are written: first what the old one stored, then the row
    // count of the new one. Comparing object handles tells two popups apart even though the
    // scene's PopupObj field is the same.
    void Update() override {
        TestScene* sc = scene.Get();
        if (!sc) return;
        Popup* popup = sc->PopupObj.Get();
        const platform::ObjectRef now = popup ? popup->gameObject().ref() : platform::ObjectRef{};
        // The usual case, the same popup or still none. The remembered handle is updated only at
        // the end, since the notes below need to know the previous one.
        if (now == st->popup) return;
        if (!st->popup.IsEmpty())
            sc->Note("popup gone: Rated " + std::to_string(GameData::Rated) + ", stored \"Rated\" " +
                     std::to_string(engine().prefs().GetInt("Rated")) + ", \"" + GameData::tujian_appId + "_tui\" " +
                     std::to_string(engine().prefs().GetInt(GameData::tujian_appId + "_tui")));
        if (popup) sc->Note(std::to_string(popup->Rows().size()) + "-row popup open");
        st->popup = now;
    }
};

void BuildWindows(TestScene& s) {
    Backdrop(s);
    GameData::Bind(s.engine());
    // The icon server as the scene's preferences name it ("ServerHost").
    GameData::ReadServerHost(s.engine().prefs());
    // Gives the game-over window a high score worth counting up to in a fresh preference file; a
    // higher one is kept.
    GameData::HIGHSCORE = std::max(GameData::HIGHSCORE, 48250);
    // Shared by the reply handler, the item actions, their timers and the PopupWatch, which all
    // outlive this function.
    auto st = std::make_shared<WindowState>();
    s.onReply = [st](TestScene& sc, const std::string&) {
        // The opener disposes of the window that replied.
        if (WindowsBase* w = st->window.Get()) w->Dispose();
        st->window = nullptr;
        (void)sc;
    };
    s.items.push_back({"pause", "Pausewins: pops in, buttons live after 0.4 s; answers \"Resume\"", 400, 240, 2.6f, false,
                       [st](TestScene& sc, float, float) {
                           if (auto* w = OpenWindow<Pausewins>(sc, *st, "Pausewins")) w->init();
                           // The answer comes well after the buttons go live at 0.4 s and leaves
                           // 0.8 s of the item's 2.6 for the closing. The other windows follow the
                           // same pattern; the two that count numbers up wait 3 s so that the
                           // count can be seen first.
                           AutoAnswer(sc, st, 1.8, "Resume");
                       }});
    s.items.push_back({"settings", "SetWins: the sound switch (tick while on); answers \"close\"", 400, 240, 2.6f, false,
                       [st](TestScene& sc, float, float) {
                           if (auto* w = OpenWindow<SetWins>(sc, *st, "SetWins")) w->init();
                           AutoAnswer(sc, st, 1.8, "close");
                       }});
    s.items.push_back({"game over", "GameOver: counts the high score up, then \"Back\" is live", 400, 240, 3.8f, false,
                       [st](TestScene& sc, float, float) {
                           if (auto* w = OpenWindow<GameOver>(sc, *st, "GameOver")) w->init();
                           AutoAnswer(sc, st, 3.0, "Back");
                       }});
    s.items.push_back({"complete", "LevelCompleted.init(3150, 4200): score and best count up; \"next\"", 400, 240, 3.8f,
                       false, [st](TestScene& sc, float, float) {
                           if (auto* w = OpenWindow<LevelCompleted>(sc, *st, "LevelCompleted")) w->init(3150, 4200);
                           AutoAnswer(sc, st, 3.0, "next");
                       }});
    s.items.push_back({"rate", "Rate popup (ShowPopUpRate): answered \"nolike\", so the thanks note follows", 400, 240, 4.2f,
                       false, [st](TestScene& sc, float, float) {
                           // Popups are opened by the page's own methods and not by OpenWindow, so
                           // these items have to close what is open themselves. PreparePopups
                           // comes next, as the popup is to start from its settings.
                           CloseWindows(sc, *st);
                           PreparePopups(sc);
                           sc.ShowPopUpRate(true);
                           // This timer fires once and answers only the rate popup. The thanks
                           // note that follows stays until the player answers it or the next
                           // window item closes it.
                           AutoAnswer(sc, st, 1.6, "nolike");
                       }});
    s.items.push_back({"recommend", "Recommend popup (showTuijianApp): the icon is fetched from ServerHost; \"close\"", 400,
                       240, 2.8f, false, [st](TestScene& sc, float, float) {
                           CloseWindows(sc, *st);
                           PreparePopups(sc);
                           sc.showTuijianApp(true);
                           AutoAnswer(sc, st, 2.0, "close");
                       }});
    s.items.push_back({"thanks", "Thanks note (ShowThanksPop): answers \"close\"", 400, 240, 2.4f, false,
                       [st](TestScene& sc, float, float) {
                           CloseWindows(sc, *st);
                           sc.ShowThanksPop();
                           AutoAnswer(sc, st, 1.6, "close");
                       }});
    // Set up last, with the same state object the items use. Update does nothing as long as the
    // scene handle is empty, so the watch is harmless until the two fields below are filled.
    auto* w = s.scene().Create("PopupWatch", &s.gameObject()).AddComponent<PopupWatch>();
    w->scene = s.SelfRef<TestScene>();
    w->st = st;
}

// --- hints

void RegisterHintTexts(platform::Templates& t) {
    // Both templates are registered together, so finding the short one means the long one is there
    // too. This keeps a second build of the scene on the same engine from registering them again.
    if (t.Has("scene_hint_short")) return;
    // Baked in the game's hint ink and serif, like the game's own hints.
    auto picture = [](const char* texture, float h) {
        return [texture, h](GameObject& o) { Quad(o, texture, 240, h, "window", 4); };
    };
    // The heights go with the row counts the items set: 30 for one row and 108 for four, 27 a row.
    // A new picture needs its height here and its Tip_row below changed together.
    t.Register("scene_hint_short", picture("scene_hint_short", 30));
    t.Register("scene_hint_long", picture("scene_hint_long", 108));
}

void BuildHints(TestScene& s) {
    Backdrop(s);
    RegisterHintTexts(s.engine().templates());
    // The hint now open, shared by the items and the reply handler. It hangs from the scene's
    // object and not from Stage(), so ClearStage does not remove it and both places dispose of it
    // explicitly.
    auto hint = std::make_shared<platform::Ref<TipWIndowsScript>>();
    s.onReply = [hint](TestScene&, const std::string& type) {
        // Only the reply "hint" closes the hint; other replies are ignored.
        if (type != "hint") return;
        if (TipWIndowsScript* w = hint->Get()) w->Dispose();
        *hint = nullptr;
    };
    struct Spot_ {
        const char* name;
        float x, y;
        bool longText;
    };
    // The points keep clear of the caption and notes above (to y 110) and
    // of the button rows below (from y 380 on a narrow screen), which are
    // drawn over the windows.
    static const Spot_ kSpots[] = {{"top", 400, 120, false},        {"top long", 400, 125, true},
                                   {"bottom", 400, 340, false},     {"bottom long", 420, 330, true},
                                   {"left", 30, 240, false},        {"left long", 40, 320, true},
                                   {"right", 770, 240, false},      {"right long", 760, 320, true},
                                   {"top-left", 40, 133, true},     {"bottom-right", 760, 345, false},
                                   {"y 200", 560, 200, false},      {"y 220", 240, 220, false}};
    for (const Spot_& sp : kSpots) {
        const std::string caption = std::string("TipWIndowsScript at design (") + Fmt("%.0f, %.0f", sp.x, sp.y) + "), " +
                                    (sp.longText ? "4 rows" : "1 row") + " of text; the arrow points at the cross";
        s.items.push_back({sp.name, caption, sp.x, sp.y, 2.4f, true, [hint, sp](TestScene& sc, float x, float y) {
                               if (TipWIndowsScript* old = hint->Get()) old->Dispose();
                               sc.ClearStage();
                               Spot(sc, x, y);
                               GameObject& o = sc.engine().templates().Instantiate("TipWindows", &sc.gameObject());
                               auto* w = o.GetComponent<TipWIndowsScript>();
                               if (!w) return;
                               w->Game = sc.SelfRef<PageInterface>();
                               // Slot 0 of the text and row lists is filled before init, which is
                               // then told to show N = 0. The row count has to match the picture:
                               // four for the long text, one for the short.
                               w->Tip_link[0] = sp.longText ? "scene_hint_long" : "scene_hint_short";
                               w->Tip_row[0] = sp.longText ? 4 : 1;
                               // The hint takes the point it explains in scene units, unlike the
                               // item, which holds design units; passing x and y straight on would
                               // put it far off the screen.
                               const Vec3 p = CoordinateSystem::DesignToScene(x, y);
                               w->init(Params{{"N", 0}, {"x", p.x}, {"y", p.y}});
                               *hint = w->SelfRef<TipWIndowsScript>();
                               // Read after init, which is where the hint learns its point and so
                               // which side its body goes.
                               sc.Note(std::string("hint body ") + (w->Above() ? "above" : "below") + " the point");
                           }});
    }
}

// --- digits

void BuildDigits(TestScene& s) {
    Backdrop(s);
    // Filled in the order of Num::kSetNames, so the index of a set is also the index of its
    // display; countUp and the items below rely on that.
    auto displays = std::make_shared<std::vector<platform::Ref<GameScoreScript>>>();
    const auto& sets = Num::kSetNames;
    for (size_t k = 0; k < sets.size(); ++k) {
        // Rows stand 40 apart from y 90 down, so the third set is at 170. The items below repeat
        // this formula for their own points, and the two must stay equal.
        const float y = 90 + 40 * static_cast<float>(k);
        AddText(s.gameObject(), "label", std::string(sets[k]), 14, VisibleX(150) - 400, y - 240, SceneText::Align::Right);
        GameObject& o = Make(s, "NumDisplay_" + std::string(sets[k]), &s.gameObject(), VisibleX(330), y);
        auto* d = o.GetComponent<GameScoreScript>();
        d->init();
        displays->push_back(d->SelfRef<GameScoreScript>());
    }
    AddText(s.gameObject(), "label", "pulse", 14, VisibleX(560) - 400, 150 - 240, SceneText::Align::Right);
    GameObject& pulseObj = Make(s, "PulseDisplay_WinNum", &s.gameObject(), VisibleX(660), 150);
    auto* pulse = pulseObj.GetComponent<GameScoreScript>();
    pulse->init();
    platform::Ref<GameScoreScript> pulseRef = pulse->SelfRef<GameScoreScript>();

    // Goes back to 0 first, so each play counts the whole way and not on from the last result. The
    // step comes from the same CountUpStep the windows use, which makes the speed here the one
    // seen in play. An index without a display, or a display that has gone, is skipped.
    auto countUp = [displays](size_t k, int n) {
        if (k >= displays->size()) return;
        if (GameScoreScript* d = (*displays)[k].Get()) {
            d->ReInit(0);
            d->TweenToNumber(n, Params{{"addNum", WindowsBase::CountUpStep(n)}});
        }
    };
    s.items.push_back({"all", "Every digit set counts up from 0 (ChangeTweenNum, step as the windows use)", 330, 230, 3.5f,
                       false, [countUp](TestScene&, float, float) {
                           for (size_t k = 0; k < Num::kSetNames.size(); ++k)
                               countUp(k, 149 + static_cast<int>(k) * 1317);
                       }});
    for (size_t k = 0; k < sets.size(); ++k) {
        // Sets at odd places count to 151 and those at even places to 2460 plus 9000 per place:
        // 2460 for the first, 20460 for the third. So short and long numbers both come up across
        // the list.
        const int n = k % 2 ? 151 : 2460 + static_cast<int>(k) * 9000;
        s.items.push_back({std::string(sets[k]),
                           std::string("\"") + std::string(sets[k]) + "\" counts up by " + std::to_string(n) + " in steps of " +
                               std::to_string(WindowsBase::CountUpStep(n)),
                           330, 90 + 40 * static_cast<float>(k), 2.0f, false, [countUp, k, n](TestScene&, float, float) { countUp(k, n); }});
    }
    // Passes no addNum, which is what separates this jump from the counting above. The number is
    // the play count times 37, modulo 1000: count 3 gives 111 and count 28 gives 36. Two plays in
    // a row never get the same one, so a change can always be seen.
    s.items.push_back({"pulse", "SaleTweenNum: the number jumps and the display pulses 0.3 s up, 0.3 s down", 660, 150, 1.5f,
                       false, [pulseRef](TestScene& sc, float, float) {
                           if (GameScoreScript* p = pulseRef.Get())
                               p->TweenToNumber(static_cast<int>(sc.Plays() * 37 % 1000), Params{});
                       }});
}

// --- balls

// The balls roll: one loop of the stripes over 16 cells.
class Roll : public platform::Component {
    BROADSIDE_NO_HANDLERS(Roll, platform::Component)
public:
    // Shared with BuildBalls, which fills it. Update reads it without a check, so it has to be set
    // before the first frame.
    std::shared_ptr<std::vector<platform::Ref<platform::SpriteRenderer>>> balls;
    void Update() override {
        // The cell follows from the clock alone, so all balls turn in step and nothing needs
        // resetting. At 14 cells a second the 16 cells take about 1.14 s. The sheet is 4 x 4, read
        // row by row: cell 6 is column 2 of row 1, which is uv (0.5, 0.25).
        const int cell = static_cast<int>(engine().Now() * 14) % 16;
        for (auto& r : *balls)
            if (r) r->uv = {static_cast<float>(cell % 4) / 4, static_cast<float>(cell / 4) / 4, 0.25f, 0.25f};
    }
};

void BuildBalls(TestScene& s) {
    Backdrop(s);
    // The position in these lists is the number in the template names BallArt_, Exp_ and, for the
    // powers, PowerArt_, so the order must not change on its own.
    static const char* kColour[8] = {"red", "blue", "green", "yellow", "purple", "orange", "cyan", "pearl"};
    static const char* kMark[8] = {"heart", "trefoil", "triangle", "star", "crescent", "square", "cross", "ring"};
    static const char* kPower[3] = {"BackwardsBall", "BoomBall", "SlowDownBall"};
    auto balls = std::make_shared<std::vector<platform::Ref<platform::SpriteRenderer>>>();
    // Eight columns 90 apart, from 85 to 715, then drawn together on narrower screens. The items
    // at the end repeat the plain 85 + 90 k without VisibleX.
    auto ballX = [](int k) { return VisibleX(85.0f + 90.0f * static_cast<float>(k)); };
    for (int k = 0; k < 8; ++k) {
        GameObject& b = Make(s, "BallArt_" + std::to_string(k), &s.gameObject(), ballX(k), 170);
        b.SetLocalScale({1.7f, 1.7f, 1});
        // Sets the whole tree, since the ball's renderer may sit on a child. Order 2 puts the ball
        // over the glow, which is on the same layer at 0; the power markers further down take 3 to
        // lie over their ball.
        platform::SetSortingLayerTree(b, "page", 2);
        if (auto* r = b.GetComponentInChildren<platform::SpriteRenderer>()) balls->push_back(r->SelfRef<platform::SpriteRenderer>());
        AddText(s.gameObject(), "colour", std::to_string(k) + " " + kColour[k], 13, ballX(k) - 400, 225 - 240,
                SceneText::Align::Center);
        AddText(s.gameObject(), "mark", kMark[k], 12, ballX(k) - 400, 243 - 240, SceneText::Align::Center,
                {0.8f, 0.9f, 1, 1});
    }
    for (int k = 0; k < 3; ++k) {
        const float x = VisibleX(220 + 180 * static_cast<float>(k));
        // The markers sit on balls 0, 3 and 6 (red, yellow and cyan), so each is seen on a
        // different colour.
        GameObject& b = Make(s, "BallArt_" + std::to_string(k * 3), &s.gameObject(), x, 330);
        b.SetLocalScale({1.7f, 1.7f, 1});
        platform::SetSortingLayerTree(b, "page", 2);
        if (auto* r = b.GetComponentInChildren<platform::SpriteRenderer>()) balls->push_back(r->SelfRef<platform::SpriteRenderer>());
        GameObject& m = Make(s, "PowerArt_" + std::to_string(k), &s.gameObject(), x, 330);
        m.SetLocalScale({1.7f, 1.7f, 1});
        platform::SetSortingLayerTree(m, "page", 3);
        AddText(s.gameObject(), "power", std::to_string(k) + " " + kPower[k], 13, x - 400, 385 - 240, SceneText::Align::Center);
    }
    // The list is handed over in the same statement that creates the component, before a frame can
    // run its Update. By now it holds the balls of both rows, so the three under the markers roll
    // as well.
    s.scene().Create("Roll", &s.gameObject()).AddComponent<Roll>()->balls = balls;

    for (int k = 0; k < 8; ++k)
        s.items.push_back({std::string(kColour[k]),
                           "ball_" + std::to_string(k) + ": " + kColour[k] + " with its " + kMark[k] + " mark, and its burst",
                           85.0f + 90.0f * static_cast<float>(k), 170, 1.2f, false, [k](TestScene& sc, float x, float y) {
                               // The balls themselves hang from the scene's object and stay; only
                               // the glow and the burst of the last play are cleared.
                               sc.ClearStage();
                               Glow(sc, x, y, 130);
                               Make(sc, "Exp_" + std::to_string(k), &sc.Stage(), x, y);
                           }});
    for (int k = 0; k < 3; ++k) {
        const float x = 220 + 180 * static_cast<float>(k);
        s.items.push_back({kPower[k], std::string("power_") + std::to_string(k) + ": the " + kPower[k] + " marker on its ball",
                           x, 330, 1.2f, false, [](TestScene& sc, float px, float py) {
                               sc.ClearStage();
                               Glow(sc, px, py, 150);
                           }});
    }
}

// --- maps

void BuildMaps(TestScene& s) {
    // Two buttons, not 26: the maps' holes and tracks reach the bottom edge.
    s.itemButtons = false;
    // The plain sea without Backdrop's picture, as each map brings its own. At order -1 it stays
    // behind the map's picture at 1 and its extra layer at 2.
    GameObject& sea = s.scene().Create("Sea", &s.gameObject());
    Quad(sea, "", 1400, 700, "page_bg", -1, {0.05f, 0.12f, 0.2f, 1});
    const auto& names = content::MapClassNames();
    for (size_t k = 0; k < names.size(); ++k) {
        const std::string name(names[k]);
        std::unique_ptr<baseleveldata> map = Utility::GetLevelDataClass(name);
        // A name without data is left out, but the numbers come from k and do not close up: if the
        // third were missing, the items would read 1, 2, 4.
        if (!map) continue;
        const int bg = map->bgIndex;
        // Parsed once here and copied into the action, so playing the item does not need the map
        // object, which is freed at the end of this turn of the loop.
        const content::ParsedMap parsed = content::ParseMap(*map);
        const std::string caption = "map " + std::to_string(k + 1) + "/" + std::to_string(names.size()) + " " + name +
                                    ": background " + std::to_string(bg) + ", " + std::to_string(parsed.tracks.size()) +
                                    (parsed.tracks.size() == 1 ? " track, " : " tracks, ") +
                                    std::to_string(parsed.cannons.size()) +
                                    (parsed.cannons.size() == 1 ? " cannon" : " cannons");
        s.items.push_back({std::to_string(k + 1), caption, 400, 240, 2.5f, false, [name, bg, parsed](TestScene& sc, float, float) {
                               sc.ClearStage();
                               GameObject& stage = sc.Stage();
                               // Maps are shifted on a narrow screen and not squeezed as VisibleX
                               // does, so tracks and cannons keep their shape. The shift is half
                               // the width lost: with clip_width 0.5 the screen shows 700 units,
                               // crop is 50, and design x 400 lands at 350, its middle. Everything
                               // placed by this action below has to subtract it.
                               const float crop = ScreenAdaptation::clip_width * 100;
                               // A map that names no place for its background gets it centred, at
                               // (400, 240).
                               const float bx = parsed.bgPos ? static_cast<float>(parsed.bgPos->x) : 400;
                               const float by = parsed.bgPos ? static_cast<float>(parsed.bgPos->y) : 240;
                               GameObject& pic = sc.engine().templates().Instantiate("Bg_" + std::to_string(bg), &stage);
                               pic.SetPosition(CoordinateSystem::DesignToScene(bx - crop, by));
                               platform::SetSortingLayerTree(pic, "page_bg", 1);
                               GameObject& extra = sc.engine().templates().Instantiate("BgBg_" + std::to_string(bg), &stage);
                               platform::SetSortingLayerTree(extra, "page_bg", 2);
                               // Calls init by name, so the action need not know which component
                               // the template carries. Unlike the picture, this object is given no
                               // position here.
                               extra.SendMessage("init");
                               for (const auto& track : parsed.tracks) {
                                   const auto way = content::SampleTrack(track);
                                   // One dot for every 14th sample is enough to show the course: a
                                   // track of 100 samples gets 8 dots, at 0, 14 and so on up to
                                   // 98.
                                   for (size_t i = 0; i < way.size(); i += 14) {
                                       GameObject& d = sc.scene().Create("dot", &stage);
                                       d.SetPosition(CoordinateSystem::DesignToScene(static_cast<float>(way[i].x) - crop, static_cast<float>(way[i].y)));
                                       Quad(d, "", 5, 5, "page", 1, {1, 0.95f, 0.6f, 0.8f});
                                   }
                                   const int hole = content::HoleIndex(static_cast<int>(way.size()));
                                   // A negative index means the track has no place for a hole; the
                                   // check has to come before it is used as an index.
                                   if (hole >= 0) {
                                       GameObject& h = sc.engine().templates().Instantiate("HoleArt_0", &stage);
                                       h.SetPosition(CoordinateSystem::DesignToScene(static_cast<float>(way[static_cast<size_t>(hole)].x) - crop,
                                                                   static_cast<float>(way[static_cast<size_t>(hole)].y)));
                                       platform::SetSortingLayerTree(h, "page", 2);
                                   }
                               }
                               for (const auto& c : parsed.cannons) {
                                   GameObject& base = sc.scene().Create("cannon", &stage);
                                   base.SetPosition(CoordinateSystem::DesignToScene(static_cast<float>(c.x) - crop, static_cast<float>(c.y)));
                                   Quad(base, "cannon_base", 100, 100, "page", 3);
                                   // The barrel is a child of the base, so it goes where the base
                                   // goes, and only the barrel is turned. The map gives the angle
                                   // in Flash's sense, hence the conversion. On the "page" layer
                                   // dots, holes, bases and barrels take orders 1 to 4, so a
                                   // cannon covers the track beneath it.
                                   GameObject& barrel = sc.scene().Create("barrel", &base);
                                   Quad(barrel, "cannon", 120, 120, "page", 4);
                                   barrel.SetRotation(CoordinateSystem::RotationFlashToScene(static_cast<float>(c.rotation)));
                               }
                           }});
    }
}

// --- The list

struct Entry {
    // What List shows to the outside; its name is also the key Build searches for, so each has to
    // be unique.
    SceneInfo info;
    void (*build)(TestScene&);
};

// Made on the first call and never changed, so the pointer Build keeps into it stays valid. A new
// scene needs only its builder above and a line here; List and Build pick it up from the table.
const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = {
        {{"idle", "the idle animations of menu sprites: bob, pulse, shake, pause and resume"}, BuildIdle},
        {{"scores", "score pop-ups, labelled pop-ups and the flying score"}, BuildScores},
        {{"bursts", "explosions, the removal components, sparks, row and column blasts, the star spiral"}, BuildBursts},
        {{"trails", "trail lines in every direction"}, BuildTrails},
        {{"windows", "pause, settings, game-over, level-complete windows; rate, recommend and thanks popups"}, BuildWindows},
        {{"hints", "hint windows pointing above, below and near each edge, short and long texts"}, BuildHints},
        {{"digits", "every digit set counting up, and the pulse"}, BuildDigits},
        {{"balls", "every ball colour with its mark, and the power-up markers"}, BuildBalls},
        {{"maps", "the 26 maps with their backgrounds, one after another"}, BuildMaps},
    };
    return entries;
}

}  // namespace

// Copies only the public part of the table, in the same order, once; the builder pointers stay
// inside.
const std::vector<SceneInfo>& List() {
    static const std::vector<SceneInfo> list = [] {
        std::vector<SceneInfo> v;
        for (const Entry& e : Entries()) v.push_back(e.info);
        return v;
    }();
    return list;
}

// Returns the finished scene, or null with one line in error for an unknown name. The name is
// checked before anything is created, so a failed call leaves the engine as it was.
TestScene* Build(platform::Engine& engine, std::string_view name, std::string& error) {
    const Entry* entry = nullptr;
    for (const Entry& e : Entries())
        if (e.info.name == name) entry = &e;
    if (!entry) {
        error = "'" + std::string(name) + "' is not a test scene (--scene list shows them)";
        return nullptr;
    }
    // Index 0 is taken to mean that the layer is not registered yet, so building a second scene on
    // the same engine does not add it twice. It has to exist before the builders and their actions
    // put sprites on it.
    if (engine.sortingLayers().IndexOf("scene_ui") == 0) engine.sortingLayers().Register({"scene_ui"});
    GameObject& root = engine.scene().Create("TestScene_" + std::string(name));
    auto* s = root.AddComponent<TestScene>();
    s->sceneName = std::string(name);
    // The builder must run before s->Build(), so that the scene's own set-up finds the items, the
    // reply handler and the itemButtons choice already in place.
    entry->build(*s);
    s->Build();
    engine.log().Write("scene " + s->sceneName + ": " + std::to_string(s->items.size()) + " items");
    return s;
}

}  // namespace scenes
