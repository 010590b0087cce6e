/*
 * Moves whole files between disk and memory with raw POSIX calls, and holds a per-folder lock.
 * Failures come back as a result value plus a text made from errno, so errno has to be read before
 * a later call such as close can overwrite it. The reader and the output writer check the file
 * type twice, by stat on the path and by fstat on the open descriptor, because the path can change
 * in between. A function that opens a descriptor closes it before returning, except when the lock
 * is taken: then the FolderLock object keeps it.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

std::string ErrnoText(int e) { return std::strerror(e); }

// Loops because write may accept only part of the bytes. On false, errno tells the caller why;
// empty input succeeds without a write.
bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A zero-byte write sets no errno, so EIO gives the caller something to report, and
        // returning avoids looping forever.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// "a/b.txt" gives "a", "b.txt" gives "." and "/b.txt" gives "/", so the result can always be
// opened as a folder.
std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

// The cut counts source bytes and the dots come on top: with max 200, a 250-byte text becomes 203
// bytes.
std::string Printable(std::string_view text, size_t max) {
    std::string out(text.substr(0, max));
    // The cast to unsigned keeps bytes from 0x80 up, as in UTF-8 text, from comparing as negative
    // and turning into '?'.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    if (text.size() > max) out += "...";
    return out;
}

// A unit is used from ten upwards and rounds down: 10239 stays "10239 bytes", 10240 becomes "10
// KB".
std::string SizeText(unsigned long long bytes) {
    if (bytes >= (10ull << 20)) return std::to_string(bytes >> 20) + " MB";
    if (bytes >= (10ull << 10)) return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes) + " bytes";
}

// `out` holds data only on Ok, and an empty file is Ok. Missing leaves `error` untouched.
FileRead ReadRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error) {
    out.clear();
    struct stat st {};
    // Look before opening: opening a FIFO for reading waits for a writer.
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return FileRead::Missing;
        error = ErrnoText(errno);
        return FileRead::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        error = std::string("is ") + KindOf(st.st_mode) + ", not a regular file";
        return FileRead::Failed;
    }
    // Without blocking, in case it was swapped for a FIFO since the look.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return FileRead::Missing;
        error = ErrnoText(errno);
        return FileRead::Failed;
    }
    // The reason is passed in as finished text, so the close here cannot change the errno it came
    // from.
    auto fail = [&](std::string why) {
        error = std::move(why);
        ::close(fd);
        out.clear();
        return FileRead::Failed;
    };
    if (::fstat(fd, &st) != 0) return fail(ErrnoText(errno));
    if (!S_ISREG(st.st_mode)) return fail(std::string("is ") + KindOf(st.st_mode) + ", not a regular file");
    const std::string limit = "the limit is " + SizeText(maxBytes);
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes)
        return fail("is " + SizeText(static_cast<unsigned long long>(st.st_size)) + ", too large (" + limit + ")");
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(ErrnoText(errno));
        }
        if (n == 0) break;
        // The size from fstat is only a snapshot, so the limit is checked again before each
        // append; a file of exactly maxBytes still passes.
        if (out.size() + static_cast<size_t>(n) > maxBytes) return fail("grew past the size limit while being read (" + limit + ")");
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return FileRead::Ok;
}

// Judges only the type of what exists and creates nothing; permission problems show up when the
// file is opened.
bool OutputPathUsable(const std::string& path, std::string& error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        error = ErrnoText(errno);
        return false;
    }
    if (S_ISREG(st.st_mode) || S_ISCHR(st.st_mode)) return true;
    error = std::string("is ") + KindOf(st.st_mode) + ", not a file to write";
    return false;
}

bool WriteOutputFile(const std::string& path, std::string_view bytes, std::string& error) {
    if (!OutputPathUsable(path, error)) return false;
    // Without blocking: swapped for a FIFO since the look, it fails at once.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0) {
        error = ErrnoText(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode))) {
        error = std::string("is ") + KindOf(st.st_mode) + ", not a file to write";
        ::close(fd);
        return false;
    }
    // A character device skips fsync, which it may not support, and is not unlinked on failure,
    // since that would remove the device node.
    const bool regular = S_ISREG(st.st_mode);
    // A regular file is flushed to the disk before success is claimed: some
    // file systems report a full disk only then.
    bool ok = WriteAll(fd, bytes) && (!regular || ::fsync(fd) == 0);
    // Saved before close, which may change errno. If close itself fails, its own error is reported
    // instead.
    const int writeErr = errno;
    const bool closed = ::close(fd) == 0;
    if (ok && !closed) ok = false;
    if (!ok) {
        error = ErrnoText(closed ? writeErr : errno);
        if (regular) ::unlink(path.c_str());
        return false;
    }
    return true;
}

// The temporary sits beside the target so the rename stays within one file system and swaps the
// name atomically. Its data is flushed first; otherwise a crash could leave the new name on
// incomplete contents. The temporary's name is fixed, so two writers of one path must not run at
// once.
bool ReplaceFileDurably(const std::string& path, std::string_view bytes, std::string& error, int mode) {
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, static_cast<mode_t>(mode));
    if (fd < 0) {
        error = "cannot create " + Printable(tmp) + ": " + ErrnoText(errno);
        return false;
    }
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        error = "cannot write " + Printable(tmp) + ": " + ErrnoText(errno);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        error = "cannot write " + Printable(tmp) + ": " + ErrnoText(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + Printable(path) + ": " + ErrnoText(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    // Flushing the folder is best effort: the new contents are already in place, so a failure here
    // does not change the result.
    int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace platform

#include <sys/file.h>

namespace platform {

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);   // closing releases the lock
}

// flock ties the lock to this open file, so a second Take on the same folder gets Busy even within
// one process. O_CLOEXEC keeps a program started by exec from inheriting the descriptor and with
// it the lock.
FolderLock::Result FolderLock::Take(const std::string& folder, std::string& detail) {
    const std::string path = folder + "/broadside.lock";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        detail = "cannot open " + Printable(path) + ": " + ErrnoText(errno);
        return Result::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        detail = Printable(path) + " is not a regular file";
        ::close(fd);
        return Result::Failed;
    }
    if (st.st_uid != ::geteuid()) {
        // Someone else's lock file: another user may be holding this folder.
        detail = Printable(path) + " belongs to another user";
        ::close(fd);
        return Result::Failed;
    }
    int r;
    while ((r = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (r != 0) {
        const int e = errno;
        if (e == EWOULDBLOCK) {
            char buf[32] = {};
            const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
            std::string text(buf, n > 0 ? static_cast<size_t>(n) : 0);
            while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
            // Only a short run of digits counts as a process id: "4321\n" gives "process 4321".
            // Anything else, such as a file the holder has not filled yet, leaves `detail` empty,
            // and the result is still Busy.
            detail = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos && text.size() < 12
                         ? "process " + text
                         : "";
            ::close(fd);
            return Result::Busy;
        }
        detail = "cannot lock " + Printable(path) + ": " + ErrnoText(e);
        ::close(fd);
        return Result::Failed;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Written only once the lock is held, so a process that loses never overwrites the holder's
    // id. Without the truncation, "77\n" over "12345\n" would leave "77\n45\n". A failed write is
    // ignored because the lock does not depend on the text.
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    fd_ = fd;
    return Result::Taken;
}

}  // namespace platform
