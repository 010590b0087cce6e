// Finger-sized controls and swipes: padded touch areas shared out to the
// nearest control, never reaching under what is drawn above, and a sideways
// swipe that cancels the touch it started as.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Touch.h"

using namespace platform;

namespace {

class Probe : public Component {
    BROADSIDE_NO_HANDLERS(Probe, Component)
public:
    explicit Probe(std::string* log) : log_(log) {}
    void OnTouchDown(const TouchPoint&) override { *log_ += gameObject().name() + ":down "; }
    void OnTouchDrag(const TouchPoint&) override { *log_ += gameObject().name() + ":drag "; }
    void OnTouchUp(const TouchPoint&) override { *log_ += gameObject().name() + ":up "; }
    void OnTouchCancel() override { *log_ += gameObject().name() + ":cancel "; }

private:
    std::string* log_;
};

// A touch area `w` x `h` scene units at scene x, y (the headless screen is
// 800 x 480 pixels, 100 pixels a scene unit, scene (0, 0) at its centre).
GameObject& Area(Engine& e, const char* name, float x, float y, float w, float h, bool control, int order,
                 std::string* log) {
    auto& o = e.scene().Create(name);
    o.SetPosition({x, y, 0});
    auto* col = o.AddComponent<Collider2D>();
    col->size = {w, h, 0};
    col->handCursor = control;
    o.AddComponent<SpriteRenderer>()->sortingOrder = order;
    o.AddComponent<Probe>(log);
    return o;
}

std::string NameAt(Engine& e, float px, float py) {
    GameObject* o = e.TouchTargetAt(px, py);
    return o ? o->name() : "";
}

}  // namespace

// A small control takes touches up to half the minimum size from its centre,
// its art keeps its size; without a minimum only the art counts.
TEST(FingerTouch, SmallControlsTakeTouchesAroundTheirArt) {
    std::string log;
    HeadlessRunner run;
    Engine& e = run.engine();
    Area(e, "small", 0, 0, 0.3f, 0.2f, true, 0, &log);
    Area(e, "plain", 2, 0, 0.3f, 0.2f, false, 0, &log);
    struct Case {
        float px, py;
        const char* padded;
        const char* bare;
    } cases[] = {
        {400, 240, "small", "small"},      // centre
        {427, 240, "small", ""},           // 0.27 right: in the 0.58 area, off the 0.3 art
        {373, 268, "small", ""},           // a corner of the grown area
        {431, 240, "", ""},                // past it
        {400, 271, "", ""},                // below it
        {627, 240, "", ""},                // a touch area that is not a control is not grown
        {610, 240, "plain", "plain"},
    };
    for (const Case& c : cases) {
        e.SetMinTouchSize(0.58f);
        EXPECT_EQ(NameAt(e, c.px, c.py), c.padded) << c.px << "," << c.py;
        e.SetMinTouchSize(0);
        EXPECT_EQ(NameAt(e, c.px, c.py), c.bare) << c.px << "," << c.py;
    }
    // A real touch goes the same way, release and all.
    e.SetMinTouchSize(0.58f);
    e.TouchDown(427, 240);
    e.TouchUp(427, 240);
    run.Step();
    EXPECT_EQ(log, "small:down small:up ");
}

// Neighbours share the gap between them by distance, and a touch on one's art
// is never taken by the other's grown area.
TEST(FingerTouch, NeighboursSplitTheGapAndKeepTheirArt) {
    std::string log;
    HeadlessRunner run;
    Engine& e = run.engine();
    e.SetMinTouchSize(0.58f);
    // Arts at -0.35 ... -0.05 and 0.05 ... 0.35, the later one drawn higher.
    Area(e, "left", -0.2f, 0, 0.3f, 0.3f, true, 0, &log);
    Area(e, "right", 0.2f, 0, 0.3f, 0.3f, true, 1, &log);
    EXPECT_EQ(NameAt(e, 396, 240), "left");    // -0.04: nearer the left art
    EXPECT_EQ(NameAt(e, 404, 240), "right");   // +0.04
    EXPECT_EQ(NameAt(e, 394, 240), "left");    // on the left art's edge, inside the right's grown area
    EXPECT_EQ(NameAt(e, 406, 240), "right");
    EXPECT_EQ(NameAt(e, 370, 266), "left");    // below the left art, in its grown area only
}

// A grown area never reaches under something drawn above it (a window's
// backdrop over the page), while a control on the backdrop still grows.
TEST(FingerTouch, GrownAreasStayUnderWhatIsDrawnAbove) {
    std::string log;
    HeadlessRunner run;
    Engine& e = run.engine();
    e.SetMinTouchSize(0.58f);
    Area(e, "pageButton", -1, 0, 0.3f, 0.3f, true, 0, &log);
    Area(e, "backdrop", 0, 0, 1.6f, 1.6f, false, 10, &log);
    Area(e, "windowButton", 0.5f, 0, 0.2f, 0.2f, true, 11, &log);
    EXPECT_EQ(NameAt(e, 322, 240), "backdrop");       // -0.78: the page button's grown area, under the backdrop
    EXPECT_EQ(NameAt(e, 272, 240), "pageButton");     // -1.28: off the backdrop
    EXPECT_EQ(NameAt(e, 424, 240), "windowButton");   // 0.24: the window button's grown area on the backdrop
    EXPECT_EQ(NameAt(e, 410, 240), "backdrop");
}

// A sideways swipe, while someone listens for swipes, cancels the touch it
// started as and tells the direction once; without a listener, or up and
// down, a drag stays a drag.
TEST(FingerTouch, SwipesCancelTheTouchTheyStartedAs) {
    HeadlessRunner run;
    Engine& e = run.engine();
    std::string log;
    Area(e, "thumb", 0, 0, 0.5f, 0.5f, true, 0, &log);
    auto touch = [&](std::vector<std::pair<float, float>> path) {
        log.clear();
        e.TouchDown(path.front().first, path.front().second);
        for (size_t i = 1; i + 1 < path.size(); ++i) e.TouchDrag(path[i].first, path[i].second);
        e.TouchUp(path.back().first, path.back().second);
        run.Step();
        return log;
    };
    // No listener yet: a drag.
    EXPECT_EQ(touch({{400, 240}, {340, 244}, {300, 244}}), "thumb:down thumb:drag thumb:up ");
    std::vector<int> swipes;
    auto& owner = e.scene().Create("map");
    e.OnSwipe(owner.ref(), [&](int d) { swipes.push_back(d); });
    // Leftwards past the threshold (7 % of 480 pixels): the next page.
    EXPECT_EQ(touch({{400, 240}, {390, 241}, {340, 244}, {300, 250}, {290, 250}}), "thumb:down thumb:drag thumb:cancel ");
    EXPECT_EQ(swipes, std::vector<int>({1}));
    // Rightwards, lifted at once: the previous page.
    EXPECT_EQ(touch({{400, 240}, {460, 240}}), "thumb:down thumb:cancel ");
    EXPECT_EQ(swipes, std::vector<int>({1, -1}));
    // Short, or mostly up and down: a drag and a release.
    EXPECT_EQ(touch({{400, 240}, {420, 240}, {425, 240}}), "thumb:down thumb:drag thumb:up ");
    EXPECT_EQ(touch({{400, 240}, {440, 300}, {445, 330}}), "thumb:down thumb:drag thumb:up ");
    EXPECT_EQ(swipes.size(), 2u);
    // The listener's owner gone: drags again.
    e.scene().Destroy(&owner);
    run.Step();
    EXPECT_EQ(touch({{400, 240}, {300, 240}, {290, 240}}), "thumb:down thumb:drag thumb:up ");
    EXPECT_EQ(swipes.size(), 2u);
}
