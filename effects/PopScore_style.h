#pragma once
// --- Score pop-ups
// PopScore_style pops a number in (0.3 s, a back curve) where points were
// won, lets it drift upwards for 12 ticks of 0.05 s, slowing down, flickers
// it on ticks 9 to 11, shrinks it away (0.3 s) and removes itself: about
// 1.2 s in all. init2 adds a "Combo", "Chain" or "Coin" label beside the
// number. PopScore_style2 is the plain score's own template.
//
// The number display lives in a higher layer of the game, so the pop-up
// drives it by calls by name on the `Txt` object: "init" (no argument), then
// "setNumber" with {"score": n}. `Txt` defaults to the child named "Txt".
#include <array>
#include <string>
#include <string_view>

#include "foundation/BaseSprite.h"
#include "platform/Handle.h"

// Sets up the number display `display` and shows `number` on it.
void ShowNumberOn(platform::ObjectRef display, int number);

class PopScore_style : public BaseSprite {
    BROADSIDE_HANDLERS(PopScore_style, BaseSprite,
        Handler("ScoreShow", &PopScore_style::ScoreShow),
        Handler("updateFrame", &PopScore_style::updateFrame),
        Handler("Dispose", &PopScore_style::DisposeHandle))
public:
    platform::ObjectRef Txt;        // the number display object
    std::array<std::string, 3> disTxt_link{"Label_Combo", "Label_Chain", "Label_Coin"};
    platform::ObjectRef DisTxt;     // the label, when there is one
    int frame = 0;                  // drift ticks so far
    float yJian = 0.015f;           // rise per tick, scene units; shrinks every tick
    float Jian_add = 0.0004f;
    float y1 = 0;                   // current world y

    // A number-only pop-up.
    void init(int score);
    // A labelled pop-up: Dis "Combo", "Chain" or "Coin" (anything else: no
    // label); Num is shown only when above 0.
    void init2(std::string_view Dis, int Num);
    void ScoreShow();
    void updateFrame();

private:
    void DisposeHandle() { Dispose(); }
    void FindTxt();
    void CommonStart();
};

class PopScore_style2 : public PopScore_style {
    BROADSIDE_NO_HANDLERS(PopScore_style2, PopScore_style)
};
