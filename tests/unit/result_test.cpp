/*
 * Checks that a result holds either a value or a failure, that a failure yields readable text, and
 * that errno values map to DOS codes.
 */
#include "platform/result.h"

#include <cerrno>
#include <gtest/gtest.h>

using namespace platform;

TEST(Result, CarriesValueOrFailure) {
    Result<int> good = 7;
    ASSERT_TRUE(good.Ok());
    EXPECT_EQ(*good, 7);
    Result<int> bad = Failure{DosError::FileNotFound, ENOENT};
    EXPECT_FALSE(bad.Ok());
    EXPECT_EQ(bad.Error().code, DosError::FileNotFound);
    EXPECT_EQ(FailureText(bad.Error()), "No such file or directory");
}

TEST(Result, ErrnoMapsToDosCodes) {
    EXPECT_EQ(DosErrorFromErrno(ENOENT, DosError::DiskReadError), DosError::FileNotFound);
    // The expected code differs from the fallback passed in, so the mapping itself is tested.
    EXPECT_EQ(DosErrorFromErrno(EISDIR, DosError::DiskReadError), DosError::AccessDenied);
    EXPECT_EQ(DosErrorFromErrno(EIO, DosError::DiskReadError), DosError::DiskReadError);
    EXPECT_EQ(Status{}.IoResult(), 0);
}
