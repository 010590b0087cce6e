/*
 * The button handlers here pass control to the controller, ask the host for something, or open a
 * window over the page. For settings, quit and ranking, a reference such as SetWinObj doubles as
 * the "open" mark: the opening methods do nothing while one of the three is set, and the closing
 * method disposes the window, empties the reference, fades the title back in and gives the key
 * mark a button again. Commands go to an open window first and reach the buttons when there is
 * none. The button list is rebuilt for every use, so focus_ is an index into a list that can
 * shrink.
 */
#include "ui/MenuPage.h"

#include <algorithm>

#include "effects/BaseSpriteAnim.h"
#include "flow/GameData.h"
#include "foundation/Events.h"
#include "foundation/ScreenAdaptation.h"
#include "foundation/Utility.h"
#include "platform/Engine.h"
#include "platform/Tween.h"
#include "ui/KeyFocus.h"
#include "ui/GameButton.h"
#include "ui/GameControl.h"
#include "ui/QuitWins.h"
#include "ui/SetWins.h"
#include "ui/FocusMark.h"
#include "ui/Popup.h"
#include "ui/WindowsBase.h"

// Registers the objects with shift_ before Adaptation applies the shifts. Without the adapted_
// guard a second call would add the same objects again.
void MenuPage::Start() {
    if (adapted_) return;
    adapted_ = true;
    // The flag and the ship keep to the left edge and the chest, the compass
    // and the two round buttons to the right one at every shape, so a narrow
    // screen cuts none of them and a wide one spreads them out; the title and
    // the play button stay in the middle.
    shift_.Add(PlayButton.Object(), ScreenShift::kCentre);
    for (const platform::ObjectRef& o : {Icon, Part2}) shift_.Add(o, ScreenShift::kLeftEdge);
    for (const platform::ObjectRef& o : {Part3, Part6, SetButton.Object(), RankButton.Object(), QuitButton.Object()})
        shift_.Add(o, ScreenShift::kRightEdge);
    // A hidden quit button also drops out of KeyButtons, so the arrows step past it.
    if (GameButton* quit = QuitButton.Get()) quit->gameObject().SetActive(engine().canQuit);
    Adaptation();
    shift_.FollowScreen(*this);
}

void MenuPage::Adaptation() { shift_.Apply(); }

// Runs once per page object; a second pass would attach the listeners again and draw for another
// popup.
void MenuPage::OnInit(GameControl* game) {
    if (init) return;
    init = true;
    PageName = "MenuPage";
    Control = game;
    if (PlayButton) PlayButton->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &MenuPage::PlayHandle));
    if (RankButton) RankButton->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &MenuPage::RankHandle));
    if (SetButton) SetButton->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &MenuPage::SetHandle));
    if (QuitButton) QuitButton->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &MenuPage::QuitHandle));
    RestoreFocusMark();
    if (BaseSpriteAnim* anim = Play_Anim.Get()) anim->init(platform::Params{{"Type", 3}});
    // One draw decides which popup is tried: 0 to 4 the rate popup, a higher number the recommend
    // popup.
    const int r = Utility::randRange(engine().random(), 0, 9);
    if (r <= 4)
        ShowPopUpRate(false);
    else
        showTuijianApp(false);
}

// The click comes first because the controller call leads away from this page; nothing of the page
// is touched after it.
void MenuPage::PlayHandle() {
    PlayClick(1);
    if (Control) Control->MenuPlayHandle();
}

void MenuPage::RankHandle() {
    // Tested before the click, so a tap made while one of these windows is open stays silent.
    if (SetWinObj || QuitWinObj || RankWinObj) return;
    PlayClick(1);
    // This is a request and sets no window reference. A host that answers with a list gets its
    // window through ShowRankWindow.
    GameData::ShowLeaderBoard();
}

void MenuPage::MoreHandle() {
    if (SetWinObj) return;
    PlayClick(1);
    GameData::ShowMoreGame();
}

void MenuPage::SetHandle() {
    PlayClick(1);
    if (SetWinObj || QuitWinObj || RankWinObj) return;
    platform::GameObject& o = engine().templates().Instantiate(Set_link, &gameObject());
    SetWinObj = o.GetRef<SetWins>();
    // The template exists but lacks the component. The new object is destroyed and SetWinObj stays
    // empty, so the next tap can try again.
    if (!SetWinObj) {
        engine().log().Write("MenuPage: template '" + Set_link + "' has no SetWins");
        scene().Destroy(&o);
        return;
    }
    // The window replies through Game, so the page is set before init starts the window.
    SetWinObj->Game = SelfRef<PageInterface>();
    SetWinObj->init();
    ShowTitle(false);
    FocusMark::Move(scene(), focusMark_, nullptr);
}

// Called by name from the window. Emptying SetWinObj is what lets the opening methods work again,
// and it happens even if the window has already gone.
void MenuPage::CloseSet() {
    if (SetWins* w = SetWinObj.Get()) w->Dispose();
    SetWinObj = nullptr;
    ShowTitle(true);
    RestoreFocusMark();
}

void MenuPage::QuitHandle() {
    // canQuit is tested here too, so a tap that reaches the button by another way opens nothing
    // where the engine cannot end the run.
    if (SetWinObj || QuitWinObj || RankWinObj || !engine().canQuit) return;
    PlayClick(1);
    platform::GameObject& o = engine().templates().Instantiate(Quit_link, &gameObject());
    QuitWinObj = o.GetRef<QuitWins>();
    if (!QuitWinObj) {
        engine().log().Write("MenuPage: template '" + Quit_link + "' has no QuitWins");
        scene().Destroy(&o);
        return;
    }
    QuitWinObj->Game = SelfRef<PageInterface>();
    QuitWinObj->init();
    ShowTitle(false);
    FocusMark::Move(scene(), focusMark_, nullptr);
}

void MenuPage::QuitWinCloseHandle(const std::string& type) {
    if (QuitWins* w = QuitWinObj.Get()) w->Dispose();
    QuitWinObj = nullptr;
    ShowTitle(true);
    RestoreFocusMark();
    // The menu is already restored at this point, so it stays usable until the engine acts on the
    // request. A reply other than "quit" ends with the restored menu.
    if (type == "quit") {
        engine().log().Note("MenuPage: leaving at the player's request; the progress is stored");
        engine().RequestQuit();
    }
}

void MenuPage::ShowRankWindow(const std::string& list) {
    // The answer can arrive well after the ranking button was tapped, and another window may have
    // opened in the meantime; the list is then dropped.
    if (SetWinObj || QuitWinObj || RankWinObj) return;
    if (!engine().templates().Has(Rank_link)) return;
    platform::GameObject& o = engine().templates().Instantiate(Rank_link, &gameObject());
    RankWinObj = o.GetRef<WindowsBase>();
    if (!RankWinObj) {
        scene().Destroy(&o);
        return;
    }
    RankWinObj->Game = SelfRef<PageInterface>();
    // RankWinObj is known here by its base type, so the list goes in as a message. It is sent
    // before init so that the window has it while setting itself up.
    o.SendMessage("SetList", list);
    RankWinObj->init();
    ShowTitle(false);
    FocusMark::Move(scene(), focusMark_, nullptr);
}

void MenuPage::RankWinCloseHandle(const std::string& type) {
    (void)type;
    if (WindowsBase* w = RankWinObj.Get()) w->Dispose();
    RankWinObj = nullptr;
    ShowTitle(true);
    RestoreFocusMark();
}

void MenuPage::ShowTitle(bool shown) {
    if (!PlayButton) return;
    platform::TweenArgs fade;
    fade.time = 0.2f;
    fade.easeType = "linear";
    // The first component carries the target opacity, 1 for shown and 0 for hidden.
    fade.value = {shown ? 1.0f : 0.0f, 0, 0};
    engine().tweens().FadeTo(PlayButton.Object(), fade);
}

void MenuPage::RestoreFocusMark() {
    const std::vector<platform::ObjectRef> buttons = KeyButtons();
    if (buttons.empty()) return;
    // With four buttons and focus_ at 3, losing one clamps the focus to 2. The empty test has to
    // come first, as size() - 1 would wrap around on an empty list.
    focus_ = std::min(focus_, buttons.size() - 1);
    FocusMark::Move(scene(), focusMark_, buttons[focus_].Get());
}

// The order is fixed as play, quit, ranking, settings, with missing or inactive buttons left out.
// Index 0 is therefore play on a full menu, while index 1 is ranking when quit is hidden.
std::vector<platform::ObjectRef> MenuPage::KeyButtons() const {
    std::vector<platform::ObjectRef> out;
    for (const platform::Ref<GameButton>* b : {&PlayButton, &QuitButton, &RankButton, &SetButton})
        if (GameButton* g = b->Get(); g && g->gameObject().activeInHierarchy()) out.push_back(b->Object());
    return out;
}

void MenuPage::OnCommand(const GameCommand& c) {
    // The first open window in this order takes the command, and the menu's own focus does not
    // move.
    for (WindowsBase* w : {static_cast<WindowsBase*>(SetWinObj.Get()), static_cast<WindowsBase*>(QuitWinObj.Get()),
                           RankWinObj.Get(), static_cast<WindowsBase*>(PopupObj.Get())})
        if (w) {
            w->OnCommand(c);
            return;
        }
    const std::vector<platform::ObjectRef> buttons = KeyButtons();
    if (buttons.empty()) return;
    focus_ = std::min(focus_, buttons.size() - 1);
    switch (c.what) {
        case Command::Back:
            // Repeats from a held key are ignored, so holding it cannot tap again and again. Arrow
            // repeats do pass and keep the focus moving.
            if (!c.repeat)
                if (GameButton* quit = QuitButton.Get()) engine().Tap(quit->gameObject());
            return;
        case Command::Confirm:
        case Command::Pause:
            if (!c.repeat)
                if (platform::GameObject* o = buttons[focus_].Get()) engine().Tap(*o);
            return;
        case Command::Left: focus_ = FocusToward(buttons, focus_, -1, 0); break;
        case Command::Right: focus_ = FocusToward(buttons, focus_, 1, 0); break;
        case Command::Up: focus_ = FocusToward(buttons, focus_, 0, 1); break;
        case Command::Down: focus_ = FocusToward(buttons, focus_, 0, -1); break;
        default: return;
    }
    FocusMark::Move(scene(), focusMark_, buttons[focus_].Get());
}

void MenuPage::Dispose() {
    if (PlayButton) PlayButton->removeEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &MenuPage::PlayHandle));
    // Ends what FollowScreen began in Start, before the base disposal takes the page down.
    shift_.StopFollowing(*this);
    PageInterface::Dispose();
}
