/*
 * Feeds a prepared file through standard input to check that a 0 byte and the byte after it are
 * read as one extended key, and that the end of input gives an empty result.
 */
#include "toolkit/std_handles.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "services_temp_dir.h"

using namespace toolkit;

class ServicesStdHandles : public ServicesTempDir {};

TEST_F(ServicesStdHandles, ReadStdinCharJoinsExtendedKeys) {
    // The explicit length keeps the embedded zeros.
    Write("keys.bin", std::string_view("a\0\x48\r\0", 5));
    ASSERT_NE(std::freopen("keys.bin", "rb", stdin), nullptr);
    EXPECT_TRUE(StdinReady());
    EXPECT_EQ(ReadStdinChar(), (KeyRead{'a', false}));
    EXPECT_EQ(ReadStdinChar(), (KeyRead{0x48, true}));
    EXPECT_EQ(ReadStdinChar(), (KeyRead{'\r', false}));
    EXPECT_EQ(ReadStdinChar(), (KeyRead{0, true})); // a 0 as the last byte
    EXPECT_EQ(ReadStdinChar(), std::nullopt);
    ASSERT_NE(std::freopen("/dev/null", "rb", stdin), nullptr);
}
