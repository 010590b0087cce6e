/*
 * Drives a button through touches and checks its dimming, its release event and its locking after
 * a click. A listener component counts the releases and can destroy the button from inside the
 * handler. The fixture creates that listener before a test body runs, as each button made is wired
 * to it. Time is moved by the runner, so the waits are simulated ones.
 */
#include "ui/GameButton.h"

#include "foundation/Events.h"
#include "platform/Render.h"
#include "platform/Touch.h"
#include "UiFixture.h"

namespace {

class Listener : public platform::Component {
    BROADSIDE_NO_HANDLERS(Listener, platform::Component)
public:
    int ups = 0;
    bool destroyButton = false;
    platform::ObjectRef button;
    void Up() {
        // Counted before the button may be destroyed, so the release is recorded either way.
        ++ups;
        if (destroyButton) scene().Destroy(button);
    }
};

class GameButtonTest : public UiFixture {
protected:
    GameButton& MakeButton(bool picture = true) {
        platform::GameObject& o = scene().Create("button");
        if (picture) o.AddComponent<platform::SpriteRenderer>();
        o.AddComponent<platform::Collider2D>();
        GameButton* b = o.AddComponent<GameButton>();
        b->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(listener, &Listener::Up));
        // Holds the latest button made, which is the one destroyButton removes.
        listener->button = o.ref();
        return *b;
    }
    void SetUp() override {
        UiFixture::SetUp();
        listener = scene().Create("listener").AddComponent<Listener>();
    }
    Listener* listener = nullptr;
};

TEST_F(GameButtonTest, DimsWhilePressedAndSendsMouseUpOnRelease) {
    GameButton& b = MakeButton();
    auto* sr = b.gameObject().GetComponent<platform::SpriteRenderer>();
    platform::Vec3 p = Pixel({0, 0, 0});
    engine().TouchDown(p.x, p.y);
    // The dimming is read after a step with the finger still down; at this point no release may
    // have been sent.
    runner.Step();
    EXPECT_FLOAT_EQ(sr->color.a, 0.8f);
    EXPECT_EQ(listener->ups, 0);
    // Lifted far away from the button: the release still belongs to it.
    engine().TouchDrag(10, 10);
    engine().TouchUp(10, 10);
    runner.Step();
    EXPECT_FLOAT_EQ(sr->color.a, 1.0f);
    EXPECT_EQ(listener->ups, 1);
}

TEST_F(GameButtonTest, WithoutPictureStillSendsMouseUp) {
    MakeButton(false);
    Tap({0, 0, 0});
    EXPECT_EQ(listener->ups, 1);
}

TEST_F(GameButtonTest, OnceClickLocksUntilShownAgain) {
    GameButton& b = MakeButton();
    b.onceClick = true;
    Tap({0, 0, 0});
    Tap({0, 0, 0});
    EXPECT_EQ(listener->ups, 1);
    // Time alone must not unlock the button when ButtonWait is off. Switching the object off and
    // on does, and the count then goes from 1 to 2.
    runner.RunFor(3);
    Tap({0, 0, 0});
    EXPECT_EQ(listener->ups, 1);
    b.gameObject().SetActive(false);
    b.gameObject().SetActive(true);
    Tap({0, 0, 0});
    EXPECT_EQ(listener->ups, 2);
}

TEST_F(GameButtonTest, ButtonWaitUnlocksAfterOneSecond) {
    GameButton& b = MakeButton();
    b.onceClick = true;
    b.ButtonWait = true;
    Tap({0, 0, 0});
    // The two runs bracket the one-second wait: 0.9 is still locked, 0.9 + 0.15 = 1.05 is past it.
    runner.RunFor(0.9);
    EXPECT_FALSE(b.TouchEnabled());
    runner.RunFor(0.15);
    EXPECT_TRUE(b.TouchEnabled());
    Tap({0, 0, 0});
    EXPECT_EQ(listener->ups, 2);
}

TEST_F(GameButtonTest, ListenerThatDestroysTheButtonHearsTheReleaseFirst) {
    GameButton& b = MakeButton();
    b.onceClick = true;
    b.ButtonWait = true;
    listener->destroyButton = true;
    // Taken while the button lives. After the tap b refers to a destroyed object, so the checks
    // use this reference, which turns false.
    platform::ObjectRef ref = b.gameObject().ref();
    Tap({0, 0, 0});
    EXPECT_EQ(listener->ups, 1);
    EXPECT_FALSE(ref);
    runner.RunFor(1.5);   // the waiting re-enable finds nothing to switch on
    // The 1.5 seconds outlast the one-second wait, so a routine still pending here would have been
    // left behind by the destroyed button.
    EXPECT_EQ(engine().PendingRoutines(), 0u);
}

}  // namespace
