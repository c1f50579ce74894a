/*
 * Sets PLATEN_HEAP to several values in one process and checks that LargestFreeBlock and Allocate
 * follow each change at once. Both tests unset the variable at their end, so that no cap reaches a
 * later test.
 */
#include "platform/memory.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace platform;

TEST(Memory, HeapSettingLimitsTheLargestBlock) {
    ::setenv("PLATEN_HEAP", "1000", 1);
    EXPECT_EQ(LargestFreeBlock(), 1000u);
    void* first = Allocate(600);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LargestFreeBlock(), 400u);
    EXPECT_EQ(Allocate(401), nullptr); // more than is left: no block, no abort
    void* second = Allocate(400);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(LargestFreeBlock(), 0u);
    Release(first, 600);
    Release(second, 400);
    EXPECT_EQ(LargestFreeBlock(), 1000u);
    // The size given with a null block must not be credited, or 1050 would be free.
    Release(nullptr, 50);
    EXPECT_EQ(LargestFreeBlock(), 1000u);
    ::setenv("PLATEN_HEAP", "0", 1);
    EXPECT_EQ(Allocate(1), nullptr);
    ::unsetenv("PLATEN_HEAP");
}

TEST(Memory, UnsetOrUnreadableSettingIsLarge) {
    for (const char* setting : {"", "lots", "12k", "-5"}) {
        ::setenv("PLATEN_HEAP", setting, 1);
        EXPECT_GE(LargestFreeBlock(), std::size_t{1} << 30) << setting;
    }
    ::unsetenv("PLATEN_HEAP");
    EXPECT_GE(LargestFreeBlock(), std::size_t{1} << 30);
}
