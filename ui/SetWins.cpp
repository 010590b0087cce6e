/*
 * Connects the sound and music switches and sliders to the GameData settings. init shows the
 * current values with the buttons untouchable, and WindowsIn adds the listeners. Each sound or
 * music change is stored and saved at once, so closing has nothing left to commit. The page hears
 * of switch changes as they happen and gets CloseSet at the end.
 */
#include "ui/SetWins.h"

#include "flow/GameData.h"
#include "flow/MusicManage.h"
#include "foundation/Events.h"
#include "ui/AimGuideSwitch.h"
#include "ui/GameButton.h"
#include "ui/GameControl.h"
#include "ui/PageInterface.h"
#include "ui/VolumeSlider.h"

#include "platform/Render.h"

namespace {
// A volume slider whose switch is off shows greyed and faint (it still
// sets the volume heard once the switch is on again).
void ShowSliderLive(const platform::Ref<VolumeSlider>& slider, bool live) {
    VolumeSlider* s = slider.Get();
    if (!s) return;
    const platform::Color c = live ? platform::Color{1, 1, 1, 1} : platform::Color{0.62f, 0.58f, 0.55f, 0.6f};
    // The lambda receives itself as a parameter because it has no name to call itself by, and the
    // recursion needs the written void return type. Colours are replaced, not multiplied, so
    // switching on gives every sprite below the slider plain white, whatever tint it had before.
    auto paint = [&](auto& self, platform::GameObject& o) -> void {
        if (auto* r = o.GetComponent<platform::SpriteRenderer>()) r->color = c;
        for (platform::GameObject* child : o.children()) self(self, *child);
    };
    paint(paint, s->gameObject());
}
}  // namespace

void SetWins::init() {
    closeButtons_ = {Close, SoundSelect, MusicSelect};
    if (platform::GameObject* tick = SoundOk.Get()) tick->SetActive(GameData::sound);
    if (platform::GameObject* tick = MusicOk.Get()) tick->SetActive(GameData::music);
    ShowSliderLive(SoundVolume, GameData::sound);
    ShowSliderLive(MusicVolume, GameData::music);
    if (Close) Close->SetTouchEnabled(false);
    // They would do nothing before their listeners are added anyway; switched
    // off so that, scaled down during the pop-in, they cannot take other touches.
    if (SoundSelect) SoundSelect->SetTouchEnabled(false);
    if (MusicSelect) MusicSelect->SetTouchEnabled(false);
    if (VolumeSlider* s = MusicVolume.Get()) {
        // On the first set-up onChange is still unset here, so showing the stored value cannot run
        // the saving handler below.
        s->Show(GameData::musicVolume);
        // The music's volume is heard while it is set.
        platform::Ref<SetWins> self = SelfRef<SetWins>();
        // The handler keeps a reference to the window, not this, and checks it on use. The value
        // is stored and saved even if the window or page is gone; only the audible update needs
        // them. ApplyVolume is passed no value, so musicVolume has to be set before it.
        s->onChange = [self](int v) {
            GameData::musicVolume = v;
            GameData::SaveSoundSettings();
            SetWins* w = self.Get();
            PageInterface* page = w ? w->Game.Get() : nullptr;
            if (page && page->Control)
                if (MusicManage* m = page->Control->Music.Get()) m->ApplyVolume();
        };
    }
    if (VolumeSlider* s = SoundVolume.Get()) {
        s->Show(GameData::soundVolume);
        // This one touches only GameData, so it needs no reference to the window.
        s->onChange = [](int v) {
            GameData::soundVolume = v;
            GameData::SaveSoundSettings();
        };
    }
    if (AimGuideSwitch* aim = AimGuide.Get(); aim && aim->Button) {
        aim->window = this;
        aim->Show();
        aim->Button->SetTouchEnabled(false);
    }
    // Without an aim guide this stays an empty reference and still takes the fifth place in the
    // key order.
    platform::ObjectRef aimButton;
    if (AimGuideSwitch* aim = AimGuide.Get()) aimButton = aim->Button.Object();
    SetKeyTargets({MusicSelect.Object(), MusicVolume.Object(), SoundSelect.Object(), SoundVolume.Object(), aimButton,
                   Close.Object()},
                  Close.Object());
    WindowsBase::init();
}

void SetWins::WindowsIn() {
    // A window that is already closing must not have its buttons switched on again.
    if (Closing()) return;
    if (Close) {
        Close->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &SetWins::CloseHandle));
        Close->SetTouchEnabled(true);
    }
    if (SoundSelect) {
        SoundSelect->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &SetWins::SoundHandle));
        SoundSelect->SetTouchEnabled(true);
    }
    if (MusicSelect) {
        MusicSelect->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &SetWins::MusicHandle));
        MusicSelect->SetTouchEnabled(true);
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
    // The flag is flipped and saved before the page is called, because SoundSelectHandle receives
    // no argument that would tell it the new state. MusicHandle keeps the same order.
    GameData::sound = !GameData::sound;
    GameData::SaveSoundSettings();
    if (platform::GameObject* tick = SoundOk.Get()) tick->SetActive(GameData::sound);
    ShowSliderLive(SoundVolume, GameData::sound);
    if (PageInterface* page = Game.Get()) page->SoundSelectHandle();
}

void SetWins::MusicHandle() {
    if (Closing()) return;
    PlayClick();
    GameData::music = !GameData::music;
    GameData::SaveSoundSettings();
    if (platform::GameObject* tick = MusicOk.Get()) tick->SetActive(GameData::music);
    ShowSliderLive(MusicVolume, GameData::music);
    if (PageInterface* page = Game.Get()) page->MusicSelectHandle();
}

// Nothing here calls Hide, so the settings window stays open.
void SetWins::MoreHandle() {
    PlayClick();
    GameData::ShowMoreGame();
}

void SetWins::WindowsOut(const std::string& Type) {
    (void)Type;
    // The message carries no answer: the page learns only that the window has closed, which is why
    // Type is unused.
    if (PageInterface* page = Game.Get()) page->gameObject().SendMessage("CloseSet");
}

void SetWins::OnCommand(const GameCommand& c) {
    platform::GameObject* focused = Focused();
    // Left and Right move a focused slider by 10 and stop there, so the base class does not also
    // act on the key. With another control focused, or while closing, the command goes to the base
    // class as usual.
    if (focused && !Closing() && (c.what == Command::Left || c.what == Command::Right)) {
        if (auto* slider = focused->GetComponent<VolumeSlider>()) {
            slider->Step(c.what == Command::Left ? -10 : 10);
            return;
        }
    }
    WindowsBase::OnCommand(c);
}
