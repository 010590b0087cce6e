/*
 * Rates each live target by dot and cross product with the direction and returns the index of the
 * lowest score.
 */
#include "ui/KeyFocus.h"

#include <cmath>

#include "platform/Scene.h"

size_t FocusToward(const std::vector<platform::ObjectRef>& targets, size_t current, float dx, float dy) {
    if (current >= targets.size()) return current;
    const platform::GameObject* from = targets[current].Get();
    if (!from) return current;
    const platform::Vec3 p = from->position();
    size_t best = current;
    float bestScore = 0;
    for (size_t i = 0; i < targets.size(); ++i) {
        const platform::GameObject* o = targets[i].Get();
        if (i == current || !o) continue;
        const platform::Vec3 q = o->position();
        const float ox = q.x - p.x, oy = q.y - p.y;
        const float along = ox * dx + oy * dy;
        if (along <= 0.05f) continue;   // beside or behind: not that way
        const float sideways = std::fabs(ox * dy - oy * dx);
        // Going Right, a target offset by (3, 1) scores 3 + 2 = 5 and loses to one at (4, 0),
        // which scores 4.
        const float score = along + 2 * sideways;
        // While best equals current nothing is chosen yet; on a tie the earlier index stays.
        if (best == current || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}
