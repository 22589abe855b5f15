// brontium-cli asm as a user runs it: files in, a HEX file or errors out, and the exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// What one run left behind. status is the exit status, or -1 when the shell did not exit normally,
// which cannot pass for an expected 0, 1 or 2.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test an empty directory of its own, where Write puts the sources and Run starts the
// command, so file names in arguments and messages stay relative.
class AsmCommand : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string(BRONTIUM_CLI).empty()) GTEST_SKIP() << "brontium-cli is not part of this build";
        // The process id keeps tests of other builds that run at the same time out of this directory.
        m_dir =
            fs::temp_directory_path() /
            ("asm_command_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "_" + std::to_string(getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        // TearDown runs after a skipped SetUp too, and m_dir is still empty then.
        if (!m_dir.empty()) fs::remove_all(m_dir);
    }

    fs::path Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is written out
        // before Run; binary mode keeps line ends as given.
        std::ofstream(m_dir / name, std::ios::binary) << text;
        return m_dir / name;
    }

    Outcome Run(const std::string& arguments) {
        const std::string command = std::string("cd '") + m_dir.string() + "' && '" + BRONTIUM_CLI +
                                    "' asm " + arguments + " > out.txt 2> err.txt";
        // system returns a wait status, from which the macros below take the exit status.
        const int raw = std::system(command.c_str());
        Outcome o{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(m_dir / "out.txt"),
                  ReadFile(m_dir / "err.txt")};
        // Otherwise a run whose cd failed would hand back the output of the run before.
        fs::remove(m_dir / "out.txt");
        fs::remove(m_dir / "err.txt");
        return o;
    }

    fs::path m_dir;
};

TEST_F(AsmCommand, WritesSourceDotHexOrTheNamedFileOrStandardOutput) {
    Write("prog.s", "start: JMP start\r\n");
    // JMP start is F3 00 00 at address 0; the checksum 0A brings 03 + F3 + 0A to 0x100, whose low
    // byte is 0.
    const std::string hex = ":03000000F300000A\n:00000001FF\n";

    Outcome o = Run("prog.s");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(ReadFile(m_dir / "prog.hex"), hex);

    o = Run("prog.s -o other.hex");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(ReadFile(m_dir / "other.hex"), hex);

    o = Run("prog.s -o -");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, hex);
    EXPECT_EQ(o.err, "");
}

TEST_F(AsmCommand, ErrorsNameFileLineAndColumnAndLeaveNoFile) {
    Write("bad.s", "; two mistakes\n        NOP\n        ADDQ R0, #5\n        JMP nowhere\n");
    // The three ways of naming the output share one directory, so a HEX file left by an earlier
    // run fails the checks too.
    for (const char* args : {"bad.s", "bad.s -o out.hex", "bad.s -o -"}) {
        const Outcome o = Run(args);
        EXPECT_EQ(o.status, 1) << args;
        EXPECT_EQ(o.err,
                  "bad.s:3:19: ADDQ adds 2, 1, -2 or -1; 5 is not one of them\n"
                  "bad.s:4:13: undefined label 'nowhere'\n")
            << args;
        EXPECT_EQ(o.out, "") << args;
        EXPECT_FALSE(fs::exists(m_dir / "bad.hex")) << args;
        EXPECT_FALSE(fs::exists(m_dir / "out.hex")) << args;
    }
}

TEST_F(AsmCommand, UnreadableSourceOrOverwritingItFailsWithStatusOne) {
    Outcome o = Run("missing.s");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "missing.s: cannot read the file: No such file or directory\n");

    // A source that already ends in .hex would be its own default output.
    Write("prog.hex", "NOP\n");
    o = Run("prog.hex");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "prog.hex: the output would overwrite the source; name another with -o\n");
    EXPECT_EQ(ReadFile(m_dir / "prog.hex"), "NOP\n");

    fs::create_directory(m_dir / "dir.s");
    o = Run("dir.s");
    EXPECT_EQ(o.status, 1);
    EXPECT_FALSE(fs::exists(m_dir / "dir.hex"));
}

TEST_F(AsmCommand, AWrongCommandLineIsAUsageError) {
    Write("prog.s", "NOP\n");
    // prog2.s does not exist, yet the status is 2 and not 1: a usage error comes before an
    // unreadable file.
    for (const char* args : {"", "prog.s -o", "prog.s --fast", "prog.s prog2.s"}) {
        const Outcome o = Run(args);
        EXPECT_EQ(o.status, 2) << args;
        EXPECT_NE(o.err.find("Usage:"), std::string::npos) << args;
    }
}

}  // namespace
