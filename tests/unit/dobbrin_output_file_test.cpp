// Dobbrin run for real over an output file that exists already: afterwards the file holds the new
// bytes and nothing of the old ones after them, and it is still the same file (inode, links,
// mode), however the run ended.
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform_temp_dir.h"

extern char** environ;

namespace {

constexpr std::size_t HostBlock = 256 * 1024; // what dobbrin hands the host at a time
constexpr std::size_t OldSize = 1024 * 1024;

// A text with markers whose output is exactly outBytes long, and that output.
struct Copy {
    std::string text, output;
};
Copy CopyOfSize(std::size_t outBytes) {
    constexpr std::string_view In = "some words \\+BOin bold\\-BO and more\r\n";
    constexpr std::string_view Out = "some words \x1b"
                                     "Ein bold\x1b"
                                     "F and more\r\n";
    Copy copy;
    while (copy.output.size() + Out.size() <= outBytes) {
        copy.text += In;
        copy.output += Out;
    }
    copy.text.append(outBytes - copy.output.size(), 'x');
    copy.output.append(outBytes - copy.output.size(), 'x');
    return copy;
}

// Waits up to ten seconds for the child; kills it when it does not end. Its waitpid status.
int WaitFor(pid_t child) {
    int status = 0;
    for (int i = 0; i < 1000; ++i) {
        if (::waitpid(child, &status, WNOHANG) == child) return status;
        ::usleep(10'000);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    ADD_FAILURE() << "dobbrin did not end";
    return status;
}

class DobbrinOutputFileTest : public PlatformTempDir {
  protected:
    void SetUp() override {
        PlatformTempDir::SetUp();
        Write("korvan.dat", "Test Printer\r\nFonts\r\nBold = 27,69 27,70\r\n");
    }

    // out.txt holds OldSize old bytes, with mode 0640 and a second name, link.txt.
    void MakeOldOutput(std::size_t size = OldSize) {
        Write("out.txt", std::string(size, 'o'));
        ASSERT_EQ(::chmod(Path("out.txt").c_str(), 0640), 0);
        ASSERT_EQ(::link(Path("out.txt").c_str(), Path("link.txt").c_str()), 0);
        ASSERT_EQ(::stat(Path("out.txt").c_str(), &before_), 0);
    }
    void ExpectSameFile() const {
        struct stat after {};
        ASSERT_EQ(::stat(Path("out.txt").c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before_.st_ino);
        EXPECT_EQ(after.st_nlink, 2u);
        EXPECT_EQ(after.st_mode & 07777, 0640u);
        EXPECT_EQ(Read("link.txt"), Read("out.txt"));
    }

    // Starts dobbrin in the test directory: standard input /dev/null, standard output and error
    // into said.txt, a session of its own.
    pid_t Start(std::vector<std::string> args) const {
        const std::filesystem::path bin =
            std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin";
        std::string program = (bin / "dobbrin").string();
        EXPECT_TRUE(std::filesystem::exists(program)) << "build " << program << " first";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, Path("said.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        std::vector<char*> argv{program.data()};
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t child = -1;
        EXPECT_EQ(::posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(),
                                environ),
                  0);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        return child;
    }
    int Run(std::vector<std::string> args) const { return WaitFor(Start(std::move(args))); }
    std::string Said() const { return Read("said.txt"); }

    struct stat before_ {};
};

TEST_F(DobbrinOutputFileTest, AnExistingFileEndsWithExactlyTheNewBytes) {
    struct Case {
        const char* what;
        std::size_t oldSize, outBytes;
        int copies;
    };
    const Case cases[] = {
        {"a short output over a long file", OldSize, 8, 1},
        {"exactly one host block", OldSize, HostBlock, 1},
        {"one host block and a little", OldSize, HostBlock + 1000, 1},
        {"a long output over a short file", 10, 600 * 1024, 1},
        {"three copies across block borders", OldSize, 100 * 1024, 3},
        {"an empty readfile", OldSize, 0, 1},
        {"no copies at all", OldSize, 50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Path("link.txt"));
        MakeOldOutput(c.oldSize);
        const Copy copy = CopyOfSize(c.outBytes);
        Write("in.txt", copy.text);
        const int status = Run({"in.txt", "out.txt", "/B", "/N" + std::to_string(c.copies)});
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << Said();
        std::string expected;
        for (int i = 0; i < c.copies; ++i)
            expected += copy.output;
        const std::string written = Read("out.txt");
        EXPECT_EQ(written.size(), expected.size());
        EXPECT_TRUE(written == expected);
        ExpectSameFile();
    }
}

// The old bytes are cut off after the first write, or at the end when everything fits in one
// host block; a cut the host refuses ends the run as a failed write does. A sealed memory file
// refuses to shrink.
TEST_F(DobbrinOutputFileTest, ACutThatFailsIsAFailedWrite) {
    for (std::size_t outBytes : {std::size_t{8}, HostBlock + 1000}) {
        SCOPED_TRACE(outBytes);
        const int sealed = ::memfd_create("old-output", MFD_ALLOW_SEALING);
        ASSERT_GE(sealed, 0);
        ASSERT_EQ(::ftruncate(sealed, OldSize), 0);
        ASSERT_EQ(::fcntl(sealed, F_ADD_SEALS, F_SEAL_SHRINK), 0);
        Write("in.txt", CopyOfSize(outBytes).text);
        // Inherited by dobbrin, which opens it again by name.
        const std::string name = "/proc/self/fd/" + std::to_string(sealed);
        const int status = Run({"in.txt", name, "/B"});
        ::close(sealed);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(Said(), "Error: Writing to /PROC/SELF/FD/" + std::to_string(sealed) +
                              " interrupted.\r\n");
    }
}

// A signal while the copy waits for more of its readfile (a FIFO): before the first write the
// file is left empty, as emptying it at the start did; after it, the file holds what went out.
TEST_F(DobbrinOutputFileTest, ASignalLeavesOnlyWhatWasWritten) {
    ASSERT_EQ(::mkfifo(Path("in.fifo").c_str(), 0600), 0);
    for (std::size_t outBytes : {std::size_t{100}, HostBlock + 40'000}) {
        SCOPED_TRACE(outBytes);
        std::filesystem::remove(Path("link.txt"));
        MakeOldOutput();
        // Held open for writing to the end, so the copy never sees the end of its text.
        const int writer = ::open(Path("in.fifo").c_str(), O_RDWR);
        ASSERT_GE(writer, 0);
        const pid_t child = Start({"in.fifo", "out.txt", "/B"});
        const Copy copy = CopyOfSize(outBytes);
        ASSERT_EQ(::write(writer, copy.text.data(), copy.text.size()),
                  static_cast<ssize_t>(copy.text.size()));
        int unread = 1;
        for (int i = 0; i < 1000 && unread > 0; ++i) {
            ::usleep(10'000);
            ASSERT_EQ(::ioctl(writer, FIONREAD, &unread), 0);
        }
        EXPECT_EQ(unread, 0) << "dobbrin read nothing";
        ::kill(child, SIGTERM);
        const int status = WaitFor(child);
        ::close(writer);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
        const std::size_t written = outBytes < HostBlock ? 0 : HostBlock;
        EXPECT_TRUE(Read("out.txt") == copy.output.substr(0, written))
            << Read("out.txt").size() << " bytes";
        ExpectSameFile();
    }
}

} // namespace
