// One golden case: its files, a run of the program in a fresh directory, and the comparison.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace golden {

struct RunResult {
    std::string out;
    std::string err;
    std::string status; // "0\n", or "signal 9\n"
    bool timedOut = false;
};

// How the program's process is set up beyond its arguments and environment.
struct RunSetup {
    std::vector<int> closedDescriptors; // of 0, 1 and 2: closed when the program starts
    std::string stdoutPath; // a file opened as standard output instead of the captured pipe
    std::vector<std::pair<std::string, std::string>> hardLinks; // new name, existing name (in workDir)
};

// Runs program with args in workDir, in a session of its own with no controlling terminal,
// with stdin from stdinPath and the given environment; killed after timeoutSeconds.
RunResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const std::filesystem::path& workDir, const std::filesystem::path& stdinPath,
                     const std::vector<std::string>& env, int timeoutSeconds,
                     const RunSetup& setup = {});

// Whole file as bytes; "" when it does not exist.
std::string ReadAll(const std::filesystem::path& path);
void WriteAll(const std::filesystem::path& path, const std::string& bytes);

// The lines of a file without their line ends ("" lines kept, the last line end dropped).
std::vector<std::string> FileLines(const std::filesystem::path& path);

// A readable account of how actual differs from expected: the first differing offset, then
// the differing lines with control and high bytes written as \xNN. "" when they are equal.
std::string DescribeDifference(const std::string& expected, const std::string& actual);

} // namespace golden
