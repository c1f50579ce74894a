#include "toolkit/drives.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "services_temp_dir.h"

using namespace toolkit;

class ServicesDrives : public ServicesTempDir {};

TEST_F(ServicesDrives, CurrentDriveAndDirectory) {
    // The test directory lies under "/", which is drive C:.
    EXPECT_EQ(CurrentDrive(), 2);
    std::string expected = "C:";
    for (const auto& part : std::filesystem::canonical(Dir()))
        if (part != "/") expected += "\\" + part.string();
    for (char& c : expected)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    EXPECT_EQ(CurrentDir(), expected);
}

TEST_F(ServicesDrives, DriveProbes) {
    EXPECT_TRUE(DriveExists('C'));
    EXPECT_TRUE(DriveExists('c'));
    EXPECT_FALSE(DriveExists('Q')); // no PLATEN_DRIVE_Q in the test environment
    EXPECT_FALSE(DriveWritable('Q'));
    setenv("PLATEN_DRIVE_D", Dir().c_str(), 1);
    EXPECT_TRUE(DriveExists('d'));
    EXPECT_TRUE(DriveWritable('d'));
    EXPECT_EQ(CurrentDrive(), 3); // the working directory is now the root of D:
    EXPECT_EQ(CurrentDir(), "D:\\");
    unsetenv("PLATEN_DRIVE_D");
}
