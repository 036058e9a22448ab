// Files in and out of the editor: what it refuses and says, and what it writes.
#include "editor_session.h"

namespace {

using WaveFiles = EditorSession;

struct BadFile {
    const char* name;
    int channels;
    int bits;
    uint16_t formatTag;
    size_t dataBytes;
    int64_t claimedBytes;  // -1: as many as there are
    const char* said;
};

const BadFile kBadFiles[] = {
    {"eight.wav", 2, 8, 1, 4000, -1, "eight.wav holds 8-bit samples: odlhost opens 16-bit PCM WAV files only."},
    {"wide.wav", 1, 24, 1, 3000, -1, "wide.wav holds 24-bit samples: odlhost opens 16-bit PCM WAV files only."},
    {"float.wav", 2, 32, 3, 8000, -1, "float.wav is not PCM (format 3): odlhost opens 16-bit PCM WAV files only."},
    {"quad.wav", 4, 16, 1, 8000, -1, "quad.wav has 4 channels: odlhost opens mono and stereo files only."},
    {"short.wav", 2, 16, 1, 1000, 40000,
     "short.wav is truncated: its header promises 40000 bytes of samples, the file holds 1000."},
};

TEST_F(WaveFiles, RefusesWhatIsNotSixteenBitMonoOrStereoPcmSayingWhy)
{
    for (const BadFile& bad : kBadFiles) {
        SCOPED_TRACE(bad.name);
        const std::string path = Scratch(bad.name);
        WriteWaveBytes(path, bad.channels, 22050, bad.bits, std::vector<uint8_t>(bad.dataBytes, 7), bad.claimedBytes,
                       bad.formatTag);
        StartEditor(path, "odlhost");
        HWND box = WaitMessageBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(gui::MessageBoxText(box), bad.said);
        PressButton(box, IDOK);
        EXPECT_EQ(Title(), "odlhost");
        EXPECT_EQ(Status(kLengthPart), "");
        program_.Kill();
    }
}

TEST_F(WaveFiles, AFileThatIsNoWaveIsRefusedAndTheOpenSoundStays)
{
    const std::string text = Scratch("notes.wav");
    FILE* file = fopen(text.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fputs("these are notes, not a sound\n", file);
    fclose(file);
    StartEditor(WriteTestSound("tones.wav"), "tones.wav - odlhost");
    FocusEditor();
    DragColumns(50, 90);
    const std::string selected = Status(kStartPart) + Status(kEndPart);

    OpenThroughDialog(text);
    HWND box = WaitMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(gui::MessageBoxText(box), "notes.wav is not a WAV file.");
    PressButton(box, IDOK);
    EXPECT_EQ(Title(), "tones.wav - odlhost");
    EXPECT_EQ(Status(kStartPart) + Status(kEndPart), selected);
}

TEST_F(WaveFiles, SavesTheSoundAsItIsBitForBit)
{
    const std::string path = WriteTestSound("tones.wav");
    StartEditor(path, "tones.wav - odlhost");
    FocusEditor();
    const std::string copy = Scratch("copy.wav");
    SaveAs(copy);
    WaveData original, saved;
    ASSERT_TRUE(ReadWave(path, &original));
    ASSERT_TRUE(ReadWave(copy, &saved));
    EXPECT_EQ(saved.channels, 2);
    EXPECT_EQ(saved.sampleRate, 22050u);
    EXPECT_TRUE(saved.samples == original.samples);
}

TEST_F(WaveFiles, AFileThatCannotBeWrittenIsSaid)
{
    StartEditor(WriteTestSound("tones.wav"), "tones.wav - odlhost");
    FocusEditor();
    // A folder where no file can be made: without write permission, or immutable for root.
    const std::string locked = gui::UnixPathOf(Scratch("locked"));
    const std::string probe = gui::ShellQuote(locked + "/probe");
    ASSERT_EQ(gui::RunUnix("mkdir -p " + gui::ShellQuote(locked) + " && chmod 555 " + gui::ShellQuote(locked) +
                           " && { ! touch " + probe + " || { rm -f " + probe + " && chattr +i " +
                           gui::ShellQuote(locked) + "; }; }"),
              0);
    if (gui::RunUnix("touch " + probe) == 0)
        GTEST_SKIP() << "this system lets every folder be written";
    SaveAs(Scratch("locked\\tones.wav"), false);
    HWND box = WaitMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(gui::MessageBoxText(box).rfind("tones.wav cannot be written: ", 0), 0u) << gui::MessageBoxText(box);
    PressButton(box, IDOK);
    EXPECT_EQ(Title(), "tones.wav - odlhost");
}

TEST_F(WaveFiles, ASoundTooLargeForMemoryGetsTheLowMemoryNotice)
{
    // Half a billion stereo frames, a sparse file: the header is honest, the memory is not there.
    const std::string path = Scratch("huge.wav");
    const int64_t dataBytes = 2000000000;
    WriteWaveBytes(path, 2, 44100, 16, {}, dataBytes);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER end;
    end.QuadPart = 44 + dataBytes;
    ASSERT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(file));
    CloseHandle(file);

    StartEditor(path, "odlhost");
    HWND box = nullptr;
    ASSERT_TRUE(gui::WaitUntil([&] {
        for (HWND window : program_.WindowsOfClass("#32770")) {
            if (gui::MessageBoxText(window).find("memory") != std::string::npos)
                box = window;
        }
        return box != nullptr;
    }));
    PressButton(box, IDOK);
    EXPECT_EQ(Title(), "odlhost");
}

}  // namespace
