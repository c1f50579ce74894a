/*
 * Checks the file helpers against real files in a temporary directory: appending text and lines,
 * measuring size, opening for reading, closing and testing for existence. Failures come back as a
 * status or a plain value rather than an exception, so the tests look at Ok(), IoResult(), -1 or
 * false.
 */
#include "toolkit/files.h"

#include <gtest/gtest.h>

#include "services_temp_dir.h"

using namespace toolkit;

class ServicesFiles : public ServicesTempDir {};

TEST_F(ServicesFiles, AppendWritesAtTheEnd) {
    Write("out.txt", "head");
    platform::Result<platform::DosFile> f =
        platform::OpenFile("out.txt", platform::OpenMode::ReadWrite, 1);
    ASSERT_TRUE(f.Ok());
    // The position is moved to the start on purpose, so the text can land after "head" only if the
    // append seeks to the end itself.
    ASSERT_TRUE(platform::Seek(*f, 0).Ok());
    EXPECT_TRUE(AppendToFile(*f, "-codes").Ok());
    EXPECT_TRUE(AppendLineToFile(*f, "line").Ok());
    // At 300 characters the line is longer than a 255-character string could hold, and it must
    // still be written whole.
    const std::string longLine(300, 'L');
    EXPECT_TRUE(AppendLineToFile(*f, longLine).Ok());
    EXPECT_TRUE(AppendLineToFile(*f, "").Ok());
    EXPECT_TRUE(CloseFile(*f).Ok());
    EXPECT_EQ(Read("out.txt"), "head-codesline\r\n" + longLine + "\r\n\r\n");
}

TEST_F(ServicesFiles, AppendToAClosedFileFails) {
    platform::DosFile closed;
    EXPECT_FALSE(AppendToFile(closed, "x").Ok());
    EXPECT_FALSE(AppendLineToFile(closed, "x").Ok());
}

TEST_F(ServicesFiles, FileSizeOf) {
    Write("five.bin", "12345");
    Write("empty.bin", "");
    EXPECT_EQ(FileSizeOf("five.bin"), 5);
    EXPECT_EQ(FileSizeOf("FIVE.BIN"), 5); // names resolve without regard to case
    EXPECT_EQ(FileSizeOf("empty.bin"), 0);
    EXPECT_EQ(FileSizeOf("missing.bin"), -1);
    EXPECT_EQ(FileSizeOf((Dir() / "five.bin").string()), 5);
}

TEST_F(ServicesFiles, OpenForReadingAndClose) {
    Write("data.txt", "abc");
    // Without write permission, an open that also asked for writing would normally be refused.
    std::filesystem::permissions(Dir() / "data.txt", std::filesystem::perms::owner_read);
    platform::DosFile f;
    ASSERT_TRUE(OpenForReading(f, "data.txt", true).Ok()); // read-only files open too
    EXPECT_EQ(f.recordSize, 1);
    EXPECT_TRUE(CloseFile(f).Ok());
    ASSERT_TRUE(OpenForReading(f, "data.txt", false).Ok());
    // The last argument picks the record size: true gives 1 byte and false gives 128.
    EXPECT_EQ(f.recordSize, 128);
    EXPECT_TRUE(CloseText(f).Ok());
    EXPECT_EQ(CloseFile(f).IoResult(), 103); // not open any more

    const platform::Status missing = OpenForReading(f, "nothing.txt", true);
    EXPECT_EQ(missing.IoResult(), 2);
    // A failed open must leave the variable closed, even though it held an open file earlier.
    EXPECT_FALSE(f.IsOpen());
}

TEST_F(ServicesFiles, TextFileExists) {
    Write("here.txt", "x");
    std::filesystem::create_directory(Dir() / "sub");
    EXPECT_TRUE(TextFileExists("here.txt"));
    EXPECT_FALSE(TextFileExists("gone.txt"));
    EXPECT_FALSE(TextFileExists("sub")); // a directory is no file
    // Names are cut to 80 characters before they are opened.
    const std::string name80 = std::string(76, 'a') + ".txt";
    Write(name80, "x");
    // The 76 letters and ".txt" make exactly 80 characters, so the cut removes just "ignored" and
    // the existing file is found.
    EXPECT_TRUE(TextFileExists(name80 + "ignored"));
}
