/*
 * Checks that exit handlers run newest first and only once, whether the program ends by returning,
 * by ExitProgram or by a signal. Each case runs in a forked child, because it ends the process.
 * The handlers write marks into a pipe that the parent reads to its end before collecting the
 * child's status, so order, count and cause of the end can all be compared.
 */
#include "platform/exit_chain.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

// Handlers and test bodies are plain function pointers without arguments, so what they need
// reaches them through these globals.
int markerFd = -1;
int signalToRaise = 0;

// A direct write leaves nothing in a stdio buffer that could be lost when the process ends by a
// signal.
void MarkFirst() {
    (void)!::write(markerFd, "1", 1);
}
void MarkSecond() {
    (void)!::write(markerFd, "2", 1);
}

struct ChildEnd {
    int status = 0;
    std::string marks; // what the exit handlers wrote, in order
};

// Runs body in a child that has two exit handlers; body is expected to end the child.
ChildEnd RunChild(void (*body)(), bool install = true) {
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    // Otherwise the child would inherit unflushed output and std::exit would print it a second
    // time.
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ends[0]);
        markerFd = ends[1];
        rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore); // SIGQUIT must not leave a core file behind
        AddExitHandler(MarkFirst);
        AddExitHandler(MarkSecond);
        if (install) InstallExitChain();
        // A body that wrongly returns shows up as status 99, and _exit keeps the handlers from
        // adding marks.
        body();
        ::_exit(99);
    }
    ::close(ends[1]);
    ChildEnd end;
    char chunk[64];
    ssize_t got;
    // The loop ends when no write end is open any more, which is why the parent closes its own
    // copy first.
    while ((got = ::read(ends[0], chunk, sizeof chunk)) > 0)
        end.marks.append(chunk, std::size_t(got));
    ::close(ends[0]);
    ::waitpid(pid, &end.status, 0);
    return end;
}

} // namespace

TEST(ExitChain, NormalEndRunsHandlersNewestFirstOnce) {
    ChildEnd end = RunChild([] { std::exit(0); }); // what returning from main does
    ASSERT_TRUE(WIFEXITED(end.status));
    EXPECT_EQ(WEXITSTATUS(end.status), 0);
    EXPECT_EQ(end.marks, "21");
}

TEST(ExitChain, ExitProgramRunsTheChainOnceAndKeepsTheCode) {
    ChildEnd end = RunChild([] { ExitProgram(7); });
    ASSERT_TRUE(WIFEXITED(end.status));
    EXPECT_EQ(WEXITSTATUS(end.status), 7);
    EXPECT_EQ(end.marks, "21"); // not again from the atexit hook
}

TEST(ExitChain, HandlersRunAtExitEvenWithoutInstall) {
    // Registering a handler is enough for a normal exit; the install step is left out here.
    ChildEnd end = RunChild([] { std::exit(3); }, false);
    ASSERT_TRUE(WIFEXITED(end.status));
    EXPECT_EQ(WEXITSTATUS(end.status), 3);
    EXPECT_EQ(end.marks, "21");
}

TEST(ExitChain, EachSignalRunsTheChainThenEndsTheProgramWithIt) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        // Set before the fork so that the child inherits the value.
        signalToRaise = sig;
        ChildEnd end = RunChild([] {
            ::kill(::getpid(), signalToRaise);
            ::pause();
        });
        // The child must really die of the signal, so that its parent sees the true cause rather
        // than an exit code.
        ASSERT_TRUE(WIFSIGNALED(end.status)) << strsignal(sig);
        EXPECT_EQ(WTERMSIG(end.status), sig);
        EXPECT_EQ(end.marks, "21") << strsignal(sig);
    }
}

TEST(ExitChain, BrokenPipeIsAWriteErrorNotTheEnd) {
    // Under the default action SIGPIPE would kill the child inside write, before errno could be
    // looked at.
    ChildEnd end = RunChild([] {
        int ends[2];
        if (::pipe(ends) != 0) ::_exit(98);
        ::close(ends[0]);
        bool epipe = ::write(ends[1], "x", 1) < 0 && errno == EPIPE;
        std::exit(epipe ? 0 : 1);
    });
    ASSERT_TRUE(WIFEXITED(end.status));
    EXPECT_EQ(WEXITSTATUS(end.status), 0);
    EXPECT_EQ(end.marks, "21");
}
