/*
 * Shows one digit by moving sprites between the position and a parking height. init chooses the
 * set and sizes NumberArray, after which setNum and Reset pick the digit; before init no sprite
 * can be made. MakeDigit is the one place that creates a sprite, while Digit just looks up an
 * existing one, so hiding a digit never creates it. Template names come from getQuoteObj, which
 * prefers the position's own names to the shared standard table.
 */
#include "ui/Num.h"

#include "platform/Engine.h"
#include "platform/Render.h"

namespace {

// Digits draw just above whatever the display sits on: the position, the
// display or the object holding it, the nearest with a picture, gives its
// sorting layer and order + 1. A display on nothing drawn keeps the digit
// template's layer. `position` is the Num's own object, the digits' parent.
const platform::SpriteRenderer* AncestorPicture(platform::GameObject& position) {
    int levels = 0;
    for (platform::GameObject* p = &position; p && levels < 3; p = p->parent(), ++levels)
        if (auto* above = p->GetComponent<platform::SpriteRenderer>()) return above;
    return nullptr;
}

void FollowAncestorLayer(platform::GameObject& digit, const platform::SpriteRenderer& above) {
    // The drawKind test is what makes the cast below valid. With the picture at order 7 the digit
    // draws at 8.
    for (auto& c : digit.components())
        if (c->drawKind() == platform::Component::DrawKind::Sprite) {
            auto* r = static_cast<platform::SpriteRenderer*>(c.get());
            r->sortingLayer = above.sortingLayer;
            r->sortingOrder = above.sortingOrder + 1;
        }
}

using DigitTable = std::array<Num::DigitSet, Num::kSetNames.size()>;

// Built on first use and kept for the whole run, so getQuoteObj can hand out references into it.
// Set 3 with digit 7 gives "digit_WinNum_7".
const DigitTable& StandardDigits() {
    static const DigitTable table = [] {
        DigitTable t;
        for (size_t s = 0; s < Num::kSetNames.size(); ++s)
            for (int d = 0; d < 10; ++d)
                t[s][static_cast<size_t>(d)] = "digit_" + std::string(Num::kSetNames[s]) + "_" + std::to_string(d);
        return t;
    }();
    return table;
}

}  // namespace

void Num::UseStandardDigits() { standardDigits_ = true; }

const std::string& Num::getQuoteObj(int index) const {
    static const std::string kNone;
    if (index < 0 || index > 9) return kNone;
    // This order must match kSetNames, since one index picks both the name and the array; a
    // mismatch would show another set's digits.
    const DigitSet* sets[] = {&Level_num, &Level_score, &Level_Hscore, &Win_num, &Score_num2, &Score_num3, &Score_num4, &Score_num5};
    for (size_t s = 0; s < kSetNames.size(); ++s)
        if (NumName == kSetNames[s]) {
            const std::string& own = (*sets[s])[static_cast<size_t>(index)];
            // The fallback works digit by digit: a name filled in for this position wins over the
            // standard one.
            if (own.empty() && standardDigits_) return StandardDigits()[s][static_cast<size_t>(index)];
            return own;
        }
    return kNone;
}

void Num::init(std::string_view type, bool aShow, float size) {
    if (!NumberArray.empty()) return;
    NumName = type;
    show = aShow;
    size_ = size;
    auto& templates = engine().templates();
    // This loop reports the first gap and stops there. Set-up goes on regardless, so digits that
    // do have a template can still be shown.
    for (int d = 0; d < 10; ++d) {
        const std::string& link = getQuoteObj(d);
        if (link.empty() || !templates.Has(link)) {
            engine().log().Write("Num: digit set '" + NumName + "' has no template for digit " + std::to_string(d));
            break;
        }
    }
    // A filled array is also the mark that init has run.
    NumberArray.resize(10);
    if (show && MakeDigit(currentNum)) {
        setNumShow(Digit(currentNum));
        visible = true;
    }
}

platform::GameObject* Num::MakeDigit(int d) {
    // Testing against the array's size covers the time before init as well, when it is 0.
    if (d < 0 || d >= static_cast<int>(NumberArray.size())) return nullptr;
    if (platform::GameObject* made = NumberArray[static_cast<size_t>(d)].Get()) return made;
    const std::string& link = getQuoteObj(d);
    auto& templates = engine().templates();
    if (link.empty() || !templates.Has(link)) return nullptr;
    platform::GameObject& digit = templates.Instantiate(link, &gameObject());
    const platform::Vec3 p = gameObject().position();
    // A new digit starts parked, and the caller brings it into view with setNumShow.
    digit.SetPosition({p.x, 1000, p.z});
    digit.SetLocalRotation(0);
    digit.SetLocalScale({size_, size_, 0});
    // The layer is read once, when the digit is made; a later change to the picture's order does
    // not reach digits that already exist.
    if (const platform::SpriteRenderer* above = AncestorPicture(gameObject())) FollowAncestorLayer(digit, *above);
    else if (!digitLayer.empty()) platform::SetSortingLayerTree(digit, digitLayer, digitOrder);
    NumberArray[static_cast<size_t>(d)] = digit.ref();
    return &digit;
}

platform::GameObject* Num::Digit(int d) const {
    if (d < 0 || d >= static_cast<int>(NumberArray.size())) return nullptr;
    return NumberArray[static_cast<size_t>(d)].Get();
}

void Num::setNum(int tmp) {
    if (tmp < -1 || tmp > 9) return;
    if (tmp == -1) {
        visible = false;
        setNumGone(Digit(currentNum));
        currentNum = 0;
        return;
    }
    // Going from 4 to 7 parks the 4, then makes or finds the 7 and moves it in. Setting 7 again
    // skips the parking and just places it anew.
    if (tmp != currentNum) setNumGone(Digit(currentNum));
    visible = true;
    currentNum = tmp;
    setNumShow(MakeDigit(tmp));
}

// With show set, digit 0 comes into view and 1 to 9 are parked; otherwise all ten are parked.
void Num::Reset() {
    currentNum = 0;
    visible = false;
    for (int d = 0; d < 10; ++d) {
        if (d == 0 && show) {
            setNumShow(MakeDigit(0));
            visible = true;
        } else {
            setNumGone(Digit(d));
        }
    }
}

void Num::setNumGone(platform::GameObject* object) {
    if (!object) return;
    const platform::Vec3 p = gameObject().position();
    object->SetPosition({p.x, 1000, p.z});
}

void Num::setNumShow(platform::GameObject* object) {
    // A null object comes from a digit without a template and leaves the position blank.
    if (object) object->SetPosition(gameObject().position());
}
