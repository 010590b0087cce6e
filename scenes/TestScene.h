#pragma once
// --- TestScene: one stand-alone scene of `broadside --scene NAME`
// A page of its own (so windows and popups can be opened over it and reply
// to it) that plays a list of items in a loop, each for its own time, with a
// caption saying what plays. Along the bottom, one debug button per item
// plays it by hand (the loop goes on from there); "event" dispatches
// "scene_ping" through the scene's own event dispatcher to two listeners (one
// with the event record, one without) that write what they received into
// the panel at the top right; a touch anywhere else replays the item last
// played, at the touched point when the item plays at a point.
//
// No page of the game reaches a test scene; only the program's --scene
// option builds one (scenes/SceneCatalog.h).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/CEvent.h"
#include "platform/Handle.h"
#include "ui/PageInterface.h"

class SoundManage;

namespace scenes {

class SceneText;

class TestScene : public PageInterface {
    BROADSIDE_HANDLERS(TestScene, PageInterface,
        Handler("PauseWinCloseHandle", &TestScene::WindowReply),
        Handler("OverWinsCloseHandle", &TestScene::WindowReply),
        Handler("CompletedCloseHandle", &TestScene::WindowReply),
        Handler("CloseSet", &TestScene::SettingsClosed),
        Handler("CloseTipHandle", &TestScene::CloseTipHandle));
public:
    static constexpr std::string_view kPingEvent = "scene_ping";

    struct Item {
        std::string button;        // label of its debug button (short)
        std::string caption;       // what the caption says while it plays
        float x = 400, y = 240;    // design point it plays at from the loop and its button
        float seconds = 1.5f;      // time the loop gives it
        bool atTouch = true;       // a touch replays it at the touched point
        std::function<void(TestScene&, float x, float y)> play;
    };

    std::string sceneName;
    std::vector<Item> items;
    bool loop = true;
    // A button per item; without, the bar has "prev" and "next" (for a
    // scene of many items whose pictures fill the screen).
    bool itemButtons = true;
    // Replies of the windows opened over the scene (type text, "" for the settings window).
    std::function<void(TestScene&, const std::string& type)> onReply;

    // Plays item k at its own point, or at (x, y) (design units).
    void Play(size_t k);
    void PlayAt(size_t k, float x, float y);
    // The touch anywhere else.
    void Replay(float x, float y);
    // The dispatcher button: "scene_ping" with an EventData payload.
    void SendPing();
    // One line in the event panel (the last four stay).
    void Note(const std::string& line);
    // Where the items put what they make; Clear empties it.
    platform::GameObject& Stage();
    void ClearStage();

    size_t Current() const { return current_; }
    size_t Plays() const { return plays_; }
    const std::string& Caption() const { return caption_; }
    const std::vector<std::string>& Notes() const { return notes_; }

    SoundManage* PageSound() const override;

    // Window replies (by name from the windows).
    void WindowReply(const std::string& Type);
    void SettingsClosed();
    void CloseTipHandle();

    // Builds the frame (caption, buttons, panel, touch surface); call once
    // after the items are set, before the first frame.
    void Build();
    void Update() override;

private:
    void OnPingData(CEvent& e);
    void OnPing();
    void ShowCaption();
    void BuildButtons();

    size_t current_ = 0;
    size_t plays_ = 0;
    double nextAt_ = 0;
    bool started_ = false;
    int pings_ = 0, pingCalls_ = 0;
    std::string caption_;
    std::vector<std::string> notes_;
    platform::ObjectRef stage_, buttons_;
    platform::Ref<SceneText> title_, captionText_;
    std::vector<platform::Ref<SceneText>> noteTexts_;
    platform::Ref<SoundManage> sound_;
};

}  // namespace scenes
