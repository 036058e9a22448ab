// User presets in the frame: saved under a name that is asked again while it is empty or taken,
// and loaded again later with the same settings.
#include <fstream>
#include <iterator>

#include "editor_session.h"

namespace {

constexpr int kGraphicRow = 2;
constexpr int kGraphicBuiltinPreset = 3;
const char kName[] = "Bright voice";
const char kBuiltinName[] = "Boost bass around 125 Hz by 6 dB";  // Graphic row 2
const char kToolPreset[] = "Saved by the tool";

std::string ReadText(const std::string& path)
{
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// How often `name` is stored in the store file (under any process).
int TimesStored(const std::string& store, const std::string& name)
{
    std::ifstream file(store);
    std::string line;
    int times = 0;
    while (std::getline(file, line))
        if (line.rfind(name + "=", 0) == 0)
            ++times;
    return times;
}

class UserPresetSession : public EditorSession {
protected:
    HWND WaitPrompt() const { return program_.WaitWindow("Save Preset", "OdPresetNamePrompt"); }

    // The frame's notice (a message box titled like the frame) with `text` in it, answered by `button`.
    void AnswerNotice(const char* frameTitle, const std::string& text, int button)
    {
        HWND box = nullptr;
        ASSERT_TRUE(gui::WaitUntil([&] {
            box = program_.Window(frameTitle, "#32770");
            return box && gui::MessageBoxText(box).find(text) != std::string::npos;
        })) << (box ? gui::MessageBoxText(box) : "no message box");
        PressButton(box, button);
    }
};

TEST_F(UserPresetSession, IsAskedAgainWhileEmptyOrTakenStoredOnceAndLoadsTheSameSettings)
{
    const std::string input = WriteTestSound("tones.wav");
    StartEditor(input, "tones.wav - odlhost");
    DragColumns(60, ViewWidth() - 200);
    ASSERT_TRUE(gui::WaitUntil([&] { return StatusNumber(kStartPart) > 0; }));
    const long first = StatusNumber(kStartPart), last = StatusNumber(kEndPart);

    ChooseProcess(kGraphicRow);
    HWND frame = WaitFrame("Graphic EQ");
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(ChoosePreset(frame, kGraphicBuiltinPreset));
    HWND list = GetDlgItem(frame, kFramePresetList);
    const LRESULT builtinRows = SendMessageA(list, CB_GETCOUNT, 0, 0);
    HWND deleteButton = GetDlgItem(frame, kFrameDelete);
    EXPECT_FALSE(IsWindowEnabled(deleteButton)) << "a built-in preset can be deleted";

    // An empty name is refused and asked again; then the name is stored.
    ASSERT_TRUE(gui::ClickAt(gui::CentreOf(GetDlgItem(frame, kFrameSaveAs))));
    HWND prompt = WaitPrompt();
    ASSERT_NE(prompt, nullptr);
    ASSERT_TRUE(gui::Keys("ctrl+a BackSpace Return"));
    AnswerNotice("Graphic EQ", "Please type a name", IDOK);
    ASSERT_NE(prompt = WaitPrompt(), nullptr) << "the name is not asked again";
    // So is the name of a built-in preset.
    ASSERT_TRUE(gui::Keys("ctrl+a"));
    ASSERT_TRUE(gui::Type(kBuiltinName));
    ASSERT_TRUE(gui::Keys("Return"));
    AnswerNotice("Graphic EQ", "is a built-in preset", IDOK);
    ASSERT_NE(prompt = WaitPrompt(), nullptr) << "the name is not asked again";
    ASSERT_TRUE(gui::Keys("ctrl+a"));
    ASSERT_TRUE(gui::Type(kName));
    ASSERT_TRUE(gui::Keys("Return"));
    ASSERT_TRUE(gui::WaitUntil([&] { return SendMessageA(list, CB_GETCOUNT, 0, 0) == builtinRows + 1; }));
    EXPECT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), builtinRows);
    EXPECT_TRUE(gui::WaitUntil([&] { return IsWindowEnabled(deleteButton) != FALSE; }))
        << "the user's preset cannot be deleted";
    EXPECT_EQ(TimesStored(PresetStore(), kBuiltinName), 0);

    // The same name again: the frame asks before replacing; no keeps the one stored.
    ASSERT_TRUE(gui::ClickAt(gui::CentreOf(GetDlgItem(frame, kFrameSaveAs))));
    ASSERT_NE(prompt = WaitPrompt(), nullptr);
    ASSERT_TRUE(gui::Keys("ctrl+a"));
    ASSERT_TRUE(gui::Type(kName));
    ASSERT_TRUE(gui::Keys("Return"));
    AnswerNotice("Graphic EQ", "already exists", IDNO);
    ASSERT_NE(prompt = WaitPrompt(), nullptr) << "the name is not asked again";
    ASSERT_TRUE(gui::Keys("Escape"));
    ASSERT_TRUE(gui::WaitUntil([&] { return !IsWindow(prompt); }));
    EXPECT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), builtinRows + 1);
    EXPECT_EQ(TimesStored(PresetStore(), kName), 1);

    // Cancel leaves the sound alone; the preset stays.
    PressButton(frame, IDCANCEL);
    EXPECT_EQ(Title(), "tones.wav - odlhost");

    // Reopened, the frame lists the preset after the built-in ones; loaded, it runs as stored.
    ChooseProcess(kGraphicRow);
    ASSERT_NE(frame = WaitFrame("Graphic EQ"), nullptr);
    ASSERT_TRUE(ChoosePreset(frame, static_cast<int>(builtinRows)));
    list = GetDlgItem(frame, kFramePresetList);
    EXPECT_EQ(gui::ChosenRowText(list), kName);
    PressButton(frame, IDOK);
    ASSERT_TRUE(WaitTitle("*tones.wav - odlhost"));
    SaveAs(Scratch("mine.wav"));

    const std::string tool = "ODL_PRESET_FILE=" + gui::ShellQuote(gui::UnixPathOf(PresetStore())) + " " +
                             gui::ShellQuote(ODL_NATIVE_ODLFLT) + " run graphic " +
                             gui::ShellQuote(gui::UnixPathOf(input)) + " --start " + std::to_string(first) + " --end " +
                             std::to_string(last) + " --quiet -o ";
    ASSERT_EQ(gui::RunUnix(tool + gui::ShellQuote(gui::UnixPathOf(Scratch("by-name.wav"))) + " --preset " +
                           gui::ShellQuote(kName)),
              0);
    ASSERT_EQ(gui::RunUnix(tool + gui::ShellQuote(gui::UnixPathOf(Scratch("builtin.wav"))) + " --preset " +
                           std::to_string(kGraphicBuiltinPreset)),
              0);
    WaveData saved, byName, builtin;
    ASSERT_TRUE(ReadWave(Scratch("mine.wav"), &saved));
    ASSERT_TRUE(ReadWave(Scratch("by-name.wav"), &byName));
    ASSERT_TRUE(ReadWave(Scratch("builtin.wav"), &builtin));
    EXPECT_TRUE(saved.samples == byName.samples);
    EXPECT_TRUE(saved.samples == builtin.samples);

    // The tool lists the frame's preset by name, with the settings the frame stored.
    const std::string listed = Scratch("listed.txt");
    ASSERT_EQ(gui::RunUnix("ODL_PRESET_FILE=" + gui::ShellQuote(gui::UnixPathOf(PresetStore())) + " " +
                           gui::ShellQuote(ODL_NATIVE_ODLFLT) + " preset list graphic --names > " +
                           gui::ShellQuote(gui::UnixPathOf(listed))),
              0);
    EXPECT_EQ(ReadText(listed), std::string(kName) + "\n");
}

// A preset the tool saves, typed by name, is in the frame's list after the built-in ones, and
// runs in the editor as the same typed settings run in the tool.
TEST_F(UserPresetSession, APresetSavedByTheToolIsInTheFramesListAndRunsAsTyped)
{
    const char typed[] = "band3=+6 band4=+3dB band9=-4.5 accuracy=high";
    const std::string input = WriteTestSound("tones.wav");
    const std::string tool =
        "ODL_PRESET_FILE=" + gui::ShellQuote(gui::UnixPathOf(PresetStore())) + " " + gui::ShellQuote(ODL_NATIVE_ODLFLT);
    ASSERT_EQ(gui::RunUnix(tool + " preset save graphic " + gui::ShellQuote(kToolPreset) + " " + typed), 0);

    StartEditor(input, "tones.wav - odlhost");
    DragColumns(40, ViewWidth() - 120);
    ASSERT_TRUE(gui::WaitUntil([&] { return StatusNumber(kStartPart) > 0; }));
    const long first = StatusNumber(kStartPart), last = StatusNumber(kEndPart);
    ChooseProcess(kGraphicRow);
    HWND frame = WaitFrame("Graphic EQ");
    ASSERT_NE(frame, nullptr);
    HWND list = GetDlgItem(frame, kFramePresetList);
    const int rows = static_cast<int>(SendMessageA(list, CB_GETCOUNT, 0, 0));
    ASSERT_TRUE(ChoosePreset(frame, rows - 1));
    EXPECT_EQ(gui::ChosenRowText(list), kToolPreset);
    PressButton(frame, IDOK);
    ASSERT_TRUE(WaitTitle("*tones.wav - odlhost"));
    SaveAs(Scratch("frame.wav"));

    ASSERT_EQ(gui::RunUnix(tool + " run graphic " + gui::ShellQuote(gui::UnixPathOf(input)) + " --start " +
                           std::to_string(first) + " --end " + std::to_string(last) + " --quiet -o " +
                           gui::ShellQuote(gui::UnixPathOf(Scratch("typed.wav"))) + " " + typed),
              0);
    WaveData inFrame, inTool;
    ASSERT_TRUE(ReadWave(Scratch("frame.wav"), &inFrame));
    ASSERT_TRUE(ReadWave(Scratch("typed.wav"), &inTool));
    EXPECT_TRUE(inFrame.samples == inTool.samples);
}

}  // namespace
