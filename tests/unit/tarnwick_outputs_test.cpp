// The built tarnwick in batch runs (no terminal, setsid) where a golden case cannot reach: outputs
// that cannot be written (a current directory it may not write in, a disk that is full through a
// link to /dev/full), a FIFO named as the input, and runs in a shell's while-read loop, which
// must leave the loop's input alone. A failure ends with its lines on standard error and exit
// code 1; what could be written stays written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/unit/colour_block_scan.h"

namespace {

namespace fs = std::filesystem;

class TarnwickOutputs : public testing::Test {
  protected:
    void SetUp() override {
        program_ = colour_block_test::BinFolder() / "tarnwick";
        if (!fs::exists(program_)) GTEST_SKIP() << "tarnwick is not built at " << program_;
        char pattern[] = "/tmp/tarnwick-outputs-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        if (dir_.empty()) return;
        fs::permissions(dir_, fs::perms::owner_all);
        fs::remove_all(dir_);
    }

    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The exit code; standard error goes to the file "err" beside the working directory.
    int Run(const std::string& args, const fs::path& cwd = {}) {
        const fs::path where = cwd.empty() ? dir_ : cwd;
        // A run that waits for nothing ends long before the time-out.
        const std::string command = "cd '" + where.string() + "' && timeout 20 setsid -w '" +
                                    program_.string() + "' " + args + " < /dev/null 2> '" +
                                    dir_.string() + ".err'";
        const int status = std::system(command.c_str());
        std::ifstream in(dir_.string() + ".err");
        err_ = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        fs::remove(dir_.string() + ".err");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path program_, dir_;
    std::string err_;
};

TEST_F(TarnwickOutputs, AnUnwritableDirectoryCannotTakeTheOutputs) {
    Write("doc.txt", "text\r\n");
    // Root writes in any directory of its own, but makes no files in /proc.
    fs::path cwd;
    if (::geteuid() == 0) {
        if (!fs::exists("/proc/self")) GTEST_SKIP() << "root, and no /proc to stand in";
        cwd = "/proc";
    } else {
        fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    }
    EXPECT_EQ(Run("'" + (dir_ / "doc.txt").string() + "' /M0,80,80 /R0", cwd), 1);
    EXPECT_EQ(err_, "Can't open .ODD & .EVN files\n");
}

TEST_F(TarnwickOutputs, AFullDiskIsAFailureAndTheOtherFileKeepsItsPages) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    std::string text;
    for (int page = 0; page < 40; ++page)
        text += std::string(3000, 'a' + page % 26) + "\r\n\f";
    Write("doc.txt", text);
    fs::create_symlink("/dev/full", dir_ / "doc.evn");
    EXPECT_EQ(Run("doc.txt /M0,80,80 /R0"), 1);
    EXPECT_EQ(err_, "Help!  Can't write\n");
    EXPECT_TRUE(fs::is_symlink(dir_ / "doc.evn")); // written through, not replaced
    const std::string odd = Read("doc.odd");
    EXPECT_FALSE(odd.empty());
    EXPECT_EQ(odd.back(), '\f'); // whole pages only
}

// Opening a FIFO to read would wait for a writer: it is not a file to split.
TEST_F(TarnwickOutputs, AFifoAsInputIsNotFoundAndNothingWaits) {
    ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(Run("pipe /M0,80,80 /R0"), 1);
    EXPECT_EQ(err_, "Can't find PIPE\n");
    EXPECT_FALSE(fs::exists(dir_ / "pipe.odd"));
}

// Every run of the loop gets its own line: a run with all its answers on the command line never
// reads standard input.
TEST_F(TarnwickOutputs, RunsInAWhileReadLoopLeaveItsInputAlone) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        Write(name, std::string(name) + "\r\n");
    const std::string command = "cd '" + dir_.string() +
                                "' && printf 'a.txt\\nb.txt\\nc.txt\\n' | while read f; do "
                                "timeout 20 setsid -w '" + program_.string() +
                                "' \"$f\" /M0,80,80 /R0 || exit 1; done";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* name : {"a", "b", "c"})
        EXPECT_EQ(Read(std::string(name) + ".odd"), std::string(name) + ".txt\r\n\f") << name;
}

} // namespace
