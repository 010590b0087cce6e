#pragma once
// --- Scene objects and components
// The scene is a forest of GameObjects. Each object has a name, a parent,
// ordered children, a local transform (position, rotation about the view axis
// in degrees counter-clockwise, scale), an active flag and components.
//
// Lifetime: Destroy() makes every handle to the object and its children read
// as null at once and stops all calls to their components; the memory and the
// OnDestroy calls happen at the end of the frame, so a pass never walks a list
// that changes under it.
//
// Component calls, in this order within one frame (Engine::Frame):
//   posted tasks (host answers, downloads) -> touches -> Start (first frame of
//   each new component, in creation order) -> Update (frame pass) ->
//   LateUpdate (late pass: timers) -> tweens -> routines -> end-of-frame
//   destruction.
// Within a pass, objects are visited in creation order and each object's
// components in the order they were added. Components added during a pass
// get their first Update in the next frame. A pass walks a list of the
// started components that have something to do in it, so objects that only
// show a picture cost nothing there (see Component::Update, SleepUpdate).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Handle.h"
#include "platform/Handlers.h"
#include "platform/Types.h"
#include "platform/Value.h"

namespace platform {

class Engine;
class GameObject;
class Scene;

// Where a touch is: in screen pixels from the top-left, and the scene point
// under it (through the camera). A tap made by a key or a controller is at
// its object's position.
struct TouchPoint {
    float pixelX = 0, pixelY = 0;
    Vec3 world{};
};

// Base of every behaviour attached to a scene object.
class Component {
public:
    virtual ~Component() = default;

    // The root handler table: no methods. Types add theirs with BROADSIDE_HANDLERS.
    static const HandlerTable& StaticHandlers();
    virtual const HandlerTable& Handlers() const { return StaticHandlers(); }

    // Engine calls (all optional).
    virtual void Awake() {}                 // right after AddComponent
    virtual void OnEnable() {}              // after Awake when active, and on re-activation
    virtual void OnDisable() {}
    virtual void Start() {}                 // before the first Update
    // The two passes. A type that does not override one costs nothing in it
    // after its first frame: the base body marks the component as having
    // nothing to do there, and the pass drops it from its list.
    virtual void Update() { idlePasses_ |= kIdleUpdate; }          // frame pass
    virtual void LateUpdate() { idlePasses_ |= kIdleLateUpdate; }  // late pass
    virtual void OnDestroy() {}             // end of the frame the object was destroyed in
    // Touches carry where they are (TouchPoint); drags and the touch-up come
    // to the object that took the touch-down, wherever the finger is.
    virtual void OnTouchDown(const TouchPoint&) {}   // this object's collider took a touch-down
    virtual void OnTouchDrag(const TouchPoint&) {}   // the touch that went down here moved
    virtual void OnTouchUp(const TouchPoint&) {}     // the touch that went down here was lifted
    virtual void OnTouchCancel() {}                  // ... became a swipe instead: no press, no release
    virtual void OnApplicationPause(bool paused) { (void)paused; }

    GameObject& gameObject() const { return *object_; }
    ObjectRef objectRef() const;
    inline Engine& engine() const;
    inline Scene& scene() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);

    // A component with nothing to do in the frame pass for a while leaves it
    // (SleepUpdate) until WakeUpdate; woken during a pass, it is still called
    // in that pass when its object comes later in the pass order.
    void SleepUpdate() { asleep_ = true; }
    void WakeUpdate();

    // What the drawing pass makes of it, without a cast per component.
    enum class DrawKind : uint8_t { None, Sprite, Particles };
    DrawKind drawKind() const { return drawKind_; }

    // A reference that reads null once this component's object is gone.
    template <class T = Component>
    Ref<T> SelfRef() { return Ref<T>(objectRef(), dynamic_cast<T*>(this)); }

private:
    friend class GameObject;
    friend class Scene;
    static constexpr uint8_t kIdleUpdate = 1, kIdleLateUpdate = 2;
    GameObject* object_ = nullptr;
    uint32_t index_ = 0;                   // place among its object's components
    bool enabled_ = true;
    bool started_ = false;
    bool asleep_ = false;                  // SleepUpdate: out of the frame pass
    bool listed_ = false;                  // in the scene's frame-pass list
    bool lateListed_ = false;              // in the scene's late-pass list
    uint8_t idlePasses_ = 0;               // passes whose base body ran (kIdle...)

protected:
    DrawKind drawKind_ = DrawKind::None;   // set by the drawing components' constructors
    bool touchArea_ = false;               // set by Collider2D's constructor: the scene lists it
    // Set by the constructors of components looked up often by type (a
    // page's windows): the scene lists them, so finding them walks no tree.
    bool findable_ = false;
};

class GameObject {
public:
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    ObjectRef ref() const { return self_; }
    Scene& scene() const { return *scene_; }
    inline Engine& engine() const;

    // --- Hierarchy
    GameObject* parent() const;
    // Live children in order (destroyed ones are skipped).
    std::vector<GameObject*> children() const;
    size_t childCount() const;
    GameObject* child(size_t i) const;
    // Direct child with this name, or nullptr. A '/' separated path descends.
    GameObject* FindChild(std::string_view nameOrPath) const;
    // Re-parents, keeping the local transform (worldPositionStays = false) or
    // the world transform (true). nullptr makes it a root.
    void SetParent(GameObject* newParent, bool worldPositionStays = false);

    // --- Transform
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    // Rotation about the view axis, degrees, counter-clockwise (scene convention).
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 position() const;                 // world
    void SetPosition(Vec3 world);
    float rotation() const;                // world
    void SetRotation(float worldDegrees);
    Vec3 lossyScale() const;               // world scale (product of scales)
    // World point of a point given in this object's local space.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    // TransformPoint(local), lossyScale() and rotation() in one walk up the
    // parents, with the same numbers as the three calls (the drawing pass
    // asks all three of every drawn object).
    void WorldPose(Vec3 local, Vec3& point, Vec3& scale, float& degrees) const;

    // --- Clip box
    // What this object and everything under it draws is cut to a box given
    // in scene units round the object's world position (its rotation and
    // scale do not turn or size the box). A page keeps to the screen it owns
    // with it, so two pages side by side in a slide never draw over each
    // other. The nearest box up the parent chain holds.
    struct ClipBox {
        float left = 0, bottom = 0, right = 0, top = 0;
        constexpr bool operator==(const ClipBox&) const = default;
    };
    void SetClipBox(const ClipBox& box) { clip_ = box; hasClip_ = true; }
    void ClearClipBox() { hasClip_ = false; }
    const ClipBox* clipBox() const { return hasClip_ ? &clip_ : nullptr; }

    // --- Activity
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool destroyed() const { return destroyed_; }
    // Increases with every object made: the tie-breaker for drawing and touch order.
    uint64_t creationSeq() const { return creationSeq_; }

    // --- Components
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    Ref<T> GetRef() const { return Ref<T>(self_, GetComponent<T>()); }
    template <class T>
    T* GetComponentInChildren() const;     // this object first, then children depth-first
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // --- Calls by name
    // Delivers the call to every enabled component of this object whose type
    // has the method. Returns the number of components reached; when none has
    // it, writes one log line naming the object and the method.
    int SendMessage(MethodId method, const CallArg& arg = {});
    int SendMessage(std::string_view method, const CallArg& arg = {});
    int SendMessage(std::string_view method, const Params* params) { return SendMessage(method, CallArg::Of(params)); }
    int SendMessage(std::string_view method, const Params& params) { return SendMessage(method, CallArg::Of(&params)); }
    int SendMessage(std::string_view method, const std::string& text) { return SendMessage(method, CallArg::Of(&text)); }

private:
    friend class Scene;
    void Attach(std::unique_ptr<Component> c);

    Scene* scene_ = nullptr;
    ObjectRef self_;
    std::string name_;
    ObjectRef parent_;
    std::vector<ObjectRef> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    ClipBox clip_;
    bool hasClip_ = false;
    bool active_ = true;
    bool destroyed_ = false;
    mutable bool activeInHierarchy_ = false;   // valid while activityEpoch_ is the scene's
    mutable uint64_t activityEpoch_ = 0;
    uint64_t creationSeq_ = 0;
};

class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return engine_; }

    // A new empty object, a child of `parent` (or a root when null).
    GameObject& Create(std::string name, GameObject* parent = nullptr);
    // Marks the object and all its children destroyed (see the top of the file).
    void Destroy(GameObject* object);
    void Destroy(ObjectRef object) { Destroy(object.Get()); }
    // First live root object with this name (or, with '/', a path from a root).
    GameObject* Find(std::string_view nameOrPath) const;
    // Live root objects in creation order.
    std::vector<GameObject*> Roots() const;
    size_t LiveObjectCount() const;

    GameObject* Resolve(const ObjectRef& ref) const {
        if (ref.GetScene() != this || ref.Index() >= slots_.size()) return nullptr;
        const Slot& s = slots_[ref.Index()];
        if (s.generation != ref.Generation() || !s.object || s.object->destroyed_) return nullptr;
        return s.object.get();
    }

    // --- Passes (driven by Engine::Frame; public for tests that step by hand)
    void RunStart();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyed();
    // Calls fn for every live, active-in-hierarchy object in creation order.
    void ForEachActive(const std::function<void(GameObject&)>& fn) const;
    template <class Fn>
    void ForEachActiveInline(Fn&& fn) const {
        for (uint32_t idx : order_) {
            GameObject* o = slots_[idx].object.get();
            if (o && !o->destroyed_ && o->activeInHierarchy()) fn(*o);
        }
    }
    // Calls fn(object, area) for every live, active-in-hierarchy object that
    // has a touch area, with its first one (as GetComponent<Collider2D> finds
    // it), in no particular order: touch picking walks only these instead of
    // every object of the scene.
    template <class Fn>
    void ForEachTouchArea(Fn&& fn) const {
        for (const Component* c : touchAreas_) {
            GameObject* o = c->object_;
            if (o->destroyed_ || !o->activeInHierarchy()) continue;
            if (FirstTouchArea(*o) == c) fn(*o, *c);
        }
    }
    // Calls fn(component) for every findable component of type T on a live
    // object, active or not, in no particular order.
    template <class T, class Fn>
    void ForEachFindable(Fn&& fn) const {
        for (const Component* c : findables_)
            if (!c->object_->destroyed_)
                if (const auto* t = dynamic_cast<const T*>(c)) fn(*t);
    }
    void BroadcastApplicationPause(bool paused);

private:
    friend class Component;
    friend class GameObject;
    void Wake(Component* c);
    void Enabled(Component* c);
    static const Component* FirstTouchArea(const GameObject& o) {
        for (auto& c : o.components_)
            if (c->touchArea_) return c.get();
        return nullptr;
    }
    struct Slot {
        std::unique_ptr<GameObject> object;
        uint32_t generation = 1;
    };
    // A started component in a pass list, kept in pass order: its object's
    // creation, then its place among the object's components.
    struct PassEntry {
        Component* component;
        uint64_t seq;
        uint32_t index;
        bool operator<(const PassEntry& o) const { return seq != o.seq ? seq < o.seq : index < o.index; }
    };
    void MarkDestroyed(GameObject* o);
    void RunPass(std::vector<PassEntry>& list, void (Component::*pass)(), uint8_t idleBit);
    void AddToPass(std::vector<PassEntry>& list, const PassEntry& e);
    // Whether the component leaves this pass's list.
    bool Drops(const Component* c, uint8_t idleBit) const {
        return (c->idlePasses_ & idleBit) || (idleBit == Component::kIdleUpdate && c->asleep_);
    }
    // Any change that can turn an object's activeInHierarchy() over.
    void ActivityChanged() { ++activityEpoch_; }

    Engine& engine_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> order_;          // live slot indices in creation order
    std::vector<GameObject*> pendingDestroy_;
    std::vector<const Component*> touchAreas_;   // every Collider2D of a live object
    std::vector<const Component*> findables_;    // every findable component of a live object
    std::vector<Component*> pendingStart_;
    std::vector<PassEntry> updaters_, lateUpdaters_;
    std::vector<PassEntry>* runningPass_ = nullptr;  // the list being walked, and where
    size_t passIndex_ = 0;
    uint64_t nextSeq_ = 1;
    uint64_t activityEpoch_ = 1;
};

inline GameObject* ObjectRef::Get() const { return scene_ ? scene_->Resolve(*this) : nullptr; }
inline Engine& GameObject::engine() const { return scene_->engine(); }
inline Scene& Component::scene() const { return object_->scene(); }
inline Engine& Component::engine() const { return object_->scene().engine(); }

template <class T>
T* GameObject::GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (auto* c : children())
        if (auto* t = c->template GetComponentInChildren<T>()) return t;
    return nullptr;
}

}  // namespace platform
