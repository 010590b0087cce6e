/*
 * Shows a score pop-up as a chain of calls by name: the scale tween in CommonStart ends in
 * ScoreShow, which starts updateFrame, whose twelfth tick starts the tween that ends in Dispose.
 * The method strings must match the handlers registered in the class, or the chain stops. The
 * pop-up has to be in place before init or init2, since the drift starts from the position found
 * there.
 */
#include "effects/PopScore_style.h"

#include "platform/Engine.h"
#include "platform/Tween.h"

void ShowNumberOn(platform::ObjectRef display, int number) {
    platform::GameObject* o = display.Get();
    if (!o) return;
    o->SendMessage("init");
    o->SendMessage("setNumber", platform::Params{{"score", number}});
}

void PopScore_style::FindTxt() {
    if (Txt.IsEmpty())
        if (platform::GameObject* t = gameObject().FindChild("Txt")) Txt = t->ref();
}

void PopScore_style::init(int score) {
    FindTxt();
    ShowNumberOn(Txt, score);
    CommonStart();
}

void PopScore_style::init2(std::string_view Dis, int Num) {
    FindTxt();
    int index = -1;
    if (Dis == "Combo") index = 0;
    else if (Dis == "Chain") index = 1;
    else if (Dis == "Coin") index = 2;
    // An unknown name leaves index at -1, so the number stays unshifted and no label is made.
    if (index >= 0 && engine().templates().Has(disTxt_link[static_cast<size_t>(index)])) {
        platform::GameObject& label = engine().templates().Instantiate(disTxt_link[static_cast<size_t>(index)], &gameObject());
        label.SetPosition(gameObject().position());
        DisTxt = label.ref();
        if (platform::GameObject* txt = Txt.Get()) {
            platform::Vec3 p = txt->position();
            // The label sits at the pop-up's own position, so the number moves 0.48 to the right
            // to clear it.
            txt->SetPosition({p.x + 0.48f, p.y, 0});
        }
    }
    if (Num > 0) ShowNumberOn(Txt, Num);
    CommonStart();
}

void PopScore_style::CommonStart() {
    y1 = gameObject().position().y;
    DalayTime = 0.05f;
    platform::TweenArgs pop;
    pop.time = 0.3f;
    pop.easeType = "easeOutBack";
    pop.value = {0, 0, 0};
    pop.onComplete.method = "ScoreShow";
    pop.onComplete.target = objectRef();
    engine().tweens().ScaleFrom(objectRef(), pop);
}

void PopScore_style::ScoreShow() { onEnterFrame("updateFrame"); }

void PopScore_style::updateFrame() {
    // Slowed before it is applied: the first rise is 0.0146 and the twelfth 0.0102, about 0.149
    // scene units in all.
    yJian -= Jian_add;
    y1 += yJian;
    platform::Vec3 p = gameObject().position();
    p.y = y1;
    gameObject().SetPosition(p);

    ++frame;
    if (frame >= 9 && frame <= 11) {
        platform::Random& rnd = engine().decorRandom();
        // Each flicker tick draws a fresh scale of 0.90 to 1.05, and an alpha of 0.90 to 1.00.
        const float s = 0.95f + rnd.Range(-0.05f, 0.1f);
        gameObject().SetLocalScale({s, s, s});
        alpha(0.95f + rnd.Range(-0.05f, 0.05f));
    }
    if (frame == 12) {
        // Stops the ticks before the shrink starts; otherwise the pop-up would go on rising while
        // it shrinks.
        RemoveEnterFrame();
        platform::TweenArgs away;
        away.time = 0.3f;
        away.easeType = "easeInBack";
        away.value = {0, 0, 0};
        away.onComplete.method = "Dispose";
        away.onComplete.target = objectRef();
        engine().tweens().ScaleTo(objectRef(), away);
    }
}
