/*
 * Registers the builders from which the game's windows, pages, popups, hints, number displays and
 * background pieces are made. A builder runs when its template is instantiated: it adds pictures,
 * buttons and displays as children through the ui helpers, then stores references to them in the
 * component that drives the object. Positions are given in design units from the parent's origin
 * with y down, and the helpers turn them into scene units with y up. Templates find one another by
 * name, so a name registered here has to match the strings other builders and components use.
 * RegisterUiTemplates is the entry point and prepares the sorting layers before any template.
 */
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
#include "ui/QuitWins.h"
#include "ui/RankWins.h"
#include "ui/SetWins.h"
#include "ui/VolumeSlider.h"
#include "ui/AimGuideSwitch.h"
#include "content/MapDecor.h"
#include "effects/BaseSpriteAnim.h"
#include "effects/FlyScore_style.h"
#include "effects/PopScore_style.h"
#include "flow/MusicManage.h"
#include "flow/SoundManage.h"
#include "foundation/ScreenAdaptation.h"
#include "ui/BgBg.h"
#include "ui/GameControl.h"
#include "ui/LevelPage.h"
#include "ui/MenuPage.h"
#include "ui/SelectPointBase.h"
#include "ui/TipWIndowsScript.h"
#include "foundation/IntervalTimer.h"

using platform::Engine;
using platform::GameObject;
using platform::Vec3;

// Index: Templates and layers, Digits and displays

namespace ui {

namespace {

// The two measures use different units: w and h are still to be divided by 100, width is not. In
// each row of the table below the step is a little less than the digit's width, so neighbouring
// pictures overlap: LevelNum digits are 0.20 wide and 0.18 apart.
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

// The result points into the constant table, so it stays valid for the whole run; an unknown name
// gives null, and the two callers below replace that with default sizes.
const SetInfo* FindSet(std::string_view set) {
    for (auto& s : kSets)
        if (s.name == set) return &s;
    return nullptr;
}

}  // namespace

// In design units. An unknown set gets 20 x 28, the size of the Level sets, so a digit still has
// an area to draw in.
Vec3 DigitSize(std::string_view set) {
    const SetInfo* s = FindSet(set);
    return s ? Vec3{s->w, s->h, 0} : Vec3{20, 28, 0};
}

// In scene units already, so callers must not divide it by 100 as they do with DigitSize. The
// fallback of 0.18 belongs with the 20 x 28 fallback size.
float DigitWidth(std::string_view set) {
    const SetInfo* s = FindSet(set);
    return s ? s->width : 0.18f;
}

// The offset (dx, dy) is measured from the parent's origin with y down, so (155, -125) becomes the
// local position (1.55, 1.25), up and to the right. The scene creates the object and a reference
// comes back, so callers can add further components to it or use it as the parent of more
// pictures.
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

// A picture with a touch area of exactly the art's size and a GameButton on the same object.
// Callers rely on that: they reach the button's SpriteRenderer through its gameObject to change
// the cell shown or to hide it.
GameButton& AddButton(GameObject& parent, std::string name, std::string texture, float designW, float designH,
                      float dx, float dy, std::string_view layer, int order) {
    GameObject& o = AddPicture(parent, std::move(name), std::move(texture), designW, designH, dx, dy, layer, order);
    auto* col = o.AddComponent<platform::Collider2D>();
    col->size = {designW / 100, designH / 100, 0};
    col->handCursor = true;
    return *o.AddComponent<GameButton>();
}

// The object made here has no picture of its own; it carries the settings of a GameScoreScript.
// The digit step is looked up from the set's name, so set must be spelled as in kSets or the step
// falls back to 0.18.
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

// An index of 0 is read as "not registered". The missing names are collected and registered in one
// call, in the order listed, so a repeated call finds them present and adds nothing.
void RegisterLayers(platform::SortingLayers& layers) {
    std::vector<std::string> missing;
    for (std::string_view n : {"page_bg", "page", "page_top", "Effect", "particle", "window", "testwin"})
        if (layers.IndexOf(n) == 0) missing.emplace_back(n);
    if (!missing.empty()) layers.Register(missing);
}

void RegisterDigits(platform::Templates& t) {
    for (auto set : Num::kSetNames) {
        const Vec3 size = ui::DigitSize(set);
        for (int d = 0; d < 10; ++d) {
            // Names read like "digit_LevelNum_7". The captures are copies because the builder runs
            // long after the loop has ended.
            t.Register("digit_" + std::string(set) + "_" + std::to_string(d), [set, size, d](GameObject& o) {
                auto* r = o.AddComponent<platform::SpriteRenderer>();
                r->texture = "digits_" + std::string(set);
                // The sheet holds ten equal cells side by side, so digit 7 starts at 0.7 of its
                // width and takes 0.1.
                r->uv = {static_cast<float>(d) / 10.0f, 0, 0.1f, 1};
                r->size = {size.x / 100, size.y / 100, 0};
                r->sortingLayer = "Effect";   // unless the display sits on a picture (see Num)
            });
        }
    }
    // These three names are used as plain strings elsewhere: the two tween names are the
    // Effect_Link values of the displays registered below and of the windows' score displays, so
    // renaming one means changing both ends.
    t.Register("Num", [](GameObject& o) { o.AddComponent<Num>()->UseStandardDigits(); });
    t.Register("ChangeTweenNum", [](GameObject& o) { o.AddComponent<ChangeTweenNum>(); });
    t.Register("SaleTweenNum", [](GameObject& o) { o.AddComponent<SaleTweenNum>(); });
    // Two ready-made displays per digit set, alike except for the effect: NumDisplay_ uses
    // ChangeTweenNum and PulseDisplay_ uses SaleTweenNum.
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

// A volume slider 130 design units long centred on (dx, dy) of the window.
platform::Ref<VolumeSlider> AddSlider(GameObject& o, const char* name, float dx, float dy) {
    constexpr float kRun = 118;   // the knob's run, design units
    GameObject& track = ui::AddPicture(o, name, "slider_track", 140, 22, dx, dy, "window", 1);
    auto* col = track.AddComponent<platform::Collider2D>();
    // The knob's middle runs to 59 units either side and its picture adds 15, so at an end it
    // reaches 74, just inside this area's half width of 75.
    col->size = {1.5f, 0.44f, 0};   // taller than the track: easy to catch
    col->handCursor = true;
    auto* slider = track.AddComponent<VolumeSlider>();
    // In scene units, 1.18. The fill's width and the knob's starting place below come from the
    // same kRun, so the three stay in step when it changes.
    slider->trackWidth = kRun / 100;
    // The fill is placed at the run's left end, -59, and its pivot is moved to its left edge, so
    // it covers -59 to +59 and a change of width leaves the left end where it is.
    GameObject& fill = ui::AddPicture(track, "Fill", "slider_fill", kRun, 22, -kRun / 2, 0, "window", 2);
    if (auto* r = fill.GetComponent<platform::SpriteRenderer>()) r->pivot = {0, 0.5f, 0};
    slider->fill = fill.ref();
    // The knob starts at the right end of the run, matching the full-length fill. Orders 1, 2 and
    // 3 put the fill over the track and the knob over both.
    slider->knob = ui::AddPicture(track, "Knob", "slider_knob", 30, 30, kRun / 2, 0, "window", 3).ref();
    return slider->SelfRef<VolumeSlider>();
}

// The settings window's aim-guide row: its label and the switch, in the
// window's lower part.
void AddAimGuideRow(GameObject& o, SetWins& w) {
    // Its word ends at x -62, where "Music" and "Effects" end on the backdrop.
    ui::AddPicture(o, "AimGuideLabel", "label_aimguide", 140, 32, -132, 76, "window", 1);
    GameButton& b = ui::AddButton(o, "AimGuideSwitch", "btn_aimguide", 150, 44, 72, 76, "window", 1);
    // The button's sheet is three cells wide and the first is shown to begin with. Without this
    // the whole sheet would be squeezed into the button.
    b.gameObject().GetComponent<platform::SpriteRenderer>()->uv = {0, 0, 1.0f / 3.0f, 1};
    // The switch sits on the same object as its button and still gets an explicit reference to it,
    // and the window in turn gets one to the switch.
    auto* aim = b.gameObject().AddComponent<AimGuideSwitch>();
    aim->Button = b.SelfRef<GameButton>();
    w.AimGuide = aim->SelfRef<AimGuideSwitch>();
}

// Each builder follows one pattern: the backdrop goes on the window's own object, the controls
// become its children, and the window component receives references to them. The offsets are
// therefore measured from the window's origin, and moving the window moves its controls with it.
void RegisterWindows(platform::Templates& t) {
    t.Register("Pausewins", [](GameObject& o) {
        WindowBackdrop(o, "win_pause", 360, 280);
        auto* w = o.AddComponent<Pausewins>();
        w->Resume = ui::AddButton(o, "Resume", "btn_resume", 200, 56, 0, -10, "window", 1).SelfRef<GameButton>();
        // Restart and Menu share the lower row.
        w->Restart = ui::AddButton(o, "Restart", "btn_restart", 128, 52, -68, 70, "window", 1).SelfRef<GameButton>();
        // Restart spans x -132 to -4 and Menu 12 to 124, which leaves 16 units between them;
        // widening one means moving the other.
        w->Menu = ui::AddButton(o, "Menu", "btn_menu_short", 112, 52, 68, 70, "window", 1).SelfRef<GameButton>();
    });
    t.Register("GameOver", [](GameObject& o) {
        WindowBackdrop(o, "win_gameover", 400, 300);
        auto* w = o.AddComponent<GameOver>();
        w->ScoreNum = ui::AddNumberDisplay(o, "ScoreNum", "WinNum", 7, "center", 40, -10, "ChangeTweenNum")
                          .SelfRef<GameScoreScript>();
        // One row well inside the frame: Retry (the game's one "again" plank)
        // and Back, which still covers the window's middle line.
        w->Back = ui::AddButton(o, "Back", "btn_back", 160, 45, 68, 90, "window", 1).SelfRef<GameButton>();
        // Retry spans x -155 to -25 and Back -12 to 148, so 13 units separate them inside a frame
        // that reaches 200 to each side.
        w->Retry = ui::AddButton(o, "Retry", "btn_retry", 130, 45, -90, 90, "window", 1).SelfRef<GameButton>();
        // Calm Seas: between the score and the row, shown when offered.
        w->Calm = ui::AddButton(o, "Calm", "btn_calm", 160, 48, 0, 42, "window", 1).SelfRef<GameButton>();
    });
    t.Register("LevelCompleted", [](GameObject& o) {
        WindowBackdrop(o, "win_complete", 440, 320);
        auto* w = o.AddComponent<LevelCompleted>();
        w->levelscore = ui::AddNumberDisplay(o, "levelscore", "WinNum", 7, "center", 40, -38, "ChangeTweenNum")
                            .SelfRef<GameScoreScript>();
        w->levelbest = ui::AddNumberDisplay(o, "levelbest", "WinNum", 7, "center", 40, 13, "ChangeTweenNum")
                           .SelfRef<GameScoreScript>();
        // One row well inside the frame: Replay (the game's one "again"
        // plank) and Next, which still covers the window's middle line.
        w->Next = ui::AddButton(o, "Next", "btn_next", 160, 45, 62, 100, "window", 1).SelfRef<GameButton>();
        // Replay spans x -161 to -31 and Next -18 to 142, again 13 units apart.
        w->Replay = ui::AddButton(o, "Replay", "btn_replay", 130, 45, -96, 100, "window", 1).SelfRef<GameButton>();
        // The mark of a calm win, over the best score's row, shown by init.
        w->CalmMark = ui::AddPicture(o, "CalmMark", "calm_mark", 120, 36, 0, 58, "window", 2).ref();
        // Three stars under the banner, clear of its tails: the empty socket,
        // and the lit face over it that grows in as a star is won.
        for (int k = 0; k < 3; ++k) {
            // k = 0, 1, 2 gives x = -46, 0, 46, so the 36-unit stars stand 10 apart. With y down,
            // -85 lifts the middle star 3 units above its neighbours.
            const float x = static_cast<float>(k - 1) * 46, y = k == 1 ? -85 : -82;
            ui::AddPicture(o, "StarSocket" + std::to_string(k + 1), "win_star", 36, 36, x, y, "window", 2)
                .GetComponent<platform::SpriteRenderer>()->uv = {0, 0, 0.5f, 1};
            GameObject& lit = ui::AddPicture(o, "Star" + std::to_string(k + 1), "win_star", 36, 36, x, y, "window", 3);
            // The sheet's left half is the socket and its right half the lit face. Both pictures
            // have the same place and size, so the lit one at order 3 covers its socket exactly.
            lit.GetComponent<platform::SpriteRenderer>()->uv = {0.5f, 0, 0.5f, 1};
            // Object names count from 1 but this array counts from 0: "Star1" is StarLit[0].
            w->StarLit[static_cast<size_t>(k)] = lit.ref();
        }
    });
    t.Register("RankWins", [](GameObject& o) {
        WindowBackdrop(o, "win_rank", 440, 360);
        auto* w = o.AddComponent<RankWins>();
        // Order 3 keeps both controls over whatever the window draws at lower orders. Close
        // reaches x 217 and y -172, just inside the half sizes of 220 and 180.
        w->Close = ui::AddButton(o, "Close", "btn_close", 44, 44, 195, -150, "window", 3).SelfRef<GameButton>();
        w->World = ui::AddButton(o, "World", "btn_world", 72, 30, -170, -150, "window", 3).SelfRef<GameButton>();
    });
    t.Register("QuitWins", [](GameObject& o) {
        WindowBackdrop(o, "win_quit", 360, 200);
        auto* w = o.AddComponent<QuitWins>();
        // Yes spans x -160 to -10 and No 10 to 160, a mirrored pair with 20 units between.
        w->Yes = ui::AddButton(o, "Yes", "btn_yes", 150, 42, -85, 50, "window", 1).SelfRef<GameButton>();
        w->No = ui::AddButton(o, "No", "btn_no", 150, 42, 85, 50, "window", 1).SelfRef<GameButton>();
    });
    t.Register("SetWins", [](GameObject& o) {
        WindowBackdrop(o, "win_settings", 360, 300);
        auto* w = o.AddComponent<SetWins>();
        // Rows: music at y -50, effects at y +12 (labels on the backdrop), the aim guide at +76.
        w->MusicSelect = ui::AddButton(o, "MusicSelect", "btn_music", 48, 48, -30, -50, "window", 1).SelfRef<GameButton>();
        // The tick is a separate picture over the box, so it can be hidden without touching the
        // button. AddPicture gives it no touch area, so the box under it still takes the touch.
        w->MusicOk = ui::AddPicture(o, "MusicOk", "tick", 48, 48, -30, -50, "window", 2).ref();
        w->SoundSelect = ui::AddButton(o, "SoundSelect", "btn_sound", 48, 48, -30, 12, "window", 1).SelfRef<GameButton>();
        w->SoundOk = ui::AddPicture(o, "SoundOk", "tick", 48, 48, -30, 12, "window", 2).ref();
        // The slider's touch area is wider than its track and starts at x 82 - 75 = 7, clear of
        // the box, which ends at -6.
        w->MusicVolume = AddSlider(o, "MusicVolume", 82, -50);
        w->SoundVolume = AddSlider(o, "SoundVolume", 82, 12);
        w->Close = ui::AddButton(o, "Close", "btn_close", 44, 44, 155, -125, "window", 1).SelfRef<GameButton>();
        AddAimGuideRow(o, *w);
    });
}

// --- Popup

void RegisterPopup(platform::Templates& t) {
    // Row pictures: the template name is the texture's.
    struct Pic {
        const char* name;
        float w, h;
    };
    // Each entry is copied into its builder. Its name points to a string literal, so the copied
    // pointer stays valid after this list is gone.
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
    // Builds a numbered list of template names: names("popup_title_", 3) gives popup_title_0 to
    // popup_title_2, which are among those registered above. The builders below keep their own
    // copy of this helper, since they run after this function has returned.
    auto names = [](const char* stem, int n) {
        std::vector<std::string> v;
        for (int k = 0; k < n; ++k) v.push_back(std::string(stem) + std::to_string(k));
        return v;
    };
    t.Register("wintop", [names](GameObject& o) { o.AddComponent<wintop>()->title = names("popup_title_", 3); });
    t.Register("wintopMess", [names](GameObject& o) { o.AddComponent<wintopMess>()->message = names("popup_message_", 3); });
    t.Register("wincenterbutton", [](GameObject& o) {
        auto* row = o.AddComponent<wincenterbutton>();
        // Label 3 is the recommendation's "view" answer: it shows "Download".
        row->title = {"popup_button_0", "popup_button_1", "popup_button_3", "popup_button_2"};
        // The button serves as a touch area only: its picture is hidden and the label comes from
        // the title list. Its y of 17.5 is half its height, so it spans 0 to 35 downwards from the
        // row's origin.
        row->ButtonBG = ui::AddButton(o, "ButtonBG", "", 120, 35, 110, 17.5f, "window", 1).SelfRef<GameButton>();
        row->ButtonBG->gameObject().GetComponent<platform::SpriteRenderer>()->visible = false;
    });
    t.Register("winButtomButton", [](GameObject& o) {
        auto* row = o.AddComponent<winButtomButton>();
        // The popups ask for label 2; the game has one bottom label, "Close".
        row->title = {"popup_bottom", "popup_bottom", "popup_bottom"};
        // Hidden in the same way as the centre row's button. Here y = 20 is half of 40, so the
        // area again begins at the row's origin.
        row->ButtonBG = ui::AddButton(o, "ButtonBG", "", 160, 40, 110, 20, "window", 1).SelfRef<GameButton>();
        row->ButtonBG->gameObject().GetComponent<platform::SpriteRenderer>()->visible = false;
    });
    t.Register("winImageload", [](GameObject& o) {
        auto* row = o.AddComponent<winImageload>();
        // Centred at x 110 like the two button rows, with y at half its height, so the frame hangs
        // from the row's origin down to 80.
        row->Images = ui::AddPicture(o, "Images", "popup_icon_frame", 80, 80, 110, 40, "window", 2).ref();
    });
    t.Register("Popup", [](GameObject& o) {
        WindowBackdrop(o, "popup_bg", 320, 240);
        o.AddComponent<Popup>();
    });
}

// --- Score pop-ups: the effects' pop-ups and flying score with their number display "Txt"

void RegisterPopups(platform::Templates& t) {
    // In these three styles the builder stores no reference to the number display, so code that
    // needs it has to look it up on the child; keep that in mind before renaming "Txt" or adding a
    // second display.
    t.Register("PopScore_style", [](GameObject& o) {
        o.AddComponent<PopScore_style>();
        ui::AddNumberDisplay(o, "Txt", "ScoreNum3", 6, "center", 0, 0, "");
    });
    t.Register("PopScore_style2", [](GameObject& o) {
        o.AddComponent<PopScore_style2>();
        ui::AddNumberDisplay(o, "Txt", "ScoreNum2", 6, "center", 0, 0, "");
    });
    t.Register("FlyScore_style", [](GameObject& o) {
        o.AddComponent<FlyScore_style>();
        ui::AddNumberDisplay(o, "Txt", "ScoreNum2", 6, "center", 0, 0, "");
    });
}

// --- Pages

// A two-cell sheet whose animator shows cell 1 while `parameter` is true.
platform::Animator& TwoCellArt(GameObject& o, const char* texture, float w, float h, const char* parameter,
                               std::string_view layer, int order) {
    auto* r = o.AddComponent<platform::SpriteRenderer>();
    r->texture = texture;
    // The renderer starts on the left cell, the same one the "off" state uses, so the art agrees
    // with the false state from the start.
    r->uv = {0, 0, 0.5f, 1};
    r->size = {w / 100, h / 100, 0};
    r->sortingLayer = std::string(layer);
    r->sortingOrder = order;
    auto* anim = o.AddComponent<platform::Animator>();
    // The parameter's name is a plain string and must match the one the owner sets on the
    // animator: "unlock" for road points and thumbs, "light" for stars.
    anim->states.push_back({"on", parameter, 1, {{texture, {0.5f, 0, 0.5f, 1}}}, 1, false});
    anim->states.push_back({"off", "", 0, {{texture, {0, 0, 0.5f, 1}}}, 1, false});
    return *anim;
}

// Full-screen pictures (menu and map backdrops, the page lock): the 800 x 480
// page and the bleed that fills screens from 5:4 to 2.7:1.
constexpr float kScreenArtW = 800 + 2 * 248, kScreenArtH = 480 + 2 * 44;

void RegisterPages(platform::Templates& t) {
    t.Register("empty", [](GameObject&) {});

    t.Register("MenuPage", [](GameObject& o) {
        auto* page = o.AddComponent<MenuPage>();
        // The page's own object carries no picture. The backdrop is a child on the layer
        // "page_bg", apart from the page's other pictures on "page".
        ui::AddPicture(o, "menu_bg", "menu_bg", kScreenArtW, kScreenArtH, 0, 0, "page_bg", 0);
        page->Icon = ui::AddPicture(o, "Icon", "menu_icon", 120, 120, -300, -150, "page", 1).ref();
        page->Part2 = ui::AddPicture(o, "Part2", "menu_part2", 240, 180, -250, 120, "page", 1).ref();
        page->Part3 = ui::AddPicture(o, "Part3", "menu_part3", 140, 120, 300, 60, "page", 1).ref();
        page->Part6 = ui::AddPicture(o, "Part6", "menu_part6", 120, 120, 320, -160, "page", 1).ref();
        // Title and glow are children of this button, so their offsets start from (20, 90): the
        // title at (-40, -225) lands at (-20, -135) on the page. The glow's 200 units show a rim
        // of 20 round the 160-unit button, and its order 3 keeps it behind the button's 4.
        GameButton& play = ui::AddButton(o, "PlayButton", "btn_play", 160, 160, 20, 90, "page", 4);
        page->PlayButton = play.SelfRef<GameButton>();
        // The title rides with the play button, so it stays centred over it on narrow screens.
        // Its picture has 30 units of sky above the cutlass tips.
        ui::AddPicture(play.gameObject(), "menu_title", "menu_title", 460, 200, -40, -225, "page", 2);
        // The glow behind the play button, pulsed by its idle animation.
        GameObject& glow = ui::AddPicture(play.gameObject(), "Play_Anim", "menu_play_glow", 200, 200, 0, 0, "page", 3);
        page->Play_Anim = glow.AddComponent<BaseSpriteAnim>()->SelfRef<BaseSpriteAnim>();
        // The quit button is smaller than these two, 76 against 88, and sits 6 units lower, so all
        // three end on the same line: 180 + 44 = 186 + 38 = 224.
        page->RankButton = ui::AddButton(o, "RankButton", "btn_rank", 88, 88, 240, 180, "page", 4).SelfRef<GameButton>();
        page->SetButton = ui::AddButton(o, "SetButton", "btn_settings", 88, 88, 340, 180, "page", 4).SelfRef<GameButton>();
        // Shown only where the game can end its own run (the desktop).
        page->QuitButton = ui::AddButton(o, "QuitButton", "btn_quit", 76, 76, 150, 186, "page", 4).SelfRef<GameButton>();
    });

    // LevelPage below lists the names MapBg_0 to MapBg_5 with a loop of its own, so the two counts
    // have to change together.
    for (int k = 0; k < 6; ++k) {
        const std::string texture = "map_page_" + std::to_string(k);
        t.Register("MapBg_" + std::to_string(k), [texture](GameObject& o) {
            auto* r = o.AddComponent<platform::SpriteRenderer>();
            r->texture = texture;
            r->size = {kScreenArtW / 100, kScreenArtH / 100, 0};
            r->sortingLayer = "page_bg";
        });
    }
    t.Register("PageLock", [](GameObject& o) {
        auto* r = o.AddComponent<platform::SpriteRenderer>();
        r->texture = "page_lock";
        r->size = {kScreenArtW / 100, kScreenArtH / 100, 0};
        r->sortingLayer = "page";
        // High enough to cover the thumbs, whose parts use orders 2 to 4 on this same layer. The
        // flip and menu buttons are on "page_top" and are not affected by it.
        r->sortingOrder = 20;
    });
    t.Register("SelectPointBase", [](GameObject& o) {
        auto* p = o.AddComponent<SelectPointBase>();
        p->BackGrooud_Obj = TwoCellArt(o, "road_point", 12, 12, "unlock", "page", 1).SelfRef<platform::Animator>();
    });
    t.Register("LevelSelectThume", [](GameObject& o) {
        auto* th = o.AddComponent<LevelSelectThume>();
        th->BackGrooud_Obj = TwoCellArt(o, "thumb", 56, 56, "unlock", "page", 2).SelfRef<platform::Animator>();
        auto* col = o.AddComponent<platform::Collider2D>();
        col->size = {0.56f, 0.56f, 0};
        col->handCursor = true;
        th->levelNum = ui::AddNumberDisplay(o, "levelNum", "ScoreNum4", 2, "center", 0, -2, "").SelfRef<GameScoreScript>();
        // The thumb ends 28 units below its middle; digits 18 high centred at 38 cover 29 to 47,
        // so the score stands just under the art.
        th->ScoreNum = ui::AddNumberDisplay(o, "ScoreNum", "ScoreNum5", 6, "center", 0, 38, "").SelfRef<GameScoreScript>();
        GameObject& lock = ui::AddPicture(o, "slock", "thumb_lock", 28, 32, 0, 0, "page", 4);
        // Lock and stars start inactive, so whatever fills in the thumb has to activate those it
        // wants shown.
        lock.SetActive(false);
        th->slock = lock.ref();
        // Offsets with y down: the middle star is 4 units higher than the outer two. The stars are
        // 18 wide and 18 apart, so they touch without overlapping.
        const float starAt[3][2] = {{-18, -30}, {0, -34}, {18, -30}};
        // Lets the loop fill the three separate members star1 to star3 by index.
        platform::Ref<platform::Animator>* stars[3] = {&th->star1, &th->star2, &th->star3};
        for (int k = 0; k < 3; ++k) {
            GameObject& star = o.scene().Create("star" + std::to_string(k + 1), &o);
            // The conversion from AddPicture is written out here because TwoCellArt dresses an
            // existing object and neither creates nor places one.
            star.SetLocalPosition({starAt[k][0] / 100, -starAt[k][1] / 100, 0});
            *stars[k] = TwoCellArt(star, "thumb_star", 18, 18, "light", "page", 4).SelfRef<platform::Animator>();
            star.SetActive(false);
        }
    });
    t.Register("LevelIcon", [](GameObject& o) {
        auto* icon = o.AddComponent<LevelIcon>();
        auto* r = o.AddComponent<platform::SpriteRenderer>();
        r->texture = "you_marker";
        r->size = {0.4f, 0.56f, 0};
        // The pivot lies on the middle of the marker's edge instead of its centre, so the object's
        // position marks that edge, and the glow at offset (0, 0) is centred there too.
        r->pivot = {0.5f, 1, 0};
        r->sortingLayer = "page_top";
        r->sortingOrder = 2;
        icon->light = ui::AddPicture(o, "light", "you_glow", 80, 80, 0, 0, "page_top", 1).ref();
    });
    t.Register("LevelPage", [](GameObject& o) {
        auto* page = o.AddComponent<LevelPage>();
        for (int k = 0; k < 6; ++k) page->MapBgs.push_back("MapBg_" + std::to_string(k));
        // The flips sit high on the edges: the roads reach the right edge lower
        // down, where on a 4:3 screen the shifted flip would cover a thumb.
        page->flipPrev = ui::AddButton(o, "flipPrev", "btn_flip_prev", 56, 56, -360, -125, "page_top", 5).SelfRef<GameButton>();
        page->flipNext = ui::AddButton(o, "flipNext", "btn_flip_next", 56, 56, 360, -125, "page_top", 5).SelfRef<GameButton>();
        // Shares x = -360 with the previous-page button. This one covers y -228 to -172 and the
        // flip -153 to -97, leaving 19 units between them.
        page->LevelMenu = ui::AddButton(o, "LevelMenu", "btn_map_menu", 56, 56, -360, -200, "page_top", 5).SelfRef<GameButton>();
        GameObject& top = ui::AddPicture(o, "TopMenu", "frame_highscore", 200, 36, 0, -215, "page_top", 4);
        page->TopMenu = top.ref();
        // A child of the high-score frame, not of the page, so the number follows when the frame
        // is moved.
        page->levelHighScore =
            ui::AddNumberDisplay(top, "levelHighScore", "ScoreNum5", 7, "center", 50, 0, "").SelfRef<GameScoreScript>();
        page->RightTopObj = ui::AddPicture(o, "RightTopObj", "menu_part6", 60, 60, 360, -200, "page_top", 4).ref();
        // A bare object without a picture, so that the page's reference has something to point to.
        page->RightButtomObj = o.scene().Create("RightButtomObj", &o).ref();
    });
}

// --- Hints

void RegisterHints(platform::Templates& t) {
    for (int k = 0; k < TipWIndowsScript::kHintCount; ++k) {
        // One string serves as template name, texture name and entry in Tip_link. Its "hint_"
        // beginning is also what ShowPicture looks for when it swaps the picture.
        const std::string name = "hint_" + std::to_string(k);
        t.Register(name, [name](GameObject& o) {
            auto* r = o.AddComponent<platform::SpriteRenderer>();
            r->texture = name;
            // Narrower than the 2.8-wide body, and lower than the middle strip, which is 1.14 high
            // at the four rows set below.
            r->size = {2.4f, 1.0f, 0};
            r->sortingLayer = "window";
            r->sortingOrder = 2;
        });
    }
    t.Register("HintArrow", [](GameObject& o) {
        auto* r = o.AddComponent<platform::SpriteRenderer>();
        r->texture = "hint_arrow";
        r->uv = {0, 0, 0.25f, 1};
        r->size = {0.64f, 0.64f, 0};
        r->sortingLayer = "window";
        r->sortingOrder = 3;
        auto* anim = o.AddComponent<platform::Animator>();
        platform::AnimatorState bob{"bob", "", 0, {}, 8, true};
        // Four cells side by side, starting at 0, 0.25, 0.5 and 0.75 of the sheet; the renderer
        // above begins on the first.
        for (int k = 0; k < 4; ++k) bob.frames.push_back({"hint_arrow", {k * 0.25f, 0, 0.25f, 1}});
        anim->states.push_back(bob);
    });
    t.Register("TipWindows", [](GameObject& o) {
        auto* w = o.AddComponent<TipWIndowsScript>();
        GameObject& info = o.scene().Create("TipInfo", &o);
        w->TipInfo = info.ref();
        // The three strips are slices of one backdrop: 24 units of its top and
        // bottom edges, and a middle slice stretched to the hint's rows.
        auto strip = [&](const char* name, float v, float h) {
            GameObject& s = o.scene().Create(name, &info);
            auto* r = s.AddComponent<platform::SpriteRenderer>();
            r->texture = "hint_bg";
            r->uv = {0, v, 1, h};
            // All three strips are made 24 units high, the same as the default top_height,
            // center_height and buttom_height. init scales and stacks by those fields, so a change
            // here must be made there as well.
            r->size = {2.8f, 0.24f, 0};
            r->sortingLayer = "window";
            return s.ref();
        };
        // The slices of the 160-unit picture follow on without a gap: 0 to 24, 24 to 136 and 136
        // to 160.
        w->Top_BG = strip("Top_BG", 0, 24.0f / 160);
        w->Center_BG = strip("Center_BG", 24.0f / 160, 112.0f / 160);
        w->Buttom_BG = strip("Buttom_BG", 136.0f / 160, 24.0f / 160);
        // The position is provisional: init moves the button to 14 units below the middle of the
        // bottom strip.
        w->CloseButton = ui::AddButton(info, "CloseButton", "btn_close", 44, 44, 0, 0, "window", 3).SelfRef<GameButton>();
        // List and row counts are both sized by kHintCount, the same limit ShowTip checks, so a
        // number it lets through has a picture name and a row count here.
        for (int k = 0; k < TipWIndowsScript::kHintCount; ++k) w->Tip_link.push_back("hint_" + std::to_string(k));
        w->Tip_row.assign(TipWIndowsScript::kHintCount, 4);
        w->Arrow_link = "HintArrow";
    });
    // No references are set here: TipEx makes its own timer in Start and finds the hint window by
    // template name.
    t.Register("TipEx", [](GameObject& o) { o.AddComponent<TipEx>(); });
}

// --- Gameplay background extras: "BgBg" without pieces, and "BgBg_0" ...
// "BgBg_25", one per background index, whose pieces keep to the edges of the
// play area (under the balls): gulls over the top that bob, a palm in the
// top-right corner, a powder barrel at the bottom right, a rope along the
// bottom (content/MapDecor.h: where each lies, clear of the tracks).

void RegisterBackgroundExtras(platform::Templates& t) {
    t.Register("BgBg", [](GameObject& o) { o.AddComponent<BgBg>(); });
    constexpr int kBackgrounds = 26;
    for (int k = 0; k < kBackgrounds; ++k) {
        t.Register("BgBg_" + std::to_string(k), [k](GameObject& o) {
            auto* bg = o.AddComponent<BgBg>();
            const char* layer = "background_l_mc";
            for (const content::DecorPiece& piece : content::BackgroundDecor(k)) {
                GameObject& g = ui::AddPicture(o, std::string(piece.slot), std::string(piece.texture), piece.w, piece.h,
                                               piece.dx, piece.dy, layer, piece.order);
                // Pieces with a bob of 0 stay still and get no animation component. The distance
                // is in design units, so a bob of 5 would move the piece 0.05 scene units up and
                // down.
                if (piece.bob > 0)
                    g.AddComponent<BaseSpriteAnim>()->init(
                        platform::Params{{"Type", 1}, {"UpDis", piece.bob / 100}, {"DownDis", piece.bob / 100},
                                         {"UpTime", 1.6f}, {"DownTime", 1.6f}});
                // The last branch takes any name not listed, so a misspelled slot ends up in c_03.
                // If two pieces name the same slot, the later one is kept in it, though both
                // pictures are drawn.
                platform::ObjectRef* slot = piece.slot == "m_top"      ? &bg->m_top
                                            : piece.slot == "m_buttom" ? &bg->m_buttom
                                            : piece.slot == "r_top"    ? &bg->r_top
                                            : piece.slot == "r_center" ? &bg->r_center
                                            : piece.slot == "r_buttom" ? &bg->r_buttom
                                            : piece.slot == "c_01"     ? &bg->c_01
                                            : piece.slot == "c_02"     ? &bg->c_02
                                                                       : &bg->c_03;
                *slot = g.ref();
            }
        });
    }
}

void RegisterControl(platform::Templates& t) {
    t.Register("GameControl", [](GameObject& o) {
        auto* control = o.AddComponent<GameControl>();
        control->Music = o.scene().Create("Music", &o).AddComponent<MusicManage>()->SelfRef<MusicManage>();
        control->Sound = o.scene().Create("Sound", &o).AddComponent<SoundManage>()->SelfRef<SoundManage>();
        GameObject& camera = o.engine().cameraObject();
        // The camera belongs to the engine and not to this object, so it may already carry the
        // component; looking first keeps a second GameControl from adding another.
        auto* fit = camera.GetComponent<ScreenAdaptation>();
        if (!fit) fit = camera.AddComponent<ScreenAdaptation>();
        control->CameraObject = fit->SelfRef<ScreenAdaptation>();
    });
}

}  // namespace

void RegisterUiTemplates(Engine& engine) {
    RegisterLayers(engine.sortingLayers());
    // Finger-sized controls: every button, thumb and slider takes touches at
    // least ui::kMinTouchDesign design units each way about its centre (the
    // area outside its art is shared out to the nearest control).
    engine.SetMinTouchSize(ui::kMinTouchDesign / 100.0f);
    platform::Templates& t = engine.templates();
    // "Num" stands for the whole set: if it is present, an earlier call has registered the rest,
    // and only the layers and the touch size are applied again.
    if (t.Has("Num")) return;
    // Checked by its own name, since the timer template can be registered separately from this
    // set.
    if (!t.Has(IntervalTimer::kTemplateName)) IntervalTimer::RegisterTemplate(t);
    RegisterDigits(t);
    RegisterWindows(t);
    RegisterPopup(t);
    RegisterPopups(t);
    RegisterPages(t);
    RegisterHints(t);
    RegisterBackgroundExtras(t);
    RegisterControl(t);
}
