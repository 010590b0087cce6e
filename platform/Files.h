#pragma once
// --- Files from outside
// Reading a file the player or a tool hands the game (preferences, touch
// logs, setups, the host's cloud copy), and replacing a file so that a crash
// leaves the old or the new contents. POSIX only; the desktop backend and the
// tools use it.
//
// ReadRegularFile refuses anything but a regular file before it opens it, and
// opens without blocking, so a FIFO, a device (/dev/zero) or a folder never
// stalls or floods the reader; a file larger than `maxBytes` is refused with
// its size named. Errors are one clause ("is a FIFO, not a regular file",
// "Permission denied"), control bytes of the path shown as '?'.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

enum class FileRead { Ok, Missing, Failed };

FileRead ReadRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error);

// Writes "<path>.tmp", flushes it, renames it over `path` and flushes the
// folder so the rename itself survives a power cut. On failure the temporary
// is removed and `error` says which step failed.
bool ReplaceFileDurably(const std::string& path, std::string_view bytes, std::string& error, int mode = 0600);

// Writes an output the player asked for (a screenshot, a touch log) to
// `path`, created or emptied, with every write and the final flush and close
// checked, so a full disk is an error and never a cut file taken for a good
// one. Refuses a FIFO (which would wait for a reader) and a folder; a
// character device such as /dev/null is written as it is. On failure a
// regular file that was made is removed and `error` is one clause.
bool WriteOutputFile(const std::string& path, std::string_view bytes, std::string& error);

// Refuses at once an output path WriteOutputFile would refuse (an existing
// FIFO, folder or socket), so a long run does not end in a failed write.
bool OutputPathUsable(const std::string& path, std::string& error);

// `text` with control bytes and DEL as '?' and cut to `max` bytes ("..."
// marks the cut): safe to put in a log line or an error message.
std::string Printable(std::string_view text, size_t max = 200);

// "12 MB", "640 KB", "900 bytes".
std::string SizeText(unsigned long long bytes);

}  // namespace platform

namespace platform {

// An exclusive lock on a folder, held while the object lives (and released by
// the system when the process dies, however it dies): the file "<folder>/
// broadside.lock" locked with flock, holding the owner's process id.
class FolderLock {
public:
    enum class Result { Taken, Busy, Failed };
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Busy: another process holds it (`detail` names its process when known).
    // Failed: the lock file cannot be made (`detail` says why).
    Result Take(const std::string& folder, std::string& detail);
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace platform
