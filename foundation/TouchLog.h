#pragma once
// --- The touch log
// What `--record` writes and `--input` replays, in the game and in the
// simulator alike: a seed and its touch log reproduce a run. A line-based
// text (play/InputFile.h): blank lines and everything after '#'
// are ignored; a malformed log is rejected as a whole with one line naming
// the file, the line number and the problem.
//
// One touch per line, frames in non-decreasing order:
//   FRAME down|drag|up X Y          e.g. "120 down 412.5 300"
// FRAME is the 0-based frame in which the touch is handled; X and Y are
// design coordinates (800 x 480, y down).
#include <string>
#include <string_view>
#include <vector>

#include "foundation/InputFile.h"

namespace touchlog {

enum class TouchKind { Down, Drag, Up };

struct TouchEvent {
    long frame = 0;
    TouchKind kind = TouchKind::Down;
    float x = 0, y = 0;     // design coordinates
};

const char* TouchKindName(TouchKind kind);

// Parses a whole touch log. `source` names the file in errors.
bool ParseTouchLog(std::string_view text, std::string_view source, std::vector<TouchEvent>& out, std::string& error);
// One line of a touch log (with its newline), numbers written so that they
// read back exactly.
std::string FormatTouch(const TouchEvent& e);

}  // namespace touchlog
