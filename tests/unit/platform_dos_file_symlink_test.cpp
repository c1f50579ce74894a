// Symbolic links and kinds of entries under DOS file handles: a running program reached through
// a link is rewritten at the link's target and the link stays a link; IsRegularFile follows
// links and never opens what it asks about.
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/dos_file.h"
#include "tests/unit/platform_temp_dir.h"

extern char** environ;

namespace {

using namespace platform;
namespace fs = std::filesystem;

class DosFileLinkTest : public PlatformTempDir {};

// Starts program (reading its stdin from a pipe) and waits until the kernel counts the file as
// busy; the write end of the pipe comes back in input. False when it never became busy.
bool StartBusy(const std::string& program, pid_t& child, int& input) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return false;
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
    ::posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::string arg0 = program;
    char* argv[] = {arg0.data(), nullptr};
    const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[0]);
    input = pipeFds[1];
    if (spawned != 0) return false;
    for (int i = 0; i < 500; ++i) { // bounded: at most about 5 s
        const int fd = ::open(program.c_str(), O_WRONLY);
        if (fd < 0 && errno == ETXTBSY) return true;
        if (fd >= 0) ::close(fd);
        ::usleep(10000);
    }
    return false;
}

void Stop(pid_t child, int input) {
    ::close(input); // cat ends at the end of its input
    ::waitpid(child, nullptr, 0);
}

TEST_F(DosFileLinkTest, RunningProgramThroughALinkIsRewrittenAtItsTarget) {
    std::error_code error;
    fs::create_directory(Path("real"));
    fs::copy_file("/bin/cat", Path("real/prog"), error);
    if (error) GTEST_SKIP() << "no /bin/cat to run";
    fs::create_symlink("real/prog", Path("prog"));
    const auto size = fs::file_size(Path("real/prog"));
    const auto mode = fs::status(Path("real/prog")).permissions();

    pid_t child = -1;
    int input = -1;
    ASSERT_TRUE(StartBusy(Path("real/prog"), child, input));
    Result<DosFile> opened = OpenFile("PROG", OpenMode::ReadWrite, 1);
    ASSERT_TRUE(opened.Ok()) << FailureText(opened.Error());
    EXPECT_FALSE(opened->copyHostPath.empty()); // the busy path was taken
    ASSERT_TRUE(Seek(*opened, 16).Ok());
    ASSERT_TRUE(WriteBytes(*opened, "patched").Ok());
    ASSERT_TRUE(Close(*opened).Ok());
    Stop(child, input);

    EXPECT_TRUE(fs::is_symlink(Path("prog")));
    EXPECT_EQ(fs::read_symlink(Path("prog")), "real/prog");
    EXPECT_EQ(Read("real/prog").substr(16, 7), "patched");
    EXPECT_EQ(fs::file_size(Path("real/prog")), size);
    EXPECT_EQ(fs::status(Path("real/prog")).permissions(), mode);
    // No copy is left beside the link or beside the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir()), {}), 2);
    EXPECT_EQ(std::distance(fs::directory_iterator(Path("real")), {}), 1);
}

TEST_F(DosFileLinkTest, IdleFileThroughALinkIsWrittenInPlace) {
    Write("data.bin", std::string(32, 'x'));
    fs::create_symlink("data.bin", Path("link.bin"));
    Result<DosFile> opened = OpenFile("LINK.BIN", OpenMode::ReadWrite, 1);
    ASSERT_TRUE(opened.Ok());
    EXPECT_TRUE(opened->copyHostPath.empty());
    ASSERT_TRUE(Seek(*opened, 4).Ok());
    ASSERT_TRUE(WriteBytes(*opened, "ab").Ok());
    ASSERT_TRUE(Close(*opened).Ok());
    EXPECT_TRUE(fs::is_symlink(Path("link.bin")));
    EXPECT_EQ(Read("data.bin"), "xxxxab" + std::string(26, 'x'));
}

TEST_F(DosFileLinkTest, IsRegularFileFollowsLinksAndLeavesOtherEntriesOut) {
    Write("plain.txt", "text");
    Write("empty.txt", "");
    fs::create_directory(Path("folder.exe"));
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    fs::create_symlink("plain.txt", Path("tolink"));
    fs::create_symlink("folder.exe", Path("todir"));
    fs::create_symlink("nowhere", Path("dangling"));
    Write("tool", "program"); // the extensionless program a .EXE name finds

    struct Case {
        const char* name;
        bool regular;
    };
    const Case cases[] = {
        {"PLAIN.TXT", true},   {"empty.txt", true}, {"TOLINK", true},         {"TOOL.EXE", true},
        {"FOLDER.EXE", false}, {"PIPE", false},     {"TODIR", false},         {"DANGLING", false},
        {"MISSING", false},    {"", false},         {"Q:\\PLAIN.TXT", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsRegularFile(c.name), c.regular) << c.name;
}

} // namespace
