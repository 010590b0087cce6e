#pragma once
// --- Moving the key focus by direction
// The arrow keys and the d-pad move the focus to the target that lies that
// way on screen: of the targets whose middle is ahead in that direction,
// the nearest, a sideways offset counting twice. With none that way the
// focus stays where it is.
#include <cstddef>
#include <vector>

#include "platform/Handle.h"

// `dx`, `dy`: the direction in scene units (x to the right, y up the
// screen): Right is (1, 0), Up (0, 1). Returns the index of the target to
// focus (`current` when none lies that way). Targets that are gone are skipped.
size_t FocusToward(const std::vector<platform::ObjectRef>& targets, size_t current, float dx, float dy);
