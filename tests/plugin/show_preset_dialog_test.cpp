// ShowPresetDialog through the host's preset dialog, with the page built from the real plug-in
// module's template.
#include <gtest/gtest.h>

#include <vector>

#include "host_fixture.h"
#include "loaded_plugin.h"
#include "glue/plugin_module.h"
#include "glue/preset_dialog.h"

namespace {

struct PageLog {
    bool requestAtInit = false;
    PresetDialogRequest request{};  // a copy: the request lives only during the dialog
    HWND viewControl = nullptr;
    std::vector<UINT> messages;
} gPage;

INT_PTR CALLBACK RecordingPage(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto* request = reinterpret_cast<const PresetDialogRequest*>(GetWindowLongPtrA(page, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        gPage.requestAtInit = request != nullptr;
        if (request)
            gPage.request = *request;
        gPage.viewControl = GetDlgItem(page, 800);
        gPage.messages.push_back(message);
        return TRUE;
    case PDM_FETCH:
    case PDM_SHOW:
    case PDM_CHECK:
        gPage.messages.push_back(message);
        SetWindowLongPtrA(page, DWLP_MSGRESULT, 1);
        return TRUE;
    default:
        return FALSE;
    }
}

class ShowPresetDialogTest : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        ASSERT_TRUE(plugin.Loaded()) << plugin.Error();
        PluginAttach(static_cast<HINSTANCE>(plugin.Handle()));
        gPage = PageLog{};
    }
    void TearDown() override
    {
        PluginDetach();
        HostFixture::TearDown();
    }
    int32_t Show(EditContext* ctx, int32_t* payload)
    {
        return ShowPresetDialog(ctx, 8, "Paragraphic EQ", RecordingPage, 267, "%d %d", payload, 8, 8);
    }
    LoadedPlugin plugin;
};

TEST_F(ShowPresetDialogTest, PageSeesTheRequestFromItsFirstMessage)
{
    EditContext* ctx = MakeSound(2, 100);
    int32_t payload[2] = {3, 4};
    EXPECT_GE(Show(ctx, payload), 0);

    ASSERT_TRUE(gPage.requestAtInit);
    EXPECT_EQ(gPage.request.module, static_cast<HINSTANCE>(plugin.Handle()));
    EXPECT_EQ(gPage.request.context, ctx);
    EXPECT_EQ(gPage.request.dialogId, 8u);
    EXPECT_EQ(gPage.request.payload, payload);
    EXPECT_STREQ(gPage.request.storeKey, "odlflt");
    EXPECT_NE(gPage.viewControl, nullptr) << "the page was not built from the module's template 8";
    ASSERT_FALSE(gPage.messages.empty());
    EXPECT_EQ(gPage.messages.front(), static_cast<UINT>(WM_INITDIALOG));
    EXPECT_EQ(gPage.messages.back(), static_cast<UINT>(PDM_CHECK));
}

TEST_F(ShowPresetDialogTest, SettingsTextFillsThePayloadAndCancelLeavesIt)
{
    EditContext* ctx = MakeSound(1, 100);
    int32_t payload[2] = {3, 4};
    OdUiScript_PresetChooseText("-25 250");
    EXPECT_GE(Show(ctx, payload), 0);
    EXPECT_EQ(payload[0], -25);
    EXPECT_EQ(payload[1], 250);

    OdUiScript_PresetCancel();
    EXPECT_LT(Show(ctx, payload), 0);
    EXPECT_EQ(payload[0], -25);
    EXPECT_EQ(payload[1], 250);

    OdUiScript_PresetChooseText("1 2 3");
    EXPECT_LT(Show(ctx, payload), 0);
    EXPECT_EQ(payload[0], -25);
}

}  // namespace
