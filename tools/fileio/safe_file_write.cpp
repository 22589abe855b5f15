#include "tools/fileio/safe_file_write.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <random>
#include <thread>

namespace {

// More links in a row than this is a loop, as the system itself counts.
constexpr int kMaxLinks = 40;
// A FIFO gets this long to find a reader; after that the write fails instead of waiting for ever.
constexpr auto kReaderWait = std::chrono::seconds(5);
// A temporary name keeps at most this much of the target's name when the whole one is too long.
constexpr std::size_t kShortBaseLength = 32;

// The write in progress, for AbandonFileWrite: whether there is one, and the name of its temporary file
// while it exists (set before g_hasTemporary, cleared after it).
volatile std::sig_atomic_t g_writing = 0;
volatile std::sig_atomic_t g_hasTemporary = 0;
char g_temporary[PATH_MAX];

// Marks a write as in progress for as long as it lives.
class WriteInProgress {
public:
    WriteInProgress() { g_writing = 1; }
    ~WriteInProgress() {
        Forget();
        g_writing = 0;
    }
    WriteInProgress(const WriteInProgress&) = delete;
    WriteInProgress& operator=(const WriteInProgress&) = delete;
    static void Remember(const std::string& temporary) {
        if (temporary.size() >= sizeof g_temporary) return;
        std::memcpy(g_temporary, temporary.c_str(), temporary.size() + 1);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        g_hasTemporary = 1;
    }
    static void Forget() {
        g_hasTemporary = 0;
        std::atomic_signal_fence(std::memory_order_seq_cst);
    }
};

// SIGINT, SIGTERM and SIGHUP wait while it lives: a rewrite in place, once begun, is finished.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, signal);
        pthread_sigmask(SIG_BLOCK, &held, &m_previous);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t m_previous;
};

bool Fail(std::string& error, int code) {
    error = code == 0 ? "input/output error" : std::strerror(code);
    return false;
}

std::string Folder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name path leads to once every symlink on its last component is followed; it need not exist.
bool FollowLinks(std::string path, std::string& target, std::string& error) {
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            target = path;
            return true;
        }
        char link[PATH_MAX];
        const ssize_t n = readlink(path.c_str(), link, sizeof link - 1);
        if (n < 0) return Fail(error, errno);
        const std::string next(link, static_cast<std::size_t>(n));
        path = next[0] == '/' ? next : Folder(path) + "/" + next;
    }
    return Fail(error, ELOOP);
}

// Runs fill on an open descriptor, flushes, and with sync forces the data to the disk; then gives the
// file mode, unless it is kKeepMode. Closes fd.
constexpr mode_t kKeepMode = static_cast<mode_t>(-1);
bool Fill(int fd, const clFileFiller& fill, bool sync, mode_t mode, std::string& error) {
    std::FILE* out = fdopen(fd, "w");
    if (!out) {
        const int code = errno;
        close(fd);
        return Fail(error, code);
    }
    errno = 0;
    bool ok = fill(out) && std::fflush(out) == 0 && !std::ferror(out);
    int code = errno;
    if (ok && sync && fsync(fd) != 0) {
        ok = false;
        code = errno;
    }
    if (ok && mode != kKeepMode && fchmod(fd, mode) != 0) {
        ok = false;
        code = errno;
    }
    if (std::fclose(out) != 0 && ok) {
        ok = false;
        code = errno;
    }
    return ok || Fail(error, code);
}

// A device, a FIFO or a socket: written where it is. A FIFO without a reader would block the open for
// ever, so it is opened without waiting and given a few seconds to find one.
bool WriteThrough(const std::string& path, const clFileFiller& fill, std::string& error) {
    const auto deadline = std::chrono::steady_clock::now() + kReaderWait;
    int fd;
    while ((fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) < 0) {
        if (errno == ENXIO && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        if (errno != ENXIO) return Fail(error, errno);
        error = "no process reads from it";
        return false;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int code = errno;
        close(fd);
        return Fail(error, code);
    }
    return Fill(fd, fill, false, kKeepMode, error);
}

// Creates a file of a name nobody uses yet in folder, made from base, that only its owner may read: it
// gets its final permission bits once its content is complete. Returns the descriptor, or -1 with errno
// set.
int CreateTemporary(const std::string& folder, const std::string& base, std::string& name) {
    static std::mt19937 random(std::random_device{}());
    const std::string stem = folder + "/." + base + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = stem + std::to_string(getpid()) + "-" + std::to_string(random() % 1000000);
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The permission bits a new file gets: 0666 less the umask.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Copies the temporary's content into the target itself: the way to keep every hard link to it. The
// space the content needs is reserved before a byte of the target changes, so a full disk leaves the old
// content whole; the copy then overwrites it and cuts it to the new size.
bool CopyInto(const std::string& temporary, const std::string& target, std::string& error) {
    const int in = open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return Fail(error, errno);
    struct stat st;
    const int out = open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (out < 0 || fstat(in, &st) != 0) {
        const int code = errno;
        close(in);
        if (out >= 0) close(out);
        return Fail(error, code);
    }
    if (st.st_size > 0) {
        const int reserved = posix_fallocate(out, 0, st.st_size);
        if (reserved != 0) {
            close(in);
            close(out);
            return Fail(error, reserved);
        }
    }
    char buffer[65536];
    ssize_t n;
    bool ok = true;
    while (ok && (n = read(in, buffer, sizeof buffer)) != 0) {
        ok = n > 0 || errno == EINTR;
        for (ssize_t done = 0; ok && n > 0 && done < n;) {
            const ssize_t w = write(out, buffer + done, static_cast<std::size_t>(n - done));
            ok = w > 0 || (w < 0 && errno == EINTR);
            if (w > 0) done += w;
        }
    }
    int code = errno;
    if (ok && (ftruncate(out, st.st_size) != 0 || fsync(out) != 0)) {
        ok = false;
        code = errno;
    }
    close(in);
    close(out);
    return ok || Fail(error, code);
}

void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// A regular file, or a name not taken yet: a temporary beside it, renamed over it once complete.
bool Replace(const std::string& target, const clFileFiller& fill, std::string& error) {
    struct stat st;
    const bool exists = stat(target.c_str(), &st) == 0;
    // As cp: a file the user may not write is not replaced, even though the folder would allow it.
    if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return Fail(error, errno);
    const std::string folder = Folder(target);
    const std::string base = BaseName(target);
    std::string temporary;
    int fd = CreateTemporary(folder, base, temporary);
    if (fd < 0 && errno == ENAMETOOLONG)
        fd = CreateTemporary(folder, base.substr(0, kShortBaseLength), temporary);
    if (fd < 0) return Fail(error, errno);
    WriteInProgress::Remember(temporary);

    // Only root may give the file to another owner, so a refusal is no failure.
    [[maybe_unused]] const int owned = exists ? fchown(fd, st.st_uid, st.st_gid) : 0;
    const bool inPlace = exists && st.st_nlink > 1;
    // The temporary of a rewrite in place is never seen under the target's name: it keeps its bits.
    const mode_t mode = inPlace ? kKeepMode : exists ? st.st_mode & 07777 : NewFileMode();
    bool ok = Fill(fd, fill, true, mode, error);
    if (ok && inPlace) {
        const SignalsHeld held;
        ok = CopyInto(temporary, target, error);
        unlink(temporary.c_str());
        WriteInProgress::Forget();
    } else {
        if (ok && rename(temporary.c_str(), target.c_str()) != 0) ok = Fail(error, errno);
        if (!ok) unlink(temporary.c_str());
        WriteInProgress::Forget();
    }
    if (ok) SyncFolder(folder);
    return ok;
}

}  // namespace

bool WriteFileSafely(const std::string& path, const clFileFiller& fill, std::string& error) {
    if (path.empty()) return Fail(error, ENOENT);
    const WriteInProgress writing;
    struct stat st;
    // stat follows every link, also those that name no path (/dev/fd/N of a pipe).
    if (stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return Fail(error, EISDIR);
        if (S_ISSOCK(st.st_mode)) {
            error = "it is a socket, not a file";
            return false;
        }
        if (!S_ISREG(st.st_mode)) return WriteThrough(path, fill, error);
    }
    std::string target;
    return FollowLinks(path, target, error) && Replace(target, fill, error);
}

bool WriteFileSafely(const std::string& path, std::string_view content, std::string& error) {
    return WriteFileSafely(
        path,
        [content](std::FILE* out) {
            return std::fwrite(content.data(), 1, content.size(), out) == content.size();
        },
        error);
}

bool AbandonFileWrite() {
    if (g_hasTemporary) unlink(g_temporary);
    return g_writing != 0;
}
