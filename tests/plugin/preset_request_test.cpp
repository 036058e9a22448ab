// The preset dialog request as the host receives it.
#include <gtest/gtest.h>
#include <string.h>

#include "glue/plugin_module.h"
#include "glue/preset_dialog.h"

namespace {

INT_PTR CALLBACK NoDialog(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

uint32_t WordAt(const void* record, size_t offset)
{
    uint32_t word;
    memcpy(&word, static_cast<const uint8_t*>(record) + offset, sizeof word);
    return word;
}

TEST(PresetRequest, FillsEveryFieldAndZeroesTheRest)
{
    EditContext ctx{};
    uint8_t payload[80] = {};
    PresetDialogRequest request;
    memset(&request, 0xA5, sizeof request);
    FillPresetDialogRequest(&request, &ctx, 8, "Paragraphic EQ", NoDialog, 267, "%d %d", payload, 80, 8);

    EXPECT_EQ(request.structSize, 400u);
    EXPECT_EQ(request.flags, 8u);
    EXPECT_EQ(request.module, PluginModule());
    EXPECT_EQ(request.dialogId, 8u);
    EXPECT_EQ(request.dialogProc, &NoDialog);
    EXPECT_EQ(request.context, &ctx);
    EXPECT_EQ(request.payloadSize, 80u);
    EXPECT_EQ(request.payload, payload);
    EXPECT_EQ(request.previewContext, nullptr);
    EXPECT_STREQ(request.payloadFormat, "%d %d");
    EXPECT_STREQ(request.storeKey, "odlflt");
    EXPECT_STREQ(request.title, "Paragraphic EQ");
    EXPECT_EQ(request.processId, 267u);
    for (uint8_t byte : request.reserved1)
        EXPECT_EQ(byte, 0);
    EXPECT_EQ(request.reserved2, 0u);
    for (char c : request.presetName)
        EXPECT_EQ(c, 0);
#if ODL_ABI_WIN32
    EXPECT_EQ(sizeof request, 400u);
    EXPECT_EQ(WordAt(&request, 0), 400u);
    EXPECT_EQ(WordAt(&request, 12), 8u);
    EXPECT_EQ(WordAt(&request, 20), reinterpret_cast<uintptr_t>(&ctx));
    EXPECT_EQ(WordAt(&request, 24), 80u);
    EXPECT_EQ(WordAt(&request, 68), 267u);
    for (size_t offset = 36; offset < 52; offset += 4)
        EXPECT_EQ(WordAt(&request, offset), 0u);
#endif
}

TEST(PresetRequest, CallFlagBitZeroMarksTheRequest)
{
    struct Case {
        uint32_t callFlags, flags;
    } cases[] = {{0, 8}, {1, 0x08000008}, {3, 0x08000008}, {2, 8}, {0xFFFFFFFE, 8}};
    for (const Case& c : cases) {
        EditContext ctx{};
        ctx.callFlags = c.callFlags;
        PresetDialogRequest request;
        FillPresetDialogRequest(&request, &ctx, 50, "Parametric EQ", NoDialog, 268, "", nullptr, 32, 8);
        EXPECT_EQ(request.flags, c.flags) << "callFlags " << c.callFlags;
    }
}

}  // namespace
