/*
 * Reads touch logs into events and writes single events back as log lines. ParseTouchLog checks
 * the field count, the frame, its order, the kind and the position, and the first failed check
 * sets the error and gives up on the log. FormatTouch writes the four fields in the order the
 * parser expects, so its lines can be read back.
 */
#include "foundation/TouchLog.h"

#include <cmath>

#include "platform/Numbers.h"

namespace touchlog {

const char* TouchKindName(TouchKind kind) {
    switch (kind) {
        case TouchKind::Down: return "down";
        case TouchKind::Drag: return "drag";
        case TouchKind::Up: return "up";
    }
    // Reached only by a value outside the enum, which ParseTouchLog never stores.
    return "?";
}

bool ParseTouchLog(std::string_view text, std::string_view source, std::vector<TouchEvent>& out, std::string& error) {
    out.clear();
    long lastFrame = 0;
    return ForEachLine(text, [&](int line, const std::vector<std::string_view>& w) {
        if (w.size() != 4) {
            error = Where(source, line) + "expected 'FRAME down|drag|up X Y', got " + std::to_string(w.size()) + " fields";
            return false;
        }
        TouchEvent e;
        if (!platform::ParseWhole(w[0], e.frame) || e.frame < 0) {
            error = Where(source, line) + "frame " + Quoted(w[0]) + " is not a whole number 0 or above";
            return false;
        }
        // An equal frame passes, so several touches can share one: after frame 120 another 120 is
        // taken and 119 is refused.
        if (e.frame < lastFrame) {
            error = Where(source, line) + "frame " + std::to_string(e.frame) + " comes before frame " +
                    std::to_string(lastFrame) + " of an earlier line";
            return false;
        }
        if (w[1] == "down") e.kind = TouchKind::Down;
        else if (w[1] == "drag") e.kind = TouchKind::Drag;
        else if (w[1] == "up") e.kind = TouchKind::Up;
        else {
            error = Where(source, line) + "touch " + Quoted(w[1]) + " is none of down, drag, up";
            return false;
        }
        // isfinite turns down an infinity or NaN should the number parser let one through.
        auto position = [](std::string_view s, float& v) { return platform::ParseWhole(s, v) && std::isfinite(v); };
        if (!position(w[2], e.x) || !position(w[3], e.y)) {
            error = Where(source, line) + "position " + Quoted(std::string(w[2]) + " " + std::string(w[3])) +
                    " is not two numbers";
            return false;
        }
        lastFrame = e.frame;
        out.push_back(e);
        return true;
    });
}

std::string FormatTouch(const TouchEvent& e) {
    // Put together by appending: optimised builds stay free of the
    // compiler's false overflow warning.
    char number[48];
    // The buffer serves both numbers in turn: x is copied into the line before y overwrites it.
    std::string line = std::to_string(e.frame);
    line += ' ';
    line += TouchKindName(e.kind);
    line += ' ';
    line.append(number, platform::FormatNumber(number, number + sizeof number, e.x));
    line += ' ';
    line.append(number, platform::FormatNumber(number, number + sizeof number, e.y));
    line += '\n';
    return line;
}

}  // namespace touchlog
