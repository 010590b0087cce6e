/*
 * Runs one test scene: a list of items played in turn, with caption, debug buttons and an event
 * panel around them. Build sets up the frame once, then Update plays item 0 on the first frame and
 * moves on whenever the current item's time is up. The loop, the buttons and the touch surface all
 * end in PlayAt, which records the current item and its deadline before calling the item's own
 * function. Pings and window replies end in Note, which logs them and refills the panel. A resize
 * rebuilds only the buttons and the caption.
 */
#include "scenes/TestScene.h"

#include <algorithm>
#include <cstdio>

#include "flow/SoundManage.h"
#include "foundation/CoordinateSystem.h"
#include "foundation/Events.h"
#include "foundation/ScreenAdaptation.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Touch.h"
#include "scenes/SceneText.h"
#include "ui/GameButton.h"
#include "ui/WindowsBase.h"

// Index: Parts of the frame, Playing, Events, Windows, Build

namespace scenes {

namespace {

// Design units. One scene unit is 100 of them, hence the divisions by 100 where objects are placed
// and sized.
constexpr float kButtonHeight = 26;
constexpr float kButtonGap = 6;
constexpr float kMargin = 8;
// Sets both how many notes are kept and how many text objects show them.
constexpr size_t kNoteLines = 4;
constexpr float kCaptionHeight = 17;

// --- Parts of the frame

// One debug button: its GameButton's release plays item `index` (-1: the
// dispatcher button).
class SceneButton : public platform::Component {
    BROADSIDE_NO_HANDLERS(SceneButton, platform::Component)
public:
    // Negative, so they cannot meet an item index, and different from -1, the event button.
    static constexpr int kPrev = -2, kNext = -3;
    platform::Ref<TestScene> scene;
    int index = -1;
    // Prev and next wrap round: with 5 items and item 0 current, prev gives (0 + 5 - 1) % 5 = 4.
    // Adding n first keeps the unsigned value from going below zero. With no items both fall
    // through to SendPing, which avoids a modulo by zero.
    void Pressed() {
        TestScene* s = scene.Get();
        if (!s) return;
        const size_t n = s->items.size();
        if (index == kPrev && n > 0)
            s->Play((s->Current() + n - 1) % n);
        else if (index == kNext && n > 0)
            s->Play((s->Current() + 1) % n);
        else if (index < 0)
            s->SendPing();
        else
            s->Play(static_cast<size_t>(index));
    }
};

// Everything not covered by a button or a window: a release replays.
class ReplaySurface : public platform::Component {
    BROADSIDE_NO_HANDLERS(ReplaySurface, platform::Component)
public:
    platform::Ref<TestScene> scene;
    void OnTouchUp(const platform::TouchPoint&) override {
        TestScene* s = scene.Get();
        if (!s) return;
        const auto& in = engine().input();
        // Pixel to world to design units, the units Replay and the items work in.
        const platform::Vec3 d = CoordinateSystem::SceneToFlash(engine().camera().ScreenToWorld(in.pixelX, in.pixelY));
        s->Replay(d.x, d.y);
    }
};

}  // namespace

// --- Playing

platform::GameObject& TestScene::Stage() {
    // Made on first use, and again on the first call after ClearStage.
    if (platform::GameObject* s = stage_.Get()) return *s;
    platform::GameObject& s = scene().Create("Stage", &gameObject());
    stage_ = s.ref();
    return s;
}

void TestScene::ClearStage() {
    if (platform::GameObject* s = stage_.Get()) scene().Destroy(s);
    // Dropped at once, so the next Stage call makes a fresh object and never hands out the one
    // being destroyed.
    stage_ = {};
}

void TestScene::Play(size_t k) {
    // Needed here as well as in PlayAt, because items[k] is read before that call.
    if (k >= items.size()) return;
    // Items are laid out on the 800-unit design width; a narrower screen
    // shows less of it, so their points close up towards the left.
    PlayAt(k, items[k].x * (800 - 200 * ScreenAdaptation::clip_width) / 800, items[k].y);
}

// Takes the point as it is, without the narrowing Play applies: a touched point is already where
// the player sees it.
void TestScene::PlayAt(size_t k, float x, float y) {
    if (k >= items.size()) return;
    current_ = k;
    ++plays_;
    started_ = true;
    // Counted from now, so an item started by hand gets its full time before the loop goes on.
    nextAt_ = engine().Now() + items[k].seconds;
    caption_ = items[k].caption;
    ShowCaption();
    char at[96];
    std::snprintf(at, sizeof at, "' at (%.0f, %.0f), %.3f s", x, y, engine().Now());
    engine().log().Write("scene " + sceneName + ": plays '" + items[k].button + at);
    // Last, so the item's function already finds itself as the current item, with its caption
    // shown.
    if (items[k].play) items[k].play(*this, x, y);
}

void TestScene::Replay(float x, float y) {
    if (items.empty()) return;
    const Item& it = items[current_];
    if (it.atTouch)
        PlayAt(current_, x, y);
    else
        Play(current_);
}

void TestScene::ShowCaption() {
    if (SceneText* t = title_.Get())
        t->SetText("scene " + sceneName + "  " + std::to_string(current_ + 1) + "/" + std::to_string(items.size()) +
                   (loop ? "  (looping; touch to replay)" : ""));
    if (SceneText* t = captionText_.Get()) {
        // Long captions shrink to fit the visible width.
        const float room = 800 - 200 * ScreenAdaptation::clip_width - 2 * kMargin;
        // A 100-character caption on the full 800 units has 784 of room: 784 / (100 * 0.62) gives
        // a height of about 12.6. Counting at least one character avoids dividing by zero for an
        // empty caption. Below 9 the text shrinks no further.
        const float fit = room / (std::max<size_t>(caption_.size(), 1) * SceneText::kWidthPerHeight);
        t->height = std::clamp(fit, 9.0f, kCaptionHeight);
        t->SetText(caption_);
        // SetText does nothing for an unchanged text, so after a resize only this applies the new
        // height.
        t->Refresh();
    }
}

void TestScene::Update() {
    if (items.empty()) return;
    // A button or touch that comes before the first update sets started_ too, and item 0 is then
    // not forced.
    if (!started_) {
        Play(0);
        return;
    }
    if (loop && engine().Now() >= nextAt_) Play((current_ + 1) % items.size());
}

// --- Events

void TestScene::SendPing() {
    ++pings_;
    const std::string what = items.empty() ? std::string("-") : items[current_].button;
    dispatchEvent(kPingEvent, EventData(pings_, what));
}

void TestScene::OnPingData(CEvent& e) {
    const EventData* d = e.dataAs<EventData>();
    Note("data listener got '" + e.name() + "': id " + (d ? std::to_string(d->id) : std::string("?")) + ", Name '" +
         (d ? d->Name : std::string("?")) + "'");
}

void TestScene::OnPing() {
    ++pingCalls_;
    Note("plain listener called, " + std::to_string(pingCalls_) + (pingCalls_ == 1 ? " time" : " times"));
}

void TestScene::Note(const std::string& line) {
    notes_.push_back(line);
    // The oldest line goes first. The rest move up one, which is why every text is set again
    // below.
    if (notes_.size() > kNoteLines) notes_.erase(notes_.begin());
    engine().log().Write("scene " + sceneName + ": " + line);
    for (size_t i = 0; i < noteTexts_.size(); ++i)
        if (SceneText* t = noteTexts_[i].Get()) t->SetText(i < notes_.size() ? notes_[i] : std::string());
}

SoundManage* TestScene::PageSound() const { return sound_.Get(); }

// --- Windows

void TestScene::WindowReply(const std::string& Type) {
    Note("window replied '" + Type + "'");
    if (onReply) onReply(*this, Type);
}

void TestScene::SettingsClosed() {
    Note("settings window closed");
    if (onReply) onReply(*this, "");
}

// Passes "hint" to onReply, which tells a closed hint from the empty text of the settings window.
void TestScene::CloseTipHandle() {
    Note("hint closed");
    if (onReply) onReply(*this, "hint");
}

// --- Build

void TestScene::Build() {
    platform::GameObject& me = gameObject();
    PageName = "TestScene";
    // The clicks of the windows' buttons.
    sound_ = scene().Create("Sound", &me).AddComponent<SoundManage>()->SelfRef<SoundManage>();

    addEventListener(kPingEvent, DataEventHandlerFunction(this, &TestScene::OnPingData));
    addEventListener(kPingEvent, EventHandlerFunction(this, &TestScene::OnPing));

    // Touches that reach nothing else.
    platform::GameObject& surface = scene().Create("ReplaySurface", &me);
    // Scene units, so 4000 design units each way, far beyond the 800 by 480 screen.
    surface.AddComponent<platform::Collider2D>()->size = {40, 40, 0};
    surface.AddComponent<ReplaySurface>()->scene = SelfRef<TestScene>();

    // Texts: title, caption, the event panel, on a dark band that keeps
    // them readable over light art (sand, parchment).
    platform::GameObject& texts = scene().Create("Texts", &me);
    texts.SetPosition(CoordinateSystem::DesignToScene(0, 0));
    {
        platform::GameObject& band = scene().Create("TextBand", &texts);
        // Scene y runs upwards: a centre at -0.22 with height 0.44 covers design y 0 to 44, behind
        // the title at 12 and the caption at 32.
        band.SetLocalPosition({4, -0.22f, 0});
        auto* quad = band.AddComponent<platform::SpriteRenderer>();
        quad->size = {30, 0.44f, 0};
        quad->color = {0.03f, 0.05f, 0.1f, 0.55f};
        quad->sortingLayer = "scene_ui";
        quad->sortingOrder = 0;
    }
    title_ = AddText(texts, "Title", "", 13, kMargin, 12, SceneText::Align::Left, {1, 0.85f, 0.3f, 1})
                 .SelfRef<SceneText>();
    captionText_ = AddText(texts, "Caption", "", kCaptionHeight, kMargin, 32, SceneText::Align::Left).SelfRef<SceneText>();
    for (size_t i = 0; i < kNoteLines; ++i)
        noteTexts_.push_back(AddText(texts, "Note" + std::to_string(i), "", 12, kMargin, 54 + 15 * static_cast<float>(i),
                                     SceneText::Align::Left, {0.55f, 0.95f, 1, 1})
                                 .SelfRef<SceneText>());

    BuildButtons();
    // A new screen shape: the buttons flow again over the visible width.
    platform::Ref<TestScene> self = SelfRef<TestScene>();
    // The callback holds a Ref, not this, and does nothing once the scene is gone.
    engine().OnScreenResize(objectRef(), [self] {
        if (TestScene* t = self.Get()) {
            t->BuildButtons();
            t->ShowCaption();
        }
    });
    ShowCaption();
}

void TestScene::BuildButtons() {
    platform::GameObject& me = gameObject();
    // Buttons, flowed from the bottom-left across the visible width.
    const float right = 800 - 200 * ScreenAdaptation::clip_width - kMargin;
    // The number is the SceneButton index: item buttons carry 0 and up, the others a negative
    // value.
    std::vector<std::pair<std::string, int>> labels{{"event", -1}};
    if (itemButtons) {
        for (size_t k = 0; k < items.size(); ++k) labels.emplace_back(items[k].button, static_cast<int>(k));
    } else {
        labels.emplace_back("prev", SceneButton::kPrev);
        labels.emplace_back("next", SceneButton::kNext);
    }
    std::vector<std::vector<std::pair<float, std::pair<std::string, int>>>> rows(1);
    float x = kMargin;
    for (auto& l : labels) {
        // The 12 is the label's text height and must match the AddText call below. "event" gives 5
        // * 12 * 0.62 + 14 = 51.2; labels of up to four letters get the minimum of 44.
        const float w = std::max(44.0f, static_cast<float>(l.first.size()) * 12 * SceneText::kWidthPerHeight + 14);
        // A label wider than the screen still gets a row to itself, and no row stays empty.
        if (x + w > right && !rows.back().empty()) {
            rows.emplace_back();
            x = kMargin;
        }
        rows.back().push_back({w, l});
        x += w + kButtonGap;
    }
    if (platform::GameObject* old = buttons_.Get()) scene().Destroy(old);
    platform::GameObject& bar = scene().Create("Buttons", &me);
    buttons_ = bar.ref();
    bar.SetPosition(CoordinateSystem::DesignToScene(0, 0));
    for (size_t r = 0; r < rows.size(); ++r) {
        // Rows stack upwards from the bottom, so their number must be known first. With two rows
        // the last is centred at 459 and the first at 427.
        const float cy = 480 - kMargin - kButtonHeight / 2 - static_cast<float>(rows.size() - 1 - r) * (kButtonHeight + kButtonGap);
        float bx = kMargin;
        for (auto& [w, l] : rows[r]) {
            platform::GameObject& b = scene().Create("Button_" + l.first, &bar);
            b.SetLocalPosition({(bx + w / 2) / 100, -cy / 100, 0});
            b.AddComponent<platform::Collider2D>()->size = {w / 100, kButtonHeight / 100, 0};
            platform::GameObject& bg = scene().Create("bg", &b);
            auto* quad = bg.AddComponent<platform::SpriteRenderer>();
            quad->size = {w / 100, kButtonHeight / 100, 0};
            quad->color = l.second < 0 ? platform::Color{0.55f, 0.2f, 0.1f, 0.85f} : platform::Color{0.08f, 0.2f, 0.35f, 0.85f};
            quad->sortingLayer = "scene_ui";
            // Between the text band at 0 and SceneText's default order of 10, so labels stay
            // readable on top.
            quad->sortingOrder = 5;
            AddText(b, "label", l.first, 12, 0, 0, SceneText::Align::Center);
            auto* gb = b.AddComponent<GameButton>();
            auto* sb = b.AddComponent<SceneButton>();
            sb->scene = SelfRef<TestScene>();
            sb->index = l.second;
            gb->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(sb, &SceneButton::Pressed));
            bx += w + kButtonGap;
        }
    }
}

}  // namespace scenes
