// WriteFileSafely: whatever the name points at keeps being what it was, and a failure changes nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/fileio/safe_file_write.h"

namespace {

namespace fs = std::filesystem;

// Gives each test an empty directory of its own, with helpers to prepare files and look at them
// afterwards. WriteText passes a text to WriteFileSafely and keeps the reason of a failure in
// error, while tests that need to act in the middle of a write call WriteFileSafely with a
// function that fills the stream.
class SafeFileWriteTest : public ::testing::Test {
protected:
    // A directory per test and process: tests of other builds may run at the same time.
    SafeFileWriteTest()
        : dir(fs::path(::testing::TempDir()) /
              ("safe_write_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "_" + std::to_string(getpid()))) {
        // Anything left by an earlier run with the same process number would show up in Names().
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~SafeFileWriteTest() override { fs::remove_all(dir); }

    // Reads to the end of the file. A missing file gives an empty string, just as an empty one
    // does, and on a FIFO the open waits for a writer.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The stream is a temporary object, so the file is closed when the statement ends. An existing
    // file is truncated in place and keeps its mode and its hard links.
    static void Write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    // The names in the test's directory, to see that no temporary was left behind.
    std::set<std::string> Names() const {
        // Only the top level is listed, with hidden names included and the content of
        // subdirectories left out.
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
        return names;
    }

    bool WriteText(const fs::path& path, const std::string& text) {
        // Cleared first, so a reason seen afterwards comes from this call.
        error.clear();
        return WriteFileSafely(path.string(), text, error);
    }

    fs::path dir;
    std::string error;
};

TEST_F(SafeFileWriteTest, ARegularFileIsReplacedWholeAndKeepsItsPermissionBits) {
    const fs::path path = dir / "out.txt";
    Write(path, std::string(100000, 'x'));
    // Differs from the mode a new file usually gets, so a replacement that did not copy the bits
    // would be noticed.
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(WriteText(path, "new\n")) << error;
    EXPECT_EQ(Read(path), "new\n");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Names(), std::set<std::string>{"out.txt"});
}

TEST_F(SafeFileWriteTest, ANewFileGetsTheUsualPermissions) {
    // The mask is fixed for the test because the result depends on it: 0666 without the bits of
    // 022 is 0644. It belongs to the whole process and is put back afterwards.
    const mode_t mask = umask(022);
    ASSERT_TRUE(WriteText(dir / "new.txt", "text")) << error;
    umask(mask);
    EXPECT_EQ(Read(dir / "new.txt"), "text");
    EXPECT_EQ(fs::status(dir / "new.txt").permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                             fs::perms::group_read | fs::perms::others_read);
}

TEST_F(SafeFileWriteTest, ASymlinkStaysASymlinkAndItsTargetIsWritten) {
    fs::create_directories(dir / "elsewhere");
    const fs::path target = dir / "elsewhere" / "real.txt";
    Write(target, "old");
    // The link text is relative and is resolved from the folder of the link, not from the current
    // directory.
    fs::create_symlink("elsewhere/real.txt", dir / "link.txt");
    // A link to a name that does not exist yet creates that name.
    fs::create_symlink("elsewhere/fresh.txt", dir / "dangling.txt");

    ASSERT_TRUE(WriteText(dir / "link.txt", "new")) << error;
    ASSERT_TRUE(WriteText(dir / "dangling.txt", "fresh")) << error;
    // Renaming a new file onto the link's own name would have turned the link into a regular file.
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.txt"));
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(Read(dir / "elsewhere" / "fresh.txt"), "fresh");
    EXPECT_EQ(Names(), (std::set<std::string>{"dangling.txt", "elsewhere", "link.txt"}));
}

TEST_F(SafeFileWriteTest, AHardLinkedFileKeepsItsLinks) {
    const fs::path path = dir / "a.txt";
    Write(path, "old");
    fs::create_hard_link(path, dir / "b.txt");
    ASSERT_TRUE(WriteText(path, "new")) << error;
    // Replacing the file by a rename would give a.txt a new inode and leave the old text in b.txt,
    // so the new text here shows a rewrite in place.
    EXPECT_EQ(Read(dir / "b.txt"), "new");
    EXPECT_EQ(fs::hard_link_count(path), 2u);
    EXPECT_EQ(Names(), (std::set<std::string>{"a.txt", "b.txt"}));
}

TEST_F(SafeFileWriteTest, AFifoStaysAFifoAndItsReaderGetsTheText) {
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading blocks until a writer opens it, so the reader needs a thread of
    // its own.
    auto reader = std::async(std::launch::async, [&] { return Read(fifo); });
    ASSERT_TRUE(WriteText(fifo, "through the pipe")) << error;
    // The reader finishes at end of file, which it sees once the writing end is closed.
    EXPECT_EQ(reader.get(), "through the pipe");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(Names(), std::set<std::string>{"pipe"});
}

TEST_F(SafeFileWriteTest, AFifoWithoutReaderFailsInsteadOfBlocking) {
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // An ordinary open for writing would wait here until some reader came.
    EXPECT_FALSE(WriteText(fifo, "nobody listens"));
    EXPECT_EQ(error, "no process reads from it");
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(SafeFileWriteTest, ADeviceIsWrittenThroughAndStaysADevice) {
    ASSERT_TRUE(WriteText("/dev/null", "gone")) << error;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // A device that refuses the data is a failure with the device's reason.
    EXPECT_FALSE(WriteText("/dev/full", std::string(100000, 'x')));
    // On Linux every write to /dev/full fails with ENOSPC, and this is the system's text for it.
    EXPECT_EQ(error, "No space left on device");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(SafeFileWriteTest, ANameNearTheLengthLimitStillGetsATemporary) {
    // File names are commonly limited to 255 bytes. At 251 only four more fit and at 255 none, so
    // a temporary name made by adding a suffix to the full name would be too long.
    for (const std::size_t length : {200u, 251u, 255u}) {
        const fs::path path = dir / std::string(length, 'n');
        ASSERT_TRUE(WriteText(path, "long")) << length << ": " << error;
        EXPECT_EQ(Read(path), "long");
        // Removed in each round, so that anything found at the end is a leftover temporary.
        fs::remove(path);
    }
    EXPECT_TRUE(Names().empty());
}

TEST_F(SafeFileWriteTest, APlantedSymlinkAtATemporaryNameIsNeverWrittenThrough) {
    // Names a predictable temporary could have had, each a link to a file that must stay untouched.
    const fs::path victim = dir / "victim";
    // All four links lead to this file, so writing through any of them would change its text.
    Write(victim, "precious");
    const std::string pid = std::to_string(getpid());
    for (const std::string& name : std::vector<std::string>{"out.hex.part", "out.hex.tmp",
                                                            "out.hex." + pid + ".part", ".out.hex." + pid})
        fs::create_symlink(victim, dir / name);
    ASSERT_TRUE(WriteText(dir / "out.hex", "program")) << error;
    EXPECT_EQ(Read(victim), "precious");
    EXPECT_EQ(Read(dir / "out.hex"), "program");
    // Six names are the four links, victim and out.hex.
    EXPECT_EQ(Names().size(), 6u);
}

TEST_F(SafeFileWriteTest, AFailureLeavesTheTargetAndNoTemporary) {
    const fs::path path = dir / "kept.txt";
    Write(path, "old");
    // Writes part of the content and then reports failure by returning false; that part must not
    // reach the target.
    const auto failing = [](std::FILE* out) {
        std::fputs("half", out);
        return false;
    };
    EXPECT_FALSE(WriteFileSafely(path.string(), failing, error));
    EXPECT_EQ(Read(path), "old");

    fs::create_directories(dir / "folder");
    EXPECT_FALSE(WriteText(dir / "folder", "x"));
    EXPECT_EQ(error, "Is a directory");
    EXPECT_FALSE(WriteText(dir / "missing" / "x.txt", "x"));
    EXPECT_EQ(error, "No such file or directory");
    // Neither the failed write to kept.txt nor the one aimed at the folder leaves another name
    // behind.
    EXPECT_EQ(Names(), (std::set<std::string>{"folder", "kept.txt"}));
}

TEST_F(SafeFileWriteTest, AHardLinkedFileKeepsItsOldContentWhenTheNewOneDoesNotFit) {
    // The file size limit stands in for a full disk: it is lowered once the temporary is complete, so
    // only the rewrite of the target in place meets it.
    const fs::path path = dir / "h";
    Write(path, "precious\n");
    fs::create_hard_link(path, dir / "h2");
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // By default this signal ends the process when the limit is exceeded. Ignored, it lets the
    // write fail with EFBIG instead, which the test can observe.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    const auto filler = [&previous](std::FILE* out) {
        // The 8192 bytes are far above the later limit of 100, while the 9 bytes of the old
        // content stay below it and can still be put back.
        const std::string content(8192, 'n');
        const bool written =
            std::fwrite(content.data(), 1, content.size(), out) == content.size() && std::fflush(out) == 0;
        rlimit small = previous;
        // Only the soft limit is lowered; the hard limit stays, so the process may raise the soft
        // one again. The flush above comes first, since bytes still in the buffer would otherwise
        // meet the limit in the temporary.
        small.rlim_cur = 100;
        return written && setrlimit(RLIMIT_FSIZE, &small) == 0;
    };
    const bool written = WriteFileSafely(path.string(), filler, error);
    // Limit and signal handler are restored before any check, so that they affect neither the
    // later writes nor other tests.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(error, "File too large");
    EXPECT_EQ(Read(path), "precious\n");
    EXPECT_EQ(Read(dir / "h2"), "precious\n");
    EXPECT_EQ(Names(), (std::set<std::string>{"h", "h2"}));
    // A shorter content rewritten in place leaves nothing of the longer old one.
    Write(path, std::string(5000, 'o'));
    // The old content is 5000 bytes and the new one 5, so the file has to be cut to its new
    // length.
    ASSERT_TRUE(WriteText(path, "short")) << error;
    EXPECT_EQ(Read(dir / "h2"), "short");
}

TEST_F(SafeFileWriteTest, TheTemporaryIsPrivateUntilItsContentIsComplete) {
    const fs::path path = dir / "shared.txt";
    Write(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    mode_t whileFilling = 0;
    const auto filler = [&whileFilling](std::FILE* out) {
        struct stat st;
        // The open stream leads to the temporary through its descriptor, so its name need not be
        // known.
        if (fstat(fileno(out), &st) != 0) return false;
        // Keeps the permission bits and drops those for the file type.
        whileFilling = st.st_mode & 07777;
        return std::fputs("new", out) >= 0;
    };
    ASSERT_TRUE(WriteFileSafely(path.string(), filler, error)) << error;
    // The target is 0644, yet the temporary is readable by its owner alone while it is being
    // filled; the target's mode appears only in the finished file.
    EXPECT_EQ(whileFilling, 0600u);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                  fs::perms::group_read | fs::perms::others_read);
}

// A read-only file is refused to whoever may not write it and written by whoever may, as cp does.
TEST_F(SafeFileWriteTest, AReadOnlyFileIsReplacedOnlyByAUserWhoMayWriteIt) {
    const fs::path path = dir / "fixed.txt";
    Write(path, "kept");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // The folder lets anybody make the temporary: only the file's own bits may refuse the write.
    ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
    // Giving up root cannot be undone, so it happens in a child process. The child has its own
    // memory and reports by exit status: 0 for the expected refusal, 1 if the file was written, 2
    // for another reason and 3 if the user could not be changed.
    const auto writeAsUnprivileged = [&] {
        const pid_t child = fork();
        if (child == 0) {
            // Root is not bound by the permission bits, so it has to become another user first;
            // anyone else can try the write directly.
            if (geteuid() == 0 && setuid(65534) != 0) _exit(3);
            std::string reason;
            const bool written = WriteFileSafely(path.string(), std::string_view("new"), reason);
            // _exit() skips the exit handlers and buffered output that the child has inherited
            // from the test program.
            _exit(written ? 1 : reason == "Permission denied" ? 0 : 2);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    };
    const int status = writeAsUnprivileged();
    // The exit code means something only if the child ended normally and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Read(path), "kept");
    EXPECT_EQ(Names(), std::set<std::string>{"fixed.txt"});
    // This half needs root, the user who may write despite the mode 0444; the mode has to survive
    // the replacement.
    if (geteuid() == 0) {
        ASSERT_TRUE(WriteText(path, "root's")) << error;
        EXPECT_EQ(Read(path), "root's");
        EXPECT_EQ(fs::status(path).permissions(),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
}

TEST_F(SafeFileWriteTest, ASocketIsRefusedAsASocket) {
    const fs::path path = dir / "socket";
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    // Binding creates the socket's name in the directory, which is the target of the write below.
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_FALSE(WriteText(path, "x"));
    EXPECT_EQ(error, "it is a socket, not a file");
    EXPECT_TRUE(fs::is_socket(path));
    close(fd);
}

TEST_F(SafeFileWriteTest, AbandoningAWriteRemovesItsTemporaryAndOnlyThen) {
    // With no write under way there is nothing to abandon, and the call says so by returning
    // false.
    EXPECT_FALSE(AbandonFileWrite());
    const fs::path path = dir / "out.txt";
    Write(path, "old");
    bool writing = false;
    const auto filler = [&writing](std::FILE* out) {
        std::fputs("half", out);
        // Called while the temporary exists, so it returns true. WriteFileSafely then still gets
        // the filler's failure and has to finish although its temporary is already gone.
        writing = AbandonFileWrite();
        return false;
    };
    EXPECT_FALSE(WriteFileSafely(path.string(), filler, error));
    EXPECT_TRUE(writing);
    // The finished write must no longer count as one under way.
    EXPECT_FALSE(AbandonFileWrite());
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(Names(), std::set<std::string>{"out.txt"});
}

}  // namespace
