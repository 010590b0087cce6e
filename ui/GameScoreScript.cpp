/*
 * Shows a score as a row of Num children, where index 0 is the ones digit and higher indexes stand
 * further left. init builds the row, setNumber writes the digits and places them, and
 * TweenToNumber hands changes to a NumEffect made on first use, which gets a reference back to
 * this display. crrrentScore is the value last written and the starting point for a new effect.
 */
#include "ui/GameScoreScript.h"

#include <cstdint>

#include "platform/Engine.h"
#include "platform/Render.h"
#include "ui/Num.h"
#include "ui/NumEffect.h"

void GameScoreScript::init() {
    // A repeated init keeps the existing positions and only redraws. If a template fails the row
    // stays shorter, which setNumber allows for by counting NumList rather than using wei.
    if (NumList.empty()) {
        auto& templates = engine().templates();
        for (int i = 0; i < wei; ++i) {
            if (!templates.Has(num)) {
                engine().log().Write("GameScoreScript: digit position template '" + num + "' is not registered");
                break;
            }
            platform::GameObject& o = templates.Instantiate(num, &gameObject());
            Num* n = o.GetComponent<Num>();
            if (!n) {
                engine().log().Write("GameScoreScript: template '" + num + "' has no Num");
                scene().Destroy(&o);
                break;
            }
            n->init(Name, showAll, Sale);
            NumList.push_back(o.GetRef<Num>());
        }
    }
    setNumber(crrrentScore);
}

void GameScoreScript::SetDigitLayer(std::string_view layer, int order) {
    for (auto& n : NumList)
        if (Num* position = n.Get()) {
            position->digitLayer = std::string(layer);
            position->digitOrder = order;
        }
    platform::SetSortingLayerTree(gameObject(), layer, order);
}

void GameScoreScript::setNumber(int score) {
    const int positions = static_cast<int>(NumList.size());
    // A falling score can lose digits. Without the Reset, going from 120 to 45 would find position
    // 2 still visible and write a 0 there, giving 045.
    if (score < crrrentScore)
        for (auto& n : NumList)
            if (n) n->Reset();
    crrrentScore = score;
    int count = 0;
    // 64 bits, because with ten positions power * 10 reaches 10^10, beyond a 32-bit int.
    int64_t power = 1;   // 10^i
    for (int i = 0; i < positions; ++i, power *= 10) {
        Num* n = NumList[static_cast<size_t>(i)].Get();
        if (!n) break;
        const int d = static_cast<int>((score / power) % 10);
        if (i == 0) {
            n->setNum(d);
            ++count;
        } else if (d >= 1) {
            n->setNum(d);
            ++count;
        } else if (score != 0 && n->visible) {
            // A digit already on show turns to zero, as the tens do from 199 to 200.
            n->setNum(0);
            // Covers positions not visible yet: from 0 to 1005, position 1 passes as 1005 > 99 and
            // position 2 as 1005 > 999, so both get a zero.
            ++count;
        } else if (score > power * 10 - 1) {
            n->setNum(0);   // a zero inside the number
            ++count;
        } else if (showAll) {
            count = positions;
            break;
        } else if (n->visible) {
            // Reached only for score 0, since any other score takes the visible branch above; the
            // position isn't counted.
            n->setNum(-1);  // a leading zero left over from a longer number
        } else {
            // The first blank position above the top digit ends the number.
            break;
        }
    }
    if (showAll) count = positions;
    shown_ = count;
    // Offsets are added to the display's own position, and they depend on the final count, so
    // placing has to wait until every digit is written.
    const platform::Vec3 here = gameObject().position();
    for (int j = 0; j < count; ++j)
        if (Num* n = NumList[static_cast<size_t>(j)].Get())
            n->gameObject().SetPosition({here.x + getpositionX(j, count), here.y, 0});
}

// Returns the centre of digit p, counted from the right. With numWidth 10, three digits aligned
// left stand at 25, 15 and 5; aligned right at -5, -15 and -25; otherwise at 10, 0 and -10. Two
// centred digits stand at 5 and -5, the half width making up for the missing middle digit.
float GameScoreScript::getpositionX(int p, int weiNum) const {
    const float w = numWidth;
    if (align == "left") return w * static_cast<float>(weiNum - 1 - p) + w / 2;
    if (align == "right") return -w / 2 - w * static_cast<float>(p);
    const int k = weiNum / 2 - p;
    if (weiNum % 2 != 0) return static_cast<float>(k) * w;
    return static_cast<float>(k) * w - w / 2;
}

void GameScoreScript::TweenToNumber(int score, const platform::Params& Value) {
    if (!NumTween) {
        if (!Effect_Link.empty() && engine().templates().Has(Effect_Link)) {
            platform::GameObject& o = engine().templates().Instantiate(Effect_Link, &gameObject());
            NumTween = o.GetRef<NumEffect>();
        }
        NumEffect* effect = NumTween.Get();
        if (effect && effect->Name == "ChangeTweenNum") {
            platform::Params p;
            // The callback and its target are passed only when the effect is made; later calls
            // hand over just the score, step and delay.
            p.Set("Callback", Value.GetString("callback"));
            p.Set("CallbackTarget", Value.GetObject("callbackTarget"));
            effect->init(SelfRef<GameScoreScript>(), crrrentScore, p);
        } else if (effect && effect->Name == "SaleTweenNum") {
            platform::Params p;
            if (const platform::Value* v = Value.Find("SaleDelay")) p.Set("SaleDelay", *v);
            effect->init(SelfRef<GameScoreScript>(), crrrentScore, p);
        } else {
            engine().log().Write("eroor=====init=========================");
        }
    }
    NumEffect* effect = NumTween.Get();
    if (effect && effect->Name == "ChangeTweenNum") {
        platform::Params p;
        p.Set("Score", score);
        p.Set("add", Value.GetInt("addNum"));
        if (const platform::Value* v = Value.Find("delay")) p.Set("delay", *v);
        effect->Change(p);
    } else if (effect && effect->Name == "SaleTweenNum") {
        platform::Params p;
        p.Set("Score", score);
        effect->Change(p);
    } else {
        engine().log().Write("eroor=====cahnge=========================");
    }
}

void GameScoreScript::ReInit(int InitScore) {
    NumEffect* effect = NumTween.Get();
    if (!effect) {
        setNumber(InitScore);
    } else if (effect->Name == "ChangeTweenNum") {
        // The counting effect takes the new number through its own reInit, so setNumber isn't
        // called here.
        effect->reInit(InitScore);
    } else if (auto* pulse = dynamic_cast<SaleTweenNum*>(effect)) {
        // A pulse display simply settles on the number, at its resting size.
        pulse->Stop();
        setNumber(InitScore);
    }
}

void GameScoreScript::Dispose() {
    // The effect goes first, while the object it was created under still exists; the destroyed
    // test below makes a second call harmless.
    if (NumEffect* effect = NumTween.Get()) effect->Dispose();
    NumTween = nullptr;
    if (!gameObject().destroyed()) scene().Destroy(&gameObject());
}
