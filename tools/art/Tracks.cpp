#include "Tracks.h"

namespace art {

std::vector<std::vector<TrackPoint>> TracksFor(int) { return {}; }

}  // namespace art
