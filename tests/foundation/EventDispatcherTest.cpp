/*
 * Exercises an event dispatcher that files handlers under integer ids, with names hashed to ids,
 * in two kinds: plain ones without an argument and data ones that receive a CEvent. Listeners
 * append to a shared journal, so a test can compare the exact order of calls. Together the tests
 * fix the rules of a dispatch: data handlers go before plain ones, registration order holds within
 * a kind, changes made meanwhile wait for the next dispatch, and a nested dispatch has its own
 * event record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "platform/Engine.h"

namespace {

// A plain listener that writes what ran into a shared journal.
struct Listener {
    std::string name;
    std::vector<std::string>* journal;
    // Only Data reads these flags, and stopAll wins when both are set.
    bool stop = false, stopAll = false;
    void Plain() { journal->push_back(name + ".plain"); }
    void Other() { journal->push_back(name + ".other"); }
    void Data(CEvent& e) {
        journal->push_back(name + ".data");
        if (stopAll) e.stopImmediatePropagation();
        else if (stop) e.stopPropagation();
    }
    void Data2(CEvent&) { journal->push_back(name + ".data2"); }
};

struct DispatcherTest : ::testing::Test {
    EventDispatcherBase d;
    std::vector<std::string> journal;
    // Both listeners keep the address of the journal above, so it must outlive them. The fixture
    // is built anew for each test, so neither registrations nor entries carry over.
    Listener a{"A", &journal}, b{"B", &journal};
};

}  // namespace

TEST_F(DispatcherTest, TwiceRegisteredRunsTwiceAndOneRemoveRemovesOne) {
    d.addEventListener("go", EventHandlerFunction(&a, &Listener::Plain));
    d.addEventListener("go", EventHandlerFunction(&a, &Listener::Plain));
    d.dispatchEvent("go");
    EXPECT_EQ(journal, (std::vector<std::string>{"A.plain", "A.plain"}));
    journal.clear();
    // Removal compares owner and method, so a newly built handler matches the registered one and
    // nobody has to keep the original object.
    d.removeEventListener("go", EventHandlerFunction(&a, &Listener::Plain));
    d.dispatch("go");
    EXPECT_EQ(journal, (std::vector<std::string>{"A.plain"}));
    d.removeEventListener("go", EventHandlerFunction(&a, &Listener::Plain));
    EXPECT_TRUE(d.listners.empty());  // an emptied list leaves the map
    d.removeEventListener("go", EventHandlerFunction(&a, &Listener::Plain));  // not registered: nothing
    // Same owner, other method: a different handler.
    d.addEventListener("go", EventHandlerFunction(&a, &Listener::Other));
    d.removeEventListener("go", EventHandlerFunction(&a, &Listener::Plain));
    EXPECT_EQ(d.listners.size(), 1u);
}

TEST_F(DispatcherTest, IdsAndNamesShareOneSpaceButNumbersAreNotNames) {
    // The number 7 is used as the id itself, while the text "7" is hashed and not parsed, so the
    // two registrations end up under different ids.
    d.addEventListener(7, EventHandlerFunction(&a, &Listener::Plain));
    d.addEventListener("7", EventHandlerFunction(&b, &Listener::Plain));
    d.dispatchEvent(7);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.plain"}));
    journal.clear();
    d.dispatchEvent("7");
    EXPECT_EQ(journal, (std::vector<std::string>{"B.plain"}));
    journal.clear();
    d.dispatchEvent(IDispatcher::EventId("7"));  // a name is its hash
    EXPECT_EQ(journal, (std::vector<std::string>{"B.plain"}));
    journal.clear();
    d.dispatchEvent("nobody listens");
    EXPECT_TRUE(journal.empty());
}

TEST_F(DispatcherTest, EventRecordCarriesNameDataAndDispatcher) {
    struct Reader {
        std::string name;
        // The starting values differ from the expected ones, so a handler that never ran could not
        // pass the checks.
        int id = 0, score = -1;
        IDispatcher* from = nullptr;
        bool hasData = true;
        void Read(CEvent& e) {
            name = e.name();
            id = e.id();
            from = e.dispatcher();
            // An event may come without a payload, as the dispatch of id 5 below does, so the
            // result is tested before use.
            if (auto* f = e.dataAs<FlyEvent>()) score = f->Score;
            hasData = e.data().has_value();
        }
    } r;
    d.addEventListener(GameEvent::FLY_SCORE_END, DataEventHandlerFunction(&r, &Reader::Read));
    d.dispatchEvent(GameEvent::FLY_SCORE_END, FlyEvent(120));
    EXPECT_EQ(r.name, "flyscoreend");
    EXPECT_EQ(r.id, IDispatcher::EventId("flyscoreend"));
    EXPECT_EQ(r.score, 120);
    EXPECT_EQ(r.from, &d);

    d.addEventListener(5, DataEventHandlerFunction(&r, &Reader::Read));
    d.dispatchEvent(5);
    // An event sent by number has no text to carry, so its name is empty rather than "5".
    EXPECT_EQ(r.name, "");
    EXPECT_EQ(r.id, 5);
    EXPECT_FALSE(r.hasData);
}

TEST_F(DispatcherTest, DataHandlersRunFirstAndStopPropagationKeepsTheOwner) {
    Listener c{"C", &journal};
    a.stop = true;
    // The plain handlers are registered first, yet the last journal in this test starts with the
    // data handlers: kind decides before registration order.
    d.addEventListener("e", EventHandlerFunction(&b, &Listener::Plain));
    d.addEventListener("e", EventHandlerFunction(&a, &Listener::Plain));
    d.addEventListener("e", DataEventHandlerFunction(&a, &Listener::Data));
    d.addEventListener("e", DataEventHandlerFunction(&b, &Listener::Data2));
    d.addEventListener("e", DataEventHandlerFunction(&a, &Listener::Data2));
    d.addEventListener("e", DataEventHandlerFunction(&c, &Listener::Data2));
    d.dispatchEvent("e");
    // A stopped: A's remaining handlers of both kinds run, B's and C's do not.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.data", "A.data2", "A.plain"}));

    journal.clear();
    a.stop = false;
    a.stopAll = true;
    d.dispatchEvent("e");
    // Unlike stopPropagation, the immediate stop also cuts off the same owner's remaining
    // handlers, so A.data2 and A.plain are missing here.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.data"}));

    journal.clear();
    a.stopAll = false;
    d.dispatchEvent("e");
    EXPECT_EQ(journal, (std::vector<std::string>{"A.data", "B.data2", "A.data2", "C.data2", "B.plain", "A.plain"}));
}

TEST_F(DispatcherTest, ChangesDuringDispatchShowNextTime) {
    struct SelfRemover {
        EventDispatcherBase* d;
        int calls = 0, added = 0;
        void Once() {
            ++calls;
            // The handler takes itself off the list that is being dispatched. Without a copy to
            // walk, this could upset the iteration or skip the listener registered after it.
            d->removeEventListener("e", EventHandlerFunction(this, &SelfRemover::Once));
            d->addEventListener("e", EventHandlerFunction(this, &SelfRemover::Added));
        }
        void Added() { ++added; }
    } s{&d};
    d.addEventListener("e", EventHandlerFunction(&s, &SelfRemover::Once));
    d.addEventListener("e", EventHandlerFunction(&a, &Listener::Plain));
    d.dispatchEvent("e");
    EXPECT_EQ(s.calls, 1);
    EXPECT_EQ(s.added, 0);  // added during the dispatch: not in its copy
    // A.plain still ran although the entry before it was removed during the dispatch.
    EXPECT_EQ(journal.size(), 1u);
    d.dispatchEvent("e");
    EXPECT_EQ(s.calls, 1);
    EXPECT_EQ(s.added, 1);
}

TEST_F(DispatcherTest, ReentrantDispatchHasItsOwnRecord) {
    struct Nested {
        EventDispatcherBase* d;
        std::vector<std::string>* journal;
        int depth = 0;
        void Outer(CEvent& e) {
            journal->push_back("outer:" + e.name());
            // The inner dispatch runs to its end before this call returns, so the next line reads
            // the outer record after the inner one was stopped.
            if (depth++ == 0) d->dispatchEvent("inner");
            journal->push_back(std::string("outer stopped:") + (e.isStoped() ? "yes" : "no"));
        }
        void Inner(CEvent& e) {
            journal->push_back("inner:" + e.name());
            e.stopImmediatePropagation();  // stops the inner dispatch only
        }
    } n{&d, &journal};
    d.addEventListener("outer", DataEventHandlerFunction(&n, &Nested::Outer));
    d.addEventListener("outer", EventHandlerFunction(&a, &Listener::Plain));
    d.addEventListener("inner", DataEventHandlerFunction(&n, &Nested::Inner));
    d.addEventListener("inner", EventHandlerFunction(&b, &Listener::Plain));
    d.dispatchEvent("outer");
    // B.plain is absent because Inner locked its own record; A.plain is present because that lock
    // did not touch the outer one.
    EXPECT_EQ(journal, (std::vector<std::string>{"outer:outer", "inner:inner", "outer stopped:no", "A.plain"}));
}

TEST_F(DispatcherTest, ClearEventsForgetsEverythingThenWorksAgain) {
    d.addEventListener("e", EventHandlerFunction(&a, &Listener::Plain));
    d.addEventListener("e", DataEventHandlerFunction(&a, &Listener::Data));
    // One call drops both the plain and the data registration.
    d.clearEvents();
    d.dispatchEvent("e");
    EXPECT_TRUE(journal.empty());
    d.addEventListener("e", EventHandlerFunction(&b, &Listener::Plain));
    d.dispatchEvent("e");
    EXPECT_EQ(journal, (std::vector<std::string>{"B.plain"}));
    // After OnDestroy the dispatcher can still be called but has no listeners left, so the journal
    // stays at its single entry.
    d.OnDestroy();
    d.dispatchEvent("e");
    EXPECT_EQ(journal.size(), 1u);
}

TEST(CEventTest, CanBeDispatchedFollowsTheFlags) {
    int x = 0, y = 0;
    CEvent e(1, "n", {}, nullptr);
    EXPECT_EQ(e.currentTarget(), nullptr);
    // This is more than a query: when it allows a target it also records it as currentTarget, and
    // stopPropagation later keeps that owner.
    EXPECT_TRUE(e.canBeDisptached(&x));
    EXPECT_EQ(e.currentTarget(), &x);
    EXPECT_TRUE(e.canBeDisptached(&y));
    e.stopPropagation();
    EXPECT_TRUE(e.isStoped());
    EXPECT_FALSE(e.isLocked());
    // y was the last target allowed when the event was stopped, so y still passes and x is
    // refused. The immediate stop below refuses y as well.
    EXPECT_TRUE(e.canBeDisptached(&y));
    EXPECT_FALSE(e.canBeDisptached(&x));
    e.stopImmediatePropagation();
    EXPECT_TRUE(e.isLocked());
    EXPECT_FALSE(e.canBeDisptached(&y));
}

TEST(EventNamesTest, TextsAndPayloads) {
    // These texts are hashed into the ids that listeners register under, so changing one would cut
    // off anybody who still uses the old text.
    EXPECT_EQ(Event::EVENT_MOUSE_UP, "mouse_up");
    EXPECT_EQ(GameEvent::FLY_SCORE_END, "flyscoreend");
    EXPECT_EQ(BaseEvent::CLOSED, "close");
    EXPECT_EQ(BaseEvent::ANIMATION_COMPLETE, "animation_complete");
    UpdateEvent u("win", 3);
    EXPECT_EQ(u.state, "win");
    EXPECT_EQ(u.type, 3);
    EventData ed(2, "two");
    EXPECT_EQ(ed.id, 2);
    EXPECT_EQ(ed.Name, "two");
}

TEST(EventDispatcherComponentTest, ListenerOfADestroyedOwnerIsSkipped) {
    struct Owner : platform::Component {
        BROADSIDE_NO_HANDLERS(Owner, platform::Component)
    public:
        int* count = nullptr;
        void Hit() { ++*count; }
    };
    platform::HeadlessRunner run;
    auto* d = run.engine().scene().Create("host").AddComponent<EventDispatcher>();
    int count = 0;
    auto* owner = run.engine().scene().Create("owner").AddComponent<Owner>();
    // The counter lives in the test and not in the owner, so it can still be read after the owner
    // is destroyed.
    owner->count = &count;
    d->addEventListener("x", EventHandlerFunction(owner, &Owner::Hit));
    d->dispatchEvent("x");
    EXPECT_EQ(count, 1);
    // The listener is not removed by hand, so the dispatcher has to notice by itself that the
    // owner is dead. Calling Hit anyway would use freed memory.
    run.engine().scene().Destroy(owner->objectRef());
    run.Step();  // the owner's memory is gone now
    d->dispatchEvent("x");
    EXPECT_EQ(count, 1);
}
