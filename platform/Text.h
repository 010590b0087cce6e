#pragma once
// --- Reading outside text: split, trim, number
// The one home of the small steps every reader of outside text takes (map
// texts, stored progress, host answers, the level-select layout, the tools'
// files): cut a text at a separator, drop the blanks at its ends, read a
// field as a number. The number test itself is ParseWhole (Numbers.h,
// included here); a reader includes this header for all three.
#include <string_view>
#include <vector>

#include "platform/Numbers.h"

namespace platform {

// Every field between `separator`s, in order, empty ones included:
// "a||b" gives "a", "", "b"; "" gives one empty field; "a|" gives "a", "".
// The fields point into `text`.
inline std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            fields.push_back(text.substr(start));
            return fields;
        }
        fields.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// `text` without the blanks (space, tab, CR, LF) at either end.
inline std::string_view Trim(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// A field a person may have typed or a file may have padded: ParseWhole of
// the trimmed field. False, with `out` untouched, as ParseWhole.
template <class T>
bool ParseField(std::string_view field, T& out) {
    return ParseWhole(Trim(field), out);
}

}  // namespace platform
