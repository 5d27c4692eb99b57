/*
 * Checks that resident memory is worked out from statm text, and that this process reports memory
 * and processor time of its own.
 */
#include "platform/processes/ProcessUsage.h"

#include <gtest/gtest.h>

namespace {

TEST(ProcessUsage, ResidentBytesAreTheSecondFieldOfStatmInPages)
{
    // 38400 pages of 4096 bytes are 157286400 bytes, or 150 MiB.
    EXPECT_EQ(ProcessUsage::residentBytesOfStatm("98304 38400 1200 10 0 4000 0\n", 4096), 150ull * 1'048'576);
    EXPECT_EQ(ProcessUsage::residentBytesOfStatm("98304\n", 4096), 0u);
    EXPECT_EQ(ProcessUsage::residentBytesOfStatm("98304 lots 1\n", 4096), 0u);
    EXPECT_EQ(ProcessUsage::residentBytesOfStatm("", 4096), 0u);
}

TEST(ProcessUsage, OwnProcessHoldsMemoryAndSpendsProcessorTime)
{
    EXPECT_GT(ProcessUsage::residentBytes(), 1'048'576u);
    const double before = ProcessUsage::cpuSeconds();
    volatile double sink = 0;
    // Ends early once the reading moves.
    for (int i = 0; i < 20'000'000 && ProcessUsage::cpuSeconds() == before; ++i)
        sink = sink + i;
    EXPECT_GT(ProcessUsage::cpuSeconds(), before);
}

} // namespace
