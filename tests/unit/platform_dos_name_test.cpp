/*
 * Checks the translation between DOS names and host paths: lookup of existing names without regard
 * to case, spelling of new ones, drive letters, the current directory, PATH and case folding. C:
 * stands for the host's root, while D: exists only when PLATEN_DRIVE_D names a folder. That
 * variable and the working directory belong to the whole process, so the tests change them step by
 * step and the results depend on that order. An empty optional means the drive is unknown, not
 * that the file is missing.
 */
#include "platform/dos_name.h"
#include "platform/drive.h"
#include "platform/environment.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "platform_temp_dir.h"

using namespace platform;

class DosNameTest : public PlatformTempDir {
  protected:
    // Drive D: must be gone before another test runs in this process, as the drive test begins by
    // expecting it not to exist.
    void TearDown() override {
        ::unsetenv("PLATEN_DRIVE_D");
        PlatformTempDir::TearDown();
    }
};

TEST_F(DosNameTest, ExistingNamesResolveCaseInsensitively) {
    Write("report.txt", "r");
    Write("Docs/Notes.TXT", "n");
    // The two spellings need a case-sensitive host; "EXACT" comes first in byte order because
    // capitals sort before small letters.
    Write("Docs/exact", "lower");
    Write("Docs/EXACT", "upper");
    Write("korvan", "program");
    Write("readme", "no extension");
    struct Case {
        const char* dosName;
        std::string expected;
    } cases[] = {
        {"REPORT.TXT", Path("report.txt")},
        {"docs\\notes.txt", Path("Docs/Notes.TXT")},
        {"DOCS/NOTES.TXT", Path("Docs/Notes.TXT")},
        {"Docs\\EXACT", Path("Docs/EXACT")},           // an exact match wins over the others
        {"docs\\Exact", Path("Docs/EXACT")},           // else the first in byte order
        {"KORVAN.EXE", Path("korvan")},                // the extensionless program
        {"README.", Path("readme")},                   // DOS's empty extension
        {"NOWHERE\\NEW.TXT", Path("NOWHERE/NEW.TXT")}, // missing: the exact spelling, for errno
        {".\\Docs\\..\\REPORT.TXT", Path("report.txt")},
        {"C:\\..\\..", "/"}, // never above the root
        {"", ""},
    };
    for (const Case& c : cases) {
        // A value comes back even for a missing file or an empty name, so callers learn of a
        // missing file only when they use the path.
        std::optional<std::string> host = HostPathForExisting(c.dosName);
        ASSERT_TRUE(host) << c.dosName;
        EXPECT_EQ(*host, c.expected) << c.dosName;
    }
    // The whole absolute path folds too: the temp directory's own letters are mixed case.
    EXPECT_EQ(HostPathForExisting(DosDir() + "\\DOCS\\NOTES.TXT"), Path("Docs/Notes.TXT"));
}

TEST_F(DosNameTest, NewNamesAreLowerCaseUnlessAnotherCaseExists) {
    Write("Mixed.Txt", "m");
    Write("Docs/keep", "k");
    EXPECT_EQ(HostPathForCreate("NEW.TXT"), Path("new.txt"));
    EXPECT_EQ(HostPathForCreate("MIXED.TXT"), Path("Mixed.Txt"));
    // Only the part that is new is lowered; the existing folder keeps its spelling "Docs".
    EXPECT_EQ(HostPathForCreate("DOCS\\OUT.LST"), Path("Docs/out.lst"));
    EXPECT_EQ(HostPathForCreate("REPORT."), Path("report"));
    EXPECT_EQ(HostPathForCreate("Q:\\X.TXT"), std::nullopt);
}

TEST_F(DosNameTest, DriveLettersMapToTheirRoots) {
    Write("d-root/inner/file.txt", "f");
    EXPECT_EQ(DriveRoot('c'), "/");
    EXPECT_EQ(DriveRoot('D'), std::nullopt);
    EXPECT_FALSE(DriveExists('D'));
    EXPECT_EQ(HostPathForExisting("D:\\FILE.TXT"), std::nullopt);
    // Drives are numbered from A as 0, which makes C 2 and D 3.
    EXPECT_EQ(CurrentDriveNumber(), 2);
    EXPECT_EQ(CurrentDirectory(), DosDir());

    ::setenv("PLATEN_DRIVE_D", Path("d-root").c_str(), 1);
    EXPECT_TRUE(DriveExists('d'));
    EXPECT_EQ(HostPathForExisting("D:\\INNER\\FILE.TXT"), Path("d-root/inner/file.txt"));
    // The second ".." would climb above D:'s root, so it stays there and X is looked up in d-root
    // itself.
    EXPECT_EQ(HostPathForExisting("D:INNER\\..\\..\\X"), Path("d-root/X"));
    EXPECT_EQ(CurrentDriveNumber(), 2); // the working directory is not under D:'s root

    std::filesystem::current_path(Path("d-root/inner"));
    // The folder lies under both "/" and d-root, and the more specific root decides the drive.
    EXPECT_EQ(CurrentDriveNumber(), 3);
    EXPECT_EQ(CurrentDirectory(), "D:\\INNER");
    EXPECT_EQ(HostPathForExisting("FILE.TXT"), Path("d-root/inner/file.txt"));
    // From D:\INNER the first ".." reaches the drive's root and the other two stay there, so the
    // path leads back to inner.
    EXPECT_EQ(HostPathForExisting("..\\..\\..\\INNER"), Path("d-root/inner"));
    EXPECT_EQ(HostPathForExisting("C:\\"), "/");
    std::filesystem::current_path(Path("d-root"));
    // The root keeps its backslash; "D:" alone would mean the drive's current directory in DOS.
    EXPECT_EQ(CurrentDirectory(), "D:\\");
}

TEST_F(DosNameTest, DriveWritableAsksTheFileSystem) {
    ::setenv("PLATEN_DRIVE_D", Dir().c_str(), 1);
    EXPECT_TRUE(DriveWritable('D'));
    EXPECT_FALSE(DriveWritable('Q'));
    // Systems without procfs skip this half.
    if (std::filesystem::exists("/proc/self")) {
        ::setenv("PLATEN_DRIVE_D", "/proc/self", 1); // procfs reports no free blocks
        EXPECT_FALSE(DriveWritable('D'));
    }
}

TEST(Environment, PathInDosForm) {
    // PATH is shared by the process, so it is put back after the check.
    std::string saved = GetEnv("PATH");
    ::setenv("PATH", "/usr/local/bin:/usr/bin:/bin", 1);
    EXPECT_EQ(DosPath(), "/usr/local/bin;/usr/bin;/bin");
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(GetEnv("PLATEN_SURELY_UNSET_VARIABLE"), "");
}

TEST(DosNames, CaseFolding) {
    EXPECT_TRUE(SameDosName("Notes.Txt", "NOTES.TXT"));
    EXPECT_FALSE(SameDosName("NOTES.TX", "NOTES.TXT"));
    // The byte 0x82 passes through unchanged while the ASCII letters on both sides of it are
    // folded.
    EXPECT_EQ(DosUpper("a\x82z.txt"), "A\x82Z.TXT");
    EXPECT_EQ(DosLower("REPORT.TXT"), "report.txt");
}
