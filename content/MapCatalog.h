#pragma once
// The catalogue of the 26 track maps: their class names in a fixed order, for
// tools and checks that walk every map. The game itself makes a map with
// Utility::GetLevelDataClass (foundation/Utility.h) from its class name.
#include <string_view>
#include <vector>

namespace content {

// The class names of all maps, in alphabetical order ignoring case.
const std::vector<std::string_view>& MapClassNames();

}  // namespace content
