// The command processor on POSIX: which program COMSPEC stands for, the DOS block as the
// child's whole environment, start failures, signals while the child runs, and the terminal
// handed over in cooked mode and taken back raw.
#include "platform/command_processor.h"

#include <csignal>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/terminal.h"
#include "detached_child.h"
#include "platform_temp_dir.h"
#include "pty_child.h"

namespace {

using test_support::Detached;
using test_support::Split;

using namespace std::string_literals;

std::vector<std::uint8_t> DosBlock(const std::vector<std::string>& strings) {
    std::vector<std::uint8_t> block;
    for (const std::string& s : strings) {
        block.insert(block.end(), s.begin(), s.end());
        block.push_back(0);
    }
    block.push_back(0);
    return block;
}

TEST(CommandProcessor, ComspecNamesTheProgram) {
    struct Case {
        std::string comspec, parameters, shell, path;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"", "/e:256", "/bin/bash", "/bin/bash", {}},            // unset COMSPEC: the user's shell
        {"\\COMMAND.COM", "/e:256", "/bin/zsh", "/bin/zsh", {}}, // the DOS default: the same
        {"c:\\dos\\command.com", "/E:1024", "/bin/zsh", "/bin/zsh", {}},
        {"\\COMMAND.COM", "/e:256", "", "/bin/sh", {}}, // no $SHELL either
        {"/bin/sh", "/e:160", "/bin/bash", "/bin/sh", {}},
        {"C:\\BIN\\SH", "/e:160", "", "/bin/sh", {}},             // a DOS name of a real program
        {"/bin/sh", "-x /e:99  -e", "", "/bin/sh", {"-x", "-e"}}, // only the /e: switch goes
    };
    for (const Case& c : cases) {
        const platform::ProgramLaunch launch =
            platform::ResolveCommandProcessor(c.comspec, c.parameters, c.shell);
        EXPECT_EQ(launch.path, c.path) << c.comspec;
        EXPECT_EQ(launch.args, c.args) << c.comspec;
    }
}

TEST(CommandProcessor, TheStringsOfADosBlockEndAtTheEmptyString) {
    struct Case {
        std::string block;
        std::vector<std::string> strings;
    };
    const Case cases[] = {
        {"A=1\0B=2\0\0C=3\0\0"s, {"A=1", "B=2"}},
        {"\0A=1\0\0"s, {}},
        {""s, {}},
        {"A=1\0B=2\0"s, {"A=1"}}, // B has no final 0 after it inside the block
        {"A=1\0B=22"s, {"A=1"}},  // B is not even ended
        {"NOEQUALS\0\0"s, {"NOEQUALS"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> bytes(c.block.begin(), c.block.end());
        EXPECT_EQ(platform::EnvironmentStrings(bytes), c.strings);
    }
}

class CommandProcessorRun : public PlatformTempDir {
  protected:
    // A program that records its argument count and its whole environment, and ends with
    // $PROBE_EXIT.
    std::string Probe(const std::string& more = "") {
        const std::string path =
            Write("probe", "#!/bin/sh\n"
                           "echo $# > " +
                               Path("argc") +
                               "\n"
                               "/bin/cat /proc/$$/environ > " +
                               Path("environ") + "\n" + more + "exit ${PROBE_EXIT:-0}\n");
        ::chmod(path.c_str(), 0755);
        return path;
    }
    // Runs a child that records the signal masks it starts with (grep reading its own status,
    // so that no shell in between changes them); false when it could not run.
    bool RecordChildSignals() {
        const int out = ::open(Path("signals").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int saved = ::dup(1);
        ::dup2(out, 1);
        const bool ran = platform::RunCommandProcessor(
                             "/bin/grep", "-E ^Sig(Ign|Blk): /proc/self/status", DosBlock({}))
                             .Ok();
        ::dup2(saved, 1);
        ::close(out);
        ::close(saved);
        return ran;
    }
    // The child's mask of ignored (or blocked) signals.
    unsigned long long SignalMask(const std::string& which) {
        for (const std::string& line : Split(Read("signals"), '\n'))
            if (line.starts_with(which + ":"))
                return std::stoull(line.substr(which.size() + 1), nullptr, 16);
        ADD_FAILURE() << "no " << which << " line";
        return ~0ULL;
    }
    static constexpr unsigned long long Bit(int signal) { return 1ULL << (signal - 1); }
};

TEST_F(CommandProcessorRun, TheChildGetsTheBlockAsItsWholeEnvironmentAndNoEnvSwitch) {
    const std::string probe = Probe();
    const std::vector<std::string> env = {"PROMPT=*$p$g", "PATH=/usr/bin:/bin", "lower=x",
                                          "PROBE_EXIT=3"};
    const int code = Detached([&] {
        const platform::Result<int> result =
            platform::RunCommandProcessor(probe, "/e:384", DosBlock(env));
        return result.Ok() ? result.Value() : 100;
    });
    EXPECT_EQ(code, 3); // the child's own exit code comes back
    EXPECT_EQ(Read("argc"), "0\n");
    EXPECT_EQ(Split(Read("environ"), '\0'), env);
}

TEST_F(CommandProcessorRun, AnUnsetComspecRunsTheShellNamedInTheBlock) {
    const std::string probe = Probe();
    const std::vector<std::string> env = {"SHELL=" + probe};
    EXPECT_EQ(
        Detached([&] {
            return platform::RunCommandProcessor("\\COMMAND.COM", "/e:160", DosBlock(env)).Ok() ? 0
                                                                                                : 1;
        }),
        0);
    EXPECT_EQ(Split(Read("environ"), '\0'), env);
}

TEST_F(CommandProcessorRun, AProgramThatCannotBeStartedIsAFailure) {
    Write("plain", "not a program\n");
    struct Case {
        std::string comspec;
        platform::DosError code;
        int sysErrno;
    };
    const Case cases[] = {
        {Path("missing"), platform::DosError::FileNotFound, ENOENT},
        {Path("plain"), platform::DosError::AccessDenied, EACCES}, // not executable
        {Dir(), platform::DosError::AccessDenied, EACCES},         // a directory
    };
    for (const Case& c : cases) {
        const int code = Detached([&] {
            const platform::Result<int> result =
                platform::RunCommandProcessor(c.comspec, "/e:160", DosBlock({"A=1"}));
            if (result.Ok()) return 1;
            return result.Error().code == c.code && result.Error().sysErrno == c.sysErrno ? 0 : 2;
        });
        EXPECT_EQ(code, 0) << c.comspec;
    }
}

volatile std::sig_atomic_t interrupted = 0;
void OnInterrupt(int) {
    interrupted = 1;
}

TEST_F(CommandProcessorRun, InterruptsGoToTheChildWhileItRunsAndToUsAfter) {
    // The child interrupts its parent: ignored meanwhile, then our handler is back.
    const std::string probe = Probe("kill -INT $PPID\nkill -QUIT $PPID\n");
    const int code = Detached([&] {
        std::signal(SIGINT, OnInterrupt);
        std::signal(SIGPIPE, SIG_IGN); // as the exit chain does for the program itself
        if (!platform::RunCommandProcessor(probe, "", DosBlock({})).Ok()) return 10;
        if (interrupted) return 11;
        if (!RecordChildSignals()) return 13;
        std::raise(SIGINT);
        return interrupted ? 0 : 12;
    });
    EXPECT_EQ(code, 0);
    // The child starts with default interrupts and SIGPIPE, and nothing blocked.
    const unsigned long long ignored = SignalMask("SigIgn");
    EXPECT_EQ(ignored & (Bit(SIGINT) | Bit(SIGQUIT) | Bit(SIGPIPE)), 0u);
    EXPECT_EQ(SignalMask("SigBlk") & Bit(SIGCHLD), 0u);
}

TEST_F(CommandProcessorRun, AnInterruptTheUserIgnoredStaysIgnoredForTheChild) {
    EXPECT_EQ(Detached([&] {
                  std::signal(SIGINT, SIG_IGN); // as under nohup
                  return RecordChildSignals() ? 0 : 1;
              }),
              0);
    EXPECT_NE(SignalMask("SigIgn") & Bit(SIGINT), 0u);
    EXPECT_EQ(SignalMask("SigIgn") & Bit(SIGQUIT), 0u);
}

// stty -a lists each flag as a word, with "-" before it when it is off.
bool HasFlag(const std::string& stty, const std::string& flag) {
    std::istringstream words(stty);
    for (std::string word; words >> word;)
        if (word == flag) return true;
    return false;
}

TEST_F(CommandProcessorRun, TheChildGetsTheTerminalCookedAndWeGetItBackRaw) {
    const std::string probe = Probe("/bin/stty -a < /dev/tty > " + Path("stty") + "\n");
    pty_test::PtyChild child([&](pty_test::PtyChild& self) {
        if (!platform::TerminalAvailable()) return 10;
        platform::EnterRawMode();
        if (!platform::RunCommandProcessor(probe, "", DosBlock({"PATH=/usr/bin:/bin"})).Ok())
            return 11;
        return pty_test::IsRaw(self.Modes()) ? 0 : 12;
    });
    EXPECT_EQ(child.Wait(), 0);
    const std::string stty = Read("stty");
    for (const char* flag : {"icanon", "echo", "isig", "icrnl"}) {
        EXPECT_TRUE(HasFlag(stty, flag)) << flag << " in " << stty;
        EXPECT_FALSE(HasFlag(stty, "-"s + flag)) << flag << " in " << stty;
    }
}

TEST_F(CommandProcessorRun, AChildThatDiesWhileItsJobHoldsTheTerminalGivesItBack) {
    // With job control on, the shell gives the terminal to a job of its own, which kills the
    // shell: the terminal's foreground is then a group that is not ours.
    const std::string probe = Probe("set -m\n/bin/sh -c 'kill -9 $PPID; sleep 2'\n");
    pty_test::PtyChild child([&](pty_test::PtyChild& self) {
        if (!platform::TerminalAvailable()) return 10;
        platform::EnterRawMode();
        (void)platform::RunCommandProcessor(probe, "", DosBlock({"PATH=/usr/bin:/bin"}));
        if (::tcgetpgrp(self.SlaveFd()) != ::getpgrp()) return 11;
        return pty_test::IsRaw(self.Modes()) ? 0 : 12;
    });
    EXPECT_EQ(child.Wait(), 0);
}

} // namespace
