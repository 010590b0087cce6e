#pragma once
// --- AimGuide: a faint dotted line along the line of fire
// While the player aims (finger down in the play area, or keys or a pad in
// use), a row of faint dots
// runs from the active cannon along its line of fire to the first ball or
// coin the shot would hit, with a ghost ring where the shot would be when it
// hits; a shot that would hit nothing shows its line to the edge of the
// play area. The path is flown on paper with the shot's own rules: steps of
// the shot's speed along its bearing, the off-area test, then the coin, then
// the chains in order and their balls front first, each hit when its centre
// lies within a ball width of the shot's.
//
// Whether it shows at all is the player's setting (PlayerAids): by default
// in stages 1 and 2 only.
#include <vector>

#include "platform/Handle.h"
#include "platform/Scene.h"

class Level;
class MainPage;

class AimGuide : public platform::Component {
    BROADSIDE_NO_HANDLERS(AimGuide, platform::Component)
public:
    // Where a shot fired now would end.
    struct Path {
        float x0 = 0, y0 = 0;     // where the shot starts (the loaded ball)
        float x1 = 0, y1 = 0;     // the shot's centre at the hit, or its last point in the area
        bool hit = false;         // a ball or the coin is hit
        bool coin = false;        // it is the coin
        int chain = -1, ball = -1;
        int ticks = 0;            // level ticks of flight before the hit
    };
    static Path Trace(const Level& level, float startX, float startY, float bearing);

    static constexpr int kDots = 64;
    static constexpr float kDotSpacing = 18;     // design units between dots
    static constexpr float kFirstDot = 34;       // clear of the cannon's mouth

    MainPage* page = nullptr;
    bool enabled = true;           // the setting for this level

    // Makes the dots and the ring (children of `layer`), once; Update does
    // it on the first show, so a page nobody aims on makes none.
    void Build(platform::GameObject& layer);
    void Update() override;

    bool Showing() const { return showing_; }
    const Path& shown() const { return path_; }
    // The dots drawn now (for tests and screenshots).
    int DotsShown() const { return dotsShown_; }

private:
    void Hide();
    std::vector<platform::ObjectRef> dots_;
    platform::ObjectRef ring_;
    Path path_;
    bool showing_ = false;
    int dotsShown_ = 0;
};
