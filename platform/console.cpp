#include "platform/console.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "platform/exit_chain.h"
#include "platform/fd_io.h"
#include "platform/terminal.h"

namespace platform {

namespace {

constexpr int StdOutFd = 1, StdErrFd = 2, StdInFd = 0;

// ECMA-48 control sequences (CSI = ESC [).
constexpr std::string_view ControlSequenceIntroducer = "\x1b[";
constexpr std::string_view EraseInDisplayAll = "2J"; // ED with parameter 2: the whole screen
constexpr char CursorPosition = 'H';                 // CUP row ; column
constexpr char CursorCharacterAbsolute = 'G';        // CHA column

constexpr std::size_t OutCapacity = 64 * 1024;
char outBuffer[OutCapacity];
std::size_t outUsed = 0;
bool hooksAdded = false;
std::optional<Failure> firstWriteFailure; // of handle 1

constexpr std::size_t InCapacity = 16 * 1024;
unsigned char inBuffer[InCapacity];
std::size_t inStart = 0, inEnd = 0;
bool dropLeadingLf = false; // the last line ended in a CR that was the last byte read so far

void FlushHook() {
    (void)FlushStdOut();
}

void AddHooks() {
    if (hooksAdded) return;
    hooksAdded = true;
    AddBeforeWaitHook(FlushHook);
    AddExitHandler(FlushHook);
}

Status WriteFailure(int err) {
    return Failure{DosErrorFromErrno(err, DosError::DiskWriteError), err};
}

// The result of a write to handle 1, the first failure kept.
Status StdOutResult(int err) {
    if (err == 0) return {};
    const Status failed = WriteFailure(err);
    if (!firstWriteFailure) firstWriteFailure = failed.Error();
    return failed;
}

bool InputWaiting() {
    pollfd input{StdInFd, POLLIN, 0};
    int ready;
    while ((ready = ::poll(&input, 1, 0)) < 0 && errno == EINTR) {
    }
    return ready > 0 && (input.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

// Reads the next block of standard input; false at end of input (or on a read error, which a
// DOS program sees the same way).
bool Refill() {
    if (inStart < inEnd) return true;
    if (!InputWaiting()) RunBeforeWaitHooks(); // the prompt must show before the wait
    for (;;) {
        ssize_t got = ::read(StdInFd, inBuffer, InCapacity);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            dropLeadingLf = false;
            return false;
        }
        inStart = 0;
        inEnd = static_cast<std::size_t>(got);
        return true;
    }
}

std::optional<unsigned char> NextByte() {
    for (;;) {
        if (!Refill()) return std::nullopt;
        unsigned char c = inBuffer[inStart++];
        bool skip = dropLeadingLf && c == '\n';
        dropLeadingLf = false;
        if (!skip) return c;
    }
}

void WriteControl(std::string_view parameters, char final = '\0') {
    if (!StdoutIsTerminal()) return;
    std::string sequence(ControlSequenceIntroducer);
    sequence += parameters;
    if (final != '\0') sequence += final;
    (void)WriteStdOut(sequence);
}

} // namespace

Status WriteStdOut(std::string_view text) {
    AddHooks();
    if (text.size() > OutCapacity - outUsed) {
        Status flushed = FlushStdOut();
        if (!flushed) return flushed;
    }
    if (text.size() >= OutCapacity) return StdOutResult(WriteAllToFd(StdOutFd, text.data(), text.size()));
    std::memcpy(outBuffer + outUsed, text.data(), text.size());
    outUsed += text.size();
    return {};
}

Status FlushStdOut() {
    if (outUsed == 0) return {};
    // Emptied first: a signal arriving during the write must not send these bytes twice.
    std::size_t count = outUsed;
    outUsed = 0;
    return StdOutResult(WriteAllToFd(StdOutFd, outBuffer, count));
}

std::optional<Failure> StdOutWriteFailure() {
    return firstWriteFailure;
}

void OpenClosedStandardHandles() {
    for (int fd = StdInFd; fd <= StdErrFd; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open gives the lowest free descriptor, which is this one.
        const int opened = ::open("/dev/null", fd == StdInFd ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

Status WriteStdErr(std::string_view text) {
    (void)FlushStdOut(); // keeps the two handles in order on a shared terminal
    int err = WriteAllToFd(StdErrFd, text.data(), text.size());
    return err != 0 ? WriteFailure(err) : Status{};
}

bool StdoutIsTerminal() {
    return ::isatty(StdOutFd) == 1;
}
bool StdinIsTerminal() {
    return ::isatty(StdInFd) == 1;
}

bool StdinReady() {
    for (;;) {
        while (inStart < inEnd) {
            if (!(dropLeadingLf && inBuffer[inStart] == '\n')) return true;
            ++inStart;
            dropLeadingLf = false;
        }
        if (!InputWaiting()) return false;
        ssize_t got = ::read(StdInFd, inBuffer, InCapacity);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        inStart = 0;
        inEnd = static_cast<std::size_t>(got);
    }
}

std::optional<unsigned char> ReadStdinChar() {
    return NextByte();
}

std::optional<std::string> ReadStdinLine(std::size_t maxLen) {
    std::string line;
    bool readAny = false;
    for (;;) {
        std::optional<unsigned char> c = NextByte();
        if (!c) return readAny ? std::optional<std::string>(line) : std::nullopt;
        readAny = true;
        if (*c == '\n') return line;
        if (*c == '\r') {
            // CR LF is one line end; a CR at the end of what has arrived waits for the next read.
            if (inStart < inEnd) {
                if (inBuffer[inStart] == '\n') ++inStart;
            } else {
                dropLeadingLf = true;
            }
            return line;
        }
        if (line.size() < maxLen) line.push_back(static_cast<char>(*c));
    }
}

void ConsoleClearScreen() {
    WriteControl(EraseInDisplayAll);
    WriteControl("", CursorPosition); // CUP without parameters: home, row 1 column 1
}

void ConsoleGotoRowColumn(int row, int column) {
    WriteControl(std::to_string(row < 1 ? 1 : row) + ";" + std::to_string(column < 1 ? 1 : column),
                 CursorPosition);
}

void ConsoleCursorToColumn(int column) {
    WriteControl(std::to_string(column < 1 ? 1 : column), CursorCharacterAbsolute);
}

} // namespace platform
