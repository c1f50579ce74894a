// What the tests of Vedrel's text layer share: a fresh state and working directory per test,
// hooks that stop on a fatal message and answer user-string questions from a list, and header
// texts read from memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "vedrel/header_file.h"
#include "vedrel/substitute.h"
#include "vedrel/text_lines.h"
#include "vedrel/vedrel_state.h"

namespace vedrel_test {

// Thrown by the test Fatal hook: the program's own hook ends the run instead.
struct FatalStop {
    std::string message;
};

// Questions the dialog was asked, and the answers it gives in turn (empty when none are left).
inline std::vector<vedrel::UserStringQuestion> asked;
inline std::deque<std::string> answers;

inline std::string AskFromList(const vedrel::UserStringQuestion& question) {
    asked.push_back(question);
    if (answers.empty()) return {};
    std::string answer = answers.front();
    answers.pop_front();
    return answer;
}

inline void ThrowFatal(std::string_view message) {
    throw FatalStop{std::string(message)};
}

inline std::string EnterFromList(std::string_view text, vedrel::Block block) {
    return vedrel::EnterString(text, block, &AskFromList);
}

class VedrelText : public ::testing::Test {
  protected:
    void SetUp() override {
        vedrel::ResetVedrelState();
        asked.clear();
        answers.clear();
        vedrel::hooks.Fatal = &ThrowFatal;
        vedrel::hooks.EnterString = &EnterFromList;
        previous_ = std::filesystem::current_path();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "platen-vedrel-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        std::filesystem::current_path(dir_);
        // No ZEM.ID or block header from the machine's PATH.
        if (const char* path = std::getenv("PATH")) path_ = path;
        ::setenv("PATH", dir_.c_str(), 1);
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        vedrel::hooks = {};
        ::setenv("PATH", path_.c_str(), 1);
    }
    // Writes a file in the test directory.
    void Write(const std::string& name, std::string_view bytes) const {
        std::ofstream(std::filesystem::path(dir_) / name, std::ios::binary)
            .write(bytes.data(), std::streamsize(bytes.size()));
    }
    // Applies a header text as if it were a header file.
    static void ReadHeader(std::string_view bytes) {
        toolkit::MemoryText memory{bytes};
        vedrel::TextLines lines;
        vedrel::OpenTextLines(lines, toolkit::MemorySource(memory));
        vedrel::ReadHeaderText(lines);
    }
    static const vedrel::HeaderLine& Line(vedrel::Block block, int variant, int number) {
        return vedrel::header.variant[block][variant].line[number - 1];
    }
    static std::string Segment(vedrel::Block block, int variant, int number, int segment) {
        return Line(block, variant, number).segment[segment];
    }
    const std::string& Dir() const { return dir_; }

  private:
    std::filesystem::path previous_;
    std::string dir_, path_;
};

inline const std::string Empty = std::string(1, vedrel::DefinedEmpty);
inline const std::string Marker = std::string(1, vedrel::PageMarker);

} // namespace vedrel_test
