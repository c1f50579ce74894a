/*
 * Checks that ReadFileDate gives a file's modification time as DOS date fields in local time, and
 * an empty value when the file is missing.
 */
#include "toolkit/file_date.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "services_temp_dir.h"

using namespace toolkit;

namespace {

bool Same(const platform::DosDateTime& a, const platform::DosDateTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute && a.second == b.second;
}

} // namespace

class ServicesFileDateOfFile : public ServicesTempDir {};

TEST_F(ServicesFileDateOfFile, ReadsTheStampOrZeros) {
    EXPECT_TRUE(Same(ReadFileDate("missing.txt"), {}));

    Write("dated.txt", "x");
    std::tm local{};
    // tm counts years from 1900 and months from 0, so 94 and 8 mean September 1994; -1 lets mktime
    // work out daylight saving.
    local.tm_year = 94, local.tm_mon = 8, local.tm_mday = 30;
    local.tm_hour = 21, local.tm_min = 5, local.tm_sec = 59, local.tm_isdst = -1;
    const auto when = std::chrono::system_clock::from_time_t(std::mktime(&local));
    std::filesystem::last_write_time(Dir() / "dated.txt", std::chrono::file_clock::from_sys(when));
    // DOS keeps seconds in steps of two.
    EXPECT_TRUE(Same(ReadFileDate("dated.txt"), {1994, 9, 30, 21, 5, 58}));
    // The file was created in lower case, so the lookup must ignore case.
    EXPECT_TRUE(Same(ReadFileDate("DATED.TXT"), {1994, 9, 30, 21, 5, 58}));
}
