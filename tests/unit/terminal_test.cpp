// Raw mode and its restore on every way out, checked on a real pseudo-terminal.
#include "platform/terminal.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/control_sequences.h"
#include "platform/exit_chain.h"
#include "pty_child.h"

using namespace pty_test;
namespace seq = platform::sequences;

namespace {

bool ChildIsRaw(PtyChild& child) {
    termios modes{};
    return ::tcgetattr(child.SlaveFd(), &modes) == 0 && IsRaw(modes);
}
bool ChildIsCooked(PtyChild& child) {
    termios modes{};
    return ::tcgetattr(child.SlaveFd(), &modes) == 0 && IsCooked(modes);
}

} // namespace

TEST(Terminal, RawModeThenRestoreGivesCookedModesAndAVisibleCursor) {
    PtyChild child([](PtyChild& self) {
        if (!platform::TerminalAvailable()) return 10;
        platform::EnterRawMode();
        if (!ChildIsRaw(self)) return 11;
        platform::EnterRawMode(); // already raw: nothing happens
        platform::RestoreTerminal();
        if (!ChildIsCooked(self)) return 12;
        platform::RestoreTerminal(); // a second restore is harmless
        if (!ChildIsCooked(self)) return 13;
        // Raw again after a restore (as after a child shell), and back once more.
        platform::EnterRawMode();
        if (!ChildIsRaw(self)) return 14;
        platform::RestoreTerminal();
        return ChildIsCooked(self) ? 0 : 15;
    });
    EXPECT_EQ(child.Wait(), 0);
    const std::string& out = child.Output();
    const auto on = out.find(seq::ModifyOtherKeysLevel1.View());
    const auto shown = out.find(seq::TextCursorEnable.View());
    ASSERT_NE(on, std::string::npos);
    ASSERT_NE(shown, std::string::npos);
    EXPECT_LT(on, shown);
    EXPECT_NE(out.find(seq::ModifyOtherKeysReset.View()), std::string::npos);
    EXPECT_NE(out.find(seq::SelectGraphicRenditionReset.View()), std::string::npos);
}

TEST(Terminal, SignalsThatEndTheProgramRestoreTheTerminal) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        PtyChild child([](PtyChild& self) {
            platform::InstallExitChain();
            platform::EnterRawMode();
            platform::TerminalWrite(seq::TextCursorDisable.View());
            self.Tell("raw");
            for (;;) ::pause();
            return 0;
        });
        ASSERT_EQ(child.Hear(), "raw");
        EXPECT_TRUE(IsRaw(child.Modes()));
        ::kill(child.Pid(), signal);
        EXPECT_EQ(child.Wait(), 128 + signal) << "signal " << signal;
        EXPECT_TRUE(IsCooked(child.Modes())) << "signal " << signal;
        const std::string& out = child.Output();
        EXPECT_LT(out.find(seq::TextCursorDisable.View()), out.rfind(seq::TextCursorEnable.View()))
            << "signal " << signal;
    }
}

TEST(Terminal, NormalExitRestoresTheTerminal) {
    PtyChild child([](PtyChild&) {
        platform::InstallExitChain();
        platform::EnterRawMode();
        std::exit(3);
        return 0;
    });
    EXPECT_EQ(child.Wait(), 3);
    EXPECT_TRUE(IsCooked(child.Modes()));
    EXPECT_TRUE(child.SeeOutput(seq::TextCursorEnable.View()));
}

TEST(Terminal, TypeAheadSurvivesTheRestore) {
    PtyChild child([](PtyChild& self) {
        platform::EnterRawMode();
        self.Tell("raw");
        // Wait for the typed bytes to arrive, then leave without reading them.
        pollfd request{self.SlaveFd(), POLLIN, 0};
        if (::poll(&request, 1, 5000) != 1) return 21;
        platform::RestoreTerminal();
        return ::poll(&request, 1, 0) == 1 ? 0 : 22; // still there for the shell
    });
    ASSERT_EQ(child.Hear(), "raw");
    child.Type("dir\r");
    EXPECT_EQ(child.Wait(), 0);
}

TEST(Terminal, StopAndContinueHandsTheTerminalBackAndForth) {
    // A stop only takes effect in a process group with a parent in the same session, so the
    // child sets up the session and plays the shell for a grandchild that runs the program.
    PtyChild child([](PtyChild& self) {
        int go[2];
        if (::pipe(go) != 0) return 30;
        const pid_t program = ::fork();
        if (program == 0) {
            ::setpgid(0, 0);
            char byte = 0;
            if (::read(go[0], &byte, 1) != 1) ::_exit(40);
            platform::EnterRawMode();
            ::kill(::getpid(), SIGTSTP); // what `kill -TSTP` from a shell does
            // Continued: raw again, and the screen is told to redraw.
            if (!platform::TerminalResumed()) ::_exit(41);
            if (platform::TerminalResumed()) ::_exit(42); // the flag is taken once
            if (!ChildIsRaw(self)) ::_exit(43);
            ::_exit(0);
        }
        ::setpgid(program, program);
        // The shell's job control: the program's group gets the terminal.
        ::signal(SIGTTOU, SIG_IGN);
        if (::tcsetpgrp(self.SlaveFd(), program) != 0) return 31;
        if (::write(go[1], "g", 1) != 1) return 32;
        int status = 0;
        if (::waitpid(program, &status, WUNTRACED) != program || !WIFSTOPPED(status)) return 33;
        if (!ChildIsCooked(self)) return 34;
        ::kill(program, SIGCONT);
        if (::waitpid(program, &status, 0) != program || !WIFEXITED(status)) return 35;
        return WEXITSTATUS(status);
    });
    EXPECT_EQ(child.Wait(), 0);
}

TEST(Terminal, ContinueAfterAnUncatchableStopPutsRawModeBack) {
    PtyChild child([](PtyChild& self) {
        platform::EnterRawMode();
        self.Tell("raw");
        for (int i = 0; i < 500 && !platform::TerminalResumed(); ++i) ::usleep(10000);
        return ChildIsRaw(self) ? 0 : 50;
    });
    ASSERT_EQ(child.Hear(), "raw");
    ::kill(child.Pid(), SIGSTOP);
    ASSERT_EQ(child.Wait(10s, true), 200);
    // Meanwhile the shell puts its own modes back.
    termios cooked = child.Modes();
    cooked.c_lflag |= ECHO | ICANON | ISIG;
    ::tcsetattr(child.SlaveFd(), TCSANOW, &cooked);
    ::kill(child.Pid(), SIGCONT);
    EXPECT_EQ(child.Wait(), 0);
}

TEST(Terminal, WindowSizeAndItsChanges) {
    PtyChild child([](PtyChild& self) {
        if (!platform::TerminalAvailable()) return 60;
        self.Tell("open");
        for (int i = 0; i < 500 && !platform::TerminalResized(); ++i) ::usleep(10000);
        const auto size = platform::TerminalSize();
        if (!size) return 61;
        return *size == platform::TerminalDimensions{30, 100} ? 0 : 62;
    });
    ASSERT_EQ(child.Hear(), "open");
    winsize size{};
    size.ws_row = 30;
    size.ws_col = 100;
    ::ioctl(child.SlaveFd(), TIOCSWINSZ, &size);
    EXPECT_EQ(child.Wait(), 0);
}

TEST(Terminal, WithoutAControllingTerminalEverythingIsANoOp) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid();
        if (platform::TerminalAvailable()) ::_exit(70);
        platform::EnterRawMode();
        platform::TerminalWrite("x");
        platform::RestoreTerminal();
        unsigned char buffer[4];
        if (platform::TerminalRead(buffer, 4, 10) != -1) ::_exit(71);
        if (platform::TerminalSize()) ::_exit(72);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

namespace {
std::vector<int> hookCalls;
void FirstHook() { hookCalls.push_back(1); }
void SecondHook() {
    hookCalls.push_back(2);
    platform::RunBeforeWaitHooks(); // a hook that waits does not run the hooks again
}
} // namespace

TEST(Terminal, BeforeWaitHooksRunInOrderOnce) {
    platform::AddBeforeWaitHook(FirstHook);
    platform::AddBeforeWaitHook(SecondHook);
    platform::AddBeforeWaitHook(FirstHook);
    platform::RunBeforeWaitHooks();
    EXPECT_EQ(hookCalls, (std::vector<int>{1, 2}));
}
