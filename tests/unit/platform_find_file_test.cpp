/*
 * Checks DOS wildcard matching on its own and then directory searches built on it. FindFirst fills
 * a FileSearch and gives the first match, and FindNext continues from that same object until it
 * fails with NoMoreFiles. Results carry an upper-case DOS name along with the host path, size,
 * attributes and time. Since several host entries can share one DOS name, the last test checks
 * that the reported path agrees with what name lookup would open.
 */
#include "platform/find_file.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/dos_file.h"
#include "platform/dos_name.h"
#include "platform_temp_dir.h"

using namespace platform;

// A name is tried in two parts split at its last dot, and also as a whole. "archive.tar.gz" has
// the extension "gz", which fails "T*", yet as a whole "*" takes "archive" and ".T*" takes
// ".tar.gz". "notes.txt.bak" fails "*.TXT" both ways.
TEST(DosNameMatches, WildcardRules) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.TXT", "notes.txt", true},
        {"*.TXT", "notes.txt.bak", false},
        {"*.TXT", "my.long.notes.txt", true}, // the extension is after the last dot
        {"*.TXT", "notes", false},
        {"*.*", "readme", true}, // DOS: no extension matches *.*
        {"*.*", "a.b.c", true},
        {"*", "notes.txt", true},
        {"*", "readme", true},
        {"*.", "readme", true}, // only names without an extension
        {"*.", "notes.txt", false},
        {"README", "readme", true},
        {"README", "readme.txt", false},
        {"REPORT.*", "report", true},
        {"A?.TXT", "ab.txt", true},
        {"A?.TXT", "a.txt", true}, // a "?" at the end of a part may match nothing
        {"A?.TXT", "abc.txt", false},
        {"?.*", "x.dat", true},
        {"?.*", "xy.dat", false},
        {"*.T?T", "a.tXt", true},
        {"*.???", "readme", true},
        {"N*S.TXT", "notes.txt", true},
        {"N*S.TXT", "notebook.txt", false},
        {"VERYLONGNAME.TXT", "verylongname.txt", true},
        {"*.T*", "archive.tar.gz", true}, // as a whole name, failing the last-dot parts
    };
    for (const Case& c : cases)
        EXPECT_EQ(DosNameMatches(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
}

using NameList = std::vector<std::string>;

class FindFileTest : public PlatformTempDir {
  protected:
    // The base class comes first because Write needs the directory it prepares. The entries cover
    // the cases the masks tell apart: a dot name, a folder and a file without write permission.
    void SetUp() override {
        PlatformTempDir::SetUp();
        Write("notes.txt", "12345");
        Write("B.TXT", "b");
        Write("readme", "r");
        Write("my.long.name.txt", "l");
        Write(".hidden", "h");
        Write("sub/inner.txt", "i");
        Write("locked.dat", "x");
        ::chmod(Path("locked.dat").c_str(), 0444);
    }

    // Collects the names in the order the search gives them. Any failure ends the loop, so an
    // error looks the same as no match; the codes are checked in the Failures test.
    std::vector<std::string> Names(const std::string& pattern, std::uint8_t mask) {
        std::vector<std::string> names;
        FileSearch search;
        for (Result<FoundFile> found = FindFirst(pattern, mask, search); found.Ok();
             found = FindNext(search))
            names.push_back(found->name);
        return names;
    }
};

TEST_F(FindFileTest, MasksAndOrder) {
    // This mask leaves out .hidden and the folder, but not the read-only file.
    EXPECT_EQ(Names("*.*", 0x21),
              (NameList{"B.TXT", "LOCKED.DAT", "MY.LONG.NAME.TXT", "NOTES.TXT", "README"}));
    // The directory bit adds folders to the plain files; it does not select folders alone.
    EXPECT_EQ(Names("*.*", AttrDirectory),
              (NameList{"B.TXT", "LOCKED.DAT", "MY.LONG.NAME.TXT", "NOTES.TXT", "README", "SUB"}));
    // A name with a leading dot counts as hidden and appears only under the wider mask. It sorts
    // first because "." comes before the letters.
    EXPECT_EQ(Names("*", AttrAny), (NameList{".HIDDEN", "B.TXT", "LOCKED.DAT", "MY.LONG.NAME.TXT",
                                             "NOTES.TXT", "README", "SUB"}));
    EXPECT_EQ(Names("*.TXT", 0), (NameList{"B.TXT", "MY.LONG.NAME.TXT", "NOTES.TXT"}));
    // The folder part of the pattern is not repeated in the names found.
    EXPECT_EQ(Names("SUB\\*.*", 0), (NameList{"INNER.TXT"}));
    EXPECT_EQ(Names(DosDir() + "\\SUB\\I*", 0), (NameList{"INNER.TXT"}));
    // A drive letter without a backslash means the current directory of that drive, not its root.
    EXPECT_EQ(Names("C:NOTES.TXT", 0), (NameList{"NOTES.TXT"}));
    EXPECT_EQ(Names("*.*", AttrVolume), NameList{}); // no volume labels here
}

TEST_F(FindFileTest, EntryDetails) {
    FileSearch search;
    // Only notes.txt fits, and its contents "12345" give the size of 5.
    Result<FoundFile> found = FindFirst("N*.TXT", 0x21, search);
    ASSERT_TRUE(found.Ok());
    EXPECT_EQ(found->size, 5u);
    EXPECT_EQ(found->attr, AttrArchive);
    EXPECT_NE(found->dosTime, 0u);
    // Starting again with the same FileSearch drops the earlier search.
    found = FindFirst("LOCKED.DAT", 0x21, search);
    ASSERT_TRUE(found.Ok());
    // Mode 0444 has no write bit, which adds the read-only attribute to the archive one.
    EXPECT_EQ(found->attr, AttrArchive | AttrReadOnly);
    found = FindFirst("S*", AttrDirectory, search);
    ASSERT_TRUE(found.Ok());
    EXPECT_EQ(found->attr, AttrDirectory);
    // Folders report size 0 whatever the host says about them.
    EXPECT_EQ(found->size, 0u);
}

TEST_F(FindFileTest, Failures) {
    FileSearch search;
    EXPECT_EQ(FindFirst("*.XYZ", AttrAny, search).Error().code, DosError::FileNotFound);
    // Nothing follows the backslash, so there is no name to match, though the folder itself
    // exists.
    EXPECT_EQ(FindFirst("SUB\\", AttrAny, search).Error().code, DosError::FileNotFound);
    EXPECT_EQ(FindFirst("NODIR\\*.*", AttrAny, search).Error().code, DosError::PathNotFound);
    // A file used as a folder gives the same code as a missing folder.
    EXPECT_EQ(FindFirst("NOTES.TXT\\*.*", AttrAny, search).Error().code, DosError::PathNotFound);
    // An unknown drive has its own code here, whereas OpenFile answers PathNotFound for it.
    EXPECT_EQ(FindFirst("Q:*.*", AttrAny, search).Error().code, DosError::InvalidDrive);
    ASSERT_TRUE(FindFirst("README", 0, search).Ok());
    EXPECT_EQ(FindNext(search).Error().code, DosError::NoMoreFiles);
    // A finished search stays finished, so asking again is harmless and gives the same code.
    EXPECT_EQ(FindNext(search).Error().code, DosError::NoMoreFiles);
}

TEST_F(FindFileTest, AMatchOpensWhereItsNameResolves) {
    // Entries that differ only in case share a name: it opens as the one spelt exactly so,
    // else as the first in byte order, whichever entry the search handed back.
    Write("b.txt", "lower");
    // Neither spelling is the exact "MIXED.TXT", so byte order decides: "M" (0x4D) comes before
    // "m" (0x6D), and Mixed.Txt wins.
    Write("Mixed.Txt", "m1");
    Write("mixed.txt", "m2");
    FileSearch search;
    std::vector<std::pair<std::string, std::string>> found;
    for (Result<FoundFile> f = FindFirst("*.TXT", 0x21, search); f.Ok(); f = FindNext(search)) {
        found.emplace_back(f->name, std::filesystem::path(f->hostPath).filename().string());
        const std::optional<std::string> resolved = HostPathForExisting(f->name);
        ASSERT_TRUE(resolved.has_value());
        // Compares the files themselves rather than the path text, so differently written paths to
        // one entry still agree.
        EXPECT_TRUE(std::filesystem::equivalent(*resolved, f->hostPath)) << f->name;
    }
    // Both entries of a pair are listed, but each carries the path of the winner. B.TXT is the
    // exact spelling, so b.txt is never handed back as a path.
    EXPECT_EQ(found, (std::vector<std::pair<std::string, std::string>>{
                         {"B.TXT", "B.TXT"},
                         {"B.TXT", "B.TXT"},
                         {"MIXED.TXT", "Mixed.Txt"},
                         {"MIXED.TXT", "Mixed.Txt"},
                         {"MY.LONG.NAME.TXT", "my.long.name.txt"},
                         {"NOTES.TXT", "notes.txt"},
                     }));
    for (Result<FoundFile> f = FindFirst("SUB\\*.*", 0, search); f.Ok(); f = FindNext(search)) {
        EXPECT_EQ(std::filesystem::path(f->hostPath), std::filesystem::path(Path("sub/inner.txt")));
        // The name found lacks its folder, so looking up "INNER.TXT" from the current directory
        // would miss it. Opening by hostPath avoids that lookup, and the DOS name is kept in the
        // handle.
        Result<DosFile> opened = OpenHostFile(f->name, f->hostPath, OpenMode::ReadOnly, 1);
        ASSERT_TRUE(opened.Ok());
        EXPECT_EQ(opened->name, "INNER.TXT");
        (void)Close(*opened);
    }
}
