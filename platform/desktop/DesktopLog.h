#pragma once
// The log of a desktop run: every line goes to stderr and, once a file is
// opened, to that file too (one run per file; the previous run's log is kept
// as "<file>.old"). Safe to call from any thread.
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
    void SetEcho(bool toStderr) { echo_ = toStderr; }

private:
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    bool echo_ = true;
};

}  // namespace platform::desktop
