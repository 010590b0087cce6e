#pragma once
// --- TargetBar: the level's points against its score target, in the header
// A slim bar between the level number and the best score fills as the score
// display counts up, at the pace the player sees the points arrive. A small
// star socket sits in its right end and lights, with a short pop, once the
// target is reached: from then on no new balls come, the tracks only have to be
// cleared.
//
// The bar's full length stands for the level's 3-star points (its row of
// content/LevelStarTable.h), so the points for each star show as marks along
// it: the target's socket where the target lies, a small star at the 2-star
// points and one at the bar's end for three, each lit once its points are
// reached. A calm try, which earns one star at most, shows only the target.
#include "platform/Handle.h"
#include "platform/Scene.h"

class MainPage;

class TargetBar : public platform::Component {
    BROADSIDE_NO_HANDLERS(TargetBar, platform::Component)
public:
    // Design size and place of the slot (its centre, header strip) on a 5:3
    // screen. On a narrower one the best-score frame moves in from the right
    // and the slot shortens from its right end (its left end stays).
    static constexpr float kX = 218, kY = 28, kWidth = 120, kHeight = 12;
    // The star at the slot's right end stays within the header's middle band
    // (the dark wood above the slot shows, as everywhere between the frames).
    static constexpr float kMarkSize = 14;
    static constexpr float kMinWidth = 50;
    static constexpr float kStarMarkSize = 10;
    // The slot's width for a crop of `clipWidth` scene units (ScreenAdaptation).
    static float WidthFor(float clipWidth);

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

    // Where along the bar (0 ... 1) the target and the 2-star points lie, and
    // whether each star mark is lit (index 0: two stars, 1: three).
    float TargetAt() const { return targetAt_; }
    float TwoStarsAt() const { return twoAt_; }
    bool StarLit(int k) const { return k >= 0 && k < 2 && starLit_[k]; }
    bool StarMarksShown() const { return marksShown_; }

private:
    void ShowFill(float share);
    void ShowLength(float share);   // the drawn fill, a share of the bar
    float length_ = -1;
    void Layout(float width);
    void PlaceMarks();
    platform::ObjectRef trackObj_, fillObj_, socketObj_, markObj_;
    platform::ObjectRef starObj_[2];
    float targetAt_ = 1, twoAt_ = 1;
    float scale_ = 0;            // points at the bar's right end
    int starPoints_[2] = {0, 0};
    bool starLit_[2] = {false, false};
    bool marksShown_ = false;
    float width_ = 0;
    float fill_ = -1;
    bool lit_ = false;
};
