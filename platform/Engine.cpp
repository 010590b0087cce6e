/*
 * Runs the game world frame by frame and turns it into a sorted list of quads to draw. Input,
 * posted tasks and host answers wait in queues until Frame() handles them, in the order tasks,
 * answers, touches, keys; the scene's updates, the tweens and the timed routines follow. Listeners
 * and routines carry an owner reference: an empty one means no owner, and one whose object is gone
 * keeps the callback from running. Tasks and answers are guarded by a mutex, while the touch and
 * key queues have no lock. HeadlessRunner drives the same frames from a clock it advances itself.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Assert.h"
#include "platform/HostAnswers.h"

namespace platform {

// --- Templates

void Templates::Register(std::string name, Builder build) { builders_.insert_or_assign(std::move(name), std::move(build)); }

bool Templates::Has(std::string_view name) const { return builders_.find(name) != builders_.end(); }

// The object is created before the name is looked up, so a caller gets a valid reference even for
// an unknown name: a bare object with that name and no components from a builder. With assertions
// on, that case aborts after logging.
GameObject& Templates::Instantiate(std::string_view name, GameObject* parent) {
    GameObject& root = engine_.scene().Create(std::string(name), parent);
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        const std::string why = "template '" + std::string(name) + "' is not registered; add it to its subsystem's templates";
        engine_.log().Write(why);
        BROADSIDE_ASSERT(false, why);
        return root;
    }
    it->second(root);
    return root;
}

// --- Engine

Engine::Engine(const EngineServices& services, uint64_t seed) : services_(services), random_(seed), decor_(seed) {
    BROADSIDE_ASSERT(services_.clock && services_.log && services_.prefs && services_.audio,
                     "engine services missing: give the engine a clock, a log, a preference store and audio");
    scene_ = std::make_unique<Scene>(*this);
    templates_ = std::unique_ptr<Templates>(new Templates(*this));
    tweens_ = std::make_unique<Tweens>(*this);
    GameObject& cam = scene_->Create("Main Camera");
    cam.AddComponent<Camera>();
    // Held as a reference that can turn empty, not as a pointer, so cameraObject() notices when
    // the game destroys the camera.
    camera_ = cam.ref();
    now_ = services_.clock->Now();
}

// Tweens go first, while the scene and its objects still exist.
Engine::~Engine() {
    tweens_.reset();
    scene_.reset();
}

GameObject& Engine::cameraObject() {
    GameObject* cam = camera_.Get();
    if (!cam) {
        // The camera was destroyed by the game; make a fresh one so drawing goes on.
        GameObject& fresh = scene_->Create("Main Camera");
        fresh.AddComponent<Camera>();
        camera_ = fresh.ref();
        cam = &fresh;
    }
    return *cam;
}

// Relies on the camera object still carrying its Camera component.
Camera& Engine::camera() { return *cameraObject().GetComponent<Camera>(); }

// Sizes below 1 become 1, and an unchanged size returns before any listener is called.
void Engine::SetScreenSize(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    if (w == screenW_ && h == screenH_) return;
    screenW_ = w;
    screenH_ = h;
    // Copy: a listener may register another.
    auto listeners = resizeListeners_;
    // The owner is checked just before each call, because an earlier listener may have destroyed a
    // later one's owner.
    for (auto& [owner, fn] : listeners)
        if (owner.IsEmpty() || owner.Get()) fn();
}

void Engine::SetSafeArea(SafeArea insets) {
    // The finite test has to come first: std::clamp would let NaN through. An inset of -5 becomes
    // 0 and one of 5000 becomes 4096.
    auto clean = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 4096.0f) : 0.0f; };
    insets = {clean(insets.left), clean(insets.top), clean(insets.right), clean(insets.bottom)};
    if (insets == safeArea_) return;
    safeArea_ = insets;
    auto listeners = resizeListeners_;
    for (auto& [owner, fn] : listeners)
        if (owner.IsEmpty() || owner.Get()) fn();
}

void Engine::OnScreenResize(ObjectRef owner, std::function<void()> fn) { resizeListeners_.emplace_back(owner, std::move(fn)); }

// Touches are only recorded here; what they hit is decided in Frame(), against the scene as it
// stands then.
void Engine::TouchDown(float px, float py) { touches_.push_back({Touch::Down, px, py}); }
void Engine::TouchDrag(float px, float py) { touches_.push_back({Touch::Drag, px, py}); }
void Engine::TouchUp(float px, float py) { touches_.push_back({Touch::Up, px, py}); }

void Engine::KeyDown(Key key, bool repeat, bool shift) { keyQueue_.push_back({{key, true, repeat, shift}}); }
void Engine::KeyUp(Key key) { keyQueue_.push_back({{key, false, false, false}}); }
// The stick travels in the key queue, under Key::None, so its moves keep their order among the key
// events.
void Engine::SetStick(float x, float y) { keyQueue_.push_back({{Key::None, true, false, false}, true, x, y}); }

void Engine::OnKey(ObjectRef owner, std::function<void(const KeyEvent&)> fn) {
    keyListeners_.emplace_back(owner, std::move(fn));
}

void Engine::HandleKey(const QueuedKey& k) {
    if (k.stick) {
        keys_.stickX = std::clamp(k.x, -1.0f, 1.0f);
        keys_.stickY = std::clamp(k.y, -1.0f, 1.0f);
        // Only a deflected stick marks keys and pad as in use; its return to the centre updates
        // the position and leaves both flags as they were.
        if (k.x != 0 || k.y != 0) keysInUse_ = padInUse_ = true;
        return;
    }
    // None and Count stand for no real key and must not reach the array index below.
    if (k.e.key == Key::None || k.e.key == Key::Count) return;
    keys_.held[static_cast<size_t>(k.e.key)] = k.e.down;
    // Releases leave the flags alone, so letting go of a key does not switch the input mode.
    if (k.e.down) {
        keysInUse_ = true;
        padInUse_ = IsPadKey(k.e.key);
    }
    // Copy: a listener may register another or end its owner.
    auto listeners = keyListeners_;
    for (auto& [owner, fn] : listeners)
        if (owner.IsEmpty() || owner.Get()) fn(k.e);
}

// Sends a touch down and up straight to the object, without a hit test, so it works even when
// something is drawn over it. It leaves the captured touch and the input state alone. False means
// the object is destroyed, inactive or has no enabled collider.
bool Engine::Tap(GameObject& object) {
    auto* col = object.GetComponent<Collider2D>();
    if (object.destroyed() || !object.activeInHierarchy() || !col || !col->enabled()) return false;
    TouchPoint at;
    at.world = object.position();
    const Vec3 px = camera().WorldToScreen(at.world);
    at.pixelX = px.x;
    at.pixelY = px.y;
    // Goes by index and reads the size anew each time, since a handler may add components or
    // destroy the object. If the touch down destroys it, the touch up is not sent, yet the tap
    // still counts.
    for (size_t i = 0; i < object.components().size() && !object.destroyed(); ++i) {
        Component* c = object.components()[i].get();
        if (c->enabled()) c->OnTouchDown(at);
    }
    for (size_t i = 0; i < object.components().size() && !object.destroyed(); ++i) {
        Component* c = object.components()[i].get();
        if (c->enabled()) c->OnTouchUp(at);
    }
    return true;
}

// Any enabled control under the point is enough; unlike TouchTargetAt(), this ignores draw order
// and padding.
bool Engine::HandCursorAt(float px, float py) {
    const Vec3 world = camera().ScreenToWorld(px, py);
    bool hand = false;
    scene_->ForEachTouchArea([&](GameObject&, const Component& area) {
        auto& col = static_cast<const Collider2D&>(area);
        if (!hand && col.handCursor && col.enabled() && col.Contains(world)) hand = true;
    });
    return hand;
}

// The task runs at the start of a later Frame(), on the thread that calls it.
void Engine::Post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(postMutex_);
    posted_.push_back(std::move(task));
}

// Keeps at most one waiting answer per method. A repeat is merged into the waiting one, or
// replaces its argument if no merge is set, and keeps the earlier place in the queue.
void Engine::PostHostAnswer(std::string method, std::string arg) {
    std::lock_guard<std::mutex> lock(postMutex_);
    for (PendingAnswer& a : answers_) {
        if (a.method != method) continue;
        // The merge runs with postMutex_ held, so it must not call Post() or PostHostAnswer(): the
        // mutex is not recursive.
        auto merge = answerMerges_.find(method);
        a.arg = merge != answerMerges_.end() ? merge->second(a.arg, arg) : std::move(arg);
        ++a.merged;
        return;
    }
    // Reached only by a method not yet waiting, so a full queue still takes updates for those
    // already in it. The count is logged by the next Frame().
    if (answers_.size() >= kMaxPendingAnswers) {
        ++answersDropped_;
        return;
    }
    answers_.push_back({std::move(method), std::move(arg), 1});
}

void Engine::SetHostAnswerMerge(std::string method, AnswerMerge merge) {
    std::lock_guard<std::mutex> lock(postMutex_);
    answerMerges_.insert_or_assign(std::move(method), std::move(merge));
}

size_t Engine::PendingHostAnswers() {
    std::lock_guard<std::mutex> lock(postMutex_);
    return answers_.size();
}

void Engine::DeliverAnswer(PendingAnswer& a) {
    // Looked up by name for each answer, as an earlier answer may have changed the scene.
    GameObject* bridge = scene_->Find(host::kBridgeObject);
    if (!bridge) {
        log().Write("host answer " + a.method + " dropped: no AndroidManager object");
        return;
    }
    bridge->SendMessage(a.method, CallArg::Of(&a.arg));
}

void Engine::Wait(ObjectRef owner, double seconds, std::function<void()> fn) {
    // Counted from the frame's time, and negative waits become 0. A zero wait set during an update
    // runs later in the same frame; one set by a running routine runs in the next, because the due
    // list has been taken out by then.
    routines_.push_back({owner, now_ + std::max(0.0, seconds), routineSeq_++, std::move(fn)});
}

void Engine::SetApplicationPaused(bool paused) { scene_->BroadcastApplicationPause(paused); }

namespace {
struct DrawKey {
    int layer = 0, order = 0;
    uint64_t seq = 0;
};

// True if a is drawn over b: higher layer first, then higher order, then later creation. Equal
// keys give false.
bool Above(const DrawKey& a, const DrawKey& b) {
    if (a.layer != b.layer) return a.layer > b.layer;
    if (a.order != b.order) return a.order > b.order;
    return a.seq > b.seq;
}
}  // namespace

// Finds the topmost enabled collider under the point, then lets a nearby control win through its
// padded area when the direct hit is not itself a control.
GameObject* Engine::TouchTargetAt(float px, float py) {
    const Vec3 world = camera().ScreenToWorld(px, py);
    auto keyOf = [&](GameObject& o) {
        const SpriteRenderer* r = o.GetComponent<SpriteRenderer>();
        // A collider without its own sprite is ranked by one found in its children; with none at
        // all it counts as layer 0, order 0.
        if (!r) r = o.GetComponentInChildren<SpriteRenderer>();
        return DrawKey{r ? sortingLayers_.IndexOf(r->sortingLayer) : 0, r ? r->sortingOrder : 0, o.creationSeq()};
    };
    GameObject* best = nullptr;
    DrawKey bestKey;
    scene_->ForEachTouchArea([&](GameObject& o, const Component& area) {
        auto* col = static_cast<const Collider2D*>(&area);
        if (!col->enabled() || !col->Contains(world)) return;
        DrawKey key = keyOf(o);
        if (!best || Above(key, bestKey)) {
            best = &o;
            bestKey = key;
        }
    });
    if (minTouchSize_ <= 0) return best;
    // A direct hit on a control is final, so a neighbour's padding cannot take its touches.
    if (best) {
        auto* col = best->GetComponent<Collider2D>();
        if (col && col->handCursor) return best;
    }
    // Padded controls: the nearest whose grown area holds the point, among
    // those not drawn under what lies there (a window's backdrop hides the
    // page's controls, padding and all).
    GameObject* padded = nullptr;
    DrawKey paddedKey;
    float paddedDistance = 0;
    scene_->ForEachTouchArea([&](GameObject& o, const Component& area) {
        auto* col = static_cast<const Collider2D*>(&area);
        if (!col->handCursor || !col->enabled() || !col->ContainsPadded(world, minTouchSize_)) return;
        DrawKey key = keyOf(o);
        // Padding never reaches out from under a higher layer or, within one layer, a higher
        // order. With a direct hit at layer 1, order 5, a control at order 4 is skipped, while one
        // at order 5 stays in the running whichever was created first.
        if (best && Above(bestKey, key) && bestKey.layer != key.layer) return;
        if (best && bestKey.layer == key.layer && bestKey.order > key.order) return;
        const float d = col->DistanceTo(world);
        // Where padded areas overlap, the nearest control wins, and equal distances go to the one
        // drawn on top.
        if (!padded || d < paddedDistance || (d == paddedDistance && Above(key, paddedKey))) {
            padded = &o;
            paddedKey = key;
            paddedDistance = d;
        }
    });
    return padded ? padded : best;
}

void Engine::OnSwipe(ObjectRef owner, std::function<void(int)> fn) { swipeListeners_.emplace_back(owner, std::move(fn)); }

void Engine::HandleTouch(const Touch& t) {
    // An observer that returns false swallows the touch before any state changes.
    if (touchObserver && !touchObserver(static_cast<int>(t.kind), t.x, t.y)) return;
    input_.pixelX = t.x;
    input_.pixelY = t.y;
    TouchPoint at;
    at.pixelX = t.x;
    at.pixelY = t.y;
    at.world = camera().ScreenToWorld(t.x, t.y);
    if (t.kind == Touch::Down) {
        input_.down = true;
        downX_ = t.x;
        downY_ = t.y;
        swiped_ = false;
        GameObject* best = TouchTargetAt(t.x, t.y);
        // The object hit on touch down receives the later drags and the touch up, even when the
        // finger has left it. A touch on nothing clears the capture.
        capture_ = best ? best->ref() : ObjectRef{};
        if (best)
            for (size_t i = 0; i < best->components().size() && !best->destroyed(); ++i) {
                Component* c = best->components()[i].get();
                if (c->enabled()) c->OnTouchDown(at);
            }
        return;
    }
    // Once a swipe has fired, the rest of that touch is ignored until the finger lifts.
    if (swiped_) {
        if (t.kind == Touch::Up) {
            input_.down = false;
            swiped_ = false;
        }
        return;
    }
    if (input_.down && !swipeListeners_.empty()) {
        // Dead listeners are removed before the test, so a swipe that nobody listens for does not
        // take the touch from its object.
        std::erase_if(swipeListeners_, [](const auto& l) { return !l.first.IsEmpty() && !l.first.Get(); });
        const float dx = t.x - downX_, dy = t.y - downY_;
        // The move must be long enough for the screen height and clearly sideways: dx 150 with dy
        // 90 passes the second test, as 1.5 * 90 is 135, but with dy 100 it does not.
        if (!swipeListeners_.empty() && std::fabs(dx) > kSwipeShare * static_cast<float>(screenH_) &&
            std::fabs(dx) > 1.5f * std::fabs(dy)) {
            // A swipe recognised on the touch up itself has no later events to ignore, so the flag
            // stays clear.
            swiped_ = t.kind != Touch::Up;
            if (t.kind == Touch::Up) input_.down = false;
            // The captured object gets a cancel instead of a touch up, so a swipe that began on it
            // does not end as a normal touch there.
            GameObject* target = capture_.Get();
            capture_ = {};
            if (target)
                for (size_t i = 0; i < target->components().size() && !target->destroyed(); ++i) {
                    Component* c = target->components()[i].get();
                    if (c->enabled()) c->OnTouchCancel();
                }
            // A finger moving left gives 1, one moving right gives -1.
            const int direction = dx < 0 ? 1 : -1;
            auto listeners = swipeListeners_;
            for (auto& [owner, fn] : listeners)
                if (owner.IsEmpty() || owner.Get()) fn(direction);
            return;
        }
    }
    // Read before the capture is cleared, so the touch up still reaches its object. Null if
    // nothing was hit or the object has since been destroyed.
    GameObject* target = capture_.Get();
    if (t.kind == Touch::Up) {
        input_.down = false;
        capture_ = {};
    }
    if (!target) return;
    for (size_t i = 0; i < target->components().size() && !target->destroyed(); ++i) {
        Component* c = target->components()[i].get();
        if (!c->enabled()) continue;
        if (t.kind == Touch::Drag)
            c->OnTouchDrag(at);
        else
            c->OnTouchUp(at);
    }
}

void Engine::Frame() {
    double t = services_.clock->Now();
    // Zero on the first frame, and also if the clock goes back, so time steps are never negative.
    delta_ = started_ ? std::max(0.0, t - now_) : 0.0;
    now_ = t;
    started_ = true;
    ++frameCount_;

    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(postMutex_);
        // Taken out under the lock but run without it, so a task may call Post() itself; what it
        // posts waits for the next frame.
        tasks.swap(posted_);
    }
    for (auto& task : tasks) task();

    std::vector<PendingAnswer> answers;
    long long dropped = 0;
    {
        std::lock_guard<std::mutex> lock(postMutex_);
        // Only a limited number is delivered per frame; the rest stay queued in order.
        while (!answers_.empty() && answers.size() < kHostAnswersPerFrame) {
            answers.push_back(std::move(answers_.front()));
            answers_.pop_front();
        }
        // Takes the count and resets it in one step, so each drop is reported once.
        std::swap(dropped, answersDropped_);
    }
    if (dropped > 0)
        log().Write("host answers: " + std::to_string(dropped) + " dropped, " + std::to_string(kMaxPendingAnswers) +
                    " kinds were already waiting");
    for (auto& a : answers) DeliverAnswer(a);

    std::vector<Touch> touches;
    touches.swap(touches_);
    for (auto& touch : touches) HandleTouch(touch);
    // Comes before the keys are handled, so a key pressed in the same frame as a touch leaves
    // keysInUse_ on.
    if (!touches.empty()) keysInUse_ = false;
    std::vector<QueuedKey> keys;
    keys.swap(keyQueue_);
    for (auto& key : keys) HandleKey(key);

    scene_->RunStart();
    scene_->RunUpdate();
    scene_->RunLateUpdate();
    tweens_->Step();

    if (!routines_.empty()) {
        std::vector<Routine> due;
        // Due routines are moved out before any of them runs, because one may call Wait() and grow
        // routines_.
        auto split = std::stable_partition(routines_.begin(), routines_.end(), [&](const Routine& r) { return r.due > now_; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(routines_.end()));
        routines_.erase(split, routines_.end());
        // Runs them by due time, then in the order they were set: at time 1.3, one due at 1.0 runs
        // before one due at 1.2, whichever was set first.
        std::stable_sort(due.begin(), due.end(), [](const Routine& a, const Routine& b) {
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        });
        for (auto& r : due)
            if (r.owner.IsEmpty() || r.owner.Get()) r.fn();
    }

    // Listeners of destroyed owners are dropped here, when no listener loop is running.
    resizeListeners_.erase(std::remove_if(resizeListeners_.begin(), resizeListeners_.end(),
                                          [](const auto& l) { return !l.first.IsEmpty() && !l.first.Get(); }),
                           resizeListeners_.end());
    keyListeners_.erase(std::remove_if(keyListeners_.begin(), keyListeners_.end(),
                                       [](const auto& l) { return !l.first.IsEmpty() && !l.first.Get(); }),
                        keyListeners_.end());
    scene_->FlushDestroyed();
}

namespace {
// The world box that cuts what `o` draws: the nearest clip box up the chain.
struct WorldBox {
    float l, b, r, t;
};
// The object's own box comes before any parent's, and outer boxes are not combined with it. The
// sides are offsets from the position of the object holding the box, without its rotation or
// scale.
bool ClipOf(const GameObject& o, WorldBox& out) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (const GameObject::ClipBox* box = p->clipBox()) {
            const Vec3 w = p->position();
            out = {w.x + box->left, w.y + box->bottom, w.x + box->right, w.y + box->top};
            return true;
        }
    return false;
}

// Cuts a quad to the box, its texture rectangle with it; false when nothing
// of it is left. A turned quad is not cut: it draws whole while its centre
// is inside and not at all once it is out (such quads are small).
bool CutToBox(DrawItem& d, const WorldBox& c) {
    // A full turn in either direction counts as unturned, so 360 or -360 degrees is still cut
    // exactly.
    const float turn = std::fmod(std::fabs(d.rotation), 360.0f);
    if (turn > 0.01f && turn < 359.99f) {
        return d.center.x >= c.l && d.center.x <= c.r && d.center.y >= c.b && d.center.y <= c.t;
    }
    const float x0 = d.center.x - d.width * 0.5f, x1 = d.center.x + d.width * 0.5f;
    const float y0 = d.center.y - d.height * 0.5f, y1 = d.center.y + d.height * 0.5f;
    const float nx0 = std::max(x0, c.l), nx1 = std::min(x1, c.r), ny0 = std::max(y0, c.b), ny1 = std::min(y1, c.t);
    if (nx1 <= nx0 || ny1 <= ny0) return false;
    // A quad wholly inside keeps its exact values, with no rounding from the arithmetic below.
    if (nx0 == x0 && nx1 == x1 && ny0 == y0 && ny1 == y1) return true;
    // The cuts are shares of the full size. A quad 4 wide centred on 0, with the box starting at
    // -1, loses 0.25 on the left: u moves on by a quarter of its width, the texture width shrinks
    // to 0.75 of itself, and the quad becomes 3 wide, centred on 0.5.
    float cutLeft = (nx0 - x0) / d.width, cutRight = (x1 - nx1) / d.width;
    const float cutTop = (y1 - ny1) / d.height, cutBottom = (ny0 - y0) / d.height;
    // A flipped quad shows the right of its texture on its left side, so the two shares change
    // places.
    if (d.flipX) std::swap(cutLeft, cutRight);
    d.uv.u += d.uv.w * cutLeft;
    d.uv.w *= 1 - cutLeft - cutRight;
    d.uv.v += d.uv.h * cutTop;
    d.uv.h *= 1 - cutTop - cutBottom;
    d.center.x = (nx0 + nx1) * 0.5f;
    d.center.y = (ny0 + ny1) * 0.5f;
    d.width = nx1 - nx0;
    d.height = ny1 - ny0;
    return true;
}
}  // namespace

// Although const, it fills the shared buffers collected_ and drawKeys_, so two calls must not
// overlap.
void Engine::CollectDrawList(std::vector<DrawItem>& out) const {
    out.clear();
    collected_.clear();
    scene_->ForEachActiveInline([&](GameObject& o) {
        uint64_t seq = o.creationSeq();
        WorldBox clip{};
        int clipState = -1;   // found on the first quad: 0 none, 1 cut to `clip`
        auto keep = [&](DrawItem& d) {
            if (clipState < 0) clipState = ClipOf(o, clip) ? 1 : 0;
            return clipState == 0 || CutToBox(d, clip);
        };
        for (auto& c : o.components()) {
            if (!c->enabled() || c->drawKind() == Component::DrawKind::None) continue;
            if (c->drawKind() == Component::DrawKind::Sprite) {
                auto* r = static_cast<SpriteRenderer*>(c.get());
                if (!r->visible || r->color.a <= 0) continue;
                // Moves from the pivot to the quad's centre, with pivot.y measured from the top:
                // pivot (0, 0) on a 2 by 1 sprite gives (1, -0.5), right of and below the pivot.
                Vec3 localCenter{(0.5f - r->pivot.x) * r->size.x, (r->pivot.y - 0.5f) * r->size.y, 0};
                Vec3 scale;
                DrawItem d;
                o.WorldPose(localCenter, d.center, scale, d.rotation);
                d.texture = r->texture;
                d.textureId = r->textureId();
                d.uv = r->uv;
                d.width = r->size.x * std::fabs(scale.x);
                d.height = r->size.y * std::fabs(scale.y);
                d.color = r->color;
                // A negative x scale mirrors the sprite, so it cancels a flipX already set; the
                // width itself stays positive.
                d.flipX = r->flipX != (scale.x < 0);
                d.layer = r->layerIndex(sortingLayers_);
                d.order = r->sortingOrder;
                d.seq = seq;
                if (d.width > 0 && d.height > 0 && keep(d)) collected_.push_back(d);
            } else {
                auto* p = static_cast<ParticleEmitter*>(c.get());
                const ParticleSettings& s = p->settings;
                int layer = sortingLayers_.IndexOf(s.sortingLayer);
                // The texture is looked up once per emitter, and not at all while it has no
                // particles.
                const TextureId textureId = p->particles().empty() ? 0 : InternTexture(s.texture);
                for (auto& part : p->particles()) {
                    // Share of life used, held at 1; a particle without a lifetime takes the end
                    // values. At age 1 of 4, a size going from 0.2 to 0.6 is 0.3.
                    float k = part.life > 0 ? std::min(1.0f, part.age / part.life) : 1.0f;
                    DrawItem d;
                    d.texture = s.texture;
                    d.textureId = textureId;
                    d.center = part.position;
                    d.width = d.height = s.startSize + (s.endSize - s.startSize) * k;
                    d.color = {s.startColor.r + (s.endColor.r - s.startColor.r) * k,
                               s.startColor.g + (s.endColor.g - s.startColor.g) * k,
                               s.startColor.b + (s.endColor.b - s.startColor.b) * k,
                               s.startColor.a + (s.endColor.a - s.startColor.a) * k};
                    d.layer = layer;
                    d.order = s.sortingOrder;
                    d.seq = seq;
                    if (d.color.a > 0 && d.width > 0 && keep(d)) collected_.push_back(d);
                }
            }
        }
    });
    // Layer, order, then creation; items of one object keep their order.
    // Sorting small keys and copying each item once costs far less than
    // moving the items themselves about in a stable sort.
    drawKeys_.clear();
    drawKeys_.reserve(collected_.size());
    for (size_t i = 0; i < collected_.size(); ++i) {
        const DrawItem& d = collected_[i];
        // Packs layer and order into one unsigned number, the layer in the upper half. Flipping
        // the sign bit makes negative values sort first: -1 becomes 0x7FFFFFFF and 0 becomes
        // 0x80000000.
        drawKeys_.push_back({(static_cast<uint64_t>(static_cast<uint32_t>(d.layer) ^ 0x80000000u) << 32) |
                             (static_cast<uint32_t>(d.order) ^ 0x80000000u),
                         d.seq, static_cast<uint32_t>(i)});
    }
    // When the scene already yields the items in draw order, the check saves the sort.
    if (!std::is_sorted(drawKeys_.begin(), drawKeys_.end()))
        std::sort(drawKeys_.begin(), drawKeys_.end());
    out.reserve(collected_.size());
    for (const DrawKeyIndex& k : drawKeys_) out.push_back(collected_[k.index]);
}

void Engine::FrameAndDraw() {
    Frame();
    // Without a renderer the frame still runs in full; only the drawing is left out.
    if (!services_.renderer) return;
    CollectDrawList(scratch_);
    services_.renderer->Draw(camera().View(), scratch_);
}

// --- Headless runner

HeadlessRunner::HeadlessRunner(uint64_t seed, double fps) : step_(1.0 / (fps > 0 ? fps : 60)) {
    EngineServices s;
    s.clock = &clock_;
    s.log = &log_;
    s.prefs = &prefs_;
    s.audio = &audio_;
    s.host = &host_;
    engine_ = std::make_unique<Engine>(s, seed);
}

void HeadlessRunner::Step() {
    // The clock moves first, so the frame sees the new time.
    clock_.Advance(step_);
    engine_->Frame();
}

void HeadlessRunner::RunFor(double seconds) {
    // Stopping half a step early absorbs rounding in the summed time: one second at 60 fps takes
    // 60 steps, not 61.
    const double end = clock_.Now() + seconds - step_ * 0.5;
    while (clock_.Now() < end) Step();
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& pred, double maxSeconds) {
    const double end = clock_.Now() + maxSeconds;
    // The condition is tested before the first step and again after the last, so it may already
    // hold without any frame, or come true on the step that reaches the limit.
    while (!pred()) {
        if (clock_.Now() >= end) return false;
        Step();
    }
    return true;
}

}  // namespace platform
