// The preset frame's names and memory: names the store cannot take are refused with a word, a
// preset goes only once the user says so, and a process's frame opens on the settings it was
// last accepted with, in this session and the next.
#include <fstream>

#include "editor_session.h"

namespace {

constexpr int kGraphicRow = 2;
constexpr int kGraphicBuiltinPreset = 3;
constexpr int kFirstGraphicFader = 100;
constexpr int kGraphicBands = 10;
constexpr UINT kGetPosition = 0x600;  // the host controls' CTLM_GETPOS

bool StoreHolds(const std::string& store, const std::string& start)
{
    std::ifstream file(store);
    std::string line;
    while (std::getline(file, line))
        if (line.rfind(start, 0) == 0)
            return true;
    return false;
}

class FramePresetSession : public EditorSession {
protected:
    void SetUp() override
    {
        EditorSession::SetUp();
        sound_ = WriteTestSound("tones.wav");
        StartEditor(sound_, "tones.wav - odlhost");
    }

    HWND OpenGraphic()
    {
        ChooseProcess(kGraphicRow);
        HWND frame = WaitFrame("Graphic EQ");
        EXPECT_NE(frame, nullptr);
        return frame;
    }

    HWND WaitPrompt() const { return program_.WaitWindow("Save Preset", "OdPresetNamePrompt"); }

    // A message box of the frame (titled like it) saying `text`, answered by `button`.
    void Answer(const std::string& text, int button)
    {
        HWND box = nullptr;
        ASSERT_TRUE(gui::WaitUntil([&] {
            for (HWND each : program_.WindowsOfClass("#32770"))
                if (gui::TextOf(each) == "Graphic EQ" && gui::MessageBoxText(each).find(text) != std::string::npos)
                    box = each;
            return box != nullptr;
        })) << "no message box saying \""
            << text << "\"";
        PressButton(box, button);
    }

    // Save As with `name` typed into the prompt.
    void SaveNamed(HWND frame, const std::string& name)
    {
        ASSERT_TRUE(gui::ClickAt(gui::CentreOf(GetDlgItem(frame, kFrameSaveAs))));
        ASSERT_NE(WaitPrompt(), nullptr);
        ASSERT_TRUE(gui::Keys("ctrl+a BackSpace"));
        if (!name.empty()) {
            ASSERT_TRUE(gui::Type(name));
        }
        ASSERT_TRUE(gui::Keys("Return"));
    }

    std::vector<LRESULT> Bands(HWND frame) const
    {
        std::vector<LRESULT> bands;
        for (int k = 0; k < kGraphicBands; ++k)
            bands.push_back(SendMessageA(gui::ChildWithId(frame, kFirstGraphicFader + k), kGetPosition, 0, 0));
        return bands;
    }

    std::string sound_;
};

TEST_F(FramePresetSession, NamesTheStoreCannotTakeAreRefusedWithAWord)
{
    HWND frame = OpenGraphic();
    ASSERT_NE(frame, nullptr);
    SaveNamed(frame, "   ");
    Answer("Please type a name", IDOK);
    std::string tooLong;
    while (tooLong.size() < 300)
        tooLong += "abcdefghij";
    HWND prompt = WaitPrompt();
    ASSERT_NE(prompt, nullptr) << "the name is not asked again";
    SaveNamed(frame, tooLong);
    Answer("at most 127 characters; this one has 300", IDOK);
    ASSERT_NE(prompt = WaitPrompt(), nullptr) << "the name is not asked again";
    ASSERT_TRUE(gui::Keys("Escape"));
    ASSERT_TRUE(gui::WaitUntil([&] { return !IsWindow(prompt); }));
    EXPECT_FALSE(StoreHolds(PresetStore(), "abc"));
    EXPECT_FALSE(StoreHolds(PresetStore(), " "));

    // Blanks around a name are not part of it.
    SaveNamed(frame, "  Mine  ");
    HWND list = GetDlgItem(frame, kFramePresetList);
    ASSERT_TRUE(gui::WaitUntil([&] { return gui::ChosenRowText(list) == "Mine"; })) << gui::ChosenRowText(list);
    EXPECT_TRUE(StoreHolds(PresetStore(), "Mine="));
    PressButton(frame, IDCANCEL);
}

TEST_F(FramePresetSession, DeleteAsksFirst)
{
    HWND frame = OpenGraphic();
    ASSERT_NE(frame, nullptr);
    SaveNamed(frame, "Mine");
    HWND list = GetDlgItem(frame, kFramePresetList);
    ASSERT_TRUE(gui::WaitUntil([&] { return gui::ChosenRowText(list) == "Mine"; }));
    const LRESULT rows = SendMessageA(list, CB_GETCOUNT, 0, 0);

    ASSERT_TRUE(gui::ClickAt(gui::CentreOf(GetDlgItem(frame, kFrameDelete))));
    Answer("Delete the preset \"Mine\"?", IDNO);
    EXPECT_TRUE(StoreHolds(PresetStore(), "Mine="));
    EXPECT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), rows);

    ASSERT_TRUE(gui::ClickAt(gui::CentreOf(GetDlgItem(frame, kFrameDelete))));
    Answer("Delete the preset \"Mine\"?", IDYES);
    ASSERT_TRUE(gui::WaitUntil([&] { return SendMessageA(list, CB_GETCOUNT, 0, 0) == rows - 1; }));
    EXPECT_FALSE(StoreHolds(PresetStore(), "Mine="));
    PressButton(frame, IDCANCEL);
}

TEST_F(FramePresetSession, OpensOnTheSettingsLastUsedAcrossSessions)
{
    HWND frame = OpenGraphic();
    ASSERT_NE(frame, nullptr);
    const std::vector<LRESULT> defaults = Bands(frame);
    const LRESULT builtinRows = SendMessageA(GetDlgItem(frame, kFramePresetList), CB_GETCOUNT, 0, 0);
    ASSERT_TRUE(ChoosePreset(frame, kGraphicBuiltinPreset));
    const std::vector<LRESULT> chosen = Bands(frame);
    ASSERT_NE(chosen, defaults);
    PressButton(frame, IDOK);
    ASSERT_TRUE(WaitTitle("*tones.wav - odlhost"));

    // Next time, and after the editor was closed and started again, the frame shows them; the
    // defaults are the list's first row.
    for (int session = 0; session < 2; ++session) {
        SCOPED_TRACE(session == 0 ? "the same session" : "the next session");
        if (session == 1) {
            program_.Kill();
            StartEditor(sound_, "tones.wav - odlhost");
        }
        ASSERT_NE(frame = OpenGraphic(), nullptr);
        EXPECT_EQ(Bands(frame), chosen);
        EXPECT_NE(gui::TextOf(GetDlgItem(frame, kFrameStatus)).find("last used"), std::string::npos);
        EXPECT_EQ(SendMessageA(GetDlgItem(frame, kFramePresetList), CB_GETCURSEL, 0, 0), CB_ERR);
        // They are kept apart from the user's presets: the list has no row for them.
        EXPECT_EQ(SendMessageA(GetDlgItem(frame, kFramePresetList), CB_GETCOUNT, 0, 0), builtinRows);
        PressButton(frame, IDCANCEL);
    }
    ASSERT_NE(frame = OpenGraphic(), nullptr);
    ASSERT_TRUE(ChoosePreset(frame, 0));
    EXPECT_EQ(Bands(frame), defaults);
    EXPECT_EQ(gui::TextOf(GetDlgItem(frame, kFrameStatus)), "");
    PressButton(frame, IDCANCEL);
}

}  // namespace
