// The editor's history stays true: a change without undo is never undone over, a new change
// after an undo drops what could be redone, and a copy that does not fit is asked about.
#include "editor_session.h"

namespace {

constexpr int kGraphicRow = 2, kParametricRow = 0;
constexpr int kGraphicPreset = 3, kParametricPreset = 2;
// The bytes the host may keep in undo copies: a few hundred frames of the stereo test sound.
constexpr int kUndoMemory = 4000;

// The question about a copy of the whole test sound (11025 stereo frames), saved last as `name`.
std::string NoMemoryQuestion(const std::string& name)
{
    return "There is not enough memory to keep undo for this change to " + name +
           ": it needs 45 KB. Go on without undo?";
}

class UndoHistory : public EditorSession {
protected:
    void TearDown() override
    {
        SetEnvironmentVariableA("ODL_UNDO_MEMORY", nullptr);
        EditorSession::TearDown();
    }

    bool WaitOutcome(const std::string& text) const
    {
        return gui::WaitUntil([&] { return Status(kOutcomePart) == text; });
    }

    // The host's question about undo of the sound saved last as `name`, answered by `button`.
    void AnswerUndoQuestion(const std::string& name, int button)
    {
        HWND box = program_.WaitWindow("odlhost", "#32770");
        ASSERT_NE(box, nullptr) << "no question about undo";
        EXPECT_EQ(gui::MessageBoxText(box), NoMemoryQuestion(name));
        PressButton(box, button);
    }
};

TEST_F(UndoHistory, AChangeWithoutUndoIsAskedFirstAndNeverUndoneOver)
{
    SetEnvironmentVariableA("ODL_UNDO_MEMORY", std::to_string(kUndoMemory).c_str());
    StartEditor(WriteTestSound("tones.wav"), "tones.wav - odlhost");
    WaveData original;
    ASSERT_TRUE(ReadWave(Scratch("tones.wav"), &original));
    // A short selection, whose copy fits.
    FocusEditor();
    DragColumns(100, 110);
    ASSERT_TRUE(gui::WaitUntil([&] {
        const long length = StatusNumber(kLengthPart);
        return length > 0 && length * 4 < kUndoMemory;
    })) << Status(kLengthPart);
    RunPreset(kGraphicRow, "Graphic EQ", kGraphicPreset);
    ASSERT_TRUE(WaitOutcome("Graphic done"));
    const std::vector<int16_t> firstStep = SavedSamples("first.wav");

    // The whole sound does not fit. No: nothing changes, and the step before stays undoable.
    ASSERT_TRUE(gui::Keys("ctrl+a"));
    RunPreset(kGraphicRow, "Graphic EQ", kGraphicPreset);
    AnswerUndoQuestion("first.wav", IDNO);
    ASSERT_TRUE(WaitOutcome("Graphic cancelled: nothing changed"));
    EXPECT_TRUE(SavedSamples("refused.wav") == firstStep);
    ASSERT_TRUE(gui::Keys("ctrl+z"));
    ASSERT_TRUE(WaitOutcome("Undone: Graphic EQ"));
    EXPECT_TRUE(SavedSamples("undone.wav") == original.samples);
    ASSERT_TRUE(gui::Keys("ctrl+y"));
    ASSERT_TRUE(WaitOutcome("Redone: Graphic EQ"));

    // Yes: the change is made without undo, and neither it nor the step before can be undone.
    RunPreset(kGraphicRow, "Graphic EQ", kGraphicPreset);
    AnswerUndoQuestion("undone.wav", IDYES);
    ASSERT_TRUE(WaitOutcome("Graphic done"));
    const std::vector<int16_t> withoutUndo = SavedSamples("without-undo.wav");
    EXPECT_FALSE(withoutUndo == firstStep);
    ASSERT_TRUE(gui::Keys("ctrl+z"));
    EXPECT_TRUE(SavedSamples("after-undo.wav") == withoutUndo);
    EXPECT_EQ(Status(kOutcomePart), "Graphic done");
}

TEST_F(UndoHistory, ANewChangeAfterAnUndoDropsWhatCouldBeRedone)
{
    StartEditor(WriteTestSound("tones.wav"), "tones.wav - odlhost");
    FocusEditor();
    ASSERT_TRUE(gui::Keys("ctrl+a"));
    RunPreset(kGraphicRow, "Graphic EQ", kGraphicPreset);
    ASSERT_TRUE(WaitOutcome("Graphic done"));
    ASSERT_TRUE(gui::Keys("ctrl+z"));
    ASSERT_TRUE(WaitOutcome("Undone: Graphic EQ"));
    RunPreset(kParametricRow, "Parametric EQ", kParametricPreset);
    ASSERT_TRUE(WaitOutcome("Parametric done"));
    const std::vector<int16_t> parametric = SavedSamples("parametric.wav");

    // Nothing to redo; one step to undo, and no second one.
    ASSERT_TRUE(gui::Keys("ctrl+y"));
    EXPECT_TRUE(SavedSamples("after-redo.wav") == parametric);
    ASSERT_TRUE(gui::Keys("ctrl+z"));
    ASSERT_TRUE(WaitOutcome("Undone: Parametric EQ"));
    const std::vector<int16_t> undone = SavedSamples("undone.wav");
    ASSERT_TRUE(gui::Keys("ctrl+z"));
    EXPECT_TRUE(SavedSamples("undone-again.wav") == undone);
    EXPECT_EQ(Status(kOutcomePart), "Undone: Parametric EQ");
}

}  // namespace
