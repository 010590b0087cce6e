#pragma once
// --- JSON lines for the simulator
// A small writer for the one-object-per-line output of broadside-sim, and a
// reader (nlohmann-json underneath) for the tools and tests that consume it.
// Numbers are written in the shortest form that reads back to the same float or double, so two runs can
// be compared line by line and a value read back is the value the game held.
// Strings are escaped as the pipe host does (platform/Json.h).
//
// Sections: writer / reader.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Json.h"
#include "platform/Numbers.h"

namespace sim {

// --- Writer

// Builds one JSON value into a string. Commas are placed automatically:
// every Key() or value inside an array is preceded by one when needed.
class JsonWriter {
public:
    JsonWriter& BeginObject() { Separate(); out_ += '{'; first_.push_back(true); return *this; }
    JsonWriter& EndObject() { out_ += '}'; first_.pop_back(); return *this; }
    JsonWriter& BeginArray() { Separate(); out_ += '['; first_.push_back(true); return *this; }
    JsonWriter& EndArray() { out_ += ']'; first_.pop_back(); return *this; }

    JsonWriter& Key(std::string_view key) {
        Separate();
        String(key);
        out_ += ':';
        afterKey_ = true;
        return *this;
    }

    JsonWriter& Value(bool v) { Separate(); out_ += v ? "true" : "false"; return *this; }
    JsonWriter& Value(int v) { return Integer(v); }
    JsonWriter& Value(long v) { return Integer(v); }
    JsonWriter& Value(long long v) { return Integer(v); }
    JsonWriter& Value(unsigned long v) { return Integer(v); }
    JsonWriter& Value(unsigned long long v) { return Integer(v); }
    JsonWriter& Value(float v) { return Real(v); }
    JsonWriter& Value(double v) { return Real(v); }
    JsonWriter& Value(std::string_view v) { Separate(); String(v); return *this; }
    JsonWriter& Value(const char* v) { return Value(std::string_view(v)); }
    JsonWriter& Value(const std::string& v) { return Value(std::string_view(v)); }
    JsonWriter& Null() { Separate(); out_ += "null"; return *this; }

    template <class T>
    JsonWriter& Field(std::string_view key, const T& v) { Key(key); return Value(v); }

    const std::string& str() const { return out_; }
    void Clear() { out_.clear(); first_.clear(); afterKey_ = false; }

private:
    void Separate() {
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        if (!first_.empty()) {
            if (!first_.back()) out_ += ',';
            first_.back() = false;
        }
    }
    template <class I>
    JsonWriter& Integer(I v) {
        Separate();
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, r.ptr);
        return *this;
    }
    template <class F>
    JsonWriter& Real(F v) {
        Separate();
        if (!std::isfinite(v)) {  // JSON has no NaN or infinity
            out_ += "null";
            return *this;
        }
        char buf[64];
        out_.append(buf, platform::FormatNumber(buf, buf + sizeof buf, v));
        return *this;
    }
    void String(std::string_view s) {
        out_ += '"';
        platform::AppendJsonEscaped(out_, s);
        out_ += '"';
    }

    std::string out_;
    std::vector<bool> first_;
    bool afterKey_ = false;
};

// --- Reader

// A parsed JSON value. Objects keep their keys sorted (duplicates: last wins).
struct JsonValue {
    enum class Type { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue, std::less<>> fields;

    bool isNull() const { return type == Type::Null; }
    bool has(std::string_view key) const { return fields.find(key) != fields.end(); }
    // The field, or a null value when absent (or when this is not an object).
    const JsonValue& operator[](std::string_view key) const {
        static const JsonValue kNull;
        auto it = fields.find(key);
        return it == fields.end() ? kNull : it->second;
    }
    const JsonValue& operator[](size_t i) const {
        static const JsonValue kNull;
        return i < items.size() ? items[i] : kNull;
    }
    size_t size() const { return type == Type::Array ? items.size() : fields.size(); }
};

// Parses one JSON text (nlohmann-json, through platform::ParseJson) into a
// JsonValue. Returns false (with a reason in `error`) on malformed input,
// trailing characters or nesting deeper than 64.
class JsonReader {
public:
    static bool Parse(std::string_view text, JsonValue& out, std::string* error = nullptr) {
        out = JsonValue{};
        nlohmann::json parsed;
        std::string why;
        if (!platform::ParseJson(text, parsed, why) || !Convert(parsed, out, 0, why)) {
            if (error) *error = why;
            out = JsonValue{};
            return false;
        }
        return true;
    }

private:
    static bool Convert(const nlohmann::json& j, JsonValue& v, int depth, std::string& why) {
        if (depth > 64) {
            why = "nesting too deep";
            return false;
        }
        switch (j.type()) {
            case nlohmann::json::value_t::null: v.type = JsonValue::Type::Null; return true;
            case nlohmann::json::value_t::boolean:
                v.type = JsonValue::Type::Bool;
                v.boolean = j.get<bool>();
                return true;
            case nlohmann::json::value_t::number_integer:
            case nlohmann::json::value_t::number_unsigned:
            case nlohmann::json::value_t::number_float:
                v.type = JsonValue::Type::Number;
                v.number = j.get<double>();
                return true;
            case nlohmann::json::value_t::string:
                v.type = JsonValue::Type::String;
                v.text = j.get<std::string>();
                return true;
            case nlohmann::json::value_t::array:
                v.type = JsonValue::Type::Array;
                for (const auto& item : j) {
                    v.items.emplace_back();
                    if (!Convert(item, v.items.back(), depth + 1, why)) return false;
                }
                return true;
            case nlohmann::json::value_t::object:
                v.type = JsonValue::Type::Object;
                for (const auto& [key, item] : j.items())
                    if (!Convert(item, v.fields[key], depth + 1, why)) return false;
                return true;
            default: why = "not a JSON value"; return false;
        }
    }
};

}  // namespace sim
