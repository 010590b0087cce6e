/*
 * Turns a '|'-joined entry into points, parsing its fields pairwise.
 */
#include "foundation/LayoutEntry.h"

#include "platform/Text.h"

bool ReadLayoutEntry(std::string_view entry, std::vector<LayoutPoint>& out) {
    out.clear();
    const auto numbers = platform::Split(entry, '|');
    // Testing i + 1 drops an unpaired field: 1|2|3 gives only (1, 2).
    for (size_t i = 0; i + 1 < numbers.size(); i += 2) {
        LayoutPoint p;
        if (!platform::ParseField(numbers[i], p.x) || !platform::ParseField(numbers[i + 1], p.y)) return false;
        out.push_back(p);
    }
    return true;
}
