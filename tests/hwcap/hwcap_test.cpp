#include <gtest/gtest.h>

#include <sys/auxv.h>

#include "scan/probe.hpp"

unsigned long tavolozza_test_hwcap = 0;

namespace {

// The NEON bit is bit 12 of AT_HWCAP on 32-bit ARM, whatever the C library
// calls it: each of the others set is no NEON.
TEST(Hwcap, FindsNeonByTheKernelsBit)
{
    tavolozza_test_hwcap = 1UL << 12U;
    EXPECT_TRUE(tavolozza::scan::has_neon());
    tavolozza_test_hwcap = ~(1UL << 12U);
    EXPECT_FALSE(tavolozza::scan::has_neon());
}

}  // namespace
