#pragma once
// --- TargetBar: the level's points against its score target, in the header
// A slim bar between the level number and the best score fills as the score
// display counts up, at the pace the player sees the points arrive. A star
// socket sits at its end and lights, with a short pop, once the target is
// reached: from then on no new balls come, the tracks only have to be
// cleared.
#include "platform/Handle.h"
#include "platform/Scene.h"

class MainPage;

class TargetBar : public platform::Component {
    BROADSIDE_NO_HANDLERS(TargetBar, platform::Component)
public:
    // Design size and place of the slot (its centre, header strip).
    static constexpr float kX = 218, kY = 28, kWidth = 120, kHeight = 12;
    static constexpr float kMarkSize = 26;

    MainPage* page = nullptr;

    // Makes the slot, the fill and the mark as children of this object.
    void Build();
    void Update() override;

    // The share of the target the bar shows (0 ... 1), and whether the mark is lit.
    float Fill() const { return fill_; }
    bool MarkLit() const { return lit_; }
    // The share of `target` that `points` make, clamped to 0 ... 1 (a target
    // of 0 or less counts as reached).
    static float Share(int points, float target);

private:
    void ShowFill(float share);
    platform::ObjectRef fillObj_, markObj_;
    float fill_ = -1;
    bool lit_ = false;
};
