// The host's preset dialog against a small page of the tests' own, in the plug-in's manner:
// the message protocol, the DWLP_USER word, the settings texts and the user's presets.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "odl_ui_script.h"
#include "user_test_ids.h"

namespace {

// The page's payload and its text form.
struct TestSettings {
    int32_t level;
    int32_t offset;
    uint32_t count;  // at most 1000 after normalisation
};
const char kTestFormat[] = "%d %d %u";
const TestSettings kTestPresets[] = {{0, 0, 10}, {-150, 5, 20}};
const char* const kTestPresetNames[] = {nullptr, "Quiet"};
constexpr uint32_t kTestProcessId = 77;

// What the page saw, for the checks.
struct PageObservations {
    PresetDialogRequest* request = nullptr;
    bool requestHeldAtEveryMessage = true;
    bool requestHeldAtInitDialog = false;
    bool payloadInEveryHostMessage = true;
    int commandsDuringInit = 0;
    bool inInit = false;
    EditContext* previewContext = nullptr;
};
PageObservations gSeen;

void Normalise(TestSettings* settings)
{
    if (settings->count > 1000)
        settings->count = 1000;
}

INT_PTR Answer(HWND page, LONG_PTR answer)
{
    SetWindowLongPtrA(page, DWLP_MSGRESULT, answer);
    return TRUE;
}

INT_PTR FetchSettings(HWND page, PresetDialogRequest* request, TestSettings* settings, WPARAM wParam)
{
    const int index = static_cast<short>(LOWORD(wParam));
    if (index == -1) {
        char text[20] = {};
        GetDlgItemTextA(page, IDC_TEST_EDIT, text, sizeof text);
        settings->level = atoi(text);
        Normalise(settings);
        return Answer(page, 1);
    }
    if (index < 0 || index >= 2)
        return Answer(page, 0);
    *settings = kTestPresets[index];
    if (kTestPresetNames[index])
        strcpy(request->presetName, kTestPresetNames[index]);
    return Answer(page, 1);
}

INT_PTR ShowSettings(HWND page, TestSettings* settings)
{
    Normalise(settings);
    char text[20];
    snprintf(text, sizeof text, "%d", static_cast<int>(settings->level));
    SetDlgItemTextA(page, IDC_TEST_EDIT, text);
    SendDlgItemMessageA(page, IDC_TEST_SPINNER, CTLM_SETPOS, 1, settings->level);
    return Answer(page, 1);
}

INT_PTR InitPage(HWND page, LPARAM lParam)
{
    gSeen.requestHeldAtInitDialog = GetWindowLongPtrA(page, DWLP_USER) == lParam;
    HWND spinner = GetDlgItem(page, IDC_TEST_SPINNER);
    SendMessageA(spinner, CTLM_SETMIN, 0, -600);
    SendMessageA(spinner, CTLM_SETMAX, 0, 600);
    SendMessageA(spinner, CTLM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(page, IDC_TEST_EDIT)), 8);
    gSeen.inInit = true;
    SetDlgItemTextA(page, IDC_TEST_EDIT, "0");  // the edit reports EN_CHANGE from inside WM_INITDIALOG
    gSeen.inInit = false;
    return TRUE;
}

INT_PTR CALLBACK TestPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* request = reinterpret_cast<PresetDialogRequest*>(GetWindowLongPtrA(page, DWLP_USER));
    if (request != gSeen.request)
        gSeen.requestHeldAtEveryMessage = false;
    if (message >= PDM_FETCH && message <= PDM_PREVIEW && lParam != reinterpret_cast<LPARAM>(gSeen.request->payload))
        gSeen.payloadInEveryHostMessage = false;
    auto* settings = reinterpret_cast<TestSettings*>(lParam);
    switch (message) {
    case WM_INITDIALOG:
        return InitPage(page, lParam);
    case WM_COMMAND:
        if (gSeen.inInit)
            ++gSeen.commandsDuringInit;
        return FALSE;
    case PDM_FETCH:
        return FetchSettings(page, request, settings, wParam);
    case PDM_SHOW:
        return ShowSettings(page, settings);
    case PDM_CHECK:
        Normalise(settings);
        return Answer(page, 1);
    case PDM_PREVIEW:
        gSeen.previewContext = request->previewContext;
        return Answer(page, 1);
    default:
        return FALSE;
    }
}

struct ExpectedMessage {
    UINT message;
    WPARAM wParam;
    LONG_PTR answer;
};

class PresetDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OdUiScript_Reset();
        gSeen = PageObservations();
        memset(&request, 0, sizeof request);
        request.structSize = 400;
        request.flags = 8;
        request.module = GetModuleHandleA(nullptr);
        request.dialogId = IDD_TEST_PAGE;
        request.dialogProc = TestPageProc;
        request.context = &context;
        request.payloadSize = sizeof settings;
        request.payload = &settings;
        request.payloadFormat = kTestFormat;
        request.storeKey = "odlflt-test";
        request.title = "Test EQ";
        request.processId = kTestProcessId;
        gSeen.request = &request;
    }

    int32_t Run() { return PresetDialogBox(nullptr, &request); }

    void ExpectMessages(const std::vector<ExpectedMessage>& expected)
    {
        ASSERT_EQ(OdUiScript_PageMessageCount(), static_cast<int32_t>(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) {
            OdUiPageMessage got = {};
            ASSERT_TRUE(OdUiScript_GetPageMessage(static_cast<int32_t>(i), &got));
            EXPECT_EQ(got.message, expected[i].message) << "message " << i;
            if (got.message != WM_INITDIALOG) {
                EXPECT_EQ(got.wParam, expected[i].wParam) << "message " << i;
                EXPECT_EQ(got.answer, expected[i].answer) << "message " << i;
            }
        }
    }

    void ExpectSettings(const TestSettings& expected)
    {
        EXPECT_EQ(settings.level, expected.level);
        EXPECT_EQ(settings.offset, expected.offset);
        EXPECT_EQ(settings.count, expected.count);
    }

    EditContext context = {};
    TestSettings settings = {40, 2, 5000};
    PresetDialogRequest request;
};

TEST_F(PresetDialogTest, BuiltinPresetGoesThroughTheWholeProtocol)
{
    OdUiScript_PresetChooseBuiltin(1);
    EXPECT_EQ(Run(), 1);
    ExpectMessages(
        {{WM_INITDIALOG, 0, 0}, {PDM_FETCH, 1, 1}, {PDM_SHOW, 0, 1}, {PDM_FETCH, 0xFFFF, 1}, {PDM_CHECK, 0, 1}});
    ExpectSettings({-150, 5, 20});
    EXPECT_STREQ(request.presetName, "Quiet");
    EXPECT_TRUE(gSeen.requestHeldAtInitDialog);
    EXPECT_TRUE(gSeen.requestHeldAtEveryMessage);
    EXPECT_TRUE(gSeen.payloadInEveryHostMessage);
    EXPECT_GT(gSeen.commandsDuringInit, 0) << "the page's edit spoke up during WM_INITDIALOG";

    TestSettings accepted = {};
    EXPECT_EQ(OdUiScript_LastAcceptedPayload(&accepted, sizeof accepted), static_cast<int32_t>(sizeof accepted));
    EXPECT_EQ(memcmp(&accepted, &settings, sizeof accepted), 0);
}

TEST_F(PresetDialogTest, WithoutAScriptTheUserPressesOkOnTheSettingsAsTheyCame)
{
    EXPECT_EQ(Run(), 1);
    ExpectMessages({{WM_INITDIALOG, 0, 0}, {PDM_SHOW, 0, 1}, {PDM_FETCH, 0xFFFF, 1}, {PDM_CHECK, 0, 1}});
    ExpectSettings({40, 2, 1000});  // normalised by the page

    OdUiScript_PresetChooseBuiltin(1);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(Run(), 1);  // the script was for one dialog only
    EXPECT_EQ(OdUiScript_PageMessageCount(), 4);
}

TEST_F(PresetDialogTest, RefusedPresetIndexFailsWithThePayloadUntouched)
{
    OdUiScript_PresetChooseBuiltin(2);
    EXPECT_LT(Run(), 0);
    ExpectMessages({{WM_INITDIALOG, 0, 0}, {PDM_FETCH, 2, 0}});
    ExpectSettings({40, 2, 5000});
}

TEST_F(PresetDialogTest, SettingsTextFillsThePayloadBeforeShow)
{
    OdUiScript_PresetChooseText("7 -3 12");
    EXPECT_EQ(Run(), 1);
    ExpectMessages({{WM_INITDIALOG, 0, 0}, {PDM_SHOW, 0, 1}, {PDM_FETCH, 0xFFFF, 1}, {PDM_CHECK, 0, 1}});
    ExpectSettings({7, -3, 12});
}

TEST_F(PresetDialogTest, BadSettingsTextFailsWithThePayloadUntouched)
{
    for (const char* text : {"7 -3", "7 -3 12 1", "7 minus 12", "7 -3 -12", ""}) {
        OdUiScript_PresetChooseText(text);
        EXPECT_LT(Run(), 0) << text;
        ExpectSettings({40, 2, 5000});
    }
}

TEST_F(PresetDialogTest, CancelLeavesThePayloadUntouchedThoughThePageNormalisedIt)
{
    OdUiScript_PresetChooseBuiltin(1);
    OdUiScript_PresetCancel();
    EXPECT_EQ(Run(), -1);
    ExpectMessages({{WM_INITDIALOG, 0, 0}, {PDM_FETCH, 1, 1}, {PDM_SHOW, 0, 1}});
    ExpectSettings({40, 2, 5000});
    EXPECT_EQ(OdUiScript_LastAcceptedPayload(nullptr, 0), 0);
}

TEST_F(PresetDialogTest, PreviewRunsOnTheSuppliedContextBeforeOk)
{
    EditContext preview = {};
    OdUiScript_PresetPreview(&preview);
    EXPECT_EQ(Run(), 1);
    ExpectMessages({{WM_INITDIALOG, 0, 0},
                    {PDM_SHOW, 0, 1},
                    {PDM_FETCH, 0xFFFF, 1},
                    {PDM_PREVIEW, 0, 1},
                    {PDM_FETCH, 0xFFFF, 1},
                    {PDM_CHECK, 0, 1}});
    EXPECT_EQ(gSeen.previewContext, &preview);
}

void ODLAPI TypeLevel(HWND page, void* text)
{
    OdUiScript_TypeIntoBuddy(GetDlgItem(page, IDC_TEST_SPINNER), static_cast<const char*>(text));
}

TEST_F(PresetDialogTest, UserActionsOnTheShownPageReachThePayload)
{
    char typed[] = "-321";
    OdUiScript_PresetOnShown(TypeLevel, typed);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(settings.level, -321);
}

TEST_F(PresetDialogTest, SavedPresetIsUsedLater)
{
    const std::string store = ::testing::TempDir() + "odl_user_presets_test.txt";
    remove(store.c_str());
    OdUi_SetPresetStorePath(store.c_str());

    OdUiScript_PresetChooseText("11 22 33");
    OdUiScript_PresetSaveAs("Mine");
    ASSERT_EQ(Run(), 1);
    char text[64] = {};
    EXPECT_GT(OdUi_LoadPreset("odlflt-test", kTestProcessId, "Mine", text, sizeof text), 0);
    EXPECT_STREQ(text, "11 22 33");
    EXPECT_LT(OdUi_LoadPreset("odlflt-test", kTestProcessId + 1, "Mine", text, sizeof text), 0)
        << "each process keeps its own presets";

    settings = {40, 2, 5000};
    OdUiScript_PresetChooseSaved("Mine");
    EXPECT_EQ(Run(), 1);
    ExpectSettings({11, 22, 33});

    settings = {40, 2, 5000};
    OdUiScript_PresetChooseSaved("Nobody's");
    EXPECT_LT(Run(), 0);
    ExpectSettings({40, 2, 5000});

    EXPECT_EQ(OdUi_SavePreset("odlflt-test", kTestProcessId, "Mine", "1 2 3"), 0);  // replaces
    EXPECT_LT(OdUi_SavePreset("odlflt-test", kTestProcessId, "a=b", "1 2 3"), 0);
    EXPECT_GT(OdUi_LoadPreset("odlflt-test", kTestProcessId, "Mine", text, sizeof text), 0);
    EXPECT_STREQ(text, "1 2 3");

    OdUi_SetPresetStorePath(nullptr);
    remove(store.c_str());
}

TEST_F(PresetDialogTest, MissingTemplateFails)
{
    request.dialogId = 9999;
    EXPECT_LT(Run(), 0);
    EXPECT_EQ(OdUiScript_PageMessageCount(), 0);
    ExpectSettings({40, 2, 5000});
}

}  // namespace

namespace {

void SetEnvironment(const char* name, const char* value)
{
#if defined(_WIN32)
    _putenv_s(name, value);
#else
    setenv(name, value, 1);
#endif
}

TEST(PresetStoreTest, EnvironmentNamesThePlainTextFile)
{
    const std::string path = ::testing::TempDir() + "odl_presets_from_environment.txt";
    remove(path.c_str());
    OdUi_SetPresetStorePath(nullptr);
    SetEnvironment("ODL_PRESET_FILE", path.c_str());

    EXPECT_EQ(OdUi_SavePreset("odlflt", 266, "Loud", "1 0 0 0 0 0 0 0 60 60 60"), 0);
    EXPECT_EQ(OdUi_SavePreset("odlflt", 268, "Loud", "2, 250 600 700 2000, -40 0 1"), 0);
    FILE* file = fopen(path.c_str(), "r");
    ASSERT_NE(file, nullptr);
    std::string contents;
    char line[256];
    while (fgets(line, sizeof line, file))
        contents += line;
    fclose(file);
    EXPECT_NE(contents.find("[odlflt:266]\nLoud=1 0 0 0 0 0 0 0 60 60 60\n"), std::string::npos) << contents;
    EXPECT_NE(contents.find("[odlflt:268]\nLoud=2, 250 600 700 2000, -40 0 1\n"), std::string::npos) << contents;

    char text[64];
    EXPECT_LT(OdUi_LoadPreset("odlflt", 266, "Loud", text, 8), 0) << "too small a buffer";
    EXPECT_LT(OdUi_LoadPreset("odlflt", 267, "Loud", text, sizeof text), 0);
    SetEnvironment("ODL_PRESET_FILE", "");
    remove(path.c_str());
}

// A store edited on Windows: every line ends in CR LF, and the texts come back without the CR.
// A name that would read back as a comment or a heading is refused.
TEST(PresetStoreTest, WindowsLineEndingsReadBackAndCommentNamesAreRefused)
{
    const std::string path = ::testing::TempDir() + "odl_presets_crlf.txt";
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fputs("# edited by hand\r\n[odlflt:266]\r\nWarm=1 0 15 60 15 0 0 0 0 0 0\r\nBright=1 0 0 0 0 0 0 0 60 60 60\r\n",
          file);
    fclose(file);
    OdUi_SetPresetStorePath(path.c_str());

    const std::string warm = "1 0 15 60 15 0 0 0 0 0 0", bright = "1 0 0 0 0 0 0 0 60 60 60";
    char text[64] = {};
    EXPECT_EQ(OdUi_LoadPreset("odlflt", 266, "Warm", text, sizeof text), static_cast<int32_t>(warm.size()));
    EXPECT_EQ(text, warm);
    EXPECT_EQ(OdUi_LoadPreset("odlflt", 266, "Bright", text, sizeof text), static_cast<int32_t>(bright.size()));
    EXPECT_EQ(text, bright);

    for (const char* name : {"#Warm", "[Warm", "", "Wa=rm", "Wa\rrm"})
        EXPECT_LT(OdUi_SavePreset("odlflt", 266, name, "1 0 0 0 0 0 0 0 0 0 6"), 0) << name;
    EXPECT_EQ(OdUi_SavePreset("odlflt", 266, "Warm #2", "1 0 0 0 0 0 0 0 0 0 6"), 0) << "'#' inside a name is fine";
    EXPECT_GT(OdUi_LoadPreset("odlflt", 266, "Warm #2", text, sizeof text), 0);
    EXPECT_GT(OdUi_LoadPreset("odlflt", 266, "Warm", text, sizeof text), 0);
    EXPECT_EQ(text, warm) << "the CR LF lines survive a save";
    OdUi_SetPresetStorePath(nullptr);
    remove(path.c_str());
}

}  // namespace
