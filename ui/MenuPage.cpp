#include "ui/MenuPage.h"

#include "effects/BaseSpriteAnim.h"
#include "flow/GameData.h"
#include "foundation/Events.h"
#include "foundation/ScreenAdaptation.h"
#include "foundation/Utility.h"
#include "platform/Engine.h"
#include "ui/GameButton.h"
#include "ui/GameControl.h"
#include "ui/SetWins.h"

void MenuPage::Start() {
    if (adapted_) return;
    adapted_ = true;
    for (const platform::ObjectRef& o : {Icon, Part2, PlayButton.Object()}) shift_.Add(o, 1);
    for (const platform::ObjectRef& o : {Part3, Part6, SetButton.Object(), RankButton.Object()}) shift_.Add(o, 2);
    Adaptation();
    shift_.FollowScreen(*this);
}

void MenuPage::Adaptation() { shift_.Apply(); }

void MenuPage::OnInit(GameControl* game) {
    if (init) return;
    init = true;
    PageName = "MenuPage";
    Control = game;
    if (PlayButton) PlayButton->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &MenuPage::PlayHandle));
    if (RankButton) RankButton->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &MenuPage::RankHandle));
    if (SetButton) SetButton->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &MenuPage::SetHandle));
    if (BaseSpriteAnim* anim = Play_Anim.Get()) anim->init(platform::Params{{"Type", 3}});
    const int r = Utility::randRange(engine().random(), 0, 9);
    if (r <= 4)
        ShowPopUpRate(false);
    else
        showTuijianApp(false);
}

void MenuPage::PlayHandle() {
    PlayClick(1);
    if (Control) Control->MenuPlayHandle();
}

void MenuPage::RankHandle() {
    if (SetWinObj) return;
    PlayClick(1);
    GameData::ShowLeaderBoard();
}

void MenuPage::MoreHandle() {
    if (SetWinObj) return;
    PlayClick(1);
    GameData::ShowMoreGame();
}

void MenuPage::SetHandle() {
    PlayClick(1);
    if (SetWinObj) return;
    platform::GameObject& o = engine().templates().Instantiate(Set_link, &gameObject());
    SetWinObj = o.GetRef<SetWins>();
    if (!SetWinObj) {
        engine().log().Write("MenuPage: template '" + Set_link + "' has no SetWins");
        scene().Destroy(&o);
        return;
    }
    SetWinObj->Game = SelfRef<PageInterface>();
    SetWinObj->init();
}

void MenuPage::CloseSet() {
    if (SetWins* w = SetWinObj.Get()) w->Dispose();
    SetWinObj = nullptr;
}

void MenuPage::Dispose() {
    if (PlayButton) PlayButton->removeEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &MenuPage::PlayHandle));
    shift_.StopFollowing(*this);
    PageInterface::Dispose();
}
