// A fresh mkdtemp directory that a platform test works in (the current directory meanwhile).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

class PlatformTempDir : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "platen-plat-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // The real path, so that it compares with what getcwd reports.
        dir_ = std::filesystem::canonical(pattern).string();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(dir_, ignored);
    }
    // Writes bytes to a file under the test directory (creating folders) and returns its path.
    std::string Write(const std::string& name, std::string_view bytes) const {
        std::filesystem::path path = std::filesystem::path(dir_) / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return path.string();
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(std::filesystem::path(dir_) / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    // The test directory as a DOS name on drive C: ("C:\TMP\PLATEN-PLAT-ABC123").
    std::string DosDir() const {
        std::string dos = "C:";
        for (char c : dir_)
            dos += c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return dos;
    }
    const std::string& Dir() const { return dir_; }

  private:
    std::string dir_;
    std::filesystem::path previous_;
};
