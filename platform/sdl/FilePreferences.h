#pragma once
// --- The durable preference store
// One file holds every key. Each change rewrites it through a crash-safe
// replace (write "<file>.tmp", fsync it, rename it over the file, fsync the
// folder), so a kill or power cut at any moment leaves either the old or the
// new contents on disk, never a mix.
//
// File format (text, one entry per line, tokens separated by one space):
//   broadside-prefs 1
//   i <key> <decimal int>
//   s <key> <value>
//   end <entry count> <crc32 of every byte before this line, 8 hex digits>
// Keys and values are escaped: every byte outside '!'..'~', and '%' itself,
// is written as %XX, so any byte (NUL, newline, space) survives the trip.
// A file that fails to parse or whose check line is wrong is logged, renamed
// to "<file>.damaged-N" for inspection and replaced by an empty store. A file
// that cannot be read at all (no permission, a folder, a FIFO, far too large)
// is not damaged: it is left where it is, untouched for the whole run, and the
// store lives in memory only (one log line says so).
#include <map>
#include <string>
#include <variant>

#include "platform/Services.h"

namespace platform::desktop {

class FilePreferences : public PreferenceStore {
public:
    // Loads `path` (a missing file is an empty store). `log` must outlive this.
    FilePreferences(std::string path, Log& log);

    int GetInt(std::string_view key) const override;
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void BeginBatch() override { ++batchDepth_; }
    void EndBatch() override;

    const std::string& path() const { return path_; }
    // False when the last write could not reach the disk (logged); the values
    // stay in memory and the next change tries again.
    bool lastWriteOk() const { return lastWriteOk_; }
    // True when the file could not be read: nothing is ever written to it.
    bool memoryOnly() const { return memoryOnly_; }

    // The file's text for these entries, and its parser (exposed for tests).
    using Entry = std::variant<int, std::string>;
    using Entries = std::map<std::string, Entry, std::less<>>;
    static std::string Serialize(const Entries& entries);
    // Returns false with a reason when the text is not a whole, valid store.
    static bool Parse(std::string_view text, Entries& out, std::string& why);

private:
    void Load();
    void Save();

    std::string path_;
    Log& log_;
    Entries entries_;
    bool lastWriteOk_ = true;
    bool memoryOnly_ = false;
    int batchDepth_ = 0;
    bool batchDirty_ = false;   // a change in the open batch waits for its end
};

}  // namespace platform::desktop
