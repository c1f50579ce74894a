/*
 * Swaps standard descriptors for pipes, or for a pseudo-terminal, and checks what the console
 * calls read and write through them. A PipeOnFd holds the far end: input tests send bytes and
 * close it to signal the end, output tests look at what arrived. Output is buffered, so most
 * checks depend on what triggers a flush. Since descriptors belong to the whole process, each test
 * has to put them back before the next one runs.
 */
#include "platform/console.h"
#include "platform/terminal.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <thread>
#include <unistd.h>

using namespace platform;

namespace {

// Puts one end of a fresh pipe on a standard descriptor for the length of a test.
class PipeOnFd {
  public:
    explicit PipeOnFd(int fd) : fd_(fd) {
        // Text still in stdio buffers must go to the old descriptor, or it would turn up in the
        // pipe.
        std::fflush(nullptr);
        saved_ = ::dup(fd);
        int ends[2];
        EXPECT_EQ(::pipe(ends), 0);
        // Descriptor 0 takes the reading end and the test keeps the writing one; for 1 and 2 it is
        // the reverse.
        bool input = fd == 0;
        ::dup2(input ? ends[0] : ends[1], fd);
        ::close(input ? ends[0] : ends[1]);
        other_ = input ? ends[1] : ends[0];
    }
    ~PipeOnFd() {
        // Restore flushes into the pipe, so it has to run while the far end is still open.
        Restore();
        CloseOther();
    }
    // Puts the descriptor back, so that the far end of an output pipe sees the end.
    void Restore() {
        if (saved_ < 0) return;
        (void)FlushStdOut();
        ::dup2(saved_, fd_);
        ::close(saved_);
        saved_ = -1;
    }
    // A blocking write: more than the pipe holds needs a reader running at the same time.
    void Send(std::string_view bytes) {
        EXPECT_EQ(::write(other_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    void CloseOther() {
        if (other_ >= 0) ::close(other_);
        other_ = -1;
    }
    // What has arrived at the far end so far, without waiting.
    std::string Arrived() {
        std::string bytes;
        char chunk[4096];
        pollfd ready{other_, POLLIN, 0};
        // A zero timeout makes an empty pipe end the loop at once, where a plain read would block.
        while (::poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN)) {
            ssize_t got = ::read(other_, chunk, sizeof chunk);
            if (got <= 0) break;
            bytes.append(chunk, std::size_t(got));
        }
        return bytes;
    }
    int Other() const { return other_; }

  private:
    // -1 in saved_ or other_ means already restored or closed, which makes both calls safe to
    // repeat.
    int fd_, saved_, other_;
};

} // namespace

TEST(ConsoleInput, LineEndsOfEveryKind) {
    PipeOnFd input(0);
    input.Send("one\r\ntwo\nthree\rfour\r\n\nlast");
    input.CloseOther();
    // The "\r\n\n" after "four" is one line end plus an empty line, and "last" counts without any
    // line end.
    for (const char* expected : {"one", "two", "three", "four", "", "last"})
        EXPECT_EQ(ReadStdinLine(80), expected);
    EXPECT_EQ(ReadStdinLine(80), std::nullopt);
}

TEST(ConsoleInput, LongLinesKeepMaxLenAndDropTheRest) {
    PipeOnFd input(0);
    std::string longLine(200000, 'x');
    // 200000 bytes exceed the usual 65536 of a Linux pipe, so sending from the reading thread
    // would block forever.
    std::thread writer([&] {
        input.Send(longLine + "\nshort\n");
        input.CloseOther();
    });
    EXPECT_EQ(ReadStdinLine(255), std::string(255, 'x'));
    EXPECT_EQ(ReadStdinLine(255), "short");
    EXPECT_EQ(ReadStdinLine(255), std::nullopt);
    writer.join();
}

TEST(ConsoleInput, CrLfSplitAcrossReadsIsOneLineEnd) {
    PipeOnFd input(0);
    input.Send("a\r");
    EXPECT_EQ(ReadStdinLine(80), "a"); // must not wait to see whether LF follows
    // This LF completes the CR already taken; counted on its own it would give an empty line
    // before "b".
    input.Send("\nb\n");
    input.CloseOther();
    EXPECT_EQ(ReadStdinLine(80), "b");
    EXPECT_EQ(ReadStdinLine(80), std::nullopt);
}

TEST(ConsoleInput, ReadyAndSingleCharacters) {
    PipeOnFd input(0);
    EXPECT_FALSE(StdinReady());
    input.Send("xy");
    EXPECT_TRUE(StdinReady());
    EXPECT_EQ(ReadStdinChar(), 'x');
    EXPECT_EQ(ReadStdinChar(), 'y');
    EXPECT_FALSE(StdinReady());
    input.CloseOther();
    // End of input is also "not ready"; only the read's nullopt tells it from input yet to come.
    EXPECT_FALSE(StdinReady());
    EXPECT_EQ(ReadStdinChar(), std::nullopt);
}

TEST(ConsoleOutput, HandleOneWaitsForHandleTwoAndWaits) {
    PipeOnFd out(1), err(2);
    ASSERT_TRUE(WriteStdOut("report ").Ok());
    EXPECT_EQ(out.Arrived(), "");
    // Writing to handle 2 first pushes out what handle 1 holds, which keeps the two in order on a
    // shared screen.
    ASSERT_TRUE(WriteStdErr("warning").Ok());
    EXPECT_EQ(out.Arrived(), "report ");
    EXPECT_EQ(err.Arrived(), "warning");
    ASSERT_TRUE(WriteStdOut("prompt: ").Ok());
    RunBeforeWaitHooks();
    EXPECT_EQ(out.Arrived(), "prompt: ");
}

TEST(ConsoleOutput, LargeOutputArrivesWhole) {
    PipeOnFd out(1);
    std::string received;
    // Drains the pipe during the writes, which would otherwise block once it is full.
    std::thread reader([&] {
        char chunk[8192];
        ssize_t got;
        while ((got = ::read(out.Other(), chunk, sizeof chunk)) > 0)
            received.append(chunk, std::size_t(got));
    });
    std::string expected;
    for (int i = 0; i < 5000; ++i) {
        std::string line = "line " + std::to_string(i) + std::string(i % 97, '.') + "\r\n";
        expected += line;
        ASSERT_TRUE(WriteStdOut(line).Ok());
    }
    ASSERT_TRUE(WriteStdOut(std::string(100000, 'z')).Ok()); // larger than the buffer
    expected += std::string(100000, 'z');
    ASSERT_TRUE(FlushStdOut().Ok());
    // Closes the last writing end, so the reader's read returns 0; without this the join would
    // never return.
    out.Restore();
    reader.join();
    EXPECT_EQ(received.size(), expected.size());
    EXPECT_TRUE(received == expected);
}

TEST(ConsoleOutput, WriteToClosedPipeIsAFailure) {
    // With the default action SIGPIPE would kill the test process before EPIPE could be returned.
    // It stays ignored until the inner block ends, because the destructor flushes again.
    auto previous = std::signal(SIGPIPE, SIG_IGN);
    {
        PipeOnFd out(1);
        ::close(out.Other());
        out.CloseOther();
        ASSERT_TRUE(WriteStdOut("lost").Ok()); // still in the buffer
        Status flushed = FlushStdOut();
        EXPECT_FALSE(flushed.Ok());
        EXPECT_EQ(flushed.Error().sysErrno, EPIPE);
    }
    std::signal(SIGPIPE, previous);
}

TEST(ConsoleOutput, CursorControlsOnlyOnATerminal) {
    {
        PipeOnFd out(1);
        ConsoleClearScreen();
        ConsoleGotoRowColumn(3, 7);
        ASSERT_TRUE(FlushStdOut().Ok());
        EXPECT_EQ(out.Arrived(), "");
    }
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    std::fflush(nullptr);
    int saved = ::dup(1);
    ::dup2(slave, 1);
    ConsoleClearScreen();
    ConsoleGotoRowColumn(3, 7);
    ConsoleCursorToColumn(12);
    ASSERT_TRUE(FlushStdOut().Ok());
    ::dup2(saved, 1);
    ::close(saved);
    const std::string expected = "\x1b[2J\x1b[H\x1b[3;7H\x1b[12G"; // ED 2, CUP home, CUP, CHA
    std::string seen;
    char chunk[256];
    pollfd ready{master, POLLIN, 0};
    // The slave stays open, so no end of file comes: the loop stops at the expected length or
    // after 2 seconds of silence.
    while (seen.size() < expected.size() && ::poll(&ready, 1, 2000) > 0) {
        ssize_t got = ::read(master, chunk, sizeof chunk);
        if (got <= 0) break;
        seen.append(chunk, std::size_t(got));
    }
    EXPECT_EQ(seen, expected);
    ::close(slave);
    ::close(master);
}
