/*
 * Splits input lines into words, loads whole files and builds one-line error texts; paths, source
 * names and quoted words pass through platform::Printable first.
 */
#include "foundation/InputFile.h"

#include "platform/Files.h"

namespace touchlog {

// The words are views into the caller's text, so that text must outlive them.
std::vector<std::string_view> Words(std::string_view line) {
    // A '#' cuts even inside a word: "10#x" gives "10".
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Trailing blanks leave start at the line's end; this test keeps out an empty word.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::string Where(std::string_view source, int line) {
    return platform::Printable(source) + ":" + std::to_string(line) + ": ";
}

std::string Quoted(std::string_view s) { return "'" + platform::Printable(s, 80) + "'"; }

bool ReadFile(const std::string& path, std::string& out, std::string& error) {
    std::string why;
    switch (platform::ReadRegularFile(path, kMaxFileBytes, out, why)) {
    case platform::FileRead::Ok: return true;
    case platform::FileRead::Missing: error = "cannot read '" + platform::Printable(path) + "': no such file"; return false;
    case platform::FileRead::Failed: break;
    }
    // Only Failed gets here, with its reason in why.
    error = "cannot read '" + platform::Printable(path) + "': " + why;
    return false;
}

}  // namespace touchlog
