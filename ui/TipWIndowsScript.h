#pragma once
// --- Hint windows
// TipWIndowsScript: a speech-bubble panel showing one of twelve hint
// pictures, pointing with an animated arrow at a spot of the screen. Its body
// is three stacked strips whose middle one stretches to the hint's number of
// text rows; it opens below the spot when there is room, above it otherwise.
// No pop-in: it is live as soon as init returns. Its close control asks the
// page to close it (CloseTipHandle).
//
// TipEx: the hint page. It owns at most one hint window and schedules hints
// with a one-shot timer; when it is created it asks for hint 0, pointing at
// scene point (0, 2), one second later.
//
// Sizes are design units (800 x 480, y down).
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "platform/Value.h"
#include "ui/PageInterface.h"
#include "ui/WindowsBase.h"

class GameButton;
class IntervalTimer;

class TipWIndowsScript : public WindowsBase {
    BROADSIDE_NO_HANDLERS(TipWIndowsScript, WindowsBase)
public:
    platform::ObjectRef TipInfo;            // the body, moved to its place last
    platform::Ref<GameButton> CloseButton;
    platform::ObjectRef Top_BG, Center_BG, Buttom_BG;
    std::vector<std::string> Tip_link;      // hint pictures, index = hint number
    std::vector<int> Tip_row;               // text rows of each hint
    std::string Arrow_link;
    float top_height = 24;
    float center_height = 24;
    float buttom_height = 24;
    float row_height = 26;
    float arrow_height = 55;

    static constexpr int kHintCount = 12;

    // "N" (hint number), "x" and "y" (the scene point pointed at).
    void init(const platform::Params& Para);
    void Dispose() override;

    platform::ObjectRef Arrow() const { return Arrow_Obj; }
    // Turns the arrow along the line from the body, where it stands now, to
    // the scene point (x, y) and sets it back along that line so that its
    // tip ends `reach` scene units short of the point (the rim of what it
    // names). For hints whose body has its final place; init leaves the
    // arrow as its own steps put it.
    void AimArrow(float x, float y, float reach);
    // Shows `texture` as the hint's picture (another wording of the same hint).
    void ShowPicture(const std::string& texture);
    // The body goes above the point (after init).
    bool Above() const { return above_; }

private:
    using WindowsBase::init;
    void CloseHandle();
    platform::ObjectRef Arrow_Obj;
    bool above_ = false;
};

class TipEx : public PageInterface {
    BROADSIDE_HANDLERS(TipEx, PageInterface,
        Handler("ShowHint", &TipEx::ShowHint),
        Handler("ShowTip", &TipEx::ShowTip),
        Handler("CloseTipHandle", &TipEx::CloseTipHandle));
public:
    std::string Tipwindows_link = "TipWindows";
    std::string TimerLink = "Timer";

    // "N", "DelayTime", "x", "y": hint N after the delay (replacing a hint
    // still waiting; nothing while one is open or for a negative N).
    void ShowHint(const platform::Params& Para1);
    // "N", "x", "y": hint N at once (0 ... 11).
    void ShowTip(const platform::Params& Para);
    TipWIndowsScript* CreateHintWindows();
    void CloseTipHandle();
    IntervalTimer* CreateInterTime();

    TipWIndowsScript* OpenHint() const { return TipObj.Get(); }

    void Start() override;
    void Dispose() override;

private:
    platform::Ref<TipWIndowsScript> TipObj;
    platform::Ref<IntervalTimer> showing_hint;
};
