// Test support: code run in a child process that has no controlling terminal, and splitting
// what such a child wrote into its lines.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace test_support {

// Runs body in a child without a controlling terminal, stdin from stdinFile; its exit code
// (128 + the signal when a signal ended it).
inline int Detached(const std::function<int()>& body,
                    const std::string& stdinFile = "/dev/null") {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid();
        const int in = ::open(stdinFile.c_str(), O_RDONLY);
        ::dup2(in, 0);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The pieces of text before each end character (what follows the last one is dropped).
inline std::vector<std::string> Split(const std::string& text, char end) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == end) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

} // namespace test_support
