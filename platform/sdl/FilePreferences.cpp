/*
 * Keeps typed preferences in an ordered map and mirrors that map to one text file. The constructor
 * runs Load, which reads the file, hands the text to Parse and decides whether the run starts from
 * the stored entries, from an empty store, or in memory only. Getters answer from the map alone; a
 * change goes into the map first and then through Save, which serializes the whole map and
 * replaces the file. While a batch is open, Save only notes that a write is due, so many changes
 * cost one write. Serialize and Parse must stay exact inverses, down to the escapes and the check
 * line.
 */
#include "platform/sdl/FilePreferences.h"

#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

// --- Sections
// --- Checksum and escaping
// --- Text form
// --- Disk
// --- The store

namespace platform::desktop {

namespace {

constexpr std::string_view kHeader = "broadside-prefs 1\n";
// A preference file this large is not ours; refuse it rather than read it all.
constexpr size_t kMaxFileBytes = 64 << 20;

// --- Checksum and escaping

uint32_t Crc32(std::string_view bytes) {
    // Built once, on the first call: entry i is the remainder of the byte i after eight shifts, so
    // the loop below handles a whole byte per lookup.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Starting from all ones makes leading zero bytes count; with the final inversion this is the
    // common CRC-32, where "123456789" gives CBF43926.
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void Escape(std::string_view in, std::string& out) {
    static const char* kHex = "0123456789ABCDEF";
    // The bytes are read as unsigned so that one above 127 gives a valid index into kHex. Example:
    // "a b%" becomes "a%20b%25", which holds no space that Tokens could split at.
    for (unsigned char b : in) {
        if (b > ' ' && b <= '~' && b != '%') {
            out.push_back(static_cast<char>(b));
        } else {
            out.push_back('%');
            out.push_back(kHex[b >> 4]);
            out.push_back(kHex[b & 15]);
        }
    }
    // An empty string still needs a token of its own.
    if (in.empty()) out += "%";
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool Unescape(std::string_view in, std::string& out) {
    out.clear();
    // A lone "%" cannot be mistaken for data, because Escape writes a real percent sign as "%25".
    if (in == "%") return true;  // the empty string
    for (size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c != '%') {
            out.push_back(c);
            continue;
        }
        // Both digits must lie inside the token. "%4" is refused at i = 0 because 2 >= 2, while
        // "%41" has size 3 and gives 4 * 16 + 1 = 65, the letter A.
        if (i + 2 >= in.size()) return false;
        int hi = HexDigit(in[i + 1]), lo = HexDigit(in[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    return true;
}

// Splits one line into space-separated tokens.
std::vector<std::string_view> Tokens(std::string_view line) {
    // The tokens are views into the caller's text and are valid only as long as it is.
    std::vector<std::string_view> t;
    size_t start = 0;
    // The <= lets an empty line yield one empty token, so Parse can read t[0] without a check. Two
    // spaces in a row or a trailing space also give an empty token, which raises the count and
    // makes Parse refuse the line.
    while (start <= line.size()) {
        size_t sp = line.find(' ', start);
        if (sp == std::string_view::npos) sp = line.size();
        t.push_back(line.substr(start, sp - start));
        start = sp + 1;
    }
    return t;
}

template <class T>
bool ParseNumber(std::string_view s, T& value, int base = 10) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
    // The whole token must be a number that fits T: "12x" stops early at the x, and an int of
    // "99999999999" reports out of range; both return false.
    return ec == std::errc() && end == s.data() + s.size();
}

std::string ErrnoText() { return std::strerror(errno); }

}  // namespace

// --- Text form

std::string FilePreferences::Serialize(const Entries& entries) {
    std::string text(kHeader);
    for (const auto& [key, value] : entries) {
        if (const int* i = std::get_if<int>(&value)) {
            text += "i ";
            Escape(key, text);
            text += ' ';
            text += std::to_string(*i);
        } else {
            text += "s ";
            Escape(key, text);
            text += ' ';
            Escape(std::get<std::string>(value), text);
        }
        text += '\n';
    }
    char check[64];
    // The checksum is taken before the check line is appended, so it covers the header and the
    // entries but not itself. Parse computes it over the same range.
    std::snprintf(check, sizeof check, "end %zu %08X\n", entries.size(), static_cast<unsigned>(Crc32(text)));
    text += check;
    return text;
}

// On failure `out` may hold the entries read up to the bad line, so a caller must not use it then;
// Load clears it.
bool FilePreferences::Parse(std::string_view text, Entries& out, std::string& why) {
    out.clear();
    if (text.substr(0, kHeader.size()) != kHeader) {
        why = "no header line";
        return false;
    }
    size_t pos = kHeader.size();
    int lineNo = 1;
    while (pos < text.size()) {
        ++lineNo;
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) {
            why = "line " + std::to_string(lineNo) + " is cut off";
            return false;
        }
        std::string_view line = text.substr(pos, nl - pos);
        auto t = Tokens(line);
        // Only the first token is tested, so a key named "end" is no problem: its line starts with
        // "i" or "s".
        if (t[0] == "end") {
            uint64_t count = 0;
            uint32_t crc = 0;
            if (t.size() != 3 || !ParseNumber(t[1], count) || !ParseNumber(t[2], crc, 16)) {
                why = "bad check line";
                return false;
            }
            if (nl + 1 != text.size()) {
                why = "bytes after the check line";
                return false;
            }
            // `out` is a map, so a repeated key counts once: two lines for one key with a count of
            // 2 are refused here.
            if (count != out.size()) {
                why = "check line counts " + std::to_string(count) + " entries, found " + std::to_string(out.size());
                return false;
            }
            // `pos` still points at the start of the check line, which makes this the range
            // Serialize summed.
            if (crc != Crc32(text.substr(0, pos))) {
                why = "checksum mismatch";
                return false;
            }
            return true;
        }
        std::string key, value;
        if (t.size() != 3 || (t[0] != "i" && t[0] != "s") || !Unescape(t[1], key)) {
            why = "line " + std::to_string(lineNo) + " is not an entry";
            return false;
        }
        if (t[0] == "i") {
            int v = 0;
            if (!ParseNumber(t[2], v)) {
                why = "line " + std::to_string(lineNo) + " has a bad integer";
                return false;
            }
            out[key] = v;
        } else {
            if (!Unescape(t[2], value)) {
                why = "line " + std::to_string(lineNo) + " has a bad escape";
                return false;
            }
            out[key] = std::move(value);
        }
        pos = nl + 1;
    }
    why = "the check line is missing (file cut off)";
    return false;
}

// --- The store

FilePreferences::FilePreferences(std::string path, Log& log) : path_(std::move(path)), log_(log) { Load(); }

void FilePreferences::Load() {
    std::string text, error;
    const FileRead r = ReadRegularFile(path_, kMaxFileBytes, text, error);
    // This must come before the unlink and the parsing below, so that an unreadable path has
    // nothing beside it removed or renamed.
    if (r == FileRead::Failed) {
        // Not damaged: it could not be looked at. The player's file stays as
        // it is, and nothing this run does is written over it.
        memoryOnly_ = true;
        log_.Write("preferences: cannot read " + Printable(path_) + " (" + error +
                   "); it is left as it is and this run keeps its preferences in memory only");
        return;
    }
    // A temporary left by a write that was cut short never replaced anything.
    ::unlink((path_ + ".tmp").c_str());
    if (r == FileRead::Missing) return;
    if (Parse(text, entries_, error)) return;
    // Drops whatever Parse had stored before it met the damage; `error` now holds its reason for
    // the log line.
    entries_.clear();

    // Keep the damaged file for inspection under a name not used yet.
    std::string aside;
    for (int n = 1; n < 1000; ++n) {
        std::string candidate = path_ + ".damaged-" + std::to_string(n);
        // rename would replace an existing file, so a free number is looked for first. With
        // damaged-1 and damaged-2 present, the third pass picks damaged-3.
        if (::access(candidate.c_str(), F_OK) != 0) {
            aside = candidate;
            break;
        }
    }
    if (!aside.empty() && ::rename(path_.c_str(), aside.c_str()) == 0) {
        log_.Write("preferences: " + Printable(path_) + " is damaged (" + error + "); kept as " + Printable(aside) +
                   ", starting with empty preferences");
    } else {
        log_.Write("preferences: " + Printable(path_) + " is damaged (" + error + ") and could not be moved aside (" +
                   ErrnoText() + "); starting with empty preferences");
    }
    Save();
}

void FilePreferences::EndBatch() {
    // An EndBatch without a BeginBatch is ignored; counting below zero would upset the next batch.
    if (batchDepth_ == 0) return;
    // Only the outermost end writes. After two BeginBatch calls and one change, the first EndBatch
    // takes the depth from 2 to 1 and the second reaches 0 and saves once. The depth must already
    // be 0 when Save runs, or Save would just mark the batch dirty again.
    if (--batchDepth_ == 0 && batchDirty_) {
        batchDirty_ = false;
        Save();
    }
}

void FilePreferences::Save() {
    if (memoryOnly_) return;
    if (batchDepth_ > 0) {
        batchDirty_ = true;
        return;
    }
    std::string error;
    // The result also steers the setters: after a failed write they no longer skip an unchanged
    // value, so setting it again retries the disk.
    lastWriteOk_ = ReplaceFileDurably(path_, Serialize(entries_), error);
    if (!lastWriteOk_) log_.Write("preferences: " + error + "; the change is kept in memory only");
}

int FilePreferences::GetInt(std::string_view key) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return 0;
    // A key that holds a string reads as 0, just like a missing one; nothing is converted. HasKey
    // tells a missing key from a stored 0.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : 0;
}

std::string FilePreferences::GetString(std::string_view key) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return "";
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : "";
}

void FilePreferences::SetInt(std::string_view key, int value) {
    auto it = entries_.find(key);
    if (it != entries_.end() && lastWriteOk_) {
        // A string under this key gives a null pointer here, so the int replaces it and the entry
        // changes type.
        const int* v = std::get_if<int>(&it->second);
        if (v && *v == value) return;  // unchanged: the disk already has it
    }
    entries_.insert_or_assign(std::string(key), value);
    Save();
}

void FilePreferences::SetString(std::string_view key, std::string_view value) {
    auto it = entries_.find(key);
    if (it != entries_.end() && lastWriteOk_) {
        const std::string* v = std::get_if<std::string>(&it->second);
        if (v && *v == value) return;
    }
    entries_.insert_or_assign(std::string(key), std::string(value));
    Save();
}

bool FilePreferences::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

void FilePreferences::DeleteKey(std::string_view key) {
    auto it = entries_.find(key);
    // Deleting an unknown key changes nothing and costs no write.
    if (it == entries_.end()) return;
    entries_.erase(it);
    Save();
}

void FilePreferences::DeleteAll() {
    entries_.clear();
    Save();
}

}  // namespace platform::desktop
