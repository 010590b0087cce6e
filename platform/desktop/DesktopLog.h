#pragma once
// The log of a desktop run: every line goes to the log file once one is
// opened (one run per file; the previous run's log is kept as
// "<file>.old"); Write's lines also go to stderr, Note's do not (progress
// notes and raw data stay off the terminal). Before a file is open, Note's
// lines are kept and written to it when it opens. Safe from any thread.
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/Services.h"

namespace platform::desktop {

class DesktopLog : public Log {
public:
    DesktopLog() = default;
    ~DesktopLog() override;
    DesktopLog(const DesktopLog&) = delete;
    DesktopLog& operator=(const DesktopLog&) = delete;

    // Starts writing to `path` as well. Returns false (and says so on stderr)
    // when the file cannot be opened; stderr logging goes on.
    bool OpenFile(const std::string& path);
    void Write(std::string_view line) override;
    // The file only: the terminal stays quiet (one start line, real warnings).
    void Note(std::string_view line) override;
    void SetEcho(bool toStderr) { echo_ = toStderr; }

private:
    std::mutex mutex_;
    void ToFile(std::string_view line);
    std::FILE* file_ = nullptr;
    std::string early_;   // Note lines before the file opened
    bool echo_ = true;
    bool echoNotes_ = false;   // no file could be opened: everything to stderr
};

}  // namespace platform::desktop
