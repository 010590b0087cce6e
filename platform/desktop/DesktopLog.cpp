/*
 * Keeps a run's log lines in memory until OpenFile succeeds, then writes that backlog without time
 * stamps and stamps later lines as ToFile adds them. One mutex guards the file handle and the
 * backlog, so lines from several threads stay whole.
 */
#include "platform/desktop/DesktopLog.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <sys/time.h>

namespace platform::desktop {

DesktopLog::~DesktopLog() {
    if (file_) std::fclose(file_);
}

bool DesktopLog::OpenFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (file_) std::fclose(file_);
    // Must come before the open, because mode "w" empties an existing file.
    std::rename(path.c_str(), (path + ".old").c_str());
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        std::fprintf(stderr, "log: cannot open %s: %s; logging to stderr only\n", path.c_str(), std::strerror(errno));
        echoNotes_ = true;
        return false;
    }
    if (!early_.empty()) {
        std::fwrite(early_.data(), 1, early_.size(), file_);
        std::fflush(file_);
        early_.clear();
    }
    return true;
}

void DesktopLog::Note(std::string_view line) {
    std::lock_guard lock(mutex_);
    if (echoNotes_) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (file_) {
        ToFile(line);
    } else if (early_.size() < 65536) {
        // The size is tested before the append, so the last accepted line may carry the backlog
        // past 65536 bytes; later lines are not kept.
        early_.append(line);
        early_.push_back('\n');
    }
}

void DesktopLog::Write(std::string_view line) {
    std::lock_guard lock(mutex_);
    if (echo_) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (file_) {
        ToFile(line);
    } else if (early_.size() < 65536) {
        early_.append(line);
        early_.push_back('\n');
    }
}

// The caller holds mutex_ and has checked that file_ is not null.
void DesktopLog::ToFile(std::string_view line) {
    {
        // The file gets the wall-clock time so a player's report can be matched to events.
        timeval tv{};
        gettimeofday(&tv, nullptr);
        tm local{};
        localtime_r(&tv.tv_sec, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local);
        std::fprintf(file_, "%s.%03d ", stamp, static_cast<int>(tv.tv_usec / 1000));
        std::fwrite(line.data(), 1, line.size(), file_);
        std::fputc('\n', file_);
        // Flushing each line keeps it if the process dies right after.
        std::fflush(file_);
    }
}

}  // namespace platform::desktop
