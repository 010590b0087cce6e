#pragma once
// --- ScreenShift: the screen-ratio rule of the pages
// On a screen narrower than 5:3 the camera crops the right-hand side by
// ScreenAdaptation::clip_width scene units. Items near the centre move left
// by the crop, items at the right edge by twice the crop. ScreenShift keeps
// each item's resting x (relative to its parent) so that a refit after a
// window resize places it anew instead of adding shifts up.
#include <vector>

#include "platform/Handle.h"

class Sprite;

class ScreenShift {
public:
    // Remembers the item's resting local x; `crops` is 1 or 2. Null items are skipped.
    void Add(platform::ObjectRef item, int crops);
    // Places every item at rest x - crops x clip_width.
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
    platform::ObjectRef fit_;
};
