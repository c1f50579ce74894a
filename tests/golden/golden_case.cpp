/*
 * Runs a program as a child process in a controlled setting and reports how its bytes differ from
 * the expected ones. RunProgram forks, lets two Drain threads empty the output pipes while it
 * polls for the child's end or the deadline, and then kills the rest of the process group so that
 * both pipes reach their end. The file helpers read and write raw bytes, so line ends and control
 * characters survive for DescribeDifference to show.
 */
#include "golden_case.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace golden {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file reads the same as an empty one, so a case without a recorded stream expects
    // no output there.
    if (!in) return {};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    // The stream does not create folders, so the missing ones are made first.
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::string> FileLines(const fs::path& path) {
    std::vector<std::string> lines;
    const std::string text = ReadAll(path);
    std::size_t from = 0;
    // "a\n\nb\n" gives "a", "" and "b": after the last line end from equals the size, so no extra
    // empty line follows. A CR before the line end stays in the line.
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return lines;
}

namespace {

// A pipe drained into a string by its own thread, so a chatty program never blocks.
class Drain {
  public:
    explicit Drain(int fd) : thread_([this, fd] {
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            // A read broken off by a signal is tried again. A result of 0 means that no write end
            // is open any more, and ends the loop as a real error does.
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            bytes_.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(fd);
    }) {}
    // The join comes first, so the thread has finished with bytes_ before it is moved out. Call
    // this exactly once: a second join throws, and destroying a Drain that was not joined ends the
    // process.
    std::string Take() {
        thread_.join();
        return std::move(bytes_);
    }

  private:
    // Must stand before thread_: members are built in this order, and the thread may append as
    // soon as it starts.
    std::string bytes_;
    std::thread thread_;
};

// The pointers lead into the strings themselves, so texts must stay alive and unchanged while they
// are used. The null at the end is how execve finds the end of the list.
std::vector<char*> CStrings(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::string Escaped(const std::string& line) {
    std::string out;
    // Unsigned, so that a byte above 0x7F gives a valid index into hex instead of a negative one.
    for (unsigned char c : line) {
        // Doubled, so that a backslash in the output can't be taken for the start of an \xNN
        // escape.
        if (c == '\\') {
            out += "\\\\";
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            static constexpr char hex[] = "0123456789ABCDEF";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The line end stays in its line, so "a" and "a\n" count as different when a final line end is
// missing.
std::vector<std::string> SplitKeepingEnds(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(from, end - from));
        from = end;
    }
    return lines;
}

} // namespace

RunResult RunProgram(const fs::path& program, const std::vector<std::string>& args, const fs::path& workDir,
                     const fs::path& stdinPath, const std::vector<std::string>& env, int timeoutSeconds,
                     const RunSetup& setup) {
    RunResult result;
    int outPipe[2], errPipe[2];
    if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0) {
        result.status = std::string("pipe failed: ") + std::strerror(errno) + "\n";
        return result;
    }
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> envv = env;
    // Both lists are built before the fork, so the child has no memory to allocate before execve.
    std::vector<char*> argp = CStrings(argv);
    std::vector<char*> envp = CStrings(envv);

    const pid_t child = ::fork();
    if (child == 0) {
        ::setsid(); // a session of its own: no controlling terminal, its own process group
        // Opened before chdir, so a relative stdinPath counts from the caller's directory, while a
        // relative program path counts from workDir.
        const int in = ::open(stdinPath.c_str(), O_RDONLY);
        // Setup failures end with _exit, which skips the exit handlers and buffered output copied
        // from the parent. The codes differ by step: 126 here, 124 for the standard output file,
        // 127 when execve fails.
        if (in < 0 || ::chdir(workDir.c_str()) != 0) ::_exit(126);
        ::dup2(in, 0);
        ::dup2(outPipe[1], 1);
        ::dup2(errPipe[1], 2);
        ::close(in);
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        ::close(errPipe[0]);
        ::close(errPipe[1]);
        if (!setup.stdoutPath.empty()) {
            const int out = ::open(setup.stdoutPath.c_str(), O_WRONLY);
            if (out < 0) ::_exit(124);
            ::dup2(out, 1);
            ::close(out);
        }
        // Closed last, after the redirections, which would otherwise open these descriptors again.
        for (const int fd : setup.closedDescriptors) ::close(fd);
        ::execve(argp[0], argp.data(), envp.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    // The parent has given up its write ends by now; otherwise the reads would never see the end.
    // Each pipe has its own thread, so a full one can't block the program while the other is read.
    Drain out(outPipe[0]);
    Drain err(errPipe[0]);

    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    for (;;) {
        // WNOHANG returns at once while the child runs, which lets the loop check the deadline
        // about every 5 ms.
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) break;
        if (std::chrono::steady_clock::now() > deadline) {
            // The negative number reaches the whole group. The waitpid after the kills fills
            // status, so a run killed here normally reports "signal 9".
            result.timedOut = true;
            ::kill(-child, SIGKILL);
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Whatever the program left in its group must not hold the pipes open.
    ::kill(-child, SIGKILL);
    // Taking waits for the end of the pipe, so it must follow the kill of the group.
    result.out = out.Take();
    result.err = err.Take();
    if (WIFEXITED(status))
        result.status = std::to_string(WEXITSTATUS(status)) + "\n";
    else if (WIFSIGNALED(status))
        result.status = "signal " + std::to_string(WTERMSIG(status)) + "\n";
    return result;
}

std::string DescribeDifference(const std::string& expected, const std::string& actual) {
    if (expected == actual) return {};
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    std::ostringstream out;
    // When one text is the start of the other, the offset is the shorter length: "ab" against
    // "abc" differs at byte 2.
    out << "first difference at byte " << at << " (expected " << expected.size() << " bytes, got "
        << actual.size() << ")\n";
    const std::vector<std::string> want = SplitKeepingEnds(expected);
    const std::vector<std::string> got = SplitKeepingEnds(actual);
    int shown = 0;
    // Lines are paired by position, so one inserted line makes those after it differ too; the
    // report stops after 40 differing lines.
    for (std::size_t i = 0; i < std::max(want.size(), got.size()) && shown < 40; ++i) {
        // Null once this side has run out of lines; then only the other side's line is printed.
        const std::string* w = i < want.size() ? &want[i] : nullptr;
        const std::string* g = i < got.size() ? &got[i] : nullptr;
        if (w != nullptr && g != nullptr && *w == *g) continue;
        out << "line " << (i + 1) << ":\n";
        if (w != nullptr) out << "  - " << Escaped(*w) << "\n";
        if (g != nullptr) out << "  + " << Escaped(*g) << "\n";
        ++shown;
    }
    return out.str();
}

} // namespace golden
