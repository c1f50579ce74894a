// An output file that is a FIFO: it is written only while someone reads it, and a full one
// never holds the program past a signal.
#include "platform/dos_file.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/exit_chain.h"
#include "platform_temp_dir.h"

using namespace platform;

extern char** environ;

namespace {

class DosFileFifoTest : public PlatformTempDir {
  protected:
    void SetUp() override {
        PlatformTempDir::SetUp();
        ASSERT_EQ(::mkfifo(Path("out.fifo").c_str(), 0600), 0);
    }
    // The reading end, opened without waiting for a writer.
    int OpenReader() const { return ::open(Path("out.fifo").c_str(), O_RDONLY | O_NONBLOCK); }
};

// Waits up to seconds for the child to end; kills it when it does not. True when it ended.
bool EndsWithin(pid_t child, int seconds, int& status) {
    for (int i = 0; i < seconds * 100; ++i) {
        if (::waitpid(child, &status, WNOHANG) == child) return true;
        ::usleep(10'000);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return false;
}

} // namespace

TEST_F(DosFileFifoTest, WithoutAReaderTheCreateFailsAtOnce) {
    for (bool create : {true, false}) {
        auto start = std::chrono::steady_clock::now();
        Result<DosFile> opened =
            create ? CreateFile("OUT.FIFO") : OpenFile("OUT.FIFO", OpenMode::ReadWrite);
        ASSERT_FALSE(opened.Ok()) << create;
        EXPECT_EQ(opened.Error().sysErrno, ENXIO);
        EXPECT_EQ(opened.Error().code, DosError::DriveNotReady);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    }
}

TEST_F(DosFileFifoTest, AReaderGetsEveryByte) {
    int reader = OpenReader();
    ASSERT_GE(reader, 0);
    Result<DosFile> created = CreateFile("OUT.FIFO");
    ASSERT_TRUE(created.Ok()) << FailureText(created.Error());
    std::string expected;
    for (int i = 0; i < 40000; ++i)
        expected += "line " + std::to_string(i) + "\r\n"; // far more than the pipe holds
    std::string got;
    std::thread reading([&] {
        char chunk[4096];
        for (;;) {
            pollfd input{reader, POLLIN, 0};
            (void)::poll(&input, 1, 1000);
            ssize_t n = ::read(reader, chunk, sizeof chunk);
            if (n == 0) break;
            if (n > 0)
                got.append(chunk, static_cast<std::size_t>(n));
            else if (errno != EAGAIN && errno != EINTR)
                break;
        }
    });
    Status written = WriteBytes(*created, expected);
    Status closed = Close(*created);
    reading.join();
    ::close(reader);
    EXPECT_TRUE(written.Ok());
    EXPECT_TRUE(closed.Ok());
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
}

TEST_F(DosFileFifoTest, AReaderThatGoesAwayIsAWriteError) {
    int reader = OpenReader();
    ASSERT_GE(reader, 0);
    Result<DosFile> created = CreateFile("OUT.FIFO");
    ASSERT_TRUE(created.Ok());
    ::close(reader);
    struct sigaction previous {};
    ::sigaction(SIGPIPE, nullptr, &previous);
    EXPECT_EQ(previous.sa_handler, SIG_IGN); // a broken pipe does not end the program
    Status written = WriteBytes(*created, "lost");
    ASSERT_FALSE(written.Ok());
    EXPECT_EQ(written.Error().sysErrno, EPIPE);
    EXPECT_EQ(written.Error().code, DosError::DiskWriteError);
    (void)Close(*created);
}

namespace {

// Where the program is when SIGTERM comes while its reader has stopped reading.
enum class FullFifoWait { InAWrite, InTheExitChain };

DosFile atExitOutput;

// As the programs do: the exit chain writes what is still buffered for the output.
void FlushOutputAtExit() {
    if (!atExitOutput.IsOpen()) return;
    std::string rest(1 << 20, 'r');
    (void)WriteBytes(atExitOutput, rest);
    (void)Close(atExitOutput);
}

} // namespace

TEST_F(DosFileFifoTest, ASignalEndsTheProgramWhileTheReaderReadsNothing) {
    for (FullFifoWait where : {FullFifoWait::InAWrite, FullFifoWait::InTheExitChain}) {
        int reader = OpenReader(); // kept open, never read
        ASSERT_GE(reader, 0);
        std::fflush(nullptr);
        pid_t child = ::fork();
        if (child == 0) {
            ::setsid(); // no terminal: only the signal can end the wait
            InstallExitChain();
            Result<DosFile> created = CreateFile("OUT.FIFO");
            if (!created) ::_exit(3);
            atExitOutput = *created;
            AddExitHandler(FlushOutputAtExit);
            if (where == FullFifoWait::InAWrite)
                (void)WriteBytes(atExitOutput, std::string(1 << 20, 'w'));
            std::exit(0);
        }
        ::usleep(300'000); // the child fills the FIFO and waits
        ::kill(child, SIGTERM);
        int status = 0;
        EXPECT_TRUE(EndsWithin(child, 5, status)) << static_cast<int>(where);
        if (where == FullFifoWait::InAWrite) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
        } else {
            // The chain holds the signal while it tidies up; the program then ends as it was.
            EXPECT_TRUE(WIFEXITED(status) || WIFSIGNALED(status)) << status;
            EXPECT_NE(status, 3 << 8);
        }
        ::close(reader);
    }
}

// A real program given a FIFO nobody reads as its output: it says it cannot write there and
// ends with 1 instead of reporting success or hanging.
TEST_F(DosFileFifoTest, AProgramRefusesAFifoNobodyReads) {
    std::filesystem::path bin =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin";
    std::string program = (bin / "vedrel").string();
    ASSERT_TRUE(std::filesystem::exists(program)) << "build " << program << " first";
    Write("in.txt", "one line\r\n");
    int output = ::open(Path("stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(output, 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output, 1);
    posix_spawn_file_actions_adddup2(&actions, output, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    std::string in = "in.txt", out = "out.fifo", header = "NONE", batch = "BATCHMODE";
    char* argv[] = {program.data(), in.data(), out.data(), header.data(), batch.data(), nullptr};
    pid_t child = -1;
    ASSERT_EQ(::posix_spawn(&child, program.c_str(), &actions, &attributes, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(output);
    int status = 0;
    ASSERT_TRUE(EndsWithin(child, 10, status)) << "vedrel hung on a FIFO with no reader";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::string said = Read("stdout.txt");
    EXPECT_NE(said.find("Can't open OUT.FIFO"), std::string::npos) << said;
    EXPECT_EQ(said.find("Done."), std::string::npos) << said;
}
