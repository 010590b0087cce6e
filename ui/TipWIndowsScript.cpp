/*
 * Places a hint bubble and its arrow around a scene point, and lets a page hold one such bubble at
 * a time. A request goes from ShowHint through a one-shot timer to ShowTip, which builds the
 * window from its template and calls init to stretch, fill and place it. Closing runs the other
 * way: the button messages the page, and the page disposes of the window. The page's timer must
 * exist before ShowHint is called.
 */
#include "ui/TipWIndowsScript.h"

#include <algorithm>
#include <cmath>

#include "foundation/CoordinateSystem.h"
#include "foundation/Events.h"
#include "foundation/IntervalTimer.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "ui/GameButton.h"

using platform::GameObject;
using platform::Vec3;

// --- TipWIndowsScript

void TipWIndowsScript::init(const platform::Params& Para) {
    const int N = Para.GetInt("N", -1);
    if (N < 0 || N >= static_cast<int>(Tip_link.size())) {
        engine().log().Write("TipWIndowsScript: no hint " + std::to_string(N));
        return;
    }
    const float x = Para.GetFloat("x"), y = Para.GetFloat("y");
    GameObject* info = TipInfo.Get();
    GameObject* center = Center_BG.Get();
    auto& templates = engine().templates();

    // Turns the point's height into design units from the top: with a design height of 480, y = 2
    // gives 240 - 200 = 40.
    const float a = CoordinateSystem::Game_DesignH * 0.5f - 100 * y;
    const int rows = N < static_cast<int>(Tip_row.size()) ? Tip_row[static_cast<size_t>(N)] : 1;
    const float b = row_height * static_cast<float>(rows) + 10;

    if (info && templates.Has(Tip_link[static_cast<size_t>(N)])) {
        GameObject& pic = templates.Instantiate(Tip_link[static_cast<size_t>(N)], info);
        pic.SetLocalPosition({0, 0.1f, 0});
    }
    if (center) {
        // Four rows give b = 4 * 26 + 10 = 114, so the 24-unit strip is scaled by 4.75 and each
        // end strip sits 57 + 12 = 69 units (0.69) from its middle.
        center->SetLocalScale({1, b / center_height, 1});
        const float c = center->localPosition().y;
        if (GameObject* top = Top_BG.Get()) top->SetLocalPosition({0, c + (b / 2 + top_height / 2) / 100, 0});
        if (GameObject* bottom = Buttom_BG.Get()) bottom->SetLocalPosition({0, c - (b / 2 + buttom_height / 2) / 100, 0});
    }
    if (GameButton* close = CloseButton.Get()) {
        GameObject& o = close->gameObject();
        const float by = Buttom_BG ? Buttom_BG->localPosition().y : 0;
        o.SetLocalPosition({0, by - 0.14f, o.localPosition().z});
        close->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &TipWIndowsScript::CloseHandle));
        // Keys: Enter and Esc both close the hint.
        SetKeyTargets({CloseButton.Object()}, CloseButton.Object());
    }
    GameObject* arrow = nullptr;
    if (templates.Has(Arrow_link)) {
        // A child of the window, not of the body: the body is moved further down while the arrow
        // stays at the point, and ShowPicture, which searches the body's children for "hint_"
        // textures, never meets the arrow's own.
        arrow = &templates.Instantiate(Arrow_link, &gameObject());
        arrow->SetPosition({x, y, 0});
        Arrow_Obj = arrow->ref();
    }
    // Below the point there must be room for the bubble, the arrow and some spare: at four rows
    // 172 + 55 + 20 = 247 units, ending at least 100 short of Clip_height.
    above_ = a + (b + top_height + buttom_height + 10) + arrow_height + 20 > CoordinateSystem::Clip_height - 100;
    if (arrow && info) {
        const Vec3 from = info->position();
        // The arrow picture points down when unturned, so a quarter turn is
        // added to the bearing from the body to the point.
        const float bearing = std::atan2(y - from.y, x - from.x) * 57.29578f;
        arrow->SetRotation(bearing + 90);
    }
    if (info) {
        // The body's middle lies arrow, end strip and half the middle strip away: 55 + 24 + 57 =
        // 136 units at four rows, so a point at y = 2 with the body below puts it at 0.64.
        const float q = above_ ? y + (arrow_height + buttom_height + b / 2) / 100
                               : y - (arrow_height + top_height + b / 2) / 100;
        info->SetPosition({info->position().x, q, 0});
    }
}

void TipWIndowsScript::AimArrow(float x, float y, float reach) {
    GameObject* arrow = Arrow_Obj.Get();
    GameObject* info = TipInfo.Get();
    if (!arrow || !info) return;
    // Aim from the point of the body's middle line nearest the target (the
    // body is 2.8 wide), not from its middle, so an arrow under or over a
    // wide body stays upright when the target lies within its span.
    const Vec3 body = info->position();
    const float fromX = std::clamp(x, body.x - 1.1f, body.x + 1.1f);
    const float dx = x - fromX, dy = y - body.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    // A target on the middle line within the span has no direction, and the division below would
    // be by zero.
    if (len < 1e-4f) return;
    const float ux = dx / len, uy = dy / len;
    // The picture's tip lies 0.23 scene units beyond its middle.
    const float back = 0.23f + reach;
    arrow->SetPosition({x - ux * back, y - uy * back, 0});
    arrow->SetRotation(std::atan2(uy, ux) * 57.29578f + 90);
}

void TipWIndowsScript::ShowPicture(const std::string& texture) {
    GameObject* info = TipInfo.Get();
    if (!info) return;
    // The backdrop strips also carry a "hint_" name, hence the exception. A new texture must start
    // with "hint_" too, or a later call will not find the picture.
    for (GameObject* child : info->children())
        if (auto* r = child->GetComponent<platform::SpriteRenderer>(); r && r->texture.rfind("hint_", 0) == 0 &&
                                                                       r->texture != "hint_bg") {
            r->texture = texture;
            return;
        }
}

void TipWIndowsScript::CloseHandle() {
    PlayClick();
    // TipEx answers this message by disposing of this window, so it comes last and no member is
    // used after it.
    if (PageInterface* page = Game.Get()) page->gameObject().SendMessage("CloseTipHandle");
}

void TipWIndowsScript::Dispose() {
    if (GameObject* arrow = Arrow_Obj.Get()) scene().Destroy(arrow);
    Arrow_Obj = {};
    WindowsBase::Dispose();
}

// --- TipEx

void TipEx::Start() {
    // Made first, because ShowHint gives up without a timer.
    if (IntervalTimer* t = CreateInterTime()) showing_hint = t->SelfRef<IntervalTimer>();
    ShowHint({{"N", 0}, {"x", 0.0f}, {"y", 2.0f}, {"DelayTime", 1.0f}});
}

IntervalTimer* TipEx::CreateInterTime() {
    IntervalTimer* timer = IntervalTimer::Create(gameObject(), TimerLink);
    if (timer) timer->ClearInterval();
    return timer;
}

void TipEx::ShowHint(const platform::Params& Para1) {
    const int N = Para1.GetInt("N", -1);
    const float delay = Para1.GetFloat("DelayTime");
    IntervalTimer* timer = showing_hint.Get();
    // Cleared before the checks, so a negative N still cancels a waiting hint.
    if (timer) timer->ClearInterval();
    if (N < 0 || TipObj) return;
    if (!timer) return;
    platform::Params para{{"N", N}};
    if (Para1.Has("x")) {
        para.Set("x", Para1.GetFloat("x"));
        para.Set("y", Para1.GetFloat("y"));
    }
    timer->StartIntervalOneTime("ShowTip", para, objectRef(), delay, 0);
}

void TipEx::ShowTip(const platform::Params& Para) {
    if (IntervalTimer* timer = showing_hint.Get()) timer->ClearInterval();
    const int N = Para.GetInt("N", -1);
    if (N < 0 || N >= TipWIndowsScript::kHintCount) return;
    TipWIndowsScript* w = CreateHintWindows();
    if (!w) return;
    TipObj = w->SelfRef<TipWIndowsScript>();
    w->init(Para);
}

TipWIndowsScript* TipEx::CreateHintWindows() {
    // ShowTip therefore replaces an open hint, whereas ShowHint refuses while one is open.
    CloseTipHandle();
    if (!engine().templates().Has(Tipwindows_link)) {
        engine().log().Write("TipEx: hint window template '" + Tipwindows_link + "' is not registered");
        return nullptr;
    }
    GameObject& o = engine().templates().Instantiate(Tipwindows_link, &gameObject());
    auto* w = o.GetComponent<TipWIndowsScript>();
    if (!w) {
        scene().Destroy(&o);
        return nullptr;
    }
    w->Game = SelfRef<PageInterface>();
    return w;
}

void TipEx::CloseTipHandle() {
    if (TipWIndowsScript* w = TipObj.Get()) w->Dispose();
    TipObj = nullptr;
}

void TipEx::Dispose() {
    CloseTipHandle();
    PageInterface::Dispose();
}
