// Hint windows: scheduling on the hint page, the stretched body, and the
// side the body opens on.
#include "ui/TipWIndowsScript.h"

#include "ui/GameButton.h"
#include "UiFixture.h"

namespace {

class TipTest : public UiFixture {
protected:
    TipEx& Page() {
        TipEx* page = engine().templates().Instantiate("TipEx").GetComponent<TipEx>();
        runner.Step();   // its creation step asks for hint 0 a second later
        return *page;
    }
};

TEST_F(TipTest, PageShowsHintZeroASecondAfterItsCreation) {
    TipEx& page = Page();
    runner.RunFor(0.9);
    EXPECT_EQ(page.OpenHint(), nullptr);
    runner.RunFor(0.2);
    ASSERT_NE(page.OpenHint(), nullptr);
    // Pointing at the top centre: the arrow stands there, the body below it.
    EXPECT_EQ(page.OpenHint()->Arrow()->position(), (platform::Vec3{0, 2, 0}));
    EXPECT_FALSE(page.OpenHint()->Above());
    // The close control asks the page to close it.
    platform::ObjectRef window = page.OpenHint()->objectRef();
    Tap(page.OpenHint()->CloseButton->gameObject());
    EXPECT_EQ(page.OpenHint(), nullptr);
    runner.Step();
    EXPECT_FALSE(window);
}

TEST_F(TipTest, OutOfRangeHintsOpenNothingAndALaterRequestReplacesAWaitingOne) {
    TipEx& page = Page();
    page.ShowHint({{"N", 12}, {"DelayTime", 0.1f}, {"x", 0.0f}, {"y", 0.0f}});
    runner.RunFor(0.3);
    EXPECT_EQ(page.OpenHint(), nullptr);   // hint 0's request was cancelled too
    page.ShowHint({{"N", -1}, {"DelayTime", 0.1f}, {"x", 0.0f}, {"y", 0.0f}});
    runner.RunFor(1.5);
    EXPECT_EQ(page.OpenHint(), nullptr);
    page.ShowHint({{"N", 3}, {"DelayTime", 0.5f}, {"x", 1.0f}, {"y", 0.0f}});
    runner.RunFor(0.2);
    page.ShowHint({{"N", 5}, {"DelayTime", 0.5f}, {"x", -1.0f}, {"y", 0.0f}});
    runner.RunFor(0.4);
    EXPECT_EQ(page.OpenHint(), nullptr);   // the first one's time has passed: it was cancelled
    runner.RunFor(0.2);
    ASSERT_NE(page.OpenHint(), nullptr);
    EXPECT_FLOAT_EQ(page.OpenHint()->Arrow()->position().x, -1);
    // While a hint is open, further requests are dropped.
    page.ShowHint({{"N", 2}, {"DelayTime", 0.1f}, {"x", 1.0f}, {"y", 0.0f}});
    runner.RunFor(0.3);
    EXPECT_FLOAT_EQ(page.OpenHint()->Arrow()->position().x, -1);
}

TEST_F(TipTest, MiddleStripStretchesToTheRowsAndTheSideFollowsTheRoom) {
    struct Case {
        int rows;
        float designY;   // of the point
        float scale;     // of the middle strip
        bool above;
    };
    for (Case c : {Case{1, 200, 1.5f, false}, Case{1, 220, 1.5f, true}, Case{4, 40, 4.75f, false}}) {
        TipEx& page = Page();
        page.ShowTip({{"N", 0}, {"x", 0.0f}, {"y", (240 - c.designY) / 100}});
        TipWIndowsScript* w = page.OpenHint();
        ASSERT_NE(w, nullptr);
        (void)w;
        page.CloseTipHandle();
        TipWIndowsScript* hint = page.CreateHintWindows();
        hint->Tip_row[0] = c.rows;
        hint->init({{"N", 0}, {"x", 0.0f}, {"y", (240 - c.designY) / 100}});
        EXPECT_FLOAT_EQ(hint->Center_BG->localScale().y, c.scale) << c.rows << " rows";
        EXPECT_EQ(hint->Above(), c.above) << "point at design y " << c.designY;
        // The strips touch the middle one.
        const float b = 26 * c.rows + 10;
        EXPECT_NEAR(hint->Top_BG->localPosition().y - hint->Center_BG->localPosition().y, (b / 2 + 12) / 100, 1e-5);
        EXPECT_NEAR(hint->Center_BG->localPosition().y - hint->Buttom_BG->localPosition().y, (b / 2 + 12) / 100, 1e-5);
        const float y = (240 - c.designY) / 100;
        const float q = c.above ? y + (55 + 24 + b / 2) / 100 : y - (55 + 24 + b / 2) / 100;
        EXPECT_NEAR(hint->TipInfo->position().y, q, 1e-5);
        hint->Dispose();
        page.Dispose();
        runner.Step();
    }
}

}  // namespace
