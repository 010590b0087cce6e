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
    // The flag and the ship keep to the left edge and the chest, the compass
    // and the two round buttons to the right one at every shape, so a narrow
    // screen cuts none of them and a wide one spreads them out; the title and
    // the play button stay in the middle.
    shift_.Add(PlayButton.Object(), ScreenShift::kCentre);
    for (const platform::ObjectRef& o : {Icon, Part2}) shift_.Add(o, ScreenShift::kLeftEdge);
    for (const platform::ObjectRef& o : {Part3, Part6, SetButton.Object(), RankButton.Object()})
        shift_.Add(o, ScreenShift::kRightEdge);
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
