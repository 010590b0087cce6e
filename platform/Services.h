#pragma once
// --- Services the engine offers, as interfaces with in-memory versions for
// tests. The desktop backend provides the real ones.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// --- Game clock: seconds since start. Only the frame loop advances it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
};

// A clock moved by hand: tests and the simulator.
class ManualClock : public Clock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }
    void Set(double seconds) { now_ = seconds; }
private:
    double now_ = 0;
};

// --- Random source: one per run, seeded. The sequence depends only on the
// seed (own generator, no library distributions), so a seed replays a run.
class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t Next();                         // 64 random bits
    // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Fraction in [0, 1).
    float Value();
    // Float in [min, max].
    float Range(float min, float max);
private:
    uint64_t s_[4] = {};
};

// --- Log
class Log {
public:
    virtual ~Log() = default;
    // A line worth a player's eye: the desktop also shows it on the terminal.
    virtual void Write(std::string_view line) = 0;
    // A detail for the log file only (progress notes, raw saved data): the
    // desktop keeps it off the terminal. Elsewhere the same as Write.
    virtual void Note(std::string_view line) { Write(line); }
};

// Keeps every line (tests read them); optionally echoes to stderr.
class MemoryLog : public Log {
public:
    void Write(std::string_view line) override;
    // Notes are lines too; they are also kept apart (what stays off a terminal).
    void Note(std::string_view line) override;
    std::vector<std::string> lines;
    std::vector<std::string> notes;
    bool echo = false;
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
};

// --- Preference store: integers and strings by key; missing int 0, missing string "".
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual int GetInt(std::string_view key) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual std::string GetString(std::string_view key) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Changes between BeginBatch and its EndBatch reach lasting storage
    // together, in one write at EndBatch: a kill in between loses all of them
    // or none. Batches nest; the outermost EndBatch writes. A store that
    // writes nothing through has nothing to do.
    virtual void BeginBatch() {}
    virtual void EndBatch() {}
};

// One batch of changes for as long as it lives.
class PreferenceBatch {
public:
    explicit PreferenceBatch(PreferenceStore& store) : store_(store) { store_.BeginBatch(); }
    ~PreferenceBatch() { store_.EndBatch(); }
    PreferenceBatch(const PreferenceBatch&) = delete;
    PreferenceBatch& operator=(const PreferenceBatch&) = delete;

private:
    PreferenceStore& store_;
};

class MemoryPreferences : public PreferenceStore {
public:
    int GetInt(std::string_view key) const override;
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void BeginBatch() override { ++batchDepth_; }
    void EndBatch() override;
    // Every stored entry, ints and strings alike (as text), for tests and files.
    std::map<std::string, int, std::less<>> ints;
    std::map<std::string, std::string, std::less<>> strings;
    // The writes a store on disk would make: one per change outside a batch,
    // one per batch with changes (tests count them).
    int writes = 0;

private:
    void Wrote();
    int batchDepth_ = 0;
    bool batchDirty_ = false;
};

// --- Audio: players play clips once at a volume (plays overlap) and can be
// muted; one looping music source.
using ClipId = int;       // 0 = no clip
using PlayerId = int;

class Audio {
public:
    virtual ~Audio() = default;
    // Finds a clip by asset name (e.g. "pop"); 0 and one log line when unknown.
    virtual ClipId LoadClip(std::string_view name) = 0;
    virtual PlayerId CreatePlayer() = 0;
    virtual void PlayOnce(PlayerId player, ClipId clip, float volume) = 0;
    virtual void SetMuted(PlayerId player, bool muted) = 0;
    virtual void StopPlayer(PlayerId player) = 0;
    virtual void PlayMusic(ClipId clip, float volume) = 0;   // loops
    virtual void StopMusic() = 0;
    virtual void SetMusicMuted(bool muted) = 0;
    // The looping music's volume (0 ... 1) from now on, while it plays or later.
    virtual void SetMusicVolume(float volume) { (void)volume; }
};

// Records every request: tests and headless runs.
class RecordingAudio : public Audio {
public:
    struct Play { PlayerId player; std::string clip; float volume; };
    ClipId LoadClip(std::string_view name) override;
    PlayerId CreatePlayer() override;
    void PlayOnce(PlayerId player, ClipId clip, float volume) override;
    void SetMuted(PlayerId player, bool muted) override;
    void StopPlayer(PlayerId player) override;
    void PlayMusic(ClipId clip, float volume) override;
    void StopMusic() override;
    void SetMusicMuted(bool muted) override;
    void SetMusicVolume(float volume) override { musicVolume = volume; }

    std::vector<Play> plays;                 // muted players' plays are recorded with muted=true below
    std::vector<bool> playMuted;
    std::vector<std::string> clipNames{""};  // index = ClipId
    std::map<PlayerId, bool> muted;
    std::string music;                       // clip name looping, "" = none
    bool musicMuted = false;
    float musicVolume = -1;                  // last SetMusicVolume (-1: never set)
    int players = 0;
};

// --- Host activity: receives "onEvent" with two strings. Its answers come
// back through Engine::PostHostAnswer, from any thread.
class HostActivity {
public:
    virtual ~HostActivity() = default;
    virtual void OnEvent(std::string_view event, std::string_view arg) = 0;
};

class RecordingHost : public HostActivity {
public:
    void OnEvent(std::string_view event, std::string_view arg) override { events.push_back({std::string(event), std::string(arg)}); }
    std::vector<std::pair<std::string, std::string>> events;
};

// --- Picture download: asynchronous; the result arrives on the game thread.
struct Picture {
    bool ok = false;
    std::string error;           // why it failed (ok = false)
    std::string texture;         // texture name registered with the renderer (ok = true)
    int width = 0, height = 0;
};

class PictureDownloader {
public:
    virtual ~PictureDownloader() = default;
    // `done` is called later on the game thread, exactly once.
    virtual void Fetch(const std::string& url, std::function<void(const Picture&)> done) = 0;
};

}  // namespace platform
