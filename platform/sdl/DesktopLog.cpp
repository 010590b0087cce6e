/*
 * Writes log lines to a terminal stream and to a file, folding runs of equal lines into a count.
 * Write and Note both go through Line, which handles repeats under the mutex and passes what is to
 * be shown to Emit. Lines that come before OpenFile are held in memory and put at the head of the
 * file once it opens.
 */
#include "platform/sdl/DesktopLog.h"

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/Numbers.h"

namespace platform::desktop {

DesktopLog::DesktopLog() {
    // A duplicate descriptor gives the log a stream of its own, which can be buffered and closed
    // without touching stderr.
    const int fd = ::dup(STDERR_FILENO);
    if (fd < 0) return;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    if (std::FILE* f = ::fdopen(fd, "w")) {
        // Emit never flushes this stream, so line buffering is what brings each line out at its
        // newline.
        std::setvbuf(f, nullptr, _IOLBF, 0);
        terminal_ = f;
    } else {
        ::close(fd);
    }
}

DesktopLog::~DesktopLog() {
    std::lock_guard lock(mutex_);
    EndRepeat();
    if (file_) std::fclose(file_);
    if (terminal_ != stderr) std::fclose(terminal_);
}

bool DesktopLog::OpenFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (file_) std::fclose(file_);
    path_ = path;
    fileBytes_ = 0;
    // A failed rename is ignored, as there may be no earlier log yet.
    std::rename(path.c_str(), (path + ".old").c_str());
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        std::fprintf(stderr, "log: cannot open %s: %s; logging to stderr only\n", path.c_str(), std::strerror(errno));
        noFile_ = true;
        return false;
    }
    if (!early_.empty()) {
        std::fwrite(early_.data(), 1, early_.size(), file_);
        std::fflush(file_);
        fileBytes_ += static_cast<long>(early_.size());
        early_.clear();
    }
    return true;
}

void DesktopLog::Write(std::string_view line) { Line(line, true); }

void DesktopLog::Note(std::string_view line) { Line(line, false); }

void DesktopLog::Line(std::string_view line, bool terminal) {
    std::lock_guard lock(mutex_);
    if (line == last_ && terminal == lastTerminal_) {
        if (lastShown_ >= kRepeatShown) {
            ++lastMore_;
            return;
        }
        ++lastShown_;
    } else {
        // Must come before last_ and lastTerminal_ change: the count belongs to the old line and
        // goes where that line went.
        EndRepeat();
        last_.assign(line);
        lastTerminal_ = terminal;
        lastShown_ = 1;
    }
    Emit(line, terminal);
}

// Call with mutex_ held. It uses Emit, not Line, which would take the lock again. If kRepeatShown
// were 3, ten equal lines would give three and then "… and 7 more like it".
void DesktopLog::EndRepeat() {
    if (lastMore_ > 0) Emit("\u2026 and " + Thousands(lastMore_) + " more like it", lastTerminal_);
    lastMore_ = 0;
}

void DesktopLog::Emit(std::string_view line, bool terminal) {
    // Notes reach the terminal only once OpenFile has failed.
    if (echo_ && (terminal || noFile_)) {
        std::fwrite(line.data(), 1, line.size(), terminal_);
        std::fputc('\n', terminal_);
    }
    if (!file_) {
        // The size is tested before appending, so the last line held may run past 65536 bytes.
        if (!noFile_ && early_.size() < 65536) {
            early_.append(line);
            early_.push_back('\n');
        }
        return;
    }
    if (fileBytes_ >= kMaxFileBytes) {
        // Full: this part becomes "<file>.old" and the run goes on in a new file.
        std::fclose(file_);
        std::rename(path_.c_str(), (path_ + ".old").c_str());
        file_ = std::fopen(path_.c_str(), "w");
        fileBytes_ = 0;
        if (!file_) {
            std::fprintf(stderr, "log: cannot reopen %s: %s; logging to stderr only\n", path_.c_str(), std::strerror(errno));
            return;
        }
        const int n = std::fprintf(file_, "log: continued; the earlier lines of this run are in %s.old\n", path_.c_str());
        fileBytes_ += n > 0 ? n : 0;
    }
    // The file gets the wall-clock time so a player's report can be matched to events.
    timeval tv{};
    gettimeofday(&tv, nullptr);
    tm local{};
    localtime_r(&tv.tv_sec, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local);
    // Microseconds are cut to milliseconds: 45678 gives ".045".
    const int n = std::fprintf(file_, "%s.%03d ", stamp, static_cast<int>(tv.tv_usec / 1000));
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
    fileBytes_ += (n > 0 ? n : 0) + static_cast<long>(line.size()) + 1;
}

}  // namespace platform::desktop
