/*
 * Drives a headless engine frame by frame and checks which component calls happen, in what order,
 * and how handles, transforms and activity react between frames. Probe and Sleeper append tagged
 * entries to a journal vector owned by the test. A typical test runs a frame, clears the journal,
 * changes the scene, steps again and compares the whole list, so an extra call fails it just as a
 * missing one does. State that must change without waiting for a frame is read straight after the
 * call, before any Step.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Engine.h"

using namespace platform;

namespace {

// Records every engine call it receives, in order, into a shared journal.
class Probe : public Component {
    // The strings are the names SendMessage looks up. The three methods take nothing, a Params and
    // a string, so the calls by name are tried with each kind of argument.
    BROADSIDE_HANDLERS(Probe, Component,
        Handler("Ping", &Probe::Ping),
        Handler("Named", &Probe::Named),
        Handler("Text", &Probe::Text))
public:
    explicit Probe(std::vector<std::string>* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
    void Awake() override { Note("awake"); }
    void Start() override { Note("start"); }
    void Update() override { Note("update"); }
    void LateUpdate() override { Note("late"); }
    void OnDestroy() override { Note("destroy"); }
    void Ping() { Note("ping"); }
    void Named(const Params& p) { Note("named:" + std::to_string(p.GetInt("n"))); }
    void Text(const std::string& s) { Note("text:" + s); }

private:
    void Note(const std::string& what) { journal_->push_back(tag_ + "." + what); }
    std::vector<std::string>* journal_;
    std::string tag_;
};

// Found by type without a walk over the scene; Marker is one too, Probe not.
class Findable : public Component {
public:
    // Set in the base constructor, so Marker carries the flag too without code of its own.
    Findable() { findable_ = true; }
};
class Marker : public Findable {};

}  // namespace

// Findable components are found wherever they sit, active or not, until
// their object is destroyed; the type picks among them.
TEST(Scene, FindableComponentsAreFoundByTypeUntilTheirObjectGoes) {
    std::vector<std::string> j;
    HeadlessRunner run;
    Scene& scene = run.engine().scene();
    auto& top = scene.Create("top");
    auto& deep = scene.Create("deep", &scene.Create("middle", &top));
    auto& asleep = scene.Create("asleep");
    auto& doomed = scene.Create("doomed");
    // Gives the scene a Probe for the last check to miss; without one, the empty result would
    // prove nothing.
    top.AddComponent<Probe>(&j, "top");
    const Findable* onTop = top.AddComponent<Findable>();
    const Marker* onDeep = deep.AddComponent<Marker>();
    const Findable* onAsleep = asleep.AddComponent<Findable>();
    doomed.AddComponent<Marker>();
    asleep.SetActive(false);
    // The doomed Marker would show up in both the Findable and the Marker list if destruction left
    // it registered.
    scene.Destroy(&doomed);
    run.Step();

    // The template argument can't be deduced from an empty parameter list, hence the explicit
    // operator() calls below. Sorting by address keeps the test independent of the order in which
    // the scene visits the components.
    auto found = [&]<class T>() {
        std::vector<const Component*> seen;
        scene.ForEachFindable<T>([&](const T& c) { seen.push_back(&c); });
        std::sort(seen.begin(), seen.end());
        return seen;
    };
    std::vector<const Component*> all{onTop, onDeep, onAsleep};
    std::sort(all.begin(), all.end());
    EXPECT_EQ(found.operator()<Findable>(), all);
    EXPECT_EQ(found.operator()<Marker>(), std::vector<const Component*>{onDeep});
    EXPECT_TRUE(found.operator()<Probe>().empty()) << "only findable components are listed";
}

TEST(Scene, PassesRunInDocumentedOrder) {
    std::vector<std::string> j;  // outlives the scene: OnDestroy writes to it
    HeadlessRunner run;
    auto& a = run.engine().scene().Create("a");
    a.AddComponent<Probe>(&j, "a");
    auto& b = run.engine().scene().Create("b");
    b.AddComponent<Probe>(&j, "b");
    run.Step();
    // A pass finishes for both objects before the next one begins: b.start comes before a.update,
    // so an Update here can count on the other object's Start having run.
    EXPECT_EQ(j, (std::vector<std::string>{"a.awake", "b.awake", "a.start", "b.start", "a.update", "b.update",
                                           "a.late", "b.late"}));
}

TEST(Scene, DestroyIsDeferredAndHandlesReadNullAtOnce) {
    std::vector<std::string> j;  // outlives the scene: OnDestroy writes to it
    HeadlessRunner run;
    Scene& scene = run.engine().scene();
    auto& parent = scene.Create("parent");
    auto& child = scene.Create("child", &parent);
    Probe* probe = child.AddComponent<Probe>(&j, "c");
    ObjectRef childRef = child.ref();
    Ref<Probe> probeRef = child.GetRef<Probe>();
    run.Step();
    // Drops the entries of the first frame, so that what follows comes from the destruction alone.
    j.clear();

    scene.Destroy(&parent);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_FALSE(probeRef);
    EXPECT_TRUE(j.empty()) << "OnDestroy waits for the end of the frame";
    (void)probe;
    run.Step();
    // There is no c.update or c.late beside it: a component whose object was destroyed between
    // frames gets no further passes, just its OnDestroy.
    EXPECT_EQ(j, (std::vector<std::string>{"c.destroy"}));
    EXPECT_EQ(scene.Find("parent"), nullptr);

    // A reused slot never revives an old handle.
    auto& fresh = scene.Create("fresh");
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(fresh.ref());
}

TEST(Scene, CallsByNameReachEveryComponentWithTheMethod) {
    std::vector<std::string> j;  // outlives the scene: OnDestroy writes to it
    HeadlessRunner run;
    auto& o = run.engine().scene().Create("o");
    o.AddComponent<Probe>(&j, "p1");
    o.AddComponent<Probe>(&j, "p2");
    // Drops anything written while the components were added, leaving the messages alone to
    // compare.
    j.clear();
    Params p{{"n", 7}};
    // The result is the number of components that took the call, here both probes on the object.
    EXPECT_EQ(o.SendMessage("Named", p), 2);
    EXPECT_EQ(o.SendMessage("Text", std::string("Resume")), 2);
    o.SendMessage("Ping");
    EXPECT_EQ(j, (std::vector<std::string>{"p1.named:7", "p2.named:7", "p1.text:Resume", "p2.text:Resume", "p1.ping",
                                           "p2.ping"}));

    // A name that nothing handles is not an error for the caller: the result is 0 and the log
    // mentions the name once.
    EXPECT_EQ(o.SendMessage("NoSuchMethod"), 0);
    EXPECT_EQ(run.log().Count("NoSuchMethod"), 1);
}

TEST(Scene, WorldTransformsFollowParents) {
    HeadlessRunner run;
    Scene& scene = run.engine().scene();
    auto& parent = scene.Create("parent");
    parent.SetLocalPosition({1, 2, 0});
    parent.SetLocalRotation(90);
    parent.SetLocalScale({2, 2, 1});
    auto& child = scene.Create("child", &parent);
    child.SetLocalPosition({1, 0, 0});
    // Scale comes first, then rotation, then the parent's position: (1, 0) doubles to (2, 0),
    // turns 90 degrees counterclockwise to (0, 2) and moves by (1, 2) to (1, 4).
    Vec3 w = child.position();
    EXPECT_NEAR(w.x, 1, 1e-5);
    EXPECT_NEAR(w.y, 4, 1e-5);
    EXPECT_FLOAT_EQ(child.rotation(), 90);
    // SetPosition takes world coordinates, so the parent's transform has to be undone: (0, 0) less
    // (1, 2) is (-1, -2), turned back (-2, 1), halved (-1, 0.5) as the local position.
    child.SetPosition({0, 0, 0});
    EXPECT_NEAR(child.position().x, 0, 1e-5);
    EXPECT_NEAR(child.position().y, 0, 1e-5);
    EXPECT_EQ(scene.Find("parent/child"), &child);
}

TEST(Scene, InactiveObjectsGetNoUpdates) {
    std::vector<std::string> j;  // outlives the scene: OnDestroy writes to it
    HeadlessRunner run;
    auto& parent = run.engine().scene().Create("parent");
    auto& child = run.engine().scene().Create("child", &parent);
    child.AddComponent<Probe>(&j, "c");
    // The child's own flag stays on; it is the inactive parent that keeps it out of the pass.
    parent.SetActive(false);
    run.Step();
    EXPECT_EQ(std::count(j.begin(), j.end(), "c.update"), 0);
    parent.SetActive(true);
    run.Step();
    // Exactly one: the frame spent inactive is not made up for afterwards.
    EXPECT_EQ(std::count(j.begin(), j.end(), "c.update"), 1);
}

namespace {

// Sleeps after every update; `wakes` (when set) is woken from its update.
class Sleeper : public Component {
    BROADSIDE_NO_HANDLERS(Sleeper, Component)
public:
    Sleeper(std::vector<std::string>* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
    void Update() override {
        journal_->push_back(tag_);
        if (wakes) wakes->WakeUpdate();
        // Runs at the end of each update, so a journal entry stands for one wake-up, or for the
        // first frame after the component was added.
        SleepUpdate();
    }
    // Not owned, and used without a liveness check: the target must still exist when this
    // component updates.
    Sleeper* wakes = nullptr;

private:
    std::vector<std::string>* journal_;
    std::string tag_;
};

}  // namespace

TEST(Scene, SleepingComponentsLeaveThePassAndComeBackInOrder) {
    std::vector<std::string> j;
    HeadlessRunner run;
    Scene& scene = run.engine().scene();
    auto* a = scene.Create("a").AddComponent<Sleeper>(&j, "a");
    auto* b = scene.Create("b").AddComponent<Sleeper>(&j, "b");
    auto* c = scene.Create("c").AddComponent<Sleeper>(&j, "c");
    run.Step();
    EXPECT_EQ(j, (std::vector<std::string>{"a", "b", "c"}));
    // All asleep: nothing runs.
    j.clear();
    run.Step();
    EXPECT_TRUE(j.empty());
    // b wakes the later c (called in the same pass) and the earlier a (next frame).
    b->WakeUpdate();
    b->wakes = c;
    run.Step();
    EXPECT_EQ(j, (std::vector<std::string>{"b", "c"}));
    j.clear();
    b->wakes = nullptr;
    c->wakes = a;
    c->WakeUpdate();
    run.Step();
    EXPECT_EQ(j, (std::vector<std::string>{"c"}));
    j.clear();
    // Nothing is woken here: a runs on the wake it got from c in the frame before, when its own
    // turn had already passed.
    run.Step();
    EXPECT_EQ(j, (std::vector<std::string>{"a"}));
    // A component added later to the oldest object runs in that object's place.
    j.clear();
    // Needs no WakeUpdate, since a new component starts awake. It was added last of all but runs
    // before c, because the place of its object decides.
    auto* late = scene.Find("a")->AddComponent<Sleeper>(&j, "a2");
    // Without this, c would wake a once more and leave it awake after the frame.
    c->wakes = nullptr;
    c->WakeUpdate();
    a->WakeUpdate();
    run.Step();
    EXPECT_EQ(j, (std::vector<std::string>{"a", "a2", "c"}));
    (void)late;
}

TEST(Scene, DisabledComponentsLeaveThePassesAndComeBackInOrder) {
    std::vector<std::string> j;
    HeadlessRunner run;
    Scene& scene = run.engine().scene();
    auto* a = scene.Create("a").AddComponent<Probe>(&j, "a");
    auto* b = scene.Create("b").AddComponent<Probe>(&j, "b");
    scene.Create("c").AddComponent<Probe>(&j, "c");
    run.Step();
    j.clear();
    b->SetEnabled(false);
    // Several frames, to show that b stays out of both passes and does not slip back in after the
    // first skip.
    for (int i = 0; i < 3; ++i) run.Step();
    EXPECT_EQ(j, (std::vector<std::string>{"a.update", "c.update", "a.late", "c.late", "a.update", "c.update",
                                           "a.late", "c.late", "a.update", "c.update", "a.late", "c.late"}));
    // Back in its place in both passes.
    j.clear();
    b->SetEnabled(true);
    run.Step();
    EXPECT_EQ(j, (std::vector<std::string>{"a.update", "b.update", "c.update", "a.late", "b.late", "c.late"}));
    // Off and on again between two frames changes nothing; off then on
    // within a frame (before the passes) neither.
    j.clear();
    a->SetEnabled(false);
    a->SetEnabled(true);
    run.Step();
    EXPECT_EQ(j, (std::vector<std::string>{"a.update", "b.update", "c.update", "a.late", "b.late", "c.late"}));
    // Enabled after being skipped in a frame, and never twice in a pass.
    j.clear();
    a->SetEnabled(false);
    run.Step();
    a->SetEnabled(true);
    a->SetEnabled(false);
    a->SetEnabled(true);
    run.Step();
    // Two frames in one list: four entries without a, then six with it. The on, off, on sequence
    // in between must leave a single place in the pass, so a.update and a.late appear once.
    EXPECT_EQ(j, (std::vector<std::string>{"b.update", "c.update", "b.late", "c.late", "a.update", "b.update",
                                           "c.update", "a.late", "b.late", "c.late"}));
}

TEST(Scene, ActivityFollowsParentChangesAtOnce) {
    HeadlessRunner run;
    Scene& scene = run.engine().scene();
    auto& root = scene.Create("root");
    auto& mid = scene.Create("mid", &root);
    auto& leaf = scene.Create("leaf", &mid);
    auto& other = scene.Create("other");
    EXPECT_TRUE(leaf.activeInHierarchy());
    root.SetActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy());
    // The move alone changes the answer: leaf leaves the inactive root for the active other and is
    // active at once, with no SetActive call on it and no frame run.
    leaf.SetParent(&other);
    EXPECT_TRUE(leaf.activeInHierarchy());
    other.SetActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy());
    root.SetActive(true);
    EXPECT_TRUE(mid.activeInHierarchy());
    // Root no longer has a say over leaf, so switching it back on revives mid, while leaf stays
    // off with its new parent.
    EXPECT_FALSE(leaf.activeInHierarchy());
}
