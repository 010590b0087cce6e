/*
 * Counts losses in a row on one level and marks levels whose best win was a calm one. Both are
 * read from the preference store on first use, kept in static fields and written back after a
 * counted result. Without a bound engine the counting works in memory only.
 */
#include "flow/CalmSeas.h"

#include <string>

#include "flow/GameData.h"
#include "flow/LevelConfig.h"
#include "platform/Engine.h"
#include "platform/Numbers.h"

namespace {

platform::PreferenceStore* Store() {
    platform::Engine* e = GameData::BoundEngine();
    return e ? &e->prefs() : nullptr;
}

// Entries that are not 0 or 1, or that the text does not reach, stay 0: with a total of 4, "1|x|1"
// gives 1, 0, 1, 0.
std::vector<int> ReadFlags(const std::string& text, size_t total) {
    std::vector<int> flags(total, 0);
    size_t i = 0, start = 0;
    while (i < total && start <= text.size()) {
        const size_t bar = text.find('|', start);
        const std::string part = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        int v = 0;
        if (platform::ParseWholeIn(part, v, 0, 1)) flags[i] = v;
        ++i;
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return flags;
}

}  // namespace

void CalmSeas::Load() {
    if (loaded_) return;
    loaded_ = true;
    const size_t total = static_cast<size_t>(std::max(LevelConfig::total_level, 0));
    calm_.assign(total, 0);
    runLevel_ = runLosses_ = 0;
    platform::PreferenceStore* prefs = Store();
    if (!prefs) return;
    calm_ = ReadFlags(prefs->GetString("calmLevelString"), total);
    const std::string run = prefs->GetString("calmLossRun");
    const size_t comma = run.find(',');
    int lev = 0, losses = 0;
    // Both halves must be valid or there is no run. The "0,0" written after a win fails here, as
    // levels start at 1.
    if (comma != std::string::npos && platform::ParseWholeIn(run.substr(0, comma), lev, 1, LevelConfig::total_level) &&
        platform::ParseWholeIn(run.substr(comma + 1), losses, 0, 1000)) {
        runLevel_ = lev;
        runLosses_ = losses;
    }
}

void CalmSeas::NoteResult(int lev, bool won, bool calm) {
    Load();
    if (lev < 1 || lev > static_cast<int>(calm_.size())) return;
    if (won) {
        runLevel_ = runLosses_ = 0;
        int& mark = calm_[static_cast<size_t>(lev - 1)];
        // Call this before the win's stars are saved: a calm win is marked only while the level
        // has no stars, and the new ones would look like an earlier win.
        if (!calm) mark = 0;
        else if (GameData::getStarOfLevel(lev) == 0) mark = 1;
    } else {
        // Two losses on level 3, then one on level 4, leave a run of one on level 4.
        if (runLevel_ != lev) runLosses_ = 0;
        runLevel_ = lev;
        runLosses_ += 1;
    }
    if (platform::PreferenceStore* prefs = Store()) {
        prefs->SetString("calmLossRun", std::to_string(runLevel_) + "," + std::to_string(runLosses_));
        prefs->SetString("calmLevelString", GameData::JoinList(calm_));
    }
}

bool CalmSeas::Offered(int lev) {
    Load();
    return lev >= 1 && runLevel_ == lev && runLosses_ >= kLossesBeforeOffer;
}

bool CalmSeas::BestIsCalm(int lev) {
    Load();
    return lev >= 1 && lev <= static_cast<int>(calm_.size()) && calm_[static_cast<size_t>(lev - 1)] == 1;
}

// Clears memory only; the stored keys stay.
void CalmSeas::Reset() {
    loaded_ = false;
    nextTry = false;
    runLevel_ = runLosses_ = 0;
    calm_.clear();
}
