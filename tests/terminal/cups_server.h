// A private CUPS scheduler for the tests of CUPS targets: cupsd from the machine (Debian cups)
// with its own server root in a temporary folder and its own local socket, so that the machine's
// CUPS is never touched; raw queues that send each job to a listener the test runs on 127.0.0.1.
// Every wait is bounded, and the scheduler is stopped by its pid when the object goes.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace terminal_test {

// Accepts connections on 127.0.0.1 at a port the system picks, and keeps the bytes of each
// connection (one job of a socket:// queue) once the sender has closed it.
class JobListener {
  public:
    JobListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~JobListener() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    JobListener(const JobListener&) = delete;
    JobListener& operator=(const JobListener&) = delete;

    int Port() const { return port_; }
    // The jobs received whole so far.
    std::vector<std::string> Jobs() {
        std::lock_guard<std::mutex> lock(mutex_);
        return jobs_;
    }
    // Waits up to timeout for count jobs; the jobs there are then.
    std::vector<std::string> WaitForJobs(std::size_t count, std::chrono::milliseconds timeout) {
        auto end = std::chrono::steady_clock::now() + timeout;
        while (Jobs().size() < count && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return Jobs();
    }

  private:
    void Serve() {
        while (!stop_) {
            pollfd ready{fd_, POLLIN, 0};
            if (::poll(&ready, 1, 50) <= 0) continue;
            int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) continue;
            std::string bytes;
            char buffer[4096];
            while (!stop_) {
                pollfd in{connection, POLLIN, 0};
                if (::poll(&in, 1, 50) <= 0) continue;
                ssize_t n = ::read(connection, buffer, sizeof buffer);
                if (n <= 0) break;
                bytes.append(buffer, static_cast<std::size_t>(n));
            }
            ::close(connection);
            std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back(std::move(bytes));
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> jobs_;
};

class CupsServer {
  public:
    CupsServer() = default;
    ~CupsServer() { Stop(); }
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    // Writes the configuration, starts cupsd and waits until its socket answers.
    testing::AssertionResult Start() {
        char pattern[] = "/tmp/platen-cups-XXXXXX";
        if (::mkdtemp(pattern) == nullptr)
            return testing::AssertionFailure() << "cannot make a server root: " << strerror(errno);
        root_ = pattern;
        // The scheduler runs its backends as lp: the folders must be open to it.
        ::chmod(root_.c_str(), 0755);
        for (const char* sub : {"spool", "spool/tmp", "cache", "state", "log", "ssl", "run"}) {
            std::filesystem::create_directories(root_ + "/" + sub);
            ::chmod((root_ + "/" + sub).c_str(), 0777);
        }
        socket_ = root_ + "/run/cups.sock";
        Write("cupsd.conf", "Listen " + socket_ +
                                "\nLogLevel warn\nBrowsing Off\nWebInterface No\n"
                                "DefaultAuthType None\nMaxLogSize 0\n"
                                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                "  </Limit>\n</Policy>\n");
        std::string files = "ServerRoot " + root_ + "\nRequestRoot " + root_ +
                            "/spool\nTempDir " + root_ + "/spool/tmp\nCacheDir " + root_ +
                            "/cache\nStateDir " + root_ + "/state\nServerKeychain " + root_ +
                            "/ssl\nErrorLog " + root_ + "/log/error_log\nAccessLog " + root_ +
                            "/log/access_log\nPageLog " + root_ + "/log/page_log\n";
        if (::geteuid() == 0) files += "User lp\nGroup lp\nSystemGroup root\n";
        Write("cups-files.conf", files);

        const std::string cupsd = "/usr/sbin/cupsd";
        if (::access(cupsd.c_str(), X_OK) != 0)
            return testing::AssertionFailure()
                   << cupsd << " cannot be run (install the Debian package cups): "
                   << strerror(errno);
        const std::string log = root_ + "/log/cupsd.out";
        std::vector<std::string> words = {cupsd, "-f", "-c", root_ + "/cupsd.conf", "-s",
                                          root_ + "/cups-files.conf"};
        // A test that is killed (a ctest time-out) must not leave its scheduler running:
        // setpriv (util-linux) gives cupsd a SIGTERM when the test process goes.
        if (::access("/usr/bin/setpriv", X_OK) == 0)
            words.insert(words.begin(), {"/usr/bin/setpriv", "--pdeathsig", "TERM", "--"});
        pid_ = Spawn(words, log);
        if (pid_ < 0) return testing::AssertionFailure() << "cannot start cupsd";
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!SocketAnswers()) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return testing::AssertionFailure() << "cupsd ended at start:\n" << Logs();
            }
            if (std::chrono::steady_clock::now() > end)
                return testing::AssertionFailure() << "cupsd did not answer in 15 s:\n" << Logs();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return testing::AssertionSuccess();
    }

    // Stops the scheduler by its pid (SIGTERM, then SIGKILL after 5 s) and removes its folder.
    void Stop() {
        Halt();
        if (!root_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(root_, ignored);
            root_.clear();
        }
    }

    // Stops the scheduler and keeps its folder: it writes what it keeps of the jobs as it ends.
    void Halt() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            int status = 0;
            while (::waitpid(pid_, &status, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() > end) {
                    ::kill(pid_, SIGKILL);
                    (void)::waitpid(pid_, &status, 0);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            pid_ = -1;
        }
    }

    // CUPS_SERVER for the programs and the admin commands.
    const std::string& Socket() const { return socket_; }

    // Runs a CUPS command (lpadmin, cupsdisable ...) against this scheduler; fails with its
    // output when it does not end with 0 within 15 s.
    testing::AssertionResult Run(std::vector<std::string> words) {
        const std::string out = root_ + "/log/command.out";
        pid_t child = Spawn(words, out);
        if (child < 0) return testing::AssertionFailure() << "cannot run " << words[0];
        int status = 0;
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (::waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                ::kill(child, SIGKILL);
                (void)::waitpid(child, &status, 0);
                return testing::AssertionFailure() << words[0] << " did not end in 15 s";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return testing::AssertionSuccess();
        return testing::AssertionFailure() << words[0] << " failed:\n" << ReadAll(out);
    }

    // The attributes the scheduler kept of job n (its control file, IPP-encoded, written when it
    // ends: call Halt first), in which a test finds the job's title.
    std::string JobAttributes(int n) const {
        char name[16];
        std::snprintf(name, sizeof name, "/c%05d", n);
        return ReadAll(root_ + "/spool" + name);
    }

    // A raw queue sending its jobs to 127.0.0.1:port.
    testing::AssertionResult AddRawQueue(const std::string& name, int port) {
        return Run({"/usr/sbin/lpadmin", "-p", name, "-E", "-v",
                    "socket://127.0.0.1:" + std::to_string(port)});
    }

    std::string Logs() const {
        return ReadAll(root_ + "/log/cupsd.out") + ReadAll(root_ + "/log/error_log");
    }

  private:
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(root_ + "/" + name) << text;
    }

    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    bool SocketAnswers() const {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        socket_.copy(address.sun_path, sizeof address.sun_path - 1);
        bool answers = fd >= 0 &&
                       ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0) ::close(fd);
        return answers;
    }

    // words[0] with its output in outPath, stdin /dev/null and CUPS_SERVER set to our socket.
    pid_t Spawn(std::vector<std::string> words, const std::string& outPath) const {
        std::vector<std::string> env;
        for (char** entry = environ; *entry != nullptr; ++entry)
            if (std::string_view(*entry).substr(0, 12) != "CUPS_SERVER=") env.emplace_back(*entry);
        env.push_back("CUPS_SERVER=" + socket_);
        std::vector<char*> argv, envp;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        for (std::string& entry : env)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t child = -1;
        int err = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return err == 0 ? child : -1;
    }

    std::string root_, socket_;
    pid_t pid_ = -1;
};

} // namespace terminal_test
