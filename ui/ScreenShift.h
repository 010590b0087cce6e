#pragma once
// --- ScreenShift: the screen-ratio rule of the pages
// On a screen narrower than 5:3 the camera crops the right-hand side by
// ScreenAdaptation::clip_width scene units. Items near the centre move left
// by the crop, items at the right edge by twice the crop. ScreenShift keeps
// each item's resting x (relative to its parent) so that a refit after a
// window resize places it anew instead of adding shifts up.
#include <vector>

#include "platform/Handle.h"

namespace platform {
class GameObject;
}

class Sprite;

class ScreenShift {
public:
    // Items that keep to a screen edge at every shape (decorations placed
    // for the shape): on narrow screens the left one stays and the right one
    // moves as kRight does; on screens wider than 5:3 both move out with the
    // visible edges.
    // kLeft: a control at the left that only the safe area moves.
    // Every control at a side also keeps inside the screen's safe area
    // (Engine::safeArea): kRight and kRightEdge items move left by the right
    // inset, kLeft and kLeftEdge items right by the left inset.
    static constexpr int kCentre = 1, kRight = 2, kLeftEdge = -1, kRightEdge = 3, kLeft = -2;
    // Remembers the item's resting local x; `crops` is kCentre or kRight
    // (1 or 2 crops), or one of the edges. Null items are skipped.
    void Add(platform::ObjectRef item, int crops);
    // The safe area's side insets in scene units (0 without an engine).
    static void SafeInsets(const platform::GameObject& any, float& left, float& right);
    // Art that fills the screen to its edges (backgrounds) leaves the safe
    // area out.
    void IgnoreSafeArea() { safe_ = false; }
    // Places every item at rest x - crops x clip_width (edges: see above).
    void Apply() const;
    // Re-applies the owner's Adaptation() whenever the camera is refitted
    // (the screen fit dispatches "changed").
    void FollowScreen(Sprite& owner);
    // Stops following (the owner's Dispose), so visits leave no listeners behind.
    void StopFollowing(Sprite& owner);

private:
    struct Item {
        platform::ObjectRef object;
        float restX;
        int crops;
    };
    std::vector<Item> items_;
    bool following_ = false;
    bool safe_ = true;
    platform::ObjectRef fit_;
};
