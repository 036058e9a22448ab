// The export as the host sees it: entry codes, and the descriptor and process table read back
// from the loaded library. In the 32-bit build every field is read at its byte offset.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "loaded_plugin.h"

namespace {

struct ExpectedRow {
    const char* menuItem;
    uint32_t iconIndex;
    uint32_t helpString;
    uint32_t processId;
};

// In table order.
const ExpectedRow kExpectedRows[] = {
    {"Parametric...", 19, 5000, 268},
    {"Paragraphic...", 21, 5002, 267},
    {"Graphic...", 20, 5001, 266},
};

uint32_t WordAt(const void* record, size_t offset)
{
    uint32_t word;
    memcpy(&word, static_cast<const uint8_t*>(record) + offset, sizeof word);
    return word;
}

class PluginExport : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(plugin.Loaded()) << plugin.Error(); }
    LoadedPlugin plugin;
};

TEST_F(PluginExport, AnswersEveryEntryCode)
{
    for (int32_t code : {0, 1, 2, 8, 99, 101, -1, 1000})
        EXPECT_EQ(plugin.Call(code), -1) << "code " << code;
    for (int32_t code = 3; code <= 7; ++code)
        EXPECT_EQ(plugin.Call(code), 0) << "code " << code;
}

TEST_F(PluginExport, QueryReturnsTheSameDescriptorEveryTime)
{
    const PluginDescriptor* first = plugin.Descriptor();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(plugin.Descriptor(), first);
    plugin.Call(4);
    plugin.Call(5);
    EXPECT_EQ(plugin.Descriptor(), first);
}

TEST_F(PluginExport, DescriptorReadsBackAsTheHostExpects)
{
    const PluginDescriptor* d = plugin.Descriptor();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->structSize, 48u);
    EXPECT_EQ(d->reserved0, 0u);
    EXPECT_EQ(d->version, 0x04050031u);
    EXPECT_EQ(d->version2, 0x04050031u);
    EXPECT_EQ(d->reserved1[0], 0u);
    EXPECT_EQ(d->reserved1[1], 0u);
    EXPECT_EQ(d->iconBitmap, 10u);
    EXPECT_EQ(d->reserved2, 0u);
    EXPECT_EQ(d->nameString, 5500u);
    EXPECT_EQ(d->processCount, 3u);
    EXPECT_NE(d->processes, nullptr);
#if ODL_ABI_WIN32
    // The same record, word by word at the host's offsets.
    const uint32_t expected[11] = {48, 0, WordAt(d, 8), 0x04050031, 0x04050031, 0, 0, 10, 0, 5500, d->processCount};
    for (size_t i = 0; i < 11; ++i)
        EXPECT_EQ(WordAt(d, 4 * i), expected[i]) << "offset " << 4 * i;
    EXPECT_EQ(WordAt(d, 44), reinterpret_cast<uintptr_t>(d->processes));
#endif
}

TEST_F(PluginExport, ProcessTableRowsReadBackInTableOrder)
{
    const PluginDescriptor* d = plugin.Descriptor();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->processCount, 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        const ProcessEntry& row = d->processes[i];
        const ExpectedRow& want = kExpectedRows[i];
        EXPECT_EQ(row.reserved0, 0u);
        EXPECT_NE(row.process, nullptr);
        EXPECT_EQ(row.kind, 100u);
        EXPECT_STREQ(row.menuGroup, "EQ");
        EXPECT_STREQ(row.menuItem, want.menuItem);
        EXPECT_EQ(row.iconIndex, want.iconIndex);
        EXPECT_EQ(row.helpString, want.helpString);
        EXPECT_EQ(row.processId, want.processId);
        for (uint32_t word : row.reserved1)
            EXPECT_EQ(word, 0u);
#if ODL_ABI_WIN32
        // Rows are 44 bytes apart, each word at its offset.
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(d->processes) + 44 * i;
        const uint32_t words[11] = {0,
                                    static_cast<uint32_t>(reinterpret_cast<uintptr_t>(row.process)),
                                    100,
                                    static_cast<uint32_t>(reinterpret_cast<uintptr_t>(row.menuGroup)),
                                    static_cast<uint32_t>(reinterpret_cast<uintptr_t>(row.menuItem)),
                                    want.iconIndex,
                                    want.helpString,
                                    want.processId,
                                    0,
                                    0,
                                    0};
        for (size_t w = 0; w < 11; ++w)
            EXPECT_EQ(WordAt(bytes, 4 * w), words[w]) << "row " << i << " offset " << 4 * w;
#endif
    }
    // The three functions are distinct processes.
    EXPECT_NE(d->processes[0].process, d->processes[1].process);
    EXPECT_NE(d->processes[1].process, d->processes[2].process);
}

}  // namespace
