/*
 * Stores and reads the named values that travel with a call by name. Set, Erase and the typed
 * getters search one flat list, the getters through Find, and a getter returns its fallback
 * instead of failing when the key is missing or the type doesn't fit.
 */
#include "platform/Value.h"

namespace platform {

// Replaces a value in place, so a key keeps its position; comparing two Params depends on that
// order.
Params& Params::Set(std::string_view key, Value value) {
    for (auto& [k, v] : items_) {
        if (k == key) {
            v = std::move(value);
            return *this;
        }
    }
    items_.emplace_back(std::string(key), std::move(value));
    return *this;
}

// The pointer aims into the list, so don't keep it across a Set of a new key or an Erase.
const Value* Params::Find(std::string_view key) const {
    for (auto& [k, v] : items_)
        if (k == key) return &v;
    return nullptr;
}

void Params::Erase(std::string_view key) {
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        if (it->first == key) {
            items_.erase(it);
            return;
        }
    }
}

int Params::GetInt(std::string_view key, int fallback) const {
    const Value* v = Find(key);
    if (!v) return fallback;
    if (auto* i = std::get_if<int>(v)) return *i;
    // Truncates toward zero: 2.9 reads as 2, -2.9 as -2.
    if (auto* f = std::get_if<float>(v)) return static_cast<int>(*f);
    if (auto* b = std::get_if<bool>(v)) return *b ? 1 : 0;
    return fallback;
}

// Unlike GetInt, a bool is not converted and gives the fallback.
float Params::GetFloat(std::string_view key, float fallback) const {
    const Value* v = Find(key);
    if (!v) return fallback;
    if (auto* f = std::get_if<float>(v)) return *f;
    if (auto* i = std::get_if<int>(v)) return static_cast<float>(*i);
    return fallback;
}

bool Params::GetBool(std::string_view key, bool fallback) const {
    const Value* v = Find(key);
    if (!v) return fallback;
    if (auto* b = std::get_if<bool>(v)) return *b;
    // Any nonzero int is true; a float gives the fallback.
    if (auto* i = std::get_if<int>(v)) return *i != 0;
    return fallback;
}

std::string Params::GetString(std::string_view key, std::string_view fallback) const {
    const Value* v = Find(key);
    if (v)
        if (auto* s = std::get_if<std::string>(v)) return *s;
    return std::string(fallback);
}

Vec3 Params::GetVec3(std::string_view key, Vec3 fallback) const {
    const Value* v = Find(key);
    if (v)
        if (auto* p = std::get_if<Vec3>(v)) return *p;
    return fallback;
}

ObjectRef Params::GetObject(std::string_view key) const {
    const Value* v = Find(key);
    if (v)
        if (auto* o = std::get_if<ObjectRef>(v)) return *o;
    return {};
}

}  // namespace platform
