#pragma once
// --- Popup: the rate / recommend / thanks popup
// A dialog window assembled from rows (title, message, middle buttons, bottom
// button, downloaded picture), stacked from the page's point downwards and
// then lifted to sit roughly centred on it. A button row reports its name:
// the popup pops out and then calls the page's PopUpCloseHandle(name). The
// buttons are live at once, during the pop-in too; the first one used is
// the answer, later presses of a closing popup are ignored.
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "platform/Scene.h"
#include "platform/Value.h"
#include "ui/WindowsBase.h"

class GameButton;

// One row request.
struct poppara {
    int type = 0;              // 0 title, 1 message, 2 middle button, 3 bottom button, 4 picture
    int title_id = 0;          // index into the row's picture array
    std::string ButtonName;    // for button rows: the answer reported
};

class Popup;

// The base of the rows: a fixed height (design units) and its set-up.
class PopupRow : public platform::Component {
    BROADSIDE_NO_HANDLERS(PopupRow, platform::Component)
public:
    float height = 0;
    platform::Ref<Popup> Popup_Root;   // button and picture rows
    virtual void init(const platform::Params& para) = 0;
    virtual void Dispose();

protected:
    // A copy of a picture template as a child of the row at a world offset.
    void PlacePicture(const std::vector<std::string>& pictures, int index, float dx, float dy);
};

class wintop : public PopupRow {
    BROADSIDE_NO_HANDLERS(wintop, PopupRow)
public:
    std::vector<std::string> title;
    wintop() { height = 42; }
    void init(const platform::Params& para) override;
};

class wintopMess : public PopupRow {
    BROADSIDE_NO_HANDLERS(wintopMess, PopupRow)
public:
    std::vector<std::string> message;
    wintopMess() { height = 40; }
    void init(const platform::Params& para) override;
};

class wincenterbutton : public PopupRow {
    BROADSIDE_NO_HANDLERS(wincenterbutton, PopupRow)
public:
    std::vector<std::string> title;
    platform::Ref<GameButton> ButtonBG;
    wincenterbutton() { height = 35; }
    void init(const platform::Params& para) override;
    void ButtonHandle();
    const std::string& Name() const { return ButtonName; }

private:
    std::string ButtonName;
};

class winButtomButton : public PopupRow {
    BROADSIDE_NO_HANDLERS(winButtomButton, PopupRow)
public:
    std::vector<std::string> title;
    platform::Ref<GameButton> ButtonBG;
    winButtomButton() { height = 40; }
    void init(const platform::Params& para) override;
    void ButtonHandle();
    const std::string& Name() const { return ButtonName; }

private:
    std::string ButtonName;
};

class winImageload : public PopupRow {
    BROADSIDE_NO_HANDLERS(winImageload, PopupRow)
public:
    platform::ObjectRef Images;        // the object whose picture is replaced
    winImageload() { height = 80; }
    void init(const platform::Params& para) override;
    // The icon's address: server, icon path and the icon's file name, the
    // name percent-encoded so a stored setting cannot leave the icon folder.
    static std::string IconUrl();
};

class Popup : public WindowsBase {
    BROADSIDE_NO_HANDLERS(Popup, WindowsBase)
public:
    std::string wintop_link = "wintop";
    std::string wintopMess_link = "wintopMess";
    std::string wincenterbutton_link = "wincenterbutton";
    std::string winButtomButton_link = "winButtomButton";
    std::string winImageload_link = "winImageload";

    using WindowsBase::init;
    void init(const std::vector<poppara>& popAry);
    void WindowsIn() override;
    void DoButtonHandle(const std::string& Name);
    void WindowsOut(const std::string& Type) override;
    void Dispose() override;

    // Rows made, in order (tests).
    const std::vector<platform::Ref<PopupRow>>& Rows() const { return ObjAry; }
    float StackHeight() const { return init_y; }

private:
    std::vector<platform::Ref<GameButton>> Buttons() const;
    // Fits the backdrop to a short stack of rows lifted by `lift` scene units.
    void FitBackdrop(float lift);
    float init_y = 0;
    std::vector<platform::Ref<PopupRow>> ObjAry;
};
