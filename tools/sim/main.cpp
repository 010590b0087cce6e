// broadside-sim: plays one level headless and prints JSON lines; see
// Options.cpp for the usage and tools/sim/README.md for the file formats.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "play/Options.h"
#include "play/Simulator.h"
#include "play/StarTable.h"

namespace {

int Fail(int code, const std::string& message) {
    // Control bytes of a file name or a value never reach the terminal as such.
    std::cerr << "broadside-sim: " << platform::Printable(message, 1000) << '\n';
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    sim::Options options;
    std::string error;
    if (!sim::ParseOptions(args, options, error)) return Fail(2, error);
    if (options.help) {
        std::cout << sim::Usage();
        return 0;
    }

    if (options.starPoints) {
        std::cout << sim::FormatStarRow(sim::MeasureStars(options.level)) << '\n';
        return 0;
    }
    sim::Simulator simulator(options);
    if (!simulator.LoadFiles(error)) return Fail(2, error);
    // Open the record file before playing, so a bad path fails at once.
    std::ofstream record;
    if (!options.recordPath.empty()) {
        record.open(options.recordPath, std::ios::binary | std::ios::trunc);
        if (!record) return Fail(2, "--record: cannot write '" + options.recordPath + "'");
    }
    switch (simulator.Run(std::cout, error)) {
        case sim::Simulator::Status::Ok: break;
        case sim::Simulator::Status::BadInput: return Fail(2, error);
        case sim::Simulator::Status::Failed: return Fail(1, error);
    }
    if (record.is_open()) {
        for (const touchlog::TouchEvent& t : simulator.touches()) record << touchlog::FormatTouch(t);
        record.flush();
        if (!record) return Fail(1, "--record: writing '" + options.recordPath + "' failed");
    }
    return 0;
}
