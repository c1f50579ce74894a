/*
 * Checks how file names given by the user grow into a list: a wildcard adds its matches, a plain
 * name is added if it opens, and the result tells whether anything was added. DirectoryPart
 * supplies the drive and directory in front of a pattern.
 */
#include "toolkit/file_list.h"

#include <gtest/gtest.h>

#include "services_temp_dir.h"

using namespace toolkit;

TEST(ServicesFileList, DirectoryPart) {
    EXPECT_EQ(DirectoryPart("C:\\DOCS\\*.TXT"), "C:\\DOCS\\");
    EXPECT_EQ(DirectoryPart("A:*.*"), "A:");
    EXPECT_EQ(DirectoryPart("docs/ch?.txt"), "docs/");
    EXPECT_EQ(DirectoryPart("*.TXT"), "");
}

class ServicesFileListDir : public ServicesTempDir {};

TEST_F(ServicesFileListDir, WildcardsAppendMatchesWithTheirDirectory) {
    Write("docs/b.txt", "b");
    Write("docs/a.txt", "a");
    Write("docs/c.doc", "c");
    Write("docs/.hidden.txt", "h");
    std::filesystem::create_directory(Dir() / "docs" / "d.txt");

    std::vector<std::string> names = {"FIRST"};
    EXPECT_TRUE(AppendFileList("DOCS\\*.TXT", names));
    // Matches arrive sorted and in upper case behind the existing entry; the .doc file, the dot
    // file and the directory d.txt are left out.
    EXPECT_EQ(names, (std::vector<std::string>{"FIRST", "DOCS\\A.TXT", "DOCS\\B.TXT"}));

    EXPECT_FALSE(AppendFileList("DOCS\\*.XYZ", names));
    EXPECT_FALSE(AppendFileList("NODIR\\*.*", names));
    EXPECT_EQ(names.size(), 3u);
}

TEST_F(ServicesFileListDir, PlainNamesAreAddedWhenTheyOpen) {
    Write("one.txt", "1");
    std::vector<std::string> names;
    EXPECT_TRUE(AppendFileList("one.txt", names));
    EXPECT_FALSE(AppendFileList("two.txt", names));
    EXPECT_EQ(names, (std::vector<std::string>{"one.txt"}));
}

TEST_F(ServicesFileListDir, NamesHoldSixtyFourCharacters) {
    const std::string dir(58, 'd');
    Write(dir + "/abc.txt", "x");
    std::vector<std::string> names;
    EXPECT_TRUE(AppendFileList(dir + "\\*.TXT", names)); // 64 characters
    ASSERT_EQ(names.size(), 1u);
    // The full name would take 58 + 1 + 7 = 66 characters, so its last two are cut.
    EXPECT_EQ(names[0], dir + "\\ABC.T");
}
