/*
 * Turns a sequence of calls into JSON text, and JSON text back into a tree of values. The writer
 * appends straight to one string and keeps a stack with one flag per open container, so calls must
 * nest: each Begin needs its matching End, and inside an object a Key comes before each value. The
 * reader descends recursively, its parse methods sharing one cursor that each moves past what it
 * consumed. The first failure records a reason with its offset and unwinds as false up to Parse.
 * Lookups in the finished tree give a null value for whatever is absent, so they can be chained
 * without checks.
 */
#pragma once
// --- JSON lines for the simulator
// A small writer for the one-object-per-line output of broadside-sim, and a
// reader for the tools and tests that consume it. Numbers are written in the
// shortest form that reads back to the same float or double, so two runs can
// be compared line by line and a value read back is the value the game held.
// Strings are escaped and read as the pipe host does (platform/Json.h).
//
// Sections: writer / reader.
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Numbers.h"

#include "platform/Json.h"

namespace sim {

// --- Writer

// Builds one JSON value into a string. Commas are placed automatically:
// every Key() or value inside an array is preceded by one when needed.
class JsonWriter {
public:
    // Separate() must run before the push: the comma belongs to the enclosing container, while the
    // new flag says that nothing has been written inside this one yet.
    JsonWriter& BeginObject() { Separate(); out_ += '{'; first_.push_back(true); return *this; }
    // The stack must not be empty here, since pop_back() on an empty vector is undefined. The
    // parent's flag was already cleared at the Begin, so the next sibling gets its comma.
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
    // Both long and long long have overloads because int64_t and uint64_t map to one or the other
    // depending on the platform.
    JsonWriter& Value(int v) { return Integer(v); }
    JsonWriter& Value(long v) { return Integer(v); }
    JsonWriter& Value(long long v) { return Integer(v); }
    JsonWriter& Value(unsigned long v) { return Integer(v); }
    JsonWriter& Value(unsigned long long v) { return Integer(v); }
    JsonWriter& Value(float v) { return Real(v); }
    JsonWriter& Value(double v) { return Real(v); }
    JsonWriter& Value(std::string_view v) { Separate(); String(v); return *this; }
    // Without this overload a string literal would pick Value(bool), as pointer to bool is a
    // built-in conversion and beats the one to string_view.
    JsonWriter& Value(const char* v) { return Value(std::string_view(v)); }
    JsonWriter& Value(const std::string& v) { return Value(std::string_view(v)); }
    JsonWriter& Null() { Separate(); out_ += "null"; return *this; }

    template <class T>
    JsonWriter& Field(std::string_view key, const T& v) { Key(key); return Value(v); }

    const std::string& str() const { return out_; }
    // Resets the nesting state along with the text, so the same writer can start a new line even
    // after an unfinished value.
    void Clear() { out_.clear(); first_.clear(); afterKey_ = false; }

private:
    // Decides on the comma before a key or value. In {"a":1,"b":2} the key a finds the flag true
    // and clears it, 1 follows a key and is skipped, and b finds the flag false and writes the
    // comma. At top level the stack is empty and nothing is written.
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
        // A 64-bit integer needs at most 20 characters, sign included, so the conversion cannot
        // run out of room and its error code is not checked.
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
    // One entry per open container, innermost last: true until its first key or element is
    // written.
    std::vector<bool> first_;
    bool afterKey_ = false;
};

// --- Reader

// A parsed JSON value. Objects keep their keys sorted (duplicates: last wins).
struct JsonValue {
    enum class Type { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    // Being a double, it holds integers exactly only up to 2^53; larger ones may be rounded.
    double number = 0;
    std::string text;
    std::vector<JsonValue> items;
    // The transparent comparator std::less<> lets find() take a string_view without building a
    // std::string.
    std::map<std::string, JsonValue, std::less<>> fields;

    bool isNull() const { return type == Type::Null; }
    // Also true for a key whose value is null, which operator[] cannot tell from an absent one.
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

// Parses one JSON text. Returns false (with a reason in `error`) on malformed
// input or trailing characters.
class JsonReader {
public:
    // Pass a fresh `out`: arrays append to its items and objects add to its fields. After a
    // failure it may hold the part parsed so far; `error` is written only on failure.
    static bool Parse(std::string_view text, JsonValue& out, std::string* error = nullptr) {
        JsonReader r(text);
        r.SkipSpace();
        if (!r.ParseValue(out, 0)) {
            if (error) *error = r.error_;
            return false;
        }
        r.SkipSpace();
        if (r.pos_ != text.size()) {
            if (error) *error = "trailing characters at offset " + std::to_string(r.pos_);
            return false;
        }
        return true;
    }

private:
    explicit JsonReader(std::string_view t) : t_(t) {}

    bool Fail(const std::string& why) {
        error_ = why + " at offset " + std::to_string(pos_);
        return false;
    }
    void SkipSpace() {
        while (pos_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[pos_]))) ++pos_;
    }
    // Near the end of the text substr() returns a shorter piece, which simply compares unequal.
    // Only the prefix is matched, so in "truex" the x is left for the caller to reject.
    bool Literal(std::string_view word) {
        if (t_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }
    bool ParseValue(JsonValue& v, int depth) {
        // Bounds the recursion, and so the stack used by hostile or broken input; the outermost
        // value has depth 0.
        if (depth > 64) return Fail("nesting too deep");
        if (pos_ >= t_.size()) return Fail("unexpected end");
        const char c = t_[pos_];
        if (c == '{') return ParseObject(v, depth);
        if (c == '[') return ParseArray(v, depth);
        if (c == '"') {
            v.type = JsonValue::Type::String;
            return ParseString(v.text);
        }
        if (Literal("true")) { v.type = JsonValue::Type::Bool; v.boolean = true; return true; }
        if (Literal("false")) { v.type = JsonValue::Type::Bool; v.boolean = false; return true; }
        if (Literal("null")) { v.type = JsonValue::Type::Null; return true; }
        return ParseNumber(v);
    }
    bool ParseNumber(JsonValue& v) {
        const size_t start = pos_;
        // Gathers any run of number-like characters and leaves the checking to strtod, which must
        // consume all of it: "1-2" is gathered whole, strtod stops after the 1, and the text is
        // rejected.
        while (pos_ < t_.size() && (std::isdigit(static_cast<unsigned char>(t_[pos_])) || t_[pos_] == '-' ||
                                    t_[pos_] == '+' || t_[pos_] == '.' || t_[pos_] == 'e' || t_[pos_] == 'E'))
            ++pos_;
        if (start == pos_) return Fail("unexpected character");
        const std::string num(t_.substr(start, pos_ - start));
        char* end = nullptr;
        v.number = std::strtod(num.c_str(), &end);
        if (end != num.c_str() + num.size()) return Fail("bad number '" + num + "'");
        v.type = JsonValue::Type::Number;
        return true;
    }
    bool ParseString(std::string& out) {
        std::string why;
        return platform::ReadJsonString(t_, pos_, out, why) || Fail(why);
    }
    bool ParseArray(JsonValue& v, int depth) {
        v.type = JsonValue::Type::Array;
        ++pos_;
        SkipSpace();
        if (pos_ < t_.size() && t_[pos_] == ']') { ++pos_; return true; }
        for (;;) {
            SkipSpace();
            // The element is parsed in place. The reference stays valid because deeper calls
            // append only to the element's own items, not to this vector.
            v.items.emplace_back();
            if (!ParseValue(v.items.back(), depth + 1)) return false;
            SkipSpace();
            // After a comma the loop demands another value, so "[1,]" fails; that is why the empty
            // array is handled before the loop.
            if (pos_ < t_.size() && t_[pos_] == ',') { ++pos_; continue; }
            if (pos_ < t_.size() && t_[pos_] == ']') { ++pos_; return true; }
            return Fail("expected ',' or ']'");
        }
    }
    bool ParseObject(JsonValue& v, int depth) {
        v.type = JsonValue::Type::Object;
        ++pos_;
        SkipSpace();
        if (pos_ < t_.size() && t_[pos_] == '}') { ++pos_; return true; }
        for (;;) {
            SkipSpace();
            if (pos_ >= t_.size() || t_[pos_] != '"') return Fail("expected a key");
            std::string key;
            if (!ParseString(key)) return false;
            SkipSpace();
            if (pos_ >= t_.size() || t_[pos_] != ':') return Fail("expected ':'");
            ++pos_;
            SkipSpace();
            // Parsed into a fresh local and then assigned, so a repeated key replaces the earlier
            // value rather than merging with it.
            JsonValue item;
            if (!ParseValue(item, depth + 1)) return false;
            v.fields[std::move(key)] = std::move(item);
            SkipSpace();
            if (pos_ < t_.size() && t_[pos_] == ',') { ++pos_; continue; }
            if (pos_ < t_.size() && t_[pos_] == '}') { ++pos_; return true; }
            return Fail("expected ',' or '}'");
        }
    }

    std::string_view t_;
    size_t pos_ = 0;
    std::string error_;
};

}  // namespace sim
