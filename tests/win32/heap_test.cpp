// The movable global heap and its scripting: refusals, counts, locks and handles.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "headless_script.h"

namespace {

class HeapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeadlessHeapFailRequest(0);
        liveAtStart = HeadlessHeapLiveBlocks();
        misusesAtStart = HeadlessHeapMisuses();
    }
    void TearDown() override { HeadlessHeapFailRequest(0); }
    uint64_t liveAtStart = 0;
    uint64_t misusesAtStart = 0;
};

// A routine of the kind the plug-in has: three blocks, every one freed on every path.
int UseThreeBlocks()
{
    HGLOBAL blocks[3] = {};
    int result = 0;
    for (HGLOBAL& block : blocks) {
        block = GlobalAlloc(GHND, 64);
        if (!block) {
            result = 8;
            break;
        }
    }
    for (HGLOBAL block : blocks)
        if (block)
            GlobalFree(block);
    return result;
}

TEST_F(HeapTest, MovableBlocksAreZeroFilledAndHaveAHandleOfTheirOwn)
{
    HGLOBAL block = GlobalAlloc(GHND, 100);
    ASSERT_NE(block, nullptr);
    auto* data = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(data, nullptr);
    EXPECT_NE(static_cast<void*>(data), block);
    EXPECT_EQ(std::vector<unsigned char>(data, data + 100), std::vector<unsigned char>(100, 0));
    EXPECT_EQ(GlobalHandle(data), block);
    EXPECT_EQ(GlobalSize(block), 100u);
    EXPECT_EQ(HeadlessHeapLiveBlocks(), liveAtStart + 1);
    EXPECT_FALSE(GlobalUnlock(block));  // the lock count reached zero
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(HeadlessHeapLiveBlocks(), liveAtStart);
    EXPECT_EQ(HeadlessHeapMisuses(), misusesAtStart);
}

TEST_F(HeapTest, NestedLocksUnlockOneAtATime)
{
    HGLOBAL block = GlobalAlloc(GHND, 8);
    GlobalLock(block);
    GlobalLock(block);
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 2u);
    EXPECT_TRUE(GlobalUnlock(block));
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_FALSE(GlobalUnlock(block));  // not locked any more: a misuse
    EXPECT_EQ(HeadlessHeapMisuses(), misusesAtStart + 1);
    GlobalFree(block);
}

TEST_F(HeapTest, FixedBlocksAreTheirOwnHandle)
{
    HGLOBAL block = GlobalAlloc(GPTR, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalLock(block), block);
    EXPECT_EQ(GlobalHandle(block), block);
    EXPECT_EQ(static_cast<unsigned char*>(block)[15], 0);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST_F(HeapTest, FreeingTwiceIsRefusedAndCounted)
{
    HGLOBAL block = GlobalAlloc(GHND, 8);
    ASSERT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(GlobalFree(block), block);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(HeadlessHeapMisuses(), misusesAtStart + 2);
}

TEST_F(HeapTest, TheChosenRequestIsRefusedOnceAndCounted)
{
    uint64_t before = HeadlessHeapRequests();
    HeadlessHeapFailRequest(2);
    HGLOBAL first = GlobalAlloc(GHND, 8);
    HGLOBAL second = GlobalAlloc(GHND, 8);
    HGLOBAL third = GlobalAlloc(GHND, 8);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_NE(third, nullptr);
    EXPECT_EQ(HeadlessHeapRequests(), before + 3);
    GlobalFree(first);
    GlobalFree(third);
}

TEST_F(HeapTest, ZeroRefusesNothingAndReplacesAPlan)
{
    HeadlessHeapFailRequest(1);
    HeadlessHeapFailRequest(0);
    HGLOBAL block = GlobalAlloc(GHND, 8);
    EXPECT_NE(block, nullptr);
    GlobalFree(block);
}

TEST_F(HeapTest, WalkingEveryRequestFindsEachFailurePathAndNoLeak)
{
    uint64_t before = HeadlessHeapRequests();
    ASSERT_EQ(UseThreeBlocks(), 0);
    uint64_t requests = HeadlessHeapRequests() - before;
    ASSERT_EQ(requests, 3u);
    for (uint64_t k = 1; k <= requests; ++k) {
        HeadlessHeapFailRequest(k);
        EXPECT_EQ(UseThreeBlocks(), 8) << "refusing request " << k;
        EXPECT_EQ(HeadlessHeapLiveBlocks(), liveAtStart) << "refusing request " << k;
    }
}

TEST_F(HeapTest, ReallocationKeepsContentsAndZeroFillsGrowth)
{
    HGLOBAL block = GlobalAlloc(GHND, 4);
    std::memcpy(GlobalLock(block), "abcd", 4);
    GlobalUnlock(block);
    HGLOBAL grown = GlobalReAlloc(block, 8, GMEM_ZEROINIT);
    ASSERT_EQ(grown, block);  // a movable block keeps its handle
    auto* data = static_cast<char*>(GlobalLock(grown));
    EXPECT_EQ(std::memcmp(data, "abcd\0\0\0\0", 8), 0);
    EXPECT_EQ(GlobalSize(grown), 8u);
    GlobalUnlock(grown);
    GlobalFree(grown);
}

}  // namespace
