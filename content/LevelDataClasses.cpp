// Making a map record from its class name.
#include <functional>
#include <map>
#include <memory>

#include "content/MapCatalog.h"
#include "content/MapRecords.h"
#include "foundation/Utility.h"

namespace {

using Maker = std::unique_ptr<baseleveldata> (*)();

// Each instantiation is a plain function whose address fits Maker, so the table needs no captured
// state. Map must be default-constructible and convert to baseleveldata by pointer, or the return
// fails to compile.
template <typename Map>
std::unique_ptr<baseleveldata> Make() {
    return std::make_unique<Map>();
}

struct Entry {
    // Views a string literal, so it stays valid for the whole run; a name built at run time would
    // dangle here.
    std::string_view name;
    Maker make;
};

// Exact class names, case as written; the display name ("ye death spiral")
// is not a key.
const std::vector<Entry>& Entries() {
    // Nothing sorts this list: its order is the order MapClassNames() hands out, so a new map goes
    // in at its alphabetical place, ignoring case.
    static const std::vector<Entry> entries = {
        {"behind_these_pirate_eyes", &Make<behind_these_pirate_eyes>},
        {"bermuda_triangle", &Make<bermuda_triangle>},
        {"Brethren_Of_The_Coast", &Make<Brethren_Of_The_Coast>},
        {"come_about", &Make<come_about>},
        {"crossbones", &Make<crossbones>},
        {"dead_reckoning", &Make<dead_reckoning>},
        {"hands_of_doom", &Make<hands_of_doom>},
        {"high_seas", &Make<high_seas>},
        {"hold_the_line", &Make<hold_the_line>},
        {"Isthmus_of_Panama", &Make<Isthmus_of_Panama>},
        {"landfall", &Make<landfall>},
        {"plunder_path", &Make<plunder_path>},
        {"powder_monkey", &Make<powder_monkey>},
        {"raid_of_terror", &Make<raid_of_terror>},
        {"sands_of_time", &Make<sands_of_time>},
        {"scurvy_serpent", &Make<scurvy_serpent>},
        {"sea_monster", &Make<sea_monster>},
        {"shipping_lanes", &Make<shipping_lanes>},
        {"shipwreck_cove", &Make<shipwreck_cove>},
        {"Shiver_Me_Timbers", &Make<Shiver_Me_Timbers>},
        {"slimey_pete", &Make<slimey_pete>},
        {"trade_winds", &Make<trade_winds>},
        {"treacherous_reef", &Make<treacherous_reef>},
        {"treasure_hunt", &Make<treasure_hunt>},
        {"whirlpools", &Make<whirlpools>},
        {"ye_death_spiral", &Make<ye_death_spiral>},
    };
    return entries;
}

}  // namespace

// Every match builds a new record that the caller owns. The comparison is exact: "come_about"
// makes a map, "Come_About" gives null.
std::unique_ptr<baseleveldata> Utility::GetLevelDataClass(std::string_view levelName) {
    for (const Entry& entry : Entries())
        if (entry.name == levelName) return entry.make();
    return nullptr;
}

namespace content {

const std::vector<std::string_view>& MapClassNames() {
    // Filled from Entries() on the first call, so the catalogue lists exactly the names
    // GetLevelDataClass accepts.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> list;
        for (const Entry& entry : Entries()) list.push_back(entry.name);
        return list;
    }();
    return names;
}

}  // namespace content
