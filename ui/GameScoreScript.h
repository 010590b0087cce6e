#pragma once
// --- GameScoreScript: a number display drawn with digit sprites
// Owns `wei` digit positions (Num), index 0 = units. setNumber shows a number
// at once, hiding leading positions, and lays the shown positions out left-,
// right- or centre-aligned about the display's own point. TweenToNumber
// changes it through the effect its `Effect_Link` template makes: a count-up
// ("ChangeTweenNum": the score given is the amount to add, counted up in
// steps, then a completion method is called by name) or a pulse
// ("SaleTweenNum": the score given is the new number, shown with a short
// scale pulse).
#include <string>
#include <string_view>
#include <vector>

#include "platform/Handle.h"
#include "platform/Scene.h"
#include "platform/Value.h"

class Num;
class NumEffect;

// Other parts of the game that cannot include this header drive a display
// by name: "init" (no argument), then "setNumber" with {"score": n}.
class GameScoreScript : public platform::Component {
    BROADSIDE_HANDLERS(GameScoreScript, platform::Component,
        Handler("init", &GameScoreScript::init),
        Handler("setNumber", &GameScoreScript::SetNumberHandle));
public:
    std::string num = "Num";        // template of one digit position
    std::string Effect_Link;        // template of the change effect ("" = none)
    std::string Name;               // digit set of every position
    int wei = 1;                    // number of positions
    bool showAll = false;           // leading zeros shown
    std::string align = "center";   // "left", "right", anything else centred
    float numWidth = 0.5f;          // distance between digit centres, scene units
    float Sale = 1;                 // scale of every digit sprite
    std::vector<platform::Ref<Num>> NumList;
    int crrrentScore = 0;
    platform::Ref<NumEffect> NumTween;

    // Makes the positions (once) and shows crrrentScore.
    void init();
    void setNumber(int score);
    // Puts the display's digits, those shown now and those made later as
    // the number grows, in sorting layer `layer` at `order`.
    void SetDigitLayer(std::string_view layer, int order);
    float getpositionX(int p, int weiNum) const;
    // Count-up: `score` is the amount to add; pulse: the new number. Keys of
    // Value: "addNum", "delay", "callback", "callbackTarget", "SaleDelay".
    void TweenToNumber(int score, const platform::Params& Value);
    void ReInit(int InitScore);
    // Stops and destroys the effect, then the display.
    void Dispose();

    // Positions laid out by the last setNumber (tests and layout checks).
    int ShownCount() const { return shown_; }

private:
    void SetNumberHandle(const platform::Params& para) { setNumber(para.GetInt("score", crrrentScore)); }
    int shown_ = 0;
};
