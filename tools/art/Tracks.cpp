// The tracks come from the game's own map records, read with the same rules
// as the loading screen, so a background always matches its map.
#include "Tracks.h"

#include <memory>

#include "content/MapCatalog.h"
#include "content/MapGeometry.h"
#include "content/baseleveldata.h"
#include "foundation/Utility.h"

namespace art {

std::vector<std::vector<TrackPoint>> TracksFor(int bgIndex) {
    for (std::string_view name : content::MapClassNames()) {
        std::unique_ptr<baseleveldata> map = Utility::GetLevelDataClass(name);
        if (!map || map->bgIndex != bgIndex) continue;
        std::vector<std::vector<TrackPoint>> out;
        for (const auto& track : content::ParseMap(*map).tracks) {
            std::vector<TrackPoint> t;
            for (const auto& p : track) t.push_back({p.x, p.y});
            out.push_back(std::move(t));
        }
        return out;
    }
    return {};
}

}  // namespace art
