#pragma once
// Named values passed to calls by name: a handler takes nothing, one string,
// or one map of named values (ints, floats, bools, strings, points, objects).
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/Handle.h"
#include "platform/Types.h"

namespace platform {

using Value = std::variant<std::monostate, int, float, bool, std::string, Vec3, ObjectRef>;

// An ordered map of named values. Small and flat: lookups are linear, which
// beats a tree for the handful of keys a call carries.
class Params {
public:
    Params() = default;
    Params(std::initializer_list<std::pair<std::string, Value>> init) : items_(init) {}

    Params& Set(std::string_view key, Value value);
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    const Value* Find(std::string_view key) const;
    void Erase(std::string_view key);

    // Typed reads with a fallback for a missing key or a value of another type.
    // Ints and floats read as each other.
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    bool GetBool(std::string_view key, bool fallback = false) const;
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    Vec3 GetVec3(std::string_view key, Vec3 fallback = {}) const;
    ObjectRef GetObject(std::string_view key) const;

    const std::vector<std::pair<std::string, Value>>& Items() const { return items_; }
    bool operator==(const Params&) const = default;

private:
    std::vector<std::pair<std::string, Value>> items_;
};

// The single argument of a call by name: nothing, a map, or one string.
struct CallArg {
    const Params* params = nullptr;
    const std::string* text = nullptr;
    static CallArg None() { return {}; }
    static CallArg Of(const Params* p) { return {p, nullptr}; }
    static CallArg Of(const std::string* s) { return {nullptr, s}; }
};

}  // namespace platform
