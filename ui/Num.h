#pragma once
// --- Num: one digit position of a number display
// Holds up to ten digit sprites (0 ... 9) of one digit set and shows one of
// them, or none. A digit's sprite is made the first time the position shows
// it and kept from then on: shown by moving it onto the position, hidden by
// moving it to world height 1000, far outside the view, so a changing number
// never destroys a sprite. Most positions only ever show one or two digits
// (a score pop-up has seven positions and lives a second), so making all ten
// at once would mostly make sprites nobody sees.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Handle.h"
#include "platform/Scene.h"

class Num : public platform::Component {
    BROADSIDE_NO_HANDLERS(Num, platform::Component)
public:
    using DigitSet = std::array<std::string, 10>;   // template names, index = digit

    DigitSet Level_num;      // "LevelNum"
    DigitSet Level_score;    // "LevelScore"
    DigitSet Level_Hscore;   // "LevelHScore"
    DigitSet Win_num;        // "WinNum"
    DigitSet Score_num2;     // "ScoreNum2"
    DigitSet Score_num3;     // "ScoreNum3"
    DigitSet Score_num4;     // "ScoreNum4"
    DigitSet Score_num5;     // "ScoreNum5"
    std::string NumName;     // the set in use
    int currentNum = 0;      // digit selected
    std::vector<platform::ObjectRef> NumberArray;   // the ten digit objects, index = digit (empty until first shown)
    bool show = false;       // digit 0 shown at creation and after Reset
    bool visible = false;    // this position shows a digit
    // Where the digits of a display on nothing drawn go (empty: the digit
    // template's layer), for digits made later as well as those made now.
    std::string digitLayer;
    int digitOrder = 0;

    // The eight set names, in field order.
    static constexpr std::array<std::string_view, 8> kSetNames = {
        "LevelNum", "LevelScore", "LevelHScore", "WinNum", "ScoreNum2", "ScoreNum3", "ScoreNum4", "ScoreNum5"};
    // Uses the templates "digit_<set>_<d>" (UiTemplates registers them) for
    // every digit of a set left empty. The names live in one shared table,
    // not in each position: a score pop-up makes seven positions.
    void UseStandardDigits();

    // Takes set `type` at scale `size` (the digit objects come when first
    // shown; digit 0 at once when `show`). A second call does nothing.
    void init(std::string_view type, bool show, float size);
    // The object of digit d, made now if it was not yet (nullptr when the
    // set has no template for it or d is not 0 ... 9).
    platform::GameObject* MakeDigit(int d);
    // The template of digit `index` of the set named NumName ("" for an unknown set or index).
    const std::string& getQuoteObj(int index) const;
    // Shows digit tmp (0 ... 9); -1 hides the position. Other values are ignored.
    void setNum(int tmp);
    void Reset();
    void setNumGone(platform::GameObject* object);
    void setNumShow(platform::GameObject* object);

private:
    platform::GameObject* Digit(int d) const;
    bool standardDigits_ = false;
    float size_ = 1;
};
