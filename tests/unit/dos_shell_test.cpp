// Korvan's shell: the starred prompt in the child's copy of the environment, the copy's size,
// the parent's environment afterwards, the failures, and the console line before the child.
#include "korvan/dos_shell.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "korvan/environment_block.h"
#include "platform/crt.h"
#include "platform/memory.h"
#include "platform/text_memory.h"
#include "detached_child.h"
#include "platform_temp_dir.h"

namespace korvan {
namespace {

using test_support::Detached;
using test_support::Split;

using namespace std::string_literals;

// The program's own block as bytes, to compare before and after a shell.
std::string OwnBytes() {
    EnvInfo info;
    ReadEnvInfo(info);
    return {reinterpret_cast<const char*>(info.Seg), info.Size};
}

TEST(StarredPrompt, AStarGoesBeforeTheOldPromptOrTheDefaultIsUsed) {
    EXPECT_EQ(StarredPrompt("$p$g", DefaultStarredPrompt), "*$p$g");
    EXPECT_EQ(StarredPrompt("", DefaultStarredPrompt), "*$n$g");
    EXPECT_EQ(StarredPrompt("", DefaultStarredPs1), "*$ ");
    EXPECT_EQ(StarredPrompt(std::string(255, 'p'), "x"), "*" + std::string(254, 'p'));
}

class DosShell : public PlatformTempDir {
  protected:
    void SetUp() override {
        PlatformTempDir::SetUp();
        probe_ = Write("probe", "#!/bin/sh\n/bin/cat /proc/$$/environ > " + Path("environ") + "\n");
        ::chmod(probe_.c_str(), 0755);
    }
    void TearDown() override {
        UseProcessEnvironment();
        ::unsetenv("PLATEN_HEAP");
        PlatformTempDir::TearDown();
    }
    // What the child saw, or nothing when no child ran.
    std::vector<std::string> ChildEnvironment() { return Split(Read("environ"), '\0'); }
    // Runs ShellOut in a detached child with the program's environment strings; the child's
    // exit code: 0 when ShellOut gave `expected` and the parent's block and pointer are as before.
    int RunShellOut(const std::vector<std::string>& strings, bool expected, bool validHeader = true,
                    const std::string& stdinFile = "/dev/null") {
        return Detached(
            [&] {
                InstallProgramEnvironment(strings, validHeader);
                const std::string before = OwnBytes();
                const EnvInfo pointer = EnvPointer();
                const std::size_t heap = platform::LargestFreeBlock();
                if (ShellOut("Korvan", 128) != expected) return 10;
                if (OwnBytes() != before) return 11;
                if (EnvPointer().Seg != pointer.Seg || EnvPointer().Size != pointer.Size) return 12;
                return platform::LargestFreeBlock() == heap ? 0 : 13; // the copy was released
            },
            stdinFile);
    }
    std::string Comspec() const { return "COMSPEC=" + probe_; }

    std::string probe_;
};

TEST_F(DosShell, TheChildSeesTheStarredPromptAndTheRestAsItWas) {
    EXPECT_EQ(RunShellOut({"PROMPT=$p$g", Comspec(), "PS1=sh$ ", "A=1"}, true), 0);
    EXPECT_EQ(ChildEnvironment(),
              (std::vector<std::string>{Comspec(), "A=1", "PROMPT=*$p$g", "PS1=*sh$ "}));
}

TEST_F(DosShell, WithoutPromptsTheChildGetsTheDefaultStarredOnes) {
    EXPECT_EQ(RunShellOut({Comspec(), "A=1"}, true), 0);
    EXPECT_EQ(ChildEnvironment(),
              (std::vector<std::string>{Comspec(), "A=1", "PROMPT=*$n$g", "PS1=*$ "}));
}

TEST_F(DosShell, ACompletelyFullEnvironmentStillGetsTheStarredPrompt) {
    // Strings that fill whole paragraphs, so that EnvFree is 0.
    std::vector<std::string> strings = {Comspec(), "PROMPT=$p$g", "PAD="};
    std::size_t used = 1;
    for (const std::string& s : strings)
        used += s.size() + 1;
    strings.back() += std::string((16 - used % 16) % 16, 'x');
    const int code = Detached([&] {
        InstallProgramEnvironment(strings);
        EnvInfo info;
        ReadEnvInfo(info);
        if (EnvFree(info) != 0) return 20;
        return ShellOut("Korvan", 128) ? 0 : 21;
    });
    EXPECT_EQ(code, 0);
    const std::vector<std::string> child = ChildEnvironment();
    ASSERT_EQ(child.size(), 4u);
    EXPECT_EQ(child[2], "PROMPT=*$p$g");
    EXPECT_EQ(child[3], "PS1=*$ ");
}

TEST_F(DosShell, APromptTooLongToStarIsLeftWhole) {
    const std::string longPrompt = "PROMPT=" + std::string(300, 'p');
    EXPECT_EQ(RunShellOut({Comspec(), longPrompt}, true), 0);
    EXPECT_EQ(ChildEnvironment(), (std::vector<std::string>{Comspec(), longPrompt, "PS1=*$ "}));
}

TEST_F(DosShell, WithoutAValidBlockTheChildGetsOnlyThePromptsAndTheDefaultShell) {
    // COMSPEC is not in the copy, so the default shell (/bin/sh) runs and reads its commands.
    const std::string commands =
        Write("commands", "/bin/cat /proc/$$/environ > " + Path("environ") + "\n");
    EXPECT_EQ(RunShellOut({Comspec(), "A=1"}, true, false, commands), 0);
    EXPECT_EQ(ChildEnvironment(), (std::vector<std::string>{"PROMPT=*$n$g", "PS1=*$ "}));
}

TEST_F(DosShell, NoHeapForTheCopyMeansNoShell) {
    // The bytes in use + 128 + the prompts' growth + 31 are more than 150.
    ::setenv("PLATEN_HEAP", "150", 1);
    EXPECT_EQ(RunShellOut({Comspec(), "A=1"}, false), 0);
    EXPECT_TRUE(ChildEnvironment().empty());
}

TEST_F(DosShell, ACommandProcessorThatCannotBeStartedMeansNoShell) {
    ::setenv("PLATEN_HEAP", "100000", 1);
    EXPECT_EQ(RunShellOut({"COMSPEC=" + Path("missing"), "A=1"}, false), 0);
    EXPECT_EQ(RunShellOut({"COMSPEC=" + Path("environ"), "A=1"}, false), 0); // not a program
}

TEST_F(DosShell, RunShellCentresTheWayBackOnTheConsole) {
    std::string row;
    const int code = Detached([&] {
        InstallProgramEnvironment({Comspec()});
        platform::CrtClrScr();
        if (!RunShell("Korvan", 256)) return 30;
        if (platform::CrtWhereX() != 1 || platform::CrtWhereY() != 2) return 31;
        std::uint8_t cells[160];
        platform::LoadTextMemory(0, cells, sizeof cells);
        std::string text;
        for (int i = 0; i < 80; ++i)
            text += static_cast<char>(cells[2 * i]);
        const std::string line = "To return to Korvan, type EXIT and press <Enter>";
        // 50 characters with CR LF, right-aligned in 65: 15 spaces before the text.
        return text == std::string(15, ' ') + line + std::string(80 - 15 - line.size(), ' ') ? 0
                                                                                             : 32;
    });
    EXPECT_EQ(code, 0);
}

} // namespace
} // namespace korvan
