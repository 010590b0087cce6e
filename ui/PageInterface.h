#pragma once
// --- PageInterface: the base of the three pages
// Main menu, level-select map and gameplay page derive from it. It links the
// page to the controller (Control), switches the sound and music players,
// opens the rate / recommend popup and gives the common disposal. The
// controller creates a page from its template, calls OnInit once the page
// is in place and Dispose when it switches away.
//
// Windows opened over a page reply to it by calling a method of the page by
// name with a short type text (see WindowsBase).
#include <string>

#include "foundation/AdapteInterface.h"
#include "platform/Handle.h"
#include "ui/InputCommands.h"

class GameControl;
class Popup;
class SoundManage;

class PageInterface : public AdapteInterface {
    BROADSIDE_HANDLERS(PageInterface, AdapteInterface,
        Handler("PopUpCloseHandle", &PageInterface::PopUpCloseHandle),
        Handler("SoundSelectHandle", &PageInterface::SoundSelectHandle),
        Handler("MusicSelectHandle", &PageInterface::MusicSelectHandle));
public:
    std::string PopUp_link = "Popup";       // popup template
    platform::Ref<Popup> PopupObj;          // the open popup, at most one
    bool init = false;                      // OnInit has run on this page object
    std::string PageName = "PageInterface";
    GameControl* Control = nullptr;         // set by OnInit, cleared by Dispose

    // Sorting layer every window opened over this page draws in (the
    // gameplay page puts its windows in its own dialog layer).
    std::string windowLayer = "window";

    virtual void OnInit(GameControl* game);
    // Called by the controller when the page is made to slide in, before the
    // slide's first frame: the page shows what it can without starting
    // (its backdrop, its content, its header's values), so the slide shows
    // the page and not a blank. OnInit still comes when the slide ends.
    virtual void PrepareSlide(GameControl* game) { (void)game; }
    void MusicSelectHandle();
    void SoundSelectHandle();
    // The sound-effects player the page and its windows click with: the
    // controller's (a page without a controller has none, unless it overrides this).
    virtual SoundManage* PageSound() const;
    // Index (0-based) of the level being played on this page; -1 when none.
    virtual int PlayingLevelId() const { return -1; }
    // Plays the button click at `volume` (nothing without a sound player).
    void PlayClick(float volume = 1) const;

    // --- Keys and pads (GameControl hands them to the page shown)
    // A command from a key or pad control. The base hands it to the open
    // popup; the pages add their own buttons, thumbs and cannons.
    virtual void OnCommand(const GameCommand& c);
    // Every frame: how held keys and the stick steer (the gameplay page's cannon).
    virtual void OnSteer(const Steer& s, float dt) { (void)s; (void)dt; }
    // The window lost the focus or was minimised (the gameplay page pauses).
    virtual void OnFocusLost() {}

    // --- Rate and recommend popups
    void ShowPopUpRate(bool Show);
    void showTuijianApp(bool Show);
    void ShowThanksPop();
    void PopUpCloseHandle(const std::string& ButtonName);

    void Dispose() override;
};
