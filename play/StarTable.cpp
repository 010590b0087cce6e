/*
 * Plays a level repeatedly with the human-like player, reads target, outcome and points back from
 * each run's final JSON line, and turns the sorted winning points into two star thresholds;
 * FormatStarRow prints the result as one table row.
 */
#include "play/StarTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "play/Json.h"
#include "play/Simulator.h"

namespace sim {

namespace {

// The 1e-9 keeps rounding noise from lifting an exact ten: 4200 stays 4200, while 4201 gives 4210.
int UpToTens(double points) { return static_cast<int>(std::ceil(points / 10 - 1e-9)) * 10; }

}  // namespace

StarRow MeasureStars(const std::string& level, int seeds) {
    StarRow row;
    row.level = level;
    std::vector<double> won;
    for (int seed = 1; seed <= seeds; ++seed) {
        Options o;
        o.level = level;
        o.seed = static_cast<uint64_t>(seed);
        o.bot = true;
        o.human = true;
        Simulator s(o);
        std::ostringstream out;
        std::string error;
        // A run that fails, or whose line does not parse, counts neither as played nor as won.
        if (s.Run(out, error) != Simulator::Status::Ok) continue;
        JsonValue v;
        if (!JsonReader::Parse(s.finalLine(), v)) continue;
        ++row.runs;
        row.target = static_cast<int>(v["target"].number);
        if (v["outcome"].text == "won") won.push_back(v["points"].number);
    }
    row.wins = static_cast<int>(won.size());
    std::sort(won.begin(), won.end());
    if (row.wins >= kMinWins) {
        const size_t n = won.size();
        const double median = n % 2 ? won[n / 2] : (won[n / 2 - 1] + won[n / 2]) / 2;
        // With 5 wins the rank is 5, the best run; with 20 it is 17, so won[16].
        const size_t rank = static_cast<size_t>(std::ceil(0.85 * static_cast<double>(n)));
        row.twoStars = UpToTens(median);
        row.threeStars = UpToTens(won[rank - 1]);
    } else {
        row.twoStars = UpToTens(1.5 * row.target);
        row.threeStars = UpToTens(2.0 * row.target);
    }
    // Two stars never cost less than the target, and three cost at least 10 points more than two.
    row.twoStars = std::max(row.twoStars, UpToTens(row.target));
    row.threeStars = std::max(row.threeStars, row.twoStars + 10);
    return row;
}

std::string FormatStarRow(const StarRow& row) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "        {\"%s\", %d, %d, %d, %d},", row.level.c_str(), row.target, row.wins,
                  row.twoStars, row.threeStars);
    return buffer;
}

}  // namespace sim
