#include "ui/SetWins.h"

#include "flow/GameData.h"
#include "foundation/Events.h"
#include "ui/AimGuideSwitch.h"
#include "ui/GameButton.h"
#include "ui/PageInterface.h"

void SetWins::init() {
    closeButtons_ = {Close, SoundSelect};
    if (platform::GameObject* tick = SoundOk.Get()) tick->SetActive(GameData::sound);
    if (Close) Close->SetTouchEnabled(false);
    // It would do nothing before its listener is added anyway; switched off
    // so that, scaled down during the pop-in, it cannot take other touches.
    if (SoundSelect) SoundSelect->SetTouchEnabled(false);
    if (AimGuideSwitch* aim = AimGuide.Get(); aim && aim->Button) {
        aim->window = this;
        aim->Show();
        aim->Button->SetTouchEnabled(false);
    }
    WindowsBase::init();
}

void SetWins::WindowsIn() {
    if (Closing()) return;
    if (Close) {
        Close->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &SetWins::CloseHandle));
        Close->SetTouchEnabled(true);
    }
    if (SoundSelect) {
        SoundSelect->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &SetWins::SoundHandle));
        SoundSelect->SetTouchEnabled(true);
    }
    if (AimGuideSwitch* aim = AimGuide.Get(); aim && aim->Button) {
        aim->Wire();
        aim->Button->SetTouchEnabled(true);
    }
}

void SetWins::CloseHandle() {
    if (Closing()) return;
    PlayClick();
    Hide("close");
}

void SetWins::SoundHandle() {
    if (Closing()) return;
    PlayClick();
    GameData::sound = !GameData::sound;
    if (platform::GameObject* tick = SoundOk.Get()) tick->SetActive(GameData::sound);
    if (PageInterface* page = Game.Get()) page->SoundSelectHandle();
}

void SetWins::MoreHandle() {
    PlayClick();
    GameData::ShowMoreGame();
}

void SetWins::WindowsOut(const std::string& Type) {
    (void)Type;
    if (PageInterface* page = Game.Get()) page->gameObject().SendMessage("CloseSet");
}
