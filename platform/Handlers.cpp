/*
 * Maps method names to small ids and finds the handler for an id along a chain of type tables. One
 * process-wide interner gives out the ids, so tables of different types agree on them.
 */
#include "platform/Handlers.h"

#include <unordered_map>

namespace platform {
namespace {

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// An id is its name's index in `names`; slot 0 holds "" for kNoMethod, so the first real name gets
// 1.
struct Interner {
    std::unordered_map<std::string, MethodId, NameHash, std::equal_to<>> ids;
    std::vector<std::string> names{""};
};

// Built on first use, so static initializers can already intern names.
Interner& TheInterner() {
    static Interner interner;
    return interner;
}

}  // namespace

MethodId InternMethod(std::string_view name) {
    if (name.empty()) return kNoMethod;
    Interner& in = TheInterner();
    if (auto it = in.ids.find(name); it != in.ids.end()) return it->second;
    auto id = static_cast<MethodId>(in.names.size());
    in.names.emplace_back(name);
    in.ids.emplace(std::string(name), id);
    return id;
}

// The reference holds only until a new name is interned, which may move the strings.
const std::string& MethodName(MethodId id) {
    Interner& in = TheInterner();
    return id < in.names.size() ? in.names[id] : in.names[0];
}

HandlerTable::HandlerTable(const char* typeName, const HandlerTable* base, std::initializer_list<HandlerEntry> entries)
    : typeName_(typeName), base_(base), entries_(entries) {
    // Find's binary search needs this order. Being stable, the sort lets the first listed of two
    // equal ids win.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const HandlerEntry& a, const HandlerEntry& b) { return a.id < b.id; });
}

// Searches the derived table first, so its handler hides a base handler of the same name.
const HandlerEntry* HandlerTable::Find(MethodId id) const {
    for (const HandlerTable* t = this; t; t = t->base_) {
        auto it = std::lower_bound(t->entries_.begin(), t->entries_.end(), id,
                                   [](const HandlerEntry& e, MethodId v) { return e.id < v; });
        if (it != t->entries_.end() && it->id == id) return &*it;
    }
    return nullptr;
}

}  // namespace platform
