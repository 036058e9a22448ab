// Dialogs from templates of the program's own resources: creation order, the dialog procedure
// protocol with DWLP_MSGRESULT, failure of a control, EndDialog and in-memory templates.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_script.h"
#include "headless_test_ids.h"
#include "template_check.h"

namespace {

struct ProcedureLog {
    std::vector<UINT> messages;
    LPARAM initParam = 0;
    LONG_PTR userWordAtInit = -1;
    HFONT font = nullptr;
};
ProcedureLog* gLog = nullptr;

const UINT kAnswerInResultWord = WM_APP;
const UINT kUnhandled = WM_APP + 1;
HBRUSH gStaticBrush = nullptr;

INT_PTR CALLBACK ProtocolProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (gLog)
        gLog->messages.push_back(message);
    switch (message) {
    case WM_SETFONT:
        if (gLog)
            gLog->font = reinterpret_cast<HFONT>(wParam);
        return FALSE;
    case WM_INITDIALOG:
        if (gLog) {
            gLog->initParam = lParam;
            gLog->userWordAtInit = GetWindowLongPtrA(dialog, DWLP_USER);
        }
        return TRUE;
    case kAnswerInResultWord:
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 1234);
        return TRUE;
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<INT_PTR>(gStaticBrush);
    }
    return FALSE;
}

HWND CreateProtocolDialog(LPARAM param = 0)
{
    return CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_PROTOCOL), nullptr, ProtocolProc, param);
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gLog = &log;
        windowsBefore = HeadlessLiveWindows();
    }
    void TearDown() override
    {
        gLog = nullptr;
        EXPECT_EQ(HeadlessLiveWindows(), windowsBefore);
    }
    ProcedureLog log;
    uint64_t windowsBefore = 0;
};

TEST_F(DialogTest, TheProcedureHearsTheFontThenInitDialogWithTheParameter)
{
    HWND dialog = CreateProtocolDialog(0x5EED);
    ASSERT_NE(dialog, nullptr);
    ASSERT_GE(log.messages.size(), 2u);
    EXPECT_EQ(log.messages[0], static_cast<UINT>(WM_SETFONT));
    EXPECT_EQ(log.messages[1], static_cast<UINT>(WM_INITDIALOG));
    EXPECT_EQ(log.initParam, 0x5EED);
    EXPECT_EQ(log.userWordAtInit, 0);
    ASSERT_NE(log.font, nullptr);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendDlgItemMessageA(dialog, IDC_EDIT, WM_GETFONT, 0, 0)), log.font);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_EDIT));  // the first tab stop
    DestroyWindow(dialog);
}

TEST_F(DialogTest, TheResultWordAnswersMessagesTheProcedureHandles)
{
    HWND dialog = CreateProtocolDialog();
    EXPECT_EQ(SendMessageA(dialog, kAnswerInResultWord, 0, 0), 1234);
    EXPECT_EQ(SendMessageA(dialog, kUnhandled, 0, 0), 0);
    // The word is cleared before every message: an old answer never comes back.
    EXPECT_EQ(GetWindowLongPtrA(dialog, DWLP_MSGRESULT), 0);
    gStaticBrush = GetSysColorBrush(COLOR_WINDOW);
    EXPECT_EQ(SendMessageA(dialog, WM_CTLCOLORSTATIC, 0, 0), reinterpret_cast<LRESULT>(gStaticBrush));
    SetWindowLongPtrA(dialog, DWLP_USER, 99);
    EXPECT_EQ(GetWindowLongPtrA(dialog, DWLP_USER), 99);
    EXPECT_EQ(GetWindowLongPtrA(dialog, DWLP_DLGPROC), reinterpret_cast<LONG_PTR>(ProtocolProc));
    DestroyWindow(dialog);
}

TEST_F(DialogTest, ScriptFormsBecomeTheExpectedControls)
{
    HWND dialog = CreateProtocolDialog();
    ExpectedDialog expected{IDD_PROTOCOL, "Protocol", 100, 60, 0x80C800C4, {}};
    const uint32_t all = 0xFFFFFFFF;
    expected.controls = {
        {IDC_STATIC, "STATIC", "Label", 4, 4, 40, 8, 0x50020001, all},
        {1001, "EDIT", "", 4, 16, 40, 12, 0x50810080, all},
        {1002, "BUTTON", "Check", 4, 32, 40, 10, 0x50010003, all},
        {1016, "COMBOBOX", "", 50, 4, 40, 40, 0x50030003, all},
    };
    ExpectControlsOf(dialog, expected, true);
    EXPECT_EQ(GetWindowLongA(GetDlgItem(dialog, 1016), GWL_EXSTYLE) & 0x200, 0x200);
    EXPECT_EQ(GetWindowLongA(dialog, GWL_EXSTYLE), 1);
    RECT window;
    GetWindowRect(dialog, &window);
    EXPECT_EQ(window.left, 15);  // 10 dialog units
    EXPECT_EQ(window.top, 33);   // 20 dialog units
    DestroyWindow(dialog);
}

TEST_F(DialogTest, AControlThatCannotBeCreatedFailsTheWholeDialog)
{
    HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_BROKEN), nullptr, ProtocolProc, 0);
    EXPECT_EQ(dialog, nullptr);
    EXPECT_TRUE(log.messages.empty());  // the procedure never heard of it
}

TEST_F(DialogTest, ClassicTemplatesWithoutAFontWork)
{
    HWND dialog =
        CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_CLASSIC), nullptr, ProtocolProc, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(log.messages.front(), static_cast<UINT>(WM_INITDIALOG));  // no WM_SETFONT
    RECT client;
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.bottom, MulDiv(60, HEADLESS_DIALOG_BASE_Y, 8));
    EXPECT_EQ(WindowText(GetDlgItem(dialog, 1)), "Push");
    DestroyWindow(dialog);
}

TEST_F(DialogTest, EndDialogHidesAndKeepsTheResult)
{
    HWND dialog = CreateProtocolDialog();
    ShowWindow(dialog, SW_SHOW);
    INT_PTR result = 0;
    EXPECT_FALSE(HeadlessDialogEnded(dialog, &result));
    EXPECT_TRUE(EndDialog(dialog, IDCANCEL));
    EXPECT_TRUE(HeadlessDialogEnded(dialog, &result));
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(IsWindowVisible(dialog));
    DestroyWindow(dialog);
}

TEST_F(DialogTest, StringsKeepTheirEscapes)
{
    char text[64];
    LoadStringA(nullptr, IDS_QUOTED, text, sizeof text);
    EXPECT_STREQ(text, "Say \"EQ\" twice");
    LoadStringA(GetModuleHandleA(nullptr), IDS_LINES, text, sizeof text);
    EXPECT_STREQ(text, "one\ntwo\\three");
}

// An extended in-memory template, built the way a program builds one by hand.
class TemplateWriter {
public:
    void Word(uint16_t value) { bytes_.push_back(value); }
    void Dword(uint32_t value)
    {
        Word(value & 0xFFFF);
        Word(value >> 16);
    }
    void Text(const char* value)
    {
        for (; *value; ++value)
            Word(static_cast<unsigned char>(*value));
        Word(0);
    }
    void Align()
    {
        if (bytes_.size() % 2)
            Word(0);
    }
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

private:
    std::vector<uint16_t> bytes_;
};

TEST_F(DialogTest, InMemoryExtendedTemplatesCreateTheirControls)
{
    TemplateWriter writer;
    writer.Word(1);
    writer.Word(0xFFFF);
    writer.Dword(0);           // help id
    writer.Dword(0);           // extended style
    writer.Dword(0x80C800C4);  // style, with DS_SETFONT
    writer.Word(2);            // controls
    for (int value : {0, 0, 80, 40})
        writer.Word(static_cast<uint16_t>(value));
    writer.Word(0);  // no menu
    writer.Word(0);  // standard class
    writer.Text("Built");
    writer.Word(8);
    writer.Word(400);
    writer.Word(0);  // italic and character set
    writer.Text("MS Sans Serif");
    struct Item {
        uint16_t classOrdinal;
        const char* text;
        uint32_t id;
    };
    for (Item item : {Item{0x82, "Label", 7}, Item{0x80, "OK", 1}}) {
        writer.Align();
        writer.Dword(0);
        writer.Dword(0);
        writer.Dword(0x50000000);
        for (int value : {2, 2, 30, 10})
            writer.Word(static_cast<uint16_t>(value));
        writer.Dword(item.id);
        writer.Word(0xFFFF);
        writer.Word(item.classOrdinal);
        writer.Text(item.text);
        writer.Word(0);  // no creation data
    }
    HWND dialog = CreateDialogIndirectParamA(nullptr, writer.Get(), nullptr, ProtocolProc, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(WindowText(dialog), "Built");
    EXPECT_EQ(ClassOf(GetDlgItem(dialog, 7)), "Static");
    EXPECT_EQ(WindowText(GetDlgItem(dialog, 7)), "Label");
    EXPECT_EQ(ClassOf(GetDlgItem(dialog, 1)), "Button");
    DestroyWindow(dialog);
}

}  // namespace
