// User presets in the frame: saved under a name that is asked again while it is empty or taken,
// and loaded again later with the same settings.
#include <fstream>

#include "editor_session.h"

namespace {

constexpr int kGraphicRow = 2;
constexpr int kGraphicBuiltinPreset = 3;
const char kName[] = "Bright voice";

// How often `name` is stored in the store file (under any process).
int TimesStored(const std::string& store, const std::string& name)
{
    std::ifstream file(store);
    std::string line;
    int times = 0;
    while (std::getline(file, line))
        if (line.rfind(name + "=", 0) == 0) ++times;
    return times;
}

class UserPresetSession : public EditorSession {
protected:
    HWND waitPrompt() const { return program_.waitWindow("Save Preset", "OdPresetNamePrompt"); }

    // The frame's notice (a message box titled like the frame) with `text` in it, answered by `button`.
    void answerNotice(const char* frameTitle, const std::string& text, int button)
    {
        HWND box = nullptr;
        ASSERT_TRUE(gui::WaitUntil([&] {
            box = program_.window(frameTitle, "#32770");
            return box && gui::MessageBoxText(box).find(text) != std::string::npos;
        })) << (box ? gui::MessageBoxText(box) : "no message box");
        pressButton(box, button);
    }
};

TEST_F(UserPresetSession, IsAskedAgainWhileEmptyOrTakenStoredOnceAndLoadsTheSameSettings)
{
    const std::string input = writeTestSound("tones.wav");
    startEditor(input, "tones.wav - odlhost");
    dragColumns(60, viewWidth() - 200);
    ASSERT_TRUE(gui::WaitUntil([&] { return statusNumber(kStartPart) > 0; }));
    const long first = statusNumber(kStartPart), last = statusNumber(kEndPart);

    chooseProcess(kGraphicRow);
    HWND frame = waitFrame("Graphic EQ");
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(choosePreset(frame, kGraphicBuiltinPreset));
    HWND list = GetDlgItem(frame, kFramePresetList);
    const LRESULT builtinRows = SendMessageA(list, CB_GETCOUNT, 0, 0);

    // An empty name is refused and asked again; then the name is stored.
    ASSERT_TRUE(gui::ClickAt(gui::CentreOf(GetDlgItem(frame, kFrameSaveAs))));
    HWND prompt = waitPrompt();
    ASSERT_NE(prompt, nullptr);
    ASSERT_TRUE(gui::Keys("ctrl+a BackSpace Return"));
    answerNotice("Graphic EQ", "Please type a name", IDOK);
    ASSERT_NE(prompt = waitPrompt(), nullptr) << "the name is not asked again";
    ASSERT_TRUE(gui::Type(kName));
    ASSERT_TRUE(gui::Keys("Return"));
    ASSERT_TRUE(gui::WaitUntil([&] { return SendMessageA(list, CB_GETCOUNT, 0, 0) == builtinRows + 1; }));
    EXPECT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), builtinRows);

    // The same name again: the frame asks before replacing; no keeps the one stored.
    ASSERT_TRUE(gui::ClickAt(gui::CentreOf(GetDlgItem(frame, kFrameSaveAs))));
    ASSERT_NE(prompt = waitPrompt(), nullptr);
    ASSERT_TRUE(gui::Keys("ctrl+a"));
    ASSERT_TRUE(gui::Type(kName));
    ASSERT_TRUE(gui::Keys("Return"));
    answerNotice("Graphic EQ", "already exists", IDNO);
    ASSERT_NE(prompt = waitPrompt(), nullptr) << "the name is not asked again";
    ASSERT_TRUE(gui::Keys("Escape"));
    ASSERT_TRUE(gui::WaitUntil([&] { return !IsWindow(prompt); }));
    EXPECT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), builtinRows + 1);
    EXPECT_EQ(TimesStored(presetStore(), kName), 1);

    // Cancel leaves the sound alone; the preset stays.
    pressButton(frame, IDCANCEL);
    EXPECT_EQ(title(), "tones.wav - odlhost");

    // Reopened, the frame lists the preset after the built-in ones; loaded, it runs as stored.
    chooseProcess(kGraphicRow);
    ASSERT_NE(frame = waitFrame("Graphic EQ"), nullptr);
    ASSERT_TRUE(choosePreset(frame, static_cast<int>(builtinRows)));
    list = GetDlgItem(frame, kFramePresetList);
    EXPECT_EQ(gui::ChosenRowText(list), kName);
    pressButton(frame, IDOK);
    ASSERT_TRUE(waitTitle("*tones.wav - odlhost"));
    saveAs(scratch("mine.wav"));

    const std::string tool = "ODL_PRESET_FILE=" + gui::ShellQuote(gui::UnixPathOf(presetStore())) + " " +
                             gui::ShellQuote(ODL_NATIVE_ODLFLT) + " run graphic " +
                             gui::ShellQuote(gui::UnixPathOf(input)) + " --start " + std::to_string(first) +
                             " --end " + std::to_string(last) + " --quiet -o ";
    ASSERT_EQ(gui::RunUnix(tool + gui::ShellQuote(gui::UnixPathOf(scratch("by-name.wav"))) + " --preset " +
                           gui::ShellQuote(kName)),
              0);
    ASSERT_EQ(gui::RunUnix(tool + gui::ShellQuote(gui::UnixPathOf(scratch("builtin.wav"))) + " --preset " +
                           std::to_string(kGraphicBuiltinPreset)),
              0);
    WaveData saved, byName, builtin;
    ASSERT_TRUE(ReadWave(scratch("mine.wav"), &saved));
    ASSERT_TRUE(ReadWave(scratch("by-name.wav"), &byName));
    ASSERT_TRUE(ReadWave(scratch("builtin.wav"), &builtin));
    EXPECT_TRUE(saved.samples == byName.samples);
    EXPECT_TRUE(saved.samples == builtin.samples);
}

}  // namespace
