/*
 * Drives the DOS-style file calls against real files in the fixture's directory and checks both
 * the returned Result and what is left on the host. A handle from CreateFile or OpenFile carries
 * its record size and position through the seeks, reads and writes until Close, after which it
 * counts as not open. DOS names in one spelling are paired with host names in another, so the
 * tests also cover name lookup. Failures are compared by their DosError code. The last test runs a
 * copied program to make its file busy while it is being written.
 */
#include "platform/dos_file.h"

#include <csignal>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>

#include "platform_temp_dir.h"

using namespace platform;

extern char** environ;

class DosFileTest : public PlatformTempDir {};

TEST_F(DosFileTest, CreateWriteSeekReadInRecords) {
    // The record size of 4 scales the record calls below: three records are 12 bytes, and
    // SeekRecord to record 1 lands on byte 4.
    Result<DosFile> created = CreateFile("DATA.BIN", 4);
    ASSERT_TRUE(created.Ok());
    // The test goes on with this copy, so the second Close below must fail because of what the
    // first one did to file itself.
    DosFile file = *created;
    EXPECT_TRUE(std::filesystem::exists(Path("data.bin")));
    ASSERT_TRUE(WriteRecords(file, "AAAABBBBCCCC", 3).Ok());
    ASSERT_TRUE(WriteBytes(file, "DD").Ok()); // a partial record at the end
    EXPECT_EQ(*SizeOf(file), 14u);
    ASSERT_TRUE(SeekRecord(file, 1).Ok());
    EXPECT_EQ(*Position(file), 4u);
    char buffer[16] = {};
    // Four records of 4 bytes ask for 16, just what buffer holds. Only 14 - 4 = 10 bytes remain,
    // so the count is 2 while the 2 odd bytes are still delivered.
    Result<std::size_t> records = ReadRecords(file, buffer, 4);
    ASSERT_TRUE(records.Ok());
    EXPECT_EQ(*records, 2u); // BBBB CCCC whole, DD partial
    EXPECT_EQ(std::string(buffer, 10), "BBBBCCCCDD");
    ASSERT_TRUE(Close(file).Ok());
    EXPECT_EQ(Close(file).Error().code, DosError::FileNotOpen);

    // A record size of 1 makes the counts plain bytes, and the third spelling of the name must
    // find the same data.bin.
    Result<DosFile> reopened = OpenFile("data.BIN", OpenMode::ReadWrite, 1);
    ASSERT_TRUE(reopened.Ok());
    ASSERT_TRUE(SeekToEnd(*reopened).Ok());
    ASSERT_TRUE(WriteBytes(*reopened, "E").Ok());
    ASSERT_TRUE(Seek(*reopened, 0).Ok());
    Result<std::size_t> got = ReadBytes(*reopened, buffer, sizeof buffer);
    EXPECT_EQ(*got, 15u); // a short count is the end of the file
    ASSERT_TRUE(Close(*reopened).Ok());
    EXPECT_EQ(Read("data.bin"), "AAAABBBBCCCCDDE");
}

TEST_F(DosFileTest, CreateKeepsTheSpellingOfAnExistingEntry) {
    // These 12 bytes are longer than the new text on purpose: without truncation the file would
    // read "new contents".
    Write("Report.Txt", "old contents");
    Result<DosFile> created = CreateFile("REPORT.TXT");
    ASSERT_TRUE(created.Ok());
    ASSERT_TRUE(WriteBytes(*created, "new").Ok());
    ASSERT_TRUE(Close(*created).Ok());
    EXPECT_EQ(Read("Report.Txt"), "new");
    // Tells the spellings apart only where the host file system is case-sensitive, as is usual on
    // Linux.
    EXPECT_FALSE(std::filesystem::exists(Path("report.txt")));
}

TEST_F(DosFileTest, FailuresCarryDosCodes) {
    Write("sub/here.txt", "x");
    struct Case {
        const char* name;
        DosError code;
    } cases[] = {
        {"MISSING.TXT", DosError::FileNotFound},
        {"NODIR\\MISSING.TXT", DosError::PathNotFound},
        {"Q:\\MISSING.TXT", DosError::PathNotFound}, // DOS answers an unknown drive so on open
        {"SUB", DosError::AccessDenied},             // a directory is not a file
    };
    for (const Case& c : cases) {
        Result<DosFile> opened = OpenFile(c.name, OpenMode::ReadOnly);
        ASSERT_FALSE(opened.Ok()) << c.name;
        EXPECT_EQ(opened.Error().code, c.code) << c.name;
    }
    EXPECT_EQ(CreateFile("NODIR\\NEW.TXT").Error().code, DosError::PathNotFound);
    // A default-constructed handle was never opened and gives the same error as a closed one.
    DosFile closed;
    char byte;
    EXPECT_EQ(ReadBytes(closed, &byte, 1).Error().code, DosError::FileNotOpen);
    EXPECT_EQ(WriteBytes(closed, "x").Error().code, DosError::FileNotOpen);
}

TEST_F(DosFileTest, RenameAndDelete) {
    Write("first.txt", "1");
    Write("second.txt", "2");
    // The refused rename must leave first.txt in place too, since the next rename starts from it.
    EXPECT_EQ(RenameFile("FIRST.TXT", "SECOND.TXT").Error().code, DosError::AccessDenied);
    EXPECT_EQ(Read("second.txt"), "2"); // an existing target is never replaced
    ASSERT_TRUE(RenameFile("FIRST.TXT", "THIRD.TXT").Ok());
    EXPECT_EQ(Read("third.txt"), "1");
    // The target exists here, but it is the source under another spelling, so the refusal to
    // replace does not apply.
    EXPECT_TRUE(RenameFile("third.txt", "THIRD.TXT").Ok()); // the same file
    EXPECT_EQ(RenameFile("FIRST.TXT", "X.TXT").Error().code, DosError::FileNotFound);
    ASSERT_TRUE(DeleteFile("THIRD.TXT").Ok());
    EXPECT_FALSE(std::filesystem::exists(Path("third.txt")));
    EXPECT_EQ(DeleteFile("THIRD.TXT").Error().code, DosError::FileNotFound);
    std::filesystem::create_directory(Path("dir"));
    // Directories are refused with the same code that opening one gives.
    EXPECT_EQ(DeleteFile("DIR").Error().code, DosError::AccessDenied);
}

TEST_F(DosFileTest, TimeStampInLocalTime) {
    Write("dated.txt", "d");
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so month 4 comes back as 5.
    local.tm_year = 2023 - 1900;
    local.tm_mon = 4;
    local.tm_mday = 17;
    local.tm_hour = 14;
    local.tm_min = 30;
    local.tm_sec = 43;
    // With -1, mktime works out daylight saving itself; a fixed 0 would shift the hour in zones
    // that have summer time in May.
    local.tm_isdst = -1;
    timeval times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
    ASSERT_EQ(::utimes(Path("dated.txt").c_str(), times), 0);
    Result<DosDateTime> when = FileDateTime("DATED.TXT");
    ASSERT_TRUE(when.Ok());
    EXPECT_EQ(when->year, 2023);
    EXPECT_EQ(when->month, 5);
    EXPECT_EQ(when->day, 17);
    EXPECT_EQ(when->hour, 14);
    EXPECT_EQ(when->minute, 30);
    EXPECT_EQ(when->second, 43);
    std::uint32_t packed = PackDosDateTime(*when);
    // The date is the high word, with years since 1980 (2023 - 1980 = 43) above month and day. The
    // low word holds hour, minute and half the seconds, 43 / 2 = 21.
    EXPECT_EQ(packed, ((43u << 9 | 5u << 5 | 17u) << 16) | (14u << 11 | 30u << 5 | 21u));
    DosDateTime back = UnpackDosDateTime(packed);
    EXPECT_EQ(back.second, 42); // two-second steps
    EXPECT_EQ(back.year, 2023);
    // The shift leaves the date word alone: year field 0, month 1, day 1, which is 33.
    EXPECT_EQ(PackDosDateTime({1970, 1, 1, 0, 0, 0}) >> 16, (1u << 5) | 1u); // held at 1980
    EXPECT_EQ(FileDateTime("NONE.TXT").Error().code, DosError::FileNotFound);
}

// Linux refuses to open a running program for writing; the copy written instead replaces it
// when the file is closed, keeping its mode.
TEST_F(DosFileTest, RunningExecutableIsRewrittenThroughACopy) {
    std::error_code error;
    // The program is run from a copy, so the busy file lies in the fixture's directory and the
    // system's own is not touched.
    std::filesystem::copy_file("/bin/sleep", Path("prog"), error);
    if (error) GTEST_SKIP() << "no /bin/sleep to run";
    pid_t child = -1;
    std::string program = Path("prog"), seconds = "30";
    char* argv[] = {program.data(), seconds.data(), nullptr};
    ASSERT_EQ(::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ), 0);
    ::usleep(100000); // let it exec, so the file is busy
    // Taken before the rewrite, because the 7 bytes written at offset 16 must not change the
    // length.
    std::uintmax_t size = std::filesystem::file_size(Path("prog"));

    Result<DosFile> opened = OpenFile("PROG", OpenMode::ReadWrite, 1);
    ASSERT_TRUE(opened.Ok()) << FailureText(opened.Error());
    ASSERT_TRUE(Seek(*opened, 16).Ok());
    ASSERT_TRUE(WriteBytes(*opened, "COLORS:").Ok());
    // The child is still running at this point, so the replacement has to work while the old file
    // is in use.
    ASSERT_TRUE(Close(*opened).Ok());
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    EXPECT_EQ(std::filesystem::file_size(Path("prog")), size);
    EXPECT_EQ(Read("prog").substr(16, 7), "COLORS:");
    struct stat info {};
    ASSERT_EQ(::stat(Path("prog").c_str(), &info), 0);
    // Without the owner's execute bit the rewritten program could no longer be started.
    EXPECT_NE(info.st_mode & S_IXUSR, 0u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir()), {}), 1); // no copy left
}
