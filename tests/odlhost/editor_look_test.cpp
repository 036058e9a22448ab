// The editor's window as it looks and answers, at any screen resolution: a status bar that is
// drawn after a resize and whose parts hold their texts, the frame's buttons and message boxes
// in proportion and over their owner, the title after undo.
#include "editor_session.h"

namespace {

constexpr int kGraphicRow = 2;
constexpr int kGraphicBuiltinPreset = 3;

int ScreenDotsPerInch()
{
    HDC screen = GetDC(nullptr);
    const int dots = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dots;
}

// How wide a status bar text is: the bars draw in the system's status font.
int StatusTextWidth(const std::string& text)
{
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT font = CreateFontIndirectA(&metrics.lfStatusFont);
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    SIZE size = {};
    GetTextExtentPoint32A(screen, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    return size.cx;
}

// One window's centre on the other's, give or take the rounding.
void ExpectCentredOn(HWND window, HWND owner)
{
    const POINT centre = gui::CentreOf(window), ownerCentre = gui::CentreOf(owner);
    EXPECT_NEAR(centre.x, ownerCentre.x, 2);
    EXPECT_NEAR(centre.y, ownerCentre.y, 2);
}

class EditorLook : public EditorSession {
protected:
    // The Graphic EQ run with a built-in preset from its frame, which is shown first (or, when
    // `frame` is given, is that one, already open).
    void RunGraphic(int preset, HWND frame = nullptr)
    {
        if (!frame) {
            ChooseProcess(kGraphicRow);
            ASSERT_NE(frame = WaitFrame("Graphic EQ"), nullptr);
        }
        ASSERT_TRUE(ChoosePreset(frame, preset));
        PressButton(frame, IDOK);
        ASSERT_TRUE(gui::WaitUntil([&] { return Status(kOutcomePart) == "Graphic done"; })) << Status(kOutcomePart);
    }

    // Every part but the last is wider than its text.
    void ExpectPartsHoldTheirTexts()
    {
        const std::vector<int> edges = program_.StatusPartEdges(status_);
        ASSERT_EQ(edges.size(), 6u);
        int left = 0;
        for (size_t part = 0; part + 1 < edges.size(); ++part) {
            const std::string text = Status(static_cast<int>(part));
            EXPECT_GT(edges[part] - left, StatusTextWidth(text)) << "part " << part << " cuts \"" << text << "\"";
            left = edges[part];
        }
    }

    // A picture of the status bar's first part, as the screen shows it.
    std::string PictureOfFirstPart(const std::string& name)
    {
        const std::string picture = gui::UnixPathOf(Scratch("status-" + name));
        RECT bar;
        GetClientRect(status_, &bar);
        const std::vector<int> edges = program_.StatusPartEdges(status_);
        const std::string crop = std::to_string(edges.empty() ? 100 : edges[0]) + "x" + std::to_string(bar.bottom);
        EXPECT_TRUE(gui::CaptureWindow(status_, picture + ".png"));
        EXPECT_EQ(gui::RunUnix("convert " + gui::ShellQuote(picture + ".png") + " -crop " + crop + "+0+0 +repage " +
                               gui::ShellQuote(picture + "-part.png")),
                  0);
        return picture + "-part.png";
    }

    static bool SamePictures(const std::string& one, const std::string& other)
    {
        return gui::RunUnix("[ \"$(compare -metric AE " + gui::ShellQuote(one) + " " + gui::ShellQuote(other) +
                            " null: 2>&1)\" = 0 ]") == 0;
    }
};

TEST_F(EditorLook, TheStatusBarIsDrawnAfterAResizeAndItsPartsHoldTheirTexts)
{
    // A minute of sound: the longest numbers of a selection.
    StartEditor(WriteTestSound("minute.wav", 2, 60 * 22050), "minute.wav - odlhost");
    ExpectPartsHoldTheirTexts();
    FocusEditor();
    ASSERT_TRUE(gui::Keys("ctrl+a"));
    ASSERT_TRUE(gui::WaitUntil([&] { return StatusNumber(kLengthPart) == 60 * 22050; }));
    ExpectPartsHoldTheirTexts();
    const std::string before = PictureOfFirstPart("before");

    // The window's lower right corner, taken by a hand and pulled.
    RECT bar, outer;
    GetWindowRect(status_, &bar);
    GetWindowRect(window_, &outer);
    const POINT corner{outer.right - 2, outer.bottom - 2};
    ASSERT_TRUE(gui::DragBetween(corner, POINT{corner.x - 100, corner.y + 80}));
    ASSERT_TRUE(gui::WaitUntil([&] {
        RECT now;
        GetWindowRect(status_, &now);
        return now.bottom > bar.bottom + 40;
    }));
    EXPECT_TRUE(SamePictures(PictureOfFirstPart("after"), before)) << "the status bar is not drawn after a resize";
    ExpectPartsHoldTheirTexts();
}

TEST_F(EditorLook, TheFramesButtonsAreInProportionToTheScreen)
{
    StartEditor(WriteTestSound("tones.wav"), "tones.wav - odlhost");
    ChooseProcess(kGraphicRow);
    HWND frame = WaitFrame("Graphic EQ");
    ASSERT_NE(frame, nullptr);
    const int least = MulDiv(24, ScreenDotsPerInch(), 96);
    for (int id : {int{kFrameSaveAs}, int{kFrameDelete}, int{kFramePreview}, IDOK, IDCANCEL}) {
        RECT box;
        GetWindowRect(GetDlgItem(frame, id), &box);
        EXPECT_GE(box.bottom - box.top, least) << "button " << id;
        EXPECT_GE(box.right - box.left, 3 * least) << "button " << id;
    }
    PressButton(frame, IDCANCEL);
}

TEST_F(EditorLook, MessageBoxesAreCentredOnTheirOwner)
{
    StartEditor(WriteTestSound("tones.wav"), "tones.wav - odlhost");
    ChooseProcess(kGraphicRow);
    HWND frame = WaitFrame("Graphic EQ");
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(gui::ClickAt(gui::CentreOf(GetDlgItem(frame, kFrameSaveAs))));
    ASSERT_NE(program_.WaitWindow("Save Preset", "OdPresetNamePrompt"), nullptr);
    ASSERT_TRUE(gui::Keys("ctrl+a BackSpace Return"));
    HWND notice = program_.WaitWindow("Graphic EQ", "#32770");
    ASSERT_NE(notice, nullptr);
    ExpectCentredOn(notice, frame);
    PressButton(notice, IDOK);
    HWND prompt = program_.WaitWindow("Save Preset", "OdPresetNamePrompt");
    ASSERT_NE(prompt, nullptr);
    ASSERT_TRUE(gui::Keys("Escape"));
    ASSERT_TRUE(gui::WaitUntil([&] { return !IsWindow(prompt); }));
    RunGraphic(kGraphicBuiltinPreset, frame);

    ASSERT_TRUE(gui::Keys("alt+F4"));
    HWND question = WaitMessageBox();
    ASSERT_NE(question, nullptr);
    ExpectCentredOn(question, window_);
    PressButton(question, IDCANCEL);
}

TEST_F(EditorLook, TheTitleLosesItsStarWhenUndoAndRedoComeBackToTheSavedSound)
{
    StartEditor(WriteTestSound("tones.wav"), "tones.wav - odlhost");
    RunGraphic(kGraphicBuiltinPreset);
    EXPECT_EQ(Title(), "*tones.wav - odlhost");
    ASSERT_TRUE(gui::Keys("ctrl+z"));
    EXPECT_TRUE(WaitTitle("tones.wav - odlhost")) << Title();
    ASSERT_TRUE(gui::Keys("ctrl+y"));
    EXPECT_TRUE(WaitTitle("*tones.wav - odlhost")) << Title();
    SaveAs(Scratch("filtered.wav"));
    ASSERT_TRUE(gui::Keys("ctrl+z"));
    EXPECT_TRUE(WaitTitle("*filtered.wav - odlhost")) << Title();
    ASSERT_TRUE(gui::Keys("ctrl+y"));
    EXPECT_TRUE(WaitTitle("filtered.wav - odlhost")) << Title();
    // Undone past the saved sound and changed anew, the saved sound is out of reach.
    ASSERT_TRUE(gui::Keys("ctrl+z"));
    RunGraphic(kGraphicBuiltinPreset + 1);
    EXPECT_EQ(Title(), "*filtered.wav - odlhost");
    ASSERT_TRUE(gui::Keys("ctrl+z"));
    ASSERT_TRUE(gui::WaitUntil([&] { return Status(kOutcomePart).rfind("Undone", 0) == 0; }));
    EXPECT_EQ(Title(), "*filtered.wav - odlhost");
}

}  // namespace
