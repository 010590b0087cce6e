#pragma once
// --- The engine context
// One Engine per run: the scene, the clock, the random source, the services,
// templates, tweens, routines and touch routing. Game code reaches the engine
// only through this object (Component::engine()).
//
// Engine::Frame(), one displayed frame:
//   1. clock read (Now() is fixed for the whole frame)
//   2. posted tasks (finished downloads, log lines of other threads), then
//      up to kHostAnswersPerFrame host answers
//   3. queued touches (down / drag / up, in arrival order), then queued keys
//      (to the key listeners, in arrival order)
//   4. Start of new components, Update pass, LateUpdate pass
//   5. tweens, then routines whose wait has ended
//   6. end-of-frame destruction
// Drawing is the backend's business after Frame() returns (CollectDrawList).
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Touch.h"
#include "platform/Tween.h"

namespace platform {

// The fixed-step clock's frame (offscreen runs, replays, screenshots): the
// desktop window's and the browser page's alike.
inline constexpr double kFixedStep = 1.0 / 60.0;

// Named factories that build an object tree with its components and settings.
class Templates {
public:
    using Builder = std::function<void(GameObject& root)>;
    void Register(std::string name, Builder build);
    bool Has(std::string_view name) const;
    // Builds the template as a new object named after it, child of `parent`
    // (a root when null). An unknown name is a programming error: it asserts,
    // and in release builds logs one line and returns an empty object.
    GameObject& Instantiate(std::string_view name, GameObject* parent = nullptr);

private:
    friend class Engine;
    explicit Templates(Engine& engine) : engine_(engine) {}
    Engine& engine_;
    std::map<std::string, Builder, std::less<>> builders_;
};

struct EngineServices {
    Clock* clock = nullptr;                 // required
    Log* log = nullptr;                     // required
    PreferenceStore* prefs = nullptr;       // required
    Audio* audio = nullptr;                 // required
    HostActivity* host = nullptr;           // optional
    PictureDownloader* downloader = nullptr;// optional
    RenderBackend* renderer = nullptr;      // optional (headless: none)
};

class Engine {
public:
    Engine(const EngineServices& services, uint64_t seed);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Scene& scene() { return *scene_; }
    Templates& templates() { return *templates_; }
    Tweens& tweens() { return *tweens_; }
    SortingLayers& sortingLayers() { return sortingLayers_; }
    // The run's random source: everything that decides how the level plays.
    Random& random() { return random_; }
    // Decoration's own stream (particles, shakes, pop-up placement, idle
    // animations): a generator of its own started from the same seed, so a
    // scene of decoration alone looks as it always did, and drawing from it
    // never changes how a recorded run plays out.
    Random& decorRandom() { return decor_; }
    Log& log() { return *services_.log; }
    PreferenceStore& prefs() { return *services_.prefs; }
    Audio& audio() { return *services_.audio; }
    HostActivity* host() { return services_.host; }
    PictureDownloader* downloader() { return services_.downloader; }
    RenderBackend* renderer() { return services_.renderer; }
    void SetHost(HostActivity* host) { services_.host = host; }

    // Game time in seconds (fixed during a frame) and frame count.
    double Now() const { return now_; }
    double DeltaTime() const { return delta_; }
    uint64_t FrameCount() const { return frameCount_; }

    // --- Screen and camera
    int ScreenWidth() const { return screenW_; }
    int ScreenHeight() const { return screenH_; }
    // Sets the pixel size; listeners run at once (on the game thread).
    void SetScreenSize(int w, int h);
    // The screen's safe area (notches, rounded corners, a browser's bars):
    // insets in pixels from each edge. Controls keep inside it; the art
    // still fills the screen. A change runs the screen-size listeners.
    struct SafeArea {
        float left = 0, top = 0, right = 0, bottom = 0;
        bool operator==(const SafeArea&) const = default;
    };
    void SetSafeArea(SafeArea insets);
    const SafeArea& safeArea() const { return safeArea_; }
    // Calls fn whenever the screen size changes, while `owner` lives.
    void OnScreenResize(ObjectRef owner, std::function<void()> fn);
    // The camera object (created with the engine, named "Main Camera").
    GameObject& cameraObject();
    Camera& camera();

    // --- Touch input (pixels, origin top-left). Queued, handled in the next Frame.
    void TouchDown(float px, float py);
    void TouchDrag(float px, float py);
    void TouchUp(float px, float py);
    const InputState& input() const { return input_; }

    // --- Finger-sized controls. A touch-down goes to the topmost touch area
    // under it; when that is not a control (Collider2D::handCursor), a
    // control drawn no lower whose area padded to `size` world units each way
    // contains the point takes it instead, the nearest one when several do
    // (so neighbours split the gap and never take a touch on each other's
    // art). 0 (the default): no padding.
    void SetMinTouchSize(float size) { minTouchSize_ = size; }
    float minTouchSize() const { return minTouchSize_; }
    // What a touch-down at the pixel would go to now (nullptr: nothing).
    GameObject* TouchTargetAt(float px, float py);

    // --- Swipes. While a listener's owner lives, a touch that travels more
    // than kSwipeShare of the screen's height sideways (and mostly
    // sideways) is a swipe: the object it went down on hears
    // OnTouchCancel instead of a release, the rest of the touch is ignored,
    // and the listeners hear the direction (+1: towards the left, the next
    // page; -1: towards the right).
    void OnSwipe(ObjectRef owner, std::function<void(int direction)> fn);
    static constexpr float kSwipeShare = 0.07f;

    // Sees every touch as the frame handles it (kind 0 down, 1 drag, 2 up;
    // pixels) and may drop it (false): the recorder of a run the harbour will
    // replay, and the player of a watched run, which takes no other touches.
    std::function<bool(int kind, float px, float py)> touchObserver;
    // The object the current touch went down on (empty when none).
    ObjectRef touchCapture() const { return capture_; }

    // --- Keys and game pads. Queued, handled in the next Frame after the
    // touches: each event goes to every key listener whose owner lives.
    void KeyDown(Key key, bool repeat = false, bool shift = false);
    void KeyUp(Key key);
    // The left stick, -1 ... 1 each way (y down); takes effect next frame.
    void SetStick(float x, float y);
    void OnKey(ObjectRef owner, std::function<void(const KeyEvent&)> fn);
    const KeyState& keys() const { return keys_; }
    // True when the player's last input was a key or pad control rather than
    // a touch: focus marks show only then.
    bool keysInUse() const { return keysInUse_; }
    // True when that last key input came from a game pad (its buttons or stick).
    bool padInUse() const { return keysInUse_ && padInUse_; }

    // A tap on an object from a key or pad control: its components hear a
    // touch-down and a touch-up, as from a finger, if its touch area takes
    // touches now (enabled, object active). False when it does not.
    bool Tap(GameObject& object);

    // --- Pointer hover (desktop mouse): whether a touch area that wants the
    // hand cursor lies under the pixel (Collider2D::handCursor).
    bool HandCursorAt(float px, float py);

    // --- Leaving: the game asks, the backend ends the run after the frame.
    // canQuit is set by a backend that can end its run (not in a browser).
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    bool canQuit = false;

    // --- Threads: the only thread-safe calls.
    void Post(std::function<void()> task);
    // A host answer: delivered in a coming frame as a call by name with one
    // string on the root object named "AndroidManager" (logged and dropped
    // when absent). Answers wait in a queue of at most kMaxPendingAnswers;
    // at most kHostAnswersPerFrame are delivered per frame, in arrival order.
    // An answer of a method that already waits is merged into the waiting
    // one (the merge set for the method, else the last text wins), so a
    // flood of one kind costs one delivery.
    void PostHostAnswer(std::string method, std::string arg);
    using AnswerMerge = std::function<std::string(const std::string& waiting, const std::string& incoming)>;
    // Sets how two waiting texts of `method` become one. Runs on the posting
    // thread under the queue's lock: it must only compute text.
    void SetHostAnswerMerge(std::string method, AnswerMerge merge);
    size_t PendingHostAnswers();
    static constexpr size_t kMaxPendingAnswers = 64;
    static constexpr size_t kHostAnswersPerFrame = 4;

    // --- Routines: run fn after `seconds` of game time, unless owner is gone.
    void Wait(ObjectRef owner, double seconds, std::function<void()> fn);
    size_t PendingRoutines() const { return routines_.size(); }

    // Application focus (backend): broadcasts OnApplicationPause.
    void SetApplicationPaused(bool paused);

    // One frame (see the top of this file).
    void Frame();
    // The draw list for the current scene state, sorted for drawing.
    void CollectDrawList(std::vector<DrawItem>& out) const;
    // Frame(), then draw through the renderer when there is one.
    void FrameAndDraw();

private:
    struct Routine {
        ObjectRef owner;
        double due;
        uint64_t seq;
        std::function<void()> fn;
    };
    struct Touch {
        enum Kind { Down, Drag, Up } kind;
        float x, y;
    };
    void HandleTouch(const Touch& t);
    struct QueuedKey {
        KeyEvent e;
        bool stick = false;
        float x = 0, y = 0;
    };
    void HandleKey(const QueuedKey& k);

    EngineServices services_;
    Random random_;
    Random decor_;
    SortingLayers sortingLayers_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Templates> templates_;
    std::unique_ptr<Tweens> tweens_;
    ObjectRef camera_;
    double now_ = 0, delta_ = 0;
    bool started_ = false;
    uint64_t frameCount_ = 0;
    int screenW_ = 800, screenH_ = 480;
    SafeArea safeArea_;
    std::vector<std::pair<ObjectRef, std::function<void()>>> resizeListeners_;
    std::vector<Touch> touches_;
    InputState input_;
    std::vector<QueuedKey> keyQueue_;
    std::vector<std::pair<ObjectRef, std::function<void(const KeyEvent&)>>> keyListeners_;
    KeyState keys_;
    bool padInUse_ = false;
    bool keysInUse_ = false;
    bool quitRequested_ = false;
    ObjectRef capture_;
    float minTouchSize_ = 0;
    float downX_ = 0, downY_ = 0;   // where the current touch went down
    bool swiped_ = false;           // the current touch became a swipe
    std::vector<std::pair<ObjectRef, std::function<void(int)>>> swipeListeners_;
    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
    struct PendingAnswer {
        std::string method, arg;
        long long merged = 1;
    };
    std::deque<PendingAnswer> answers_;
    std::map<std::string, AnswerMerge, std::less<>> answerMerges_;
    long long answersDropped_ = 0;
    void DeliverAnswer(PendingAnswer& a);
    std::vector<Routine> routines_;
    uint64_t routineSeq_ = 0;
    mutable std::vector<DrawItem> scratch_;
    // CollectDrawList's working lists, kept to save allocating them each frame.
    struct DrawKeyIndex {
        uint64_t layerOrder;
        uint64_t seq;
        uint32_t index;
        bool operator<(const DrawKeyIndex& o) const {
            if (layerOrder != o.layerOrder) return layerOrder < o.layerOrder;
            if (seq != o.seq) return seq < o.seq;
            return index < o.index;
        }
    };
    mutable std::vector<DrawItem> collected_;
    mutable std::vector<DrawKeyIndex> drawKeys_;
};

// Runs frames on a ManualClock at a fixed step: tests, the simulator, the
// offscreen screenshots. Owns the in-memory services unless given others.
class HeadlessRunner {
public:
    explicit HeadlessRunner(uint64_t seed = 1, double fps = 60);
    Engine& engine() { return *engine_; }
    MemoryLog& log() { return log_; }
    MemoryPreferences& prefs() { return prefs_; }
    RecordingAudio& audio() { return audio_; }
    RecordingHost& host() { return host_; }
    ManualClock& clock() { return clock_; }
    double step() const { return step_; }
    // Advances the clock one step and runs one frame.
    void Step();
    // Runs frames until `seconds` of game time have passed.
    void RunFor(double seconds);
    // Runs frames until pred() is true or maxSeconds of game time pass; returns pred().
    bool RunUntil(const std::function<bool()>& pred, double maxSeconds);

private:
    ManualClock clock_;
    MemoryLog log_;
    MemoryPreferences prefs_;
    RecordingAudio audio_;
    RecordingHost host_;
    double step_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace platform
