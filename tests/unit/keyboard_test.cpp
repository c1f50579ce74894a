// Key test and key read over a real pseudo-terminal.
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/control_sequences.h"
#include "platform/terminal.h"
#include "pty_child.h"

using namespace pty_test;

namespace {

// The keys as "character/scan" words, so the parent can compare one line.
std::string Describe(const std::optional<platform::BiosKey>& key) {
    if (!key) return "none";
    return std::to_string(key->character) + "/" + std::to_string(key->scan);
}

// The hook is added and the count checked inside the child's body; the parent learns the outcome
// only from the exit code.
int beforeWaitRuns = 0;
void CountBeforeWait() { ++beforeWaitRuns; }

} // namespace

TEST(Keyboard, ReadKeyDecodesWhatTheTerminalSends) {
    PtyChild child([](PtyChild& self) {
        platform::AddBeforeWaitHook(CountBeforeWait);
        platform::EnterRawMode();
        // Told only after raw mode is on: before that, the terminal could hold input back until a
        // line ends or turn the Enter's carriage return into a newline.
        self.Tell("raw");
        std::string keys;
        // Each word is followed by a space, so the expected line ends in one too.
        for (int i = 0; i < 5; ++i) keys += Describe(platform::ReadKey()) + " ";
        self.Tell(keys);
        // One hook run per read is the least allowed; a read that waits more than once may add
        // further runs.
        return beforeWaitRuns >= 5 ? 0 : 1;
    });
    ASSERT_EQ(child.Hear(), "raw");
    // Up, x, Ctrl+Enter the modifyOtherKeys way, Enter, then a lone Esc that only the time-out
    // can settle.
    child.Type("\x1b[Ax\x1b[27;5;13~\r");
    std::this_thread::sleep_for(20ms);
    child.Type("\x1b");
    // Up has no character, so it reads 0 with scan code 72. In the sequence 27;5;13 the 5 means
    // Ctrl and 13 is Enter, which gives 10; plain Enter gives 13, and both share scan code 28.
    EXPECT_EQ(child.Hear(), "0/72 120/45 10/28 13/28 27/1 ");
    EXPECT_EQ(child.Wait(), 0);
}

TEST(Keyboard, KeyPressedSeesAKeyWithoutTakingIt) {
    PtyChild child([](PtyChild& self) {
        if (platform::KeyPressed()) return 1; // enters raw mode; nothing typed yet
        self.Tell("raw");
        bool pressed = false;
        // Polls with a 1 ms sleep between tries, so a key that never shows ends in code 2 instead
        // of a hang.
        for (int i = 0; i < 5000 && !pressed; ++i) {
            pressed = platform::KeyPressed();
            if (!pressed) ::usleep(1000);
        }
        if (!pressed) return 2;
        if (!platform::KeyPressed()) return 3; // still there
        const auto key = platform::ReadKey();
        return key && key->character == 'k' ? 0 : 4;
    });
    ASSERT_EQ(child.Hear(), "raw");
    child.Type("k");
    EXPECT_EQ(child.Wait(), 0);
}

TEST(Keyboard, KeyPressedSettlesALoneEscape) {
    PtyChild child([](PtyChild& self) {
        // Called only for its side effect of entering raw mode; the result does not matter yet.
        platform::KeyPressed();
        self.Tell("raw");
        for (int i = 0; i < 5000; ++i) {
            // Early calls may say no while the Esc could still begin a longer sequence, so the
            // loop asks again until it counts as a key.
            if (platform::KeyPressed()) {
                const auto key = platform::ReadKey();
                return key && key->character == 0x1B && key->scan == 1 ? 0 : 2;
            }
            ::usleep(1000);
        }
        return 1;
    });
    ASSERT_EQ(child.Hear(), "raw");
    child.Type("\x1b");
    EXPECT_EQ(child.Wait(), 0);
}

TEST(Keyboard, CursorPositionQueryKeepsKeysTypedMeanwhile) {
    PtyChild child([](PtyChild& self) {
        const auto position = platform::QueryCursorPosition(5s);
        if (!position) return 1;
        self.Tell(std::to_string(position->row) + "," + std::to_string(position->column));
        // 113 is "q" and 16 its scan code: the query has to read past the key to reach the reply,
        // then hand it to the next ReadKey.
        return Describe(platform::ReadKey()) == "113/16" ? 0 : 2;
    });
    // Waiting for the request to appear keeps the answer from being typed before the child has
    // asked.
    ASSERT_TRUE(child.SeeOutput(platform::sequences::DeviceStatusReportCursor.View()));
    child.Type("q\x1b[7;12R");
    EXPECT_EQ(child.Hear(), "7,12");
    EXPECT_EQ(child.Wait(), 0);
}

TEST(Keyboard, CursorPositionQueryGivesUpWhenNobodyAnswers) {
    PtyChild child([](PtyChild&) { return platform::QueryCursorPosition(50ms) ? 1 : 0; });
    EXPECT_EQ(child.Wait(), 0);
}

TEST(Keyboard, ReadKeyEndsWhenTheTerminalHangsUp) {
    // SIGHUP is ignored first, because its default action would end the child before ReadKey could
    // return empty.
    PtyChild child([](PtyChild& self) {
        ::signal(SIGHUP, SIG_IGN);
        platform::EnterRawMode();
        self.Tell("raw");
        return platform::ReadKey() ? 1 : 0;
    });
    ASSERT_EQ(child.Hear(), "raw");
    child.HangUp();
    EXPECT_EQ(child.Wait(), 0);
}

TEST(Keyboard, ABackgroundJobKeepsRunningAndLeavesTheKeysAlone) {
    PtyChild child([](PtyChild&) {
        // Parent and job both call setpgid, so the group is in place whichever of them runs first.
        const pid_t job = ::fork();
        if (job == 0) {
            ::setpgid(0, 0); // a group of its own that does not own the terminal
            for (int i = 0; i < 20; ++i) {
                if (platform::KeyPressed()) ::_exit(1);
                ::usleep(2000);
            }
            ::_exit(0);
        }
        ::setpgid(job, job);
        int status = 0;
        // WUNTRACED makes waitpid return for a stopped job as well; a background process that
        // touches its terminal is stopped by default, and a plain wait would then never end.
        if (::waitpid(job, &status, WUNTRACED) != job) return 2;
        if (WIFSTOPPED(status)) {
            ::kill(job, SIGKILL);
            return 3;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 4;
    });
    child.Type("typed for the foreground");
    EXPECT_EQ(child.Wait(), 0);
}

TEST(Keyboard, WithoutATerminalNothingWaits) {
    // A forked child does not lead its process group, so setsid succeeds and leaves it without a
    // controlling terminal.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid();
        if (platform::KeyPressed()) ::_exit(1);
        if (platform::ReadKey()) ::_exit(2);
        if (platform::QueryCursorPosition(1s)) ::_exit(3);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
