/*
 * Checks how a PATH string is taken apart and how a file is looked up. NextPathDir and BareName
 * work on plain strings, while FindOnPath needs real files, so its fixture adds a saved and
 * restored PATH to the temporary current directory. FindOnPath rewrites the name it is given, so
 * the tests check that name as well as the result.
 */
#include "toolkit/path_search.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "services_temp_dir.h"
#include "toolkit/files.h"

using namespace toolkit;

TEST(ServicesPathSearch, NextPathDir) {
    struct Case {
        const char *path, *dir, *rest;
    };
    const Case cases[] = {
        {"C:\\DOS;C:\\BIN", "C:\\DOS\\", "C:\\BIN"},
        {"C:\\DOS\\;;;D:\\", "C:\\DOS\\", "D:\\"},
        {"D:\\", "D:\\", ""},
        {"", "\\", ""},
        {";;X", "\\", "X"},
        {"A;", "A\\", ""},
    };
    // The call cuts the first directory off path itself, so the remainder is checked after it.
    // Runs of semicolons go with the cut: "C:\DOS\;;;D:\" leaves "D:\".
    for (const Case& c : cases) {
        std::string path = c.path;
        EXPECT_EQ(NextPathDir(path), c.dir) << c.path;
        EXPECT_EQ(path, c.rest) << c.path;
    }
}

TEST(ServicesPathSearch, BareName) {
    EXPECT_EQ(BareName("C:\\DATA\\KORVAN.DAT"), "KORVAN.DAT");
    EXPECT_EQ(BareName("D:KORVAN.DAT"), "KORVAN.DAT");
    EXPECT_EQ(BareName("dir/sub/x.hdr"), "x.hdr");
    EXPECT_EQ(BareName("PLAIN"), "PLAIN");
}

class ServicesFindOnPath : public ServicesTempDir {
  protected:
    void SetUp() override {
        // The base class runs first, since it creates the directory and makes it current.
        ServicesTempDir::SetUp();
        const char* old = std::getenv("PATH");
        oldPath_ = old ? old : "";
        // Kept apart from the text so that TearDown can tell an unset PATH from an empty one.
        hadPath_ = old != nullptr;
    }
    void TearDown() override {
        if (hadPath_)
            setenv("PATH", oldPath_.c_str(), 1);
        else
            unsetenv("PATH");
        ServicesTempDir::TearDown();
    }
    std::string Abs(const std::string& name) const { return (Dir() / name).string(); }

  private:
    std::string oldPath_;
    bool hadPath_ = false;
};

TEST_F(ServicesFindOnPath, LooksUnderTheNameThenHereThenAlongPath) {
    Write("one/ONE.DAT", "1");
    Write("two/TWO.DAT", "two");
    Write("two/HERE.DAT", "path copy");
    Write("HERE.DAT", "current directory");
    setenv("PATH", (Abs("one") + ":" + Abs("two")).c_str(), 1);

    std::string name = Abs("two/TWO.DAT");
    EXPECT_TRUE(FindOnPath(name)); // under its own name
    EXPECT_EQ(name, Abs("two/TWO.DAT"));

    name = "X:\\NOWHERE\\HERE.DAT"; // the full name fails; the bare one is here
    EXPECT_TRUE(FindOnPath(name));
    // The bare result shows that the current directory won over the copy in "two".
    EXPECT_EQ(name, "HERE.DAT");

    name = Abs("nowhere/TWO.DAT"); // not here either: found in the second PATH directory
    EXPECT_TRUE(FindOnPath(name));
    EXPECT_EQ(BareName(name), "TWO.DAT");
    EXPECT_EQ(FileSizeOf(name), 3); // the copy in "two"
    name = "C:\\X\\ONE.DAT";
    EXPECT_TRUE(FindOnPath(name));
    EXPECT_EQ(BareName(name), "ONE.DAT");

    name = "C:\\X\\NONE.DAT"; // nowhere: the name keeps its bare form
    EXPECT_FALSE(FindOnPath(name));
    EXPECT_EQ(name, "NONE.DAT");
}

TEST_F(ServicesFindOnPath, EmptyPathSearchesNoFurther) {
    Write("one/ONE.DAT", "1");
    setenv("PATH", "", 1);
    // The file exists only in "one", which the empty PATH does not list.
    std::string name = "ONE.DAT";
    EXPECT_FALSE(FindOnPath(name));
    EXPECT_EQ(name, "ONE.DAT");
}
