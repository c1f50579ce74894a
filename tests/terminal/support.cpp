// Paths of the programs under test, golden files, scratch directories and the time-out scale.
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/terminal/harness.h"

namespace terminal_test {
namespace {

// Supplies what the terminal tests need around a run: program and fixture paths, scaled time-outs,
// golden file comparison and a temporary directory. Environment variables steer the time-out
// scale, the rewriting of golden files and the place of scratch directories. A ScratchDirectory
// owns its directory from constructor to destructor, and its file methods take paths relative to
// it. MatchesGolden compares whole texts first and splits them into lines only to describe a
// difference.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

Milliseconds Scaled(Milliseconds time) {
    // The variable is read once, on the first call; changing it later in the process has no
    // effect.
    static const double scale = [] {
        const char* text = std::getenv("PLATEN_TEST_TIMEOUT_SCALE");
        const double value = text ? std::atof(text) : 1.0;
        // atof gives 0 for text that is not a number, so such a value, like zero or a negative
        // one, falls back to 1.
        return value > 0 ? value : 1.0;
    }();
    return Milliseconds(static_cast<long long>(static_cast<double>(time.count()) * scale));
}

std::string FixturePath(std::string_view name) {
    return std::string(PLATEN_TERMINAL_FIXTURE_DIR) + "/" + std::string(name);
}

std::string ProgramPath(std::string_view name) {
    return std::string(PLATEN_BIN_DIR) + "/" + std::string(name);
}

testing::AssertionResult MatchesGolden(const std::string& actual, std::string_view name) {
    const std::filesystem::path path =
        std::filesystem::path(PLATEN_TERMINAL_GOLDEN_DIR) / std::string(name);
    const char* update = std::getenv("UPDATE_GOLDEN");
    // Only the exact value "1" rewrites the file; the call then succeeds without comparing
    // anything.
    if (update && std::string_view(update) == "1") {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << actual;
        return testing::AssertionSuccess();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return testing::AssertionFailure()
               << "no golden file " << path.string() << " (UPDATE_GOLDEN=1 writes it); actual:\n"
               << actual;
    }
    const std::string expected((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (expected == actual) return testing::AssertionSuccess();
    const auto want = Lines(expected), got = Lines(actual);
    auto failure = testing::AssertionFailure();
    failure << "differs from " << path.string() << " (UPDATE_GOLDEN=1 rewrites it):\n";
    // Lines are paired by number, not aligned, so one inserted line can make all that follow it
    // show as different. A null pointer means that side has run out of lines.
    for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const std::string* w = i < want.size() ? &want[i] : nullptr;
        const std::string* g = i < got.size() ? &got[i] : nullptr;
        if (w && g && *w == *g) continue;
        failure << "line " << i + 1 << ":\n";
        if (w) failure << "  - " << *w << "\n";
        if (g) failure << "  + " << *g << "\n";
    }
    return failure;
}

ScratchDirectory::ScratchDirectory() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/platen-term-XXXXXX";
    // mkdtemp replaces the X's inside the string itself, so on success the pattern holds the real
    // directory name.
    if (mkdtemp(pattern.data()))
        path_ = pattern;
    else
        ADD_FAILURE() << "cannot make a scratch directory from " << pattern;
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    // path_ stays empty when the directory could not be made. The error_code form keeps a failed
    // removal from throwing out of the destructor.
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDirectory::WriteFile(std::string_view relativePath,
                                        std::string_view contents) const {
    const std::filesystem::path path = std::filesystem::path(path_) / std::string(relativePath);
    // Missing parent directories are made first, so a test can write to a nested path directly.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
    return path.string();
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ScratchDirectory::ReadFile(std::string_view relativePath) const {
    std::ifstream in(std::filesystem::path(path_) / std::string(relativePath), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace terminal_test
