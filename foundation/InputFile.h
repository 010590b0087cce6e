#pragma once
// --- Line-based input files
// The form the touch log and the simulator's setup files share: one record
// a line, words split at blanks, blank lines and everything after '#'
// ignored. A malformed file is rejected as a whole with one line naming the
// file, the line number and the problem (Where + the reason).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace touchlog {

// The line without its comment, split at blanks (spaces, tabs, CR).
std::vector<std::string_view> Words(std::string_view line);

// Calls fn(lineNumber, words) for every line that has words (lines count
// from 1); stops at the first false and returns it.
template <class Fn>
bool ForEachLine(std::string_view text, Fn&& fn) {
    int number = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        ++number;
        const auto words = Words(text.substr(pos, end - pos));
        if (!words.empty() && !fn(number, words)) return false;
        if (end == text.size()) break;
        pos = end + 1;
    }
    return true;
}

// "SOURCE:LINE: ", the start of an error about that line.
std::string Where(std::string_view source, int line);
// Outside text in an error, quoted: control bytes as '?', cut at 80 bytes.
std::string Quoted(std::string_view s);

// Reads a whole file; false with a one-line error when it cannot be read.
// Only regular files of up to kMaxFileBytes are read: a FIFO, a device
// (/dev/zero) or a folder is refused before it is opened, a larger file is
// refused with its size named.
constexpr size_t kMaxFileBytes = 64u << 20;
bool ReadFile(const std::string& path, std::string& out, std::string& error);

}  // namespace touchlog
