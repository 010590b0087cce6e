/*
 * Keeps a forest of named objects in reusable slots and drives the calls of their components.
 * Attaching a component queues it for RunStart, which enters it in the sorted lists that RunUpdate
 * and RunLateUpdate walk through RunPass. Destroying only marks objects and queues them;
 * FlushDestroyed later takes them out of the lists and frees their slots, so the raw pointers held
 * in those lists stay usable until then. World transforms are worked out afresh by walking up the
 * parents, while activity is cached against a scene-wide counter that has to rise whenever an
 * active flag or a parent changes.
 */
#include "platform/Scene.h"

#include <algorithm>
#include <cmath>

#include "platform/Assert.h"
#include "platform/Engine.h"

namespace platform {

// --- Affine helpers (2D with a carried depth)
namespace {

// Depth takes no part in the 2x2 matrix: tz is only added, so an object's turn and x/y scale never
// move anything in z.
struct Affine {
    // x' = a*x + b*y + tx ; y' = c*x + d*y + ty
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0;

    Vec3 Apply(Vec3 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty, p.z + tz}; }
    // The right-hand operand acts first: (A * B).Apply(p) equals A.Apply(B.Apply(p)). Parents
    // therefore go on the left.
    Affine operator*(const Affine& o) const {
        Affine r;
        r.a = a * o.a + b * o.c;
        r.b = a * o.b + b * o.d;
        r.c = c * o.a + d * o.c;
        r.d = c * o.b + d * o.d;
        r.tx = a * o.tx + b * o.ty + tx;
        r.ty = c * o.tx + d * o.ty + ty;
        r.tz = tz + o.tz;
        return r;
    }
    // Undoes Apply by removing the offset and then using the 2x2 inverse. With a=2, d=4, b=c=0,
    // tx=10, ty=0, the point (14, 8) becomes (4, 8), det is 8, and the result is (2, 2).
    Vec3 ApplyInverse(Vec3 p) const {
        float det = a * d - b * c;
        // A zero scale on x or y flattens the plane, so no single local point exists. Returning
        // the local origin avoids a division by zero; depth can still be undone.
        if (std::fabs(det) < 1e-12f) return {0, 0, p.z - tz};
        float x = p.x - tx, y = p.y - ty;
        return {(d * x - b * y) / det, (-c * x + a * y) / det, p.z - tz};
    }
};

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Scales first, then turns, then moves. With scale (2, 1), 90 degrees and position (5, 0), the
// local point (1, 0) goes to (2, 0), then (0, 2), then (5, 2). scale.z is not used, as depth is
// only offset.
Affine LocalMatrix(Vec3 pos, float rotDeg, Vec3 scale) {
    // Most objects are not turned: no cosine and sine for them (the same numbers).
    float r = rotDeg * kDegToRad;
    float cs = 1, sn = 0;
    if (rotDeg != 0) {
        cs = std::cos(r);
        sn = std::sin(r);
    }
    Affine m;
    m.a = cs * scale.x;
    m.b = -sn * scale.y;
    m.c = sn * scale.x;
    m.d = cs * scale.y;
    m.tx = pos.x;
    m.ty = pos.y;
    m.tz = pos.z;
    return m;
}

// Starts with the object's own matrix and puts each ancestor's on the left, so a point passes
// through the nearest parent first and the root last.
Affine WorldMatrix(const GameObject* o) {
    Affine m = LocalMatrix(o->localPosition(), o->localRotation(), o->localScale());
    for (const GameObject* p = o->parent(); p; p = p->parent())
        m = LocalMatrix(p->localPosition(), p->localRotation(), p->localScale()) * m;
    return m;
}

}  // namespace

// --- Component

const HandlerTable& Component::StaticHandlers() {
    static const HandlerTable table("Component", nullptr, {});
    return table;
}

// Before Attach sets object_, for example in a constructor, this gives an empty reference.
ObjectRef Component::objectRef() const { return object_ ? object_->ref() : ObjectRef{}; }

// Only a real change has an effect, so repeated calls do not repeat OnEnable or OnDisable. On an
// inactive object the flag changes without either call; SetActive makes the OnEnable call later if
// the component is still enabled.
void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Listed again before OnEnable runs, and even when the object is inactive: RunPass skips
    // inactive objects but keeps their entries, so nothing has to be relisted when the object
    // becomes active.
    if (on && object_) object_->scene().Enabled(this);
    if (object_ && object_->activeInHierarchy() && !object_->destroyed()) {
        if (on)
            OnEnable();
        else
            OnDisable();
    }
}

// --- GameObject

GameObject* GameObject::parent() const { return parent_.Get(); }

std::vector<GameObject*> GameObject::children() const {
    std::vector<GameObject*> out;
    out.reserve(children_.size());
    for (auto& c : children_)
        if (GameObject* o = c.Get()) out.push_back(o);
    return out;
}

size_t GameObject::childCount() const {
    size_t n = 0;
    for (auto& c : children_)
        if (c.Get()) ++n;
    return n;
}

// Counts down over live children only, so i matches the positions in children(). With children A,
// destroyed B and C, child(1) is C. An index past the end gives nullptr.
GameObject* GameObject::child(size_t i) const {
    for (auto& c : children_) {
        if (GameObject* o = c.Get()) {
            if (i == 0) return o;
            --i;
        }
    }
    return nullptr;
}

// For "a/b/c" the head is "a" and the call on that child gets "b/c". Siblings may share a name: if
// the rest of the path fails under one, the search goes on with the next of that name.
GameObject* GameObject::FindChild(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& c : children_) {
        GameObject* o = c.Get();
        if (o && o->name_ == head) {
            if (slash == std::string_view::npos) return o;
            if (GameObject* deeper = o->FindChild(path.substr(slash + 1))) return deeper;
        }
    }
    return nullptr;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    BROADSIDE_ASSERT(newParent != this, "an object cannot be its own parent; parent it to another object");
    for (GameObject* p = newParent; p; p = p->parent())
        if (p == this) return;  // would make a cycle
    // World values have to be read before the links change, since all three are computed through
    // the current parent.
    Vec3 worldPos = position();
    float worldRot = rotation();
    Vec3 worldScale = lossyScale();
    if (GameObject* old = parent()) {
        auto& sib = old->children_;
        // The object is appended to the new parent's list below, so setting the same parent again
        // moves it to the end of its siblings.
        sib.erase(std::remove(sib.begin(), sib.end(), self_), sib.end());
    }
    parent_ = newParent ? newParent->ref() : ObjectRef{};
    if (newParent) newParent->children_.push_back(self_);
    // Must come after parent_ is set, so that this object and its descendants work out their
    // activity through the new parent. No OnEnable or OnDisable is sent for such a change.
    scene_->ActivityChanged();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // World scale is a plain product per axis, so the local one is a quotient: world 6 under a
        // parent of 2 gives local 3. An axis on which the parent is 0 gets 0 instead of a division
        // by zero.
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3{1, 1, 1};
        localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                       ps.z != 0 ? worldScale.z / ps.z : 0};
    }
}

// Uses the parent's matrix, not the object's own: its own turn and scale affect what lies inside
// it, not where it stands.
Vec3 GameObject::position() const {
    GameObject* p = parent();
    return p ? WorldMatrix(p).Apply(localPosition_) : localPosition_;
}

void GameObject::SetPosition(Vec3 world) {
    GameObject* p = parent();
    localPosition_ = p ? WorldMatrix(p).ApplyInverse(world) : world;
}

// A plain sum that is not wrapped to one turn: 350 under a parent at 20 gives 370.
float GameObject::rotation() const {
    float r = localRotation_;
    for (GameObject* p = parent(); p; p = p->parent()) r += p->localRotation_;
    return r;
}

void GameObject::SetRotation(float worldDegrees) {
    GameObject* p = parent();
    localRotation_ = worldDegrees - (p ? p->rotation() : 0.0f);
}

Vec3 GameObject::lossyScale() const {
    Vec3 s = localScale_;
    for (GameObject* p = parent(); p; p = p->parent()) {
        s.x *= p->localScale_.x;
        s.y *= p->localScale_.y;
        s.z *= p->localScale_.z;
    }
    return s;
}

Vec3 GameObject::TransformPoint(Vec3 local) const { return WorldMatrix(this).Apply(local); }

// Multiplies and adds in the same order as WorldMatrix, lossyScale and rotation. A change to one
// of those has to be made here too, or the float results drift apart.
void GameObject::WorldPose(Vec3 local, Vec3& point, Vec3& scale, float& degrees) const {
    Affine m = LocalMatrix(localPosition_, localRotation_, localScale_);
    Vec3 s = localScale_;
    float r = localRotation_;
    for (const GameObject* p = parent(); p; p = p->parent()) {
        m = LocalMatrix(p->localPosition_, p->localRotation_, p->localScale_) * m;
        s.x *= p->localScale_.x;
        s.y *= p->localScale_.y;
        s.z *= p->localScale_.z;
        r += p->localRotation_;
    }
    point = m.Apply(local);
    scale = s;
    degrees = r;
}
Vec3 GameObject::InverseTransformPoint(Vec3 world) const { return WorldMatrix(this).ApplyInverse(world); }

// Remembered until anything in the scene changes an object's activity, parent
// or life: the passes ask this of every object every frame.
bool GameObject::activeInHierarchy() const {
    // A new object has epoch 0 while the scene starts at 1, so its first question is always
    // computed and never answered from the unset flag.
    if (activityEpoch_ == scene_->activityEpoch_) return activeInHierarchy_;
    bool active = active_;
    if (active)
        if (const GameObject* p = parent()) active = p->activeInHierarchy();
    activeInHierarchy_ = active;
    activityEpoch_ = scene_->activityEpoch_;
    return active;
}

namespace {
// Parents are told before their children. The caller must make sure that everything above o is
// active, because only the flags from o downward are looked at.
void NotifyActivity(GameObject* o, bool nowActive) {
    if (!o->activeSelf()) return;  // its subtree did not change
    for (auto& c : o->components()) {
        if (!c->enabled()) continue;
        if (nowActive)
            c->OnEnable();
        else
            c->OnDisable();
    }
    for (GameObject* ch : o->children()) NotifyActivity(ch, nowActive);
}
}  // namespace

void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    scene_->ActivityChanged();
    GameObject* p = parent();
    bool parentActive = !p || p->activeInHierarchy();
    // Under an inactive parent the effective state does not change, so only the flag is stored and
    // no component is called. It takes effect when the parent is activated.
    if (!parentActive || destroyed_) {
        active_ = active;
        return;
    }
    if (active) {
        active_ = true;
        scene_->ActivityChanged();
        NotifyActivity(this, true);
    } else {
        // Told while active_ is still true: NotifyActivity returns at once for an object whose own
        // flag is off, so clearing it first would lose every OnDisable call.
        NotifyActivity(this, false);
        active_ = false;
        // An OnDisable handler may have asked for activity and cached "active" in the current
        // epoch. Raising the counter after the flag is cleared discards that answer.
        scene_->ActivityChanged();
    }
}

// The owner, the index and the place in components_ are set before Awake, so Awake can already
// reach its object and find its siblings.
void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = this;
    raw->index_ = static_cast<uint32_t>(components_.size());
    components_.push_back(std::move(c));
    // Both flags are read here once only, so a type has to set them in its constructor; setting
    // them in Awake would be too late to get listed.
    if (raw->touchArea_) scene_->touchAreas_.push_back(raw);
    if (raw->findable_) scene_->findables_.push_back(raw);
    raw->Awake();
    // Checked after Awake, which may itself have disabled the component or destroyed the object.
    if (activeInHierarchy() && !destroyed_ && raw->enabled()) raw->OnEnable();
    // Queued even when inactive or disabled; RunStart keeps it waiting until it can start.
    scene_->pendingStart_.push_back(raw);
}

int GameObject::SendMessage(MethodId method, const CallArg& arg) {
    if (destroyed_) return 0;
    int reached = 0;
    // Index loop: a handler may add components to this object.
    for (size_t i = 0; i < components_.size() && !destroyed_; ++i) {
        // The pointer stays good if the handler adds components: the vector may move its
        // unique_ptrs, but not the components they own.
        Component* c = components_[i].get();
        if (const HandlerEntry* e = c->Handlers().Find(method)) {
            e->fn(c, arg);
            ++reached;
        }
    }
    // An object destroyed before any component was reached is not reported as lacking a receiver.
    if (reached == 0 && !destroyed_) {
        std::string line = "SendMessage " + MethodName(method) + " has no receiver on '" + name_ + "'";
        engine().log().Write(line);
    }
    return reached;
}

int GameObject::SendMessage(std::string_view method, const CallArg& arg) {
    MethodId id = InternMethod(method);
    if (id == kNoMethod) {
        engine().log().Write("SendMessage with an empty method name on '" + name_ + "'");
        return 0;
    }
    return SendMessage(id, arg);
}

// --- Scene

Scene::Scene(Engine& engine) : engine_(engine) {}

Scene::~Scene() {
    // Tear down everything still alive, children with their roots.
    for (GameObject* r : Roots()) MarkDestroyed(r);
    FlushDestroyed();
}

GameObject& Scene::Create(std::string name, GameObject* parent) {
    uint32_t index;
    // Reuses the slot freed last. Its generation was raised when it was freed, so old references
    // to that index no longer resolve.
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.object = std::make_unique<GameObject>();
    GameObject* o = slot.object.get();
    o->scene_ = this;
    o->self_ = ObjectRef(this, index, slot.generation);
    o->name_ = std::move(name);
    o->creationSeq_ = nextSeq_++;
    order_.push_back(index);
    // A child asked for under a destroyed parent becomes a root instead, since the parent's list
    // is about to go.
    if (parent && !parent->destroyed_) {
        o->parent_ = parent->ref();
        parent->children_.push_back(o->self_);
    }
    return *o;
}

// Marks the whole subtree at once and queues each object ahead of its children, so OnDestroy
// reaches a parent first. The early return keeps an object from being queued, and later freed,
// twice.
void Scene::MarkDestroyed(GameObject* o) {
    if (!o || o->destroyed_) return;
    o->destroyed_ = true;
    pendingDestroy_.push_back(o);
    for (auto& c : o->children_) {
        // Resolve by slot: the child is not destroyed yet, so Get() works.
        if (GameObject* ch = c.Get()) MarkDestroyed(ch);
    }
}

void Scene::Destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    MarkDestroyed(object);
}

GameObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (uint32_t idx : order_) {
        GameObject* o = slots_[idx].object.get();
        // Only roots can match the first name. If the rest of the path is not found below one
        // root, later roots with the same name are tried.
        if (!o || o->destroyed_ || !o->parent_.IsEmpty()) continue;
        if (o->name_ != head) continue;
        if (slash == std::string_view::npos) return o;
        if (GameObject* deeper = o->FindChild(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> out;
    for (uint32_t idx : order_) {
        GameObject* o = slots_[idx].object.get();
        if (o && !o->destroyed_ && o->parent_.IsEmpty()) out.push_back(o);
    }
    return out;
}

size_t Scene::LiveObjectCount() const {
    size_t n = 0;
    // order_ still holds destroyed objects until the flush, so its size alone would count too
    // many.
    for (uint32_t idx : order_) {
        GameObject* o = slots_[idx].object.get();
        if (o && !o->destroyed_) ++n;
    }
    return n;
}

void Scene::RunStart() {
    if (pendingStart_.empty()) return;
    std::vector<Component*> batch;
    // The queue is emptied before any Start runs: components added by a Start land in the fresh
    // queue and wait for the next RunStart, and the loop never walks a vector that is growing.
    batch.swap(pendingStart_);
    for (Component* c : batch) {
        GameObject* o = c->object_;
        if (o->destroyed_) continue;
        if (!o->activeInHierarchy() || !c->enabled()) {
            pendingStart_.push_back(c);  // starts when it first becomes active
            continue;
        }
        c->started_ = true;
        // The sort keys are copied into the entry. Both are fixed once the component is attached,
        // so the lists stay sorted.
        const PassEntry e{c, o->creationSeq_, c->index_};
        if (!c->asleep_) {
            // Listed before Start, with the flags set, so that a SetEnabled or WakeUpdate call
            // inside Start finds it there and does not add it twice.
            AddToPass(updaters_, e);
            c->listed_ = true;
        }
        AddToPass(lateUpdaters_, e);
        c->lateListed_ = true;
        c->Start();
    }
}

// New components mostly belong to the newest objects: appended; others go
// to their place.
void Scene::AddToPass(std::vector<PassEntry>& list, const PassEntry& e) {
    if (list.empty() || list.back() < e) {
        list.push_back(e);
        return;
    }
    auto at = std::upper_bound(list.begin(), list.end(), e);
    // Into the list being walked: the walk stays on the entry it is at.
    if (&list == runningPass_ && static_cast<size_t>(at - list.begin()) <= passIndex_) ++passIndex_;
    list.insert(at, e);
}

void Component::WakeUpdate() {
    if (!asleep_) return;
    // Cleared even before the component has started: Wake then does nothing, and RunStart reads
    // this flag to decide whether to list it.
    asleep_ = false;
    if (object_) object_->scene().Wake(this);
}

// A disabled component leaves the pass lists at the end of the next pass it
// is skipped in; enabled again, it goes back to its place in them.
void Scene::Enabled(Component* c) {
    // A component that has not started is still in pendingStart_, and RunStart will list it.
    if (!c->started_ || c->object_->destroyed_) return;
    if (!c->lateListed_ && !(c->idlePasses_ & Component::kIdleLateUpdate)) {
        c->lateListed_ = true;
        AddToPass(lateUpdaters_, {c, c->object_->creationSeq_, c->index_});
    }
    // Enabling does not end a sleep: a sleeping component stays out of the frame pass until
    // WakeUpdate.
    if (!c->asleep_) Wake(c);
}

void Scene::Wake(Component* c) {
    // listed_ may still be true if the component slept and woke before a pass removed its entry;
    // adding another would call Update twice a frame. A type marked idle is never put back.
    if (!c->started_ || c->listed_ || (c->idlePasses_ & Component::kIdleUpdate) || c->object_->destroyed_) return;
    c->listed_ = true;
    AddToPass(updaters_, {c, c->object_->creationSeq_, c->index_});
}

// One frame pass over the components started before it (objects made during
// the pass wait for the next frame), in creation order of their objects,
// skipping inactive and destroyed objects and disabled components.
// Components whose type has nothing to do in this pass leave its list.
void Scene::RunPass(std::vector<PassEntry>& list, void (Component::*pass)(), uint8_t idleBit) {
    bool dropSeen = false;
    runningPass_ = &list;
    // By index: a component woken during the pass is inserted into the list.
    for (passIndex_ = 0; passIndex_ < list.size(); ++passIndex_) {
        Component* c = list[passIndex_].component;
        // Entries are only noted here and erased after the loop, because erasing now would shift
        // the entries still to be visited.
        if (Drops(c, idleBit) || !c->enabled_) {
            dropSeen = true;
            continue;
        }
        const GameObject* o = c->object_;
        if (o->destroyed_ || !o->activeInHierarchy()) continue;
        (c->*pass)();
        // Checked again after the call: the base body sets its idle bit during it, and the
        // component may have called SleepUpdate.
        dropSeen = dropSeen || Drops(c, idleBit);
    }
    // Cleared so that insertions between passes leave passIndex_ alone.
    runningPass_ = nullptr;
    if (!dropSeen) return;
    const bool update = idleBit == Component::kIdleUpdate;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const PassEntry& e) {
                                  Component* c = e.component;
                                  // Evaluated afresh, so a component disabled and then enabled
                                  // again during the pass keeps its entry. A disabled one on a
                                  // destroyed object is left for FlushDestroyed.
                                  if (!Drops(c, idleBit) && (c->enabled_ || c->object_->destroyed_)) return false;
                                  (update ? c->listed_ : c->lateListed_) = false;
                                  return true;
                              }),
               list.end());
}

void Scene::RunUpdate() { RunPass(updaters_, &Component::Update, Component::kIdleUpdate); }

void Scene::RunLateUpdate() { RunPass(lateUpdaters_, &Component::LateUpdate, Component::kIdleLateUpdate); }

void Scene::FlushDestroyed() {
    // OnDestroy may destroy more objects; loop until nothing is pending.
    while (!pendingDestroy_.empty()) {
        std::vector<GameObject*> batch;
        // Objects destroyed by an OnDestroy go into the emptied queue and are handled in the next
        // round.
        batch.swap(pendingDestroy_);
        // Every OnDestroy of the batch runs before any of its objects is freed, so a handler can
        // still use memory of others in the same batch.
        for (GameObject* o : batch)
            for (auto& c : o->components_) c->OnDestroy();
        for (GameObject* o : batch) {
            pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                               [o](Component* c) { return c->object_ == o; }),
                                pendingStart_.end());
            // Unlink from a parent that survives.
            uint32_t pi = o->parent_.Index();
            // The parent's slot must still hold the same generation and not be marked itself. A
            // parent that is going too takes its child list with it, so there is nothing to
            // unlink.
            if (!o->parent_.IsEmpty() && pi < slots_.size() && slots_[pi].object &&
                slots_[pi].generation == o->parent_.Generation() && !slots_[pi].object->destroyed_) {
                auto& sib = slots_[pi].object->children_;
                sib.erase(std::remove(sib.begin(), sib.end(), o->self_), sib.end());
            }
        }
        // These tests read destroyed_ through the component's object, so the lists have to be
        // filtered before the slots are reset below.
        auto gone = [](const PassEntry& e) { return e.component->object_->destroyed_; };
        auto objectGone = [](const Component* c) { return c->object_->destroyed_; };
        touchAreas_.erase(std::remove_if(touchAreas_.begin(), touchAreas_.end(), objectGone), touchAreas_.end());
        findables_.erase(std::remove_if(findables_.begin(), findables_.end(), objectGone), findables_.end());
        updaters_.erase(std::remove_if(updaters_.begin(), updaters_.end(), gone), updaters_.end());
        lateUpdaters_.erase(std::remove_if(lateUpdaters_.begin(), lateUpdaters_.end(), gone), lateUpdaters_.end());
        for (GameObject* o : batch) {
            uint32_t idx = o->self_.Index();
            Slot& s = slots_[idx];
            s.object.reset();
            // An old reference with generation 1 fails against 2 in Resolve, even after the slot
            // holds a new object.
            ++s.generation;
            freeSlots_.push_back(idx);
        }
        // Runs once the slots are empty, since that is what it tests. A stale index left here
        // would appear twice when Create reuses the slot, and the object would be visited twice.
        order_.erase(std::remove_if(order_.begin(), order_.end(), [this](uint32_t idx) { return !slots_[idx].object; }),
                     order_.end());
    }
}

void Scene::ForEachActive(const std::function<void(GameObject&)>& fn) const {
    // The count is taken first, so objects created by fn are not visited. Indexing copes with
    // order_ growing, but fn must not run FlushDestroyed, which shrinks it.
    const size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) {
        GameObject* o = slots_[order_[i]].object.get();
        if (o && !o->destroyed_ && o->activeInHierarchy()) fn(*o);
    }
}

void Scene::BroadcastApplicationPause(bool paused) {
    const size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) {
        GameObject* o = slots_[order_[i]].object.get();
        if (!o || o->destroyed_) continue;
        // Unlike the frame passes, this also reaches inactive objects and disabled components. The
        // size is read again each time, so a component added by a handler is told as well.
        for (size_t j = 0; j < o->components_.size() && !o->destroyed_; ++j) o->components_[j]->OnApplicationPause(paused);
    }
}

}  // namespace platform
