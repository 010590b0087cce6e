#pragma once
// --- WindowsBase: the life of every dialog window
// The page that opens a window makes it from a template as a child of its
// own object, sets `Game` to itself and calls `init`. The window pops in
// (scale from 0 over 0.4 s, easeOutBack) and wires its buttons when the
// pop-in ends (WindowsIn); a released button starts the pop-out (Hide: scale
// to 0 over 0.4 s, easeInBack), and at its end WindowsOut reports to the
// opener by calling one of its methods by name with a short type text. The
// opener then calls Dispose.
//
// One report per window: once the pop-out has started the window's buttons
// are dead and a second Hide is ignored.
//
// The window's own touch area (its backdrop's, which keeps touches from the
// page below) is off while the window is scaled down for its pop-in and
// pop-out: a touch area scaled to nothing would otherwise take every touch.
#include <string>
#include <vector>

#include "foundation/AdapteInterface.h"
#include "platform/Handle.h"
#include "ui/InputCommands.h"
#include "ui/ScreenShift.h"

class GameButton;
class PageInterface;

class WindowsBase : public AdapteInterface {
    BROADSIDE_HANDLERS(WindowsBase, AdapteInterface,
        Handler("WindowsIn", &WindowsBase::PopInEnded),
        Handler("WindowsOut", &WindowsBase::WindowsOut));
public:
    // Pages look their open windows up often (a score pop-up keeps clear of them).
    WindowsBase() { findable_ = true; }

    platform::Ref<PageInterface> Game;   // the opener

    // Starts the pop-in, after shifting the window into the visible area;
    // from then on it stays in the middle of the visible area through every
    // refit of the screen (a resized window), with its veil.
    virtual void init();
    void Adaptation() override;
    virtual void WindowsIn() {}
    void Hide(const std::string& Type);
    virtual void WindowsOut(const std::string& Type) { (void)Type; }
    void Dispose() override;
    // A window destroyed with its page or on its own takes its veil along.
    void OnDestroy() override;

    // --- Keys and pads
    // Left/Up and Right/Down move the focus over the window's key targets,
    // Confirm taps the focused one, Back the window's close or resume
    // button: the same taps a finger makes, so a button still popping in
    // (touch area off) takes no key either.
    virtual void OnCommand(const GameCommand& c);
    // The object a key press would tap now (null when none).
    platform::GameObject* Focused() const;

    bool Closing() const { return closing_; }
    // The step "addNum" a window counts a number n up with.
    static int CountUpStep(int n) { return n < 150 ? 5 : n / 30; }

protected:
    // Plays the button click through the opener's sound player.
    void PlayClick() const;
    // Buttons switched off while the window closes.
    std::vector<platform::Ref<GameButton>> closeButtons_;
    // The key targets in focus order, the one Back taps, and which has the
    // focus first. Set in init.
    void SetKeyTargets(std::vector<platform::ObjectRef> targets, platform::ObjectRef back, size_t focus = 0);
    void MoveFocus(int step);
    // To the key target that lies that way on screen (scene units, y up).
    void MoveFocusToward(float dx, float dy);
    void TapFocused();
    void TapBack();

private:
    // Covers more than any screen shows (2.4:1 is 11.52 scene units across).
    static constexpr float kVeilWidth = 12, kVeilHeight = 6, kVeilAlpha = 0.45f;
    ScreenShift shift_;
    void PopInEnded();
    void SetOwnTouch(bool on);
    void ShowVeil(const std::string& layer);
    void FadeVeil(float alpha, float seconds);
    bool closing_ = false;
    platform::ObjectRef veil_;
    std::vector<platform::ObjectRef> keyTargets_;
    platform::ObjectRef keyBack_;
    size_t focus_ = 0;
    platform::ObjectRef focusMark_;
};
