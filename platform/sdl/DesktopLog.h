#pragma once
// The log of a desktop run: every line goes to the log file once one is
// opened (one run per file; the previous run's log is kept as "<file>.old");
// Write's lines also go to stderr, Note's do not (progress notes and raw data
// stay off the terminal, which shows the start line and real warnings).
// Lines from before the file opened are written to it when it opens; without
// a file, Note's lines go to stderr too. Safe to call from any thread.
//
// A flood cannot fill the disk or drown the log: the same line written again
// and again is shown kRepeatShown times, then counted, and the count is
// written ("… and 9,999 more like it") when another line comes or the log
// closes; and a file that reaches kMaxFileBytes is moved to "<file>.old" and
// the run goes on in a fresh one, so a run's log never takes more than twice
// that.
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/Services.h"

namespace platform::desktop {

class DesktopLog : public Log {
public:
    static constexpr long kMaxFileBytes = 4L << 20;
    static constexpr int kRepeatShown = 3;

    // The terminal is the stderr of the moment the log is made, so that a
    // library's output caught while a device opens does not catch ours.
    DesktopLog();
    ~DesktopLog() override;
    DesktopLog(const DesktopLog&) = delete;
    DesktopLog& operator=(const DesktopLog&) = delete;

    // Starts writing to `path` as well. Returns false (and says so on stderr)
    // when the file cannot be opened; stderr logging goes on.
    bool OpenFile(const std::string& path);
    void Write(std::string_view line) override;
    void Note(std::string_view line) override;
    void SetEcho(bool toStderr) { echo_ = toStderr; }

private:
    void Line(std::string_view line, bool terminal);
    void Emit(std::string_view line, bool terminal);
    void EndRepeat();

    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    std::string path_;
    long fileBytes_ = 0;
    bool echo_ = true;
    std::string last_;
    int lastShown_ = 0;
    long long lastMore_ = 0;
    bool lastTerminal_ = true;
    bool noFile_ = false;       // the file could not be opened: everything to stderr
    std::FILE* terminal_ = stderr;
    std::string early_;         // lines before the file opened
};

}  // namespace platform::desktop
