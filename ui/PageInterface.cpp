/*
 * Gives pages their common services: the link to the game control, the click sound and mute
 * switches, and one popup slot. Control is set in OnInit and cleared in Dispose, and the sound
 * methods do nothing while it is null. The opening methods fill PopupObj only when it is empty;
 * PopUpCloseHandle empties it, stores the player's answer and may open a follow-up. A page that
 * overrides OnCommand has to pass keys to the popup itself.
 */
#include "ui/PageInterface.h"

#include <vector>

#include "flow/GameConfig.h"
#include "flow/GameData.h"
#include "flow/MusicManage.h"
#include "flow/SoundManage.h"
#include "foundation/Utility.h"
#include "platform/Engine.h"
#include "ui/GameControl.h"
#include "ui/Popup.h"

// Index: Page life, Sound, Popups

// --- Page life

void PageInterface::OnInit(GameControl* game) { Control = game; }

void PageInterface::Dispose() {
    Control = nullptr;
    AdapteInterface::Dispose();
}

// --- Sound

SoundManage* PageInterface::PageSound() const { return Control ? Control->Sound.Get() : nullptr; }

void PageInterface::PlayClick(float volume) const {
    if (SoundManage* s = PageSound()) s->PlaySound(GameConfig::ButtonClip, volume, 0);
}

// Applies the choice held in GameData::music without changing it, so the value must be set before
// the call. SoundSelectHandle works the same way with GameData::sound.
void PageInterface::MusicSelectHandle() {
    MusicManage* music = Control ? Control->Music.Get() : nullptr;
    if (!music) return;
    if (GameData::music)
        music->UnMute();
    else
        music->Mute();
}

void PageInterface::SoundSelectHandle() {
    SoundManage* sound = PageSound();
    if (!sound) return;
    if (GameData::sound)
        sound->UnMute();
    else
        sound->Mute();
}

// --- Popups

namespace {

// No number is drawn until the minimum is met. A rate of 3 lets 0, 1 and 2 pass; a rate of 0 lets
// nothing pass.
bool PassesChance(platform::Engine& engine, int minLaunches) {
    if (GameData::logTime < minLaunches) return false;
    const int r = Utility::randRange(engine.random(), 0, 9);
    return r < GameData::tuijian_Rate;
}

}  // namespace

void PageInterface::ShowPopUpRate(bool Show) {
    if (GameData::IsDebug)
        engine().log().Write("ShowPopUpRate============" + GameData::Quote(GameData::RateAppId) + "====" +
                             std::to_string(GameData::Rated) + "====" + std::to_string(GameData::tuijian_Rate));
    if (GameData::Platform != GameConfig::IPHONE || PopupObj) return;
    // Show skips only the launch and chance tests; the platform, the open popup and the conditions
    // below still count.
    if (!Show && !PassesChance(engine(), 2)) return;
    if (GameData::RateAppId.empty() || GameData::Rated == 1) return;
    platform::GameObject& o = engine().templates().Instantiate(PopUp_link, &gameObject());
    PopupObj = o.GetRef<Popup>();
    if (!PopupObj) return;
    PopupObj->Game = SelfRef<PageInterface>();
    // PopUpCloseHandle acts on the names "like" and "nolike", so a change here needs the same
    // change there; "close" stores nothing.
    PopupObj->init(std::vector<poppara>{{0, 0, ""}, {1, 0, ""}, {2, 0, "like"}, {2, 1, "nolike"}, {3, 2, "close"}});
}

void PageInterface::showTuijianApp(bool Show) {
    if (GameData::IsDebug)
        engine().log().Write("showTuijianApp============" + std::to_string(GameData::logTime) + "====" +
                             std::to_string(GameData::tuijian_Rate) + "=====" + GameData::Quote(GameData::tujian_appId));
    if (GameData::Platform != GameConfig::IPHONE || PopupObj) return;
    if (!Show && !PassesChance(engine(), 5)) return;
    if (GameData::tujian_icon.empty() || GameData::tujian_appId.empty()) return;
    // PopUpCloseHandle stores this 1 after "view", so the same app is not offered again. The key
    // contains the app id, so a new id starts afresh.
    if (engine().prefs().GetInt(GameData::tujian_appId + "_tui") == 1) return;
    platform::GameObject& o = engine().templates().Instantiate(PopUp_link, &gameObject());
    PopupObj = o.GetRef<Popup>();
    if (!PopupObj) return;
    PopupObj->Game = SelfRef<PageInterface>();
    PopupObj->init(std::vector<poppara>{{0, 2, ""}, {4, 0, ""}, {2, 3, "view"}, {3, 2, "close"}});
}

// Follows an answer already given, so it has no platform, launch or chance test.
void PageInterface::ShowThanksPop() {
    if (PopupObj) return;
    platform::GameObject& o = engine().templates().Instantiate(PopUp_link, &gameObject());
    PopupObj = o.GetRef<Popup>();
    if (!PopupObj) return;
    PopupObj->Game = SelfRef<PageInterface>();
    PopupObj->init(std::vector<poppara>{{0, 0, ""}, {1, 1, ""}, {3, 2, "close"}});
}

void PageInterface::PopUpCloseHandle(const std::string& ButtonName) {
    if (Popup* p = PopupObj.Get()) p->Dispose();
    // Must come before ShowThanksPop, which returns at once while PopupObj is set.
    PopupObj = nullptr;
    if (ButtonName == "like" || ButtonName == "nolike") {
        // The field stops the rate popup for the rest of this run, and the stored preference keeps
        // the answer beyond it.
        GameData::Rated = 1;
        engine().prefs().SetInt("Rated", 1);
        if (ButtonName == "nolike") ShowThanksPop();
    } else if (ButtonName == "view") {
        if (!GameData::tujian_appId.empty()) engine().prefs().SetInt(GameData::tujian_appId + "_tui", 1);
    }
}

void PageInterface::OnCommand(const GameCommand& c) {
    if (Popup* p = PopupObj.Get()) p->OnCommand(c);
}
