// The open file under its other names (device and inode), entries of any kind, and which
// argument words are host paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/dos_file.h"
#include "platform/host_file.h"
#include "tests/unit/platform_temp_dir.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

class HostFileTest : public PlatformTempDir {};

TEST_F(HostFileTest, EveryOtherNameOfTheFileIsTheFile) {
    Write("victim.txt", "text\n");
    // The same text as victim.txt, so a comparison of contents would wrongly take it for the open
    // file.
    Write("other.txt", "text\n");
    // A hard link shares the inode, while the symbolic link below has to be followed to reach it.
    ASSERT_EQ(::link("victim.txt", "hard.txt"), 0);
    fs::create_symlink("victim.txt", "soft.txt");
    fs::create_directory("sub");
    // The target ".." is taken from the link's own folder, so sub/up leads back to the directory
    // that holds victim.txt.
    fs::create_directory_symlink("..", "sub/up");

    Result<DosFile> victim = OpenFile("victim.txt", OpenMode::ReadOnly, 1);
    ASSERT_TRUE(victim);
    for (const char* name : {"victim.txt", "VICTIM.TXT", "hard.txt", "soft.txt", "sub/up/victim.txt",
                             "sub\\up\\VICTIM.TXT", "./victim.txt"}) {
        EXPECT_TRUE(IsOpenFile(*victim, name)) << name;
    }
    for (const char* name : {"other.txt", "missing.txt", "sub", ""})
        EXPECT_FALSE(IsOpenFile(*victim, name)) << name;
    (void)Close(*victim);
    // The file still exists under that name, so only the state of the handle can make this false.
    EXPECT_FALSE(IsOpenFile(*victim, "victim.txt")); // a closed handle is no file

    // Folders count as entries, and names are looked up without regard to case.
    EXPECT_TRUE(EntryExists("sub"));
    EXPECT_TRUE(EntryExists("SOFT.TXT"));
    EXPECT_FALSE(EntryExists("missing.txt"));
}

TEST_F(HostFileTest, AWordIsAPathWhenItsTextUpToASlashIsAFolder) {
    fs::create_directory("notes");
    Write("chapter.txt", "x");
    struct Case {
        const char* word;
        bool path;
    };
    // In "/tmp/x.prn" the text before the second slash, "/tmp", is a folder. In "/L60/T4" it is
    // "/L60", which is not, and in "chapter.txt/V" it is a file. A leading slash alone proves
    // nothing, or switches such as "/B" would be taken for paths.
    const Case cases[] = {
        {"notes/final.txt", true}, {"/tmp/x.prn", true},   {"/dev/null", true},
        {"../x", true},            {"./x", true},          {"notes/", true},
        {"/L60/T4", false},        {"/Depson", false},     {"/B", false},
        {"chapter.txt/V", false},  {"nosuch/x.txt", false}, {"plain.txt", false},
        {"/", false},              {"", false},            {"//P", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsHostPathWord(c.word), c.path) << c.word;
}

} // namespace
