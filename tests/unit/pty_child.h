// Runs a piece of test code in a child process whose controlling terminal is a fresh
// pseudo-terminal, so that /dev/tty in the child is the pty and the test's own terminal is
// never touched. The parent plays the user at the other end.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace pty_test {

using namespace std::chrono_literals;

class PtyChild {
  public:
    // body runs in the child; its result is the child's exit code. Its stdin is /dev/null.
    explicit PtyChild(const std::function<int(PtyChild&)>& body) {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) std::abort();
        slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
        if (slave_ < 0 || ::pipe(toParent_) != 0) std::abort();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(master_);
            ::close(toParent_[0]);
            ::setsid();
            if (::ioctl(slave_, TIOCSCTTY, 0) != 0) ::_exit(101);
            const int devNull = ::open("/dev/null", O_RDONLY);
            ::dup2(devNull, 0);
            ::_exit(body(*this));
        }
        ::close(toParent_[1]);
    }
    ~PtyChild() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(master_);
        ::close(slave_);
        ::close(toParent_[0]);
    }

    // Child side: one message to the parent (a "ready", a result).
    void Tell(std::string_view text) {
        const std::string line = std::string(text) + "\n";
        if (::write(toParent_[1], line.data(), line.size()) < 0) ::_exit(102);
    }
    int SlaveFd() const { return slave_; }

    // Parent side: the next message from the child, or "" on time-out or end.
    std::string Hear(std::chrono::milliseconds timeout = 5s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            const auto end = heard_.find('\n');
            if (end != std::string::npos) {
                std::string line = heard_.substr(0, end);
                heard_.erase(0, end + 1);
                return line;
            }
            if (!ReadSome(toParent_[0], heard_, deadline)) return "";
        }
    }
    // What the child wrote to the terminal until `needle` shows up (true) or the time-out.
    bool SeeOutput(std::string_view needle, std::chrono::milliseconds timeout = 5s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (output_.find(needle) == std::string::npos)
            if (!ReadSome(master_, output_, deadline)) return false;
        return true;
    }
    const std::string& Output() const { return output_; }
    void Type(std::string_view bytes) {
        if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    }
    void HangUp() {
        ::close(master_);
        master_ = -1;
    }
    termios Modes() const {
        termios modes{};
        ::tcgetattr(slave_, &modes);
        return modes;
    }
    pid_t Pid() const { return pid_; }
    // How the child ended: its exit code, 128 + the signal that ended it, 200 when it stopped
    // (with stopped), or -1 on time-out.
    int Wait(std::chrono::milliseconds timeout = 10s, bool stopped = false) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            int status = 0;
            const pid_t got = ::waitpid(pid_, &status, WNOHANG | (stopped ? WUNTRACED : 0));
            if (got == pid_) {
                if (WIFSTOPPED(status)) return 200;
                reaped_ = true;
                const auto drained = std::chrono::steady_clock::now() + 20ms;
                while (ReadSome(master_, output_, drained)) {
                }
                if (WIFEXITED(status)) return WEXITSTATUS(status);
                if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
            }
            if (std::chrono::steady_clock::now() > deadline) return -1;
            // Keep the pty drained so a child writing to it never blocks.
            ReadSome(master_, output_, std::chrono::steady_clock::now() + 5ms);
        }
    }

  private:
    static bool ReadSome(int fd, std::string& into, std::chrono::steady_clock::time_point deadline) {
        if (fd < 0) {
            std::this_thread::sleep_for(5ms);
            return std::chrono::steady_clock::now() < deadline;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd request{fd, POLLIN, 0};
        if (::poll(&request, 1, static_cast<int>(left.count())) <= 0) return false;
        char buffer[512];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) return false;
        into.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    int master_ = -1;
    int slave_ = -1;
    int toParent_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool reaped_ = false;
    std::string heard_;
    std::string output_;
};

inline bool IsRaw(const termios& modes) {
    // Signals from keys may stay on for the suspend key only.
    const bool noSignalKeys = (modes.c_lflag & ISIG) == 0 ||
                              (modes.c_cc[VINTR] == _POSIX_VDISABLE && modes.c_cc[VQUIT] == _POSIX_VDISABLE);
    return (modes.c_lflag & (ECHO | ICANON | IEXTEN)) == 0 && noSignalKeys &&
           (modes.c_iflag & (IXON | ICRNL)) == 0;
}
inline bool IsCooked(const termios& modes) {
    return (modes.c_lflag & (ECHO | ICANON | ISIG)) == (ECHO | ICANON | ISIG);
}

} // namespace pty_test
