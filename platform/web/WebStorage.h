#pragma once
// --- Saved data in the browser
// The page mounts the browser's persistent storage (IndexedDB, through
// emscripten's IDBFS) at the data folder before the game starts, and the
// preference file lives there exactly as on the desktop (FilePreferences:
// the same format, check line and recovery of a damaged file). Every change
// is written through at once: the file is replaced in the page's file
// system and the folder is copied into IndexedDB in one transaction, so a tab
// killed at any moment keeps the old or the new file, never a mix.
//
// Copies are coalesced: a change while one is running starts one more copy
// when it ends.
#include <memory>
#include <string>

#include "platform/Services.h"

namespace platform::web {

// Copies the data folder into the browser's persistent storage (soon; the
// copy itself is asynchronous). Safe to call often.
void PersistData();

// A preference store that persists after every change.
class PersistentPreferences : public PreferenceStore {
public:
    explicit PersistentPreferences(PreferenceStore& inner) : inner_(inner) {}
    int GetInt(std::string_view key) const override { return inner_.GetInt(key); }
    void SetInt(std::string_view key, int value) override {
        inner_.SetInt(key, value);
        PersistData();
    }
    std::string GetString(std::string_view key) const override { return inner_.GetString(key); }
    void SetString(std::string_view key, std::string_view value) override {
        inner_.SetString(key, value);
        PersistData();
    }
    bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
    void DeleteKey(std::string_view key) override {
        inner_.DeleteKey(key);
        PersistData();
    }
    void DeleteAll() override {
        inner_.DeleteAll();
        PersistData();
    }
    // The inner store writes its file once at the batch's end; the copy into
    // the browser's storage is coalesced after it.
    void BeginBatch() override { inner_.BeginBatch(); }
    void EndBatch() override {
        inner_.EndBatch();
        PersistData();
    }

private:
    PreferenceStore& inner_;
};

}  // namespace platform::web
