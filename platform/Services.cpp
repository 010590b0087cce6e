/*
 * Produces repeatable random numbers, and keeps log lines, preferences and audio requests in
 * memory for later inspection. Random draws go through Next, which advances the four words filled
 * by Seed. Preference changes pass through Wrote, which counts a write at once or leaves it to the
 * EndBatch closing the outermost batch. Clip ids are positions in clipNames, so LoadClip must come
 * before a play that is to be recorded by name.
 */
#include "platform/Services.h"

#include <cstdio>

namespace platform {

// --- Random: xoshiro256** seeded through splitmix64.

void Random::Seed(uint64_t seed) {
    uint64_t z = seed;
    for (auto& s : s_) {
        // The step gives each word a different z and the mixing below is reversible, so the four
        // words differ. At most one can be zero, which keeps the generator off the all-zero state
        // it could never leave.
        z += 0x9E3779B97F4A7C15ull;
        uint64_t x = z;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        s = x ^ (x >> 31);
    }
}

uint64_t Random::Next() {
    auto rotl = [](uint64_t x, int k) { return (x << k) | (x >> (64 - k)); };
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, since INT_MAX - INT_MIN overflows int. For a span of 10, limit ends in 610
    // and the six highest draws are redrawn.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = Next();
    while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

// The top 24 bits fit a float exactly, so the largest result is 16777215/16777216, below 1.
float Random::Value() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }

// Dividing by 2^24 - 1 lets the fraction reach 1, and so max.
float Random::Range(float min, float max) { return min + (max - min) * (static_cast<float>(Next() >> 40) / static_cast<float>((1ull << 24) - 1)); }

// --- Log

void MemoryLog::Write(std::string_view line) {
    lines.emplace_back(line);
    if (echo) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void MemoryLog::Note(std::string_view line) {
    notes.emplace_back(line);
    Write(line);
}

bool MemoryLog::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

int MemoryLog::Count(std::string_view fragment) const {
    int n = 0;
    for (auto& l : lines)
        if (l.find(fragment) != std::string::npos) ++n;
    return n;
}

// --- Preferences

int MemoryPreferences::GetInt(std::string_view key) const {
    auto it = ints.find(key);
    return it == ints.end() ? 0 : it->second;
}
void MemoryPreferences::SetInt(std::string_view key, int value) {
    ints.insert_or_assign(std::string(key), value);
    Wrote();
}
std::string MemoryPreferences::GetString(std::string_view key) const {
    auto it = strings.find(key);
    return it == strings.end() ? std::string() : it->second;
}
void MemoryPreferences::SetString(std::string_view key, std::string_view value) {
    strings.insert_or_assign(std::string(key), std::string(value));
    Wrote();
}
bool MemoryPreferences::HasKey(std::string_view key) const { return ints.count(key) || strings.count(key); }
// A key may sit in both maps, so both are searched. The call counts as a write even when neither
// holds it.
void MemoryPreferences::DeleteKey(std::string_view key) {
    if (auto it = ints.find(key); it != ints.end()) ints.erase(it);
    if (auto it = strings.find(key); it != strings.end()) strings.erase(it);
    Wrote();
}
void MemoryPreferences::DeleteAll() {
    ints.clear();
    strings.clear();
    Wrote();
}
void MemoryPreferences::Wrote() {
    if (batchDepth_ > 0)
        batchDirty_ = true;
    else
        ++writes;
}
void MemoryPreferences::EndBatch() {
    // An EndBatch without a BeginBatch is ignored. Three SetInt calls inside two nested batches
    // add one write, at the second EndBatch.
    if (batchDepth_ > 0 && --batchDepth_ == 0 && batchDirty_) {
        batchDirty_ = false;
        ++writes;
    }
}

// --- Recording audio

ClipId RecordingAudio::LoadClip(std::string_view name) {
    // Starts at 1 because entry 0 stands for no clip; a known name gets its earlier id back.
    for (size_t i = 1; i < clipNames.size(); ++i)
        if (clipNames[i] == name) return static_cast<ClipId>(i);
    clipNames.emplace_back(name);
    return static_cast<ClipId>(clipNames.size() - 1);
}
PlayerId RecordingAudio::CreatePlayer() { return ++players; }
void RecordingAudio::PlayOnce(PlayerId player, ClipId clip, float volume) {
    const std::string& name = clip > 0 && clip < static_cast<ClipId>(clipNames.size()) ? clipNames[clip] : clipNames[0];
    plays.push_back({player, name, volume});
    // Stays index for index with plays. A player never seen by SetMuted gets a false entry here.
    playMuted.push_back(muted[player]);
}
void RecordingAudio::SetMuted(PlayerId player, bool m) { muted[player] = m; }
void RecordingAudio::StopPlayer(PlayerId) {}
void RecordingAudio::PlayMusic(ClipId clip, float) {
    music = clip > 0 && clip < static_cast<ClipId>(clipNames.size()) ? clipNames[clip] : "";
}
void RecordingAudio::StopMusic() { music.clear(); }
void RecordingAudio::SetMusicMuted(bool m) { musicMuted = m; }

}  // namespace platform
