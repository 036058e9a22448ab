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
    {"three.wav", 3, 16, 1, 6000, -1, "three.wav has 3 channels: odlhost opens mono and stereo files only."},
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
    // The drag is the editor's to take in: wait for its selection before reading it.
    ASSERT_TRUE(gui::WaitUntil([&] { return StatusNumber(kStartPart) > 0; }));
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

// What a recorder leaves when it stops abruptly: sizes it meant to fill in at the end.
struct UnfinishedFile {
    const char* name;
    int64_t riffSize;  // -1: the true one
    int64_t dataSize;
};

const UnfinishedFile kUnfinishedFiles[] = {
    {"riff-zero.wav", 0, -1},          {"riff-ones.wav", 0xFFFFFFFF, -1},
    {"both-zero.wav", 0, 0},           {"both-ones.wav", 0xFFFFFFFF, 0xFFFFFFFF},
    {"data-ones.wav", -1, 0xFFFFFFFF},
};

TEST_F(WaveFiles, OpensWhatARecorderLeftUnfinishedWithEverySample)
{
    const WaveData original = TestSound(2, 22050, 5000);
    for (const UnfinishedFile& unfinished : kUnfinishedFiles) {
        SCOPED_TRACE(unfinished.name);
        RiffChunk data = DataChunk(original.samples);
        data.claimedSize = unfinished.dataSize;
        const std::string path = Scratch(unfinished.name);
        WriteRiffFile(path, {FormatChunk(2, 22050, 16), data}, unfinished.riffSize);
        StartEditor(path, std::string(unfinished.name) + " - odlhost");
        EXPECT_EQ(StatusNumber(kLengthPart), 5000);
        FocusEditor();
        SaveAs(Scratch("copy.wav"));
        WaveData saved;
        ASSERT_TRUE(ReadWave(Scratch("copy.wav"), &saved));
        EXPECT_TRUE(saved.samples == original.samples);
        program_.Kill();
    }
}

// Texts before the format, cue points between it and the samples, a sampler chunk and one of
// odd size after them.
std::vector<RiffChunk> ChunkedFile(const WaveData& wave)
{
    const char title[] = "INFOINAM\x06\0\0\0Tones";  // the size 6 counts the closing zero
    return {
        RiffChunk{"LIST", std::vector<uint8_t>(title, title + sizeof title)},
        FormatChunk(wave.channels, wave.sampleRate, 16),
        RiffChunk{"cue ",
                  {1, 0, 0, 0, 1, 0, 0, 0, 0x10, 0, 0, 0, 'd', 'a', 't', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0, 0, 0}},
        DataChunk(wave.samples),
        // Of an odd size, with a chunk after it: its pad byte keeps the next one in its place.
        RiffChunk{"odd ", {1, 2, 3}},
        RiffChunk{"smpl", std::vector<uint8_t>(60, 0x5A)},
    };
}

void ExpectSameChunks(const std::vector<RiffChunk>& expected, const std::string& path)
{
    std::vector<RiffChunk> chunks;
    ASSERT_TRUE(ReadRiffChunks(path, &chunks)) << path;
    ASSERT_EQ(chunks.size(), expected.size());
    for (size_t i = 0; i < chunks.size(); ++i) {
        EXPECT_EQ(chunks[i].id, expected[i].id);
        EXPECT_TRUE(chunks[i].body == expected[i].body) << chunks[i].id;
    }
}

TEST_F(WaveFiles, SavingKeepsEveryOtherChunkInItsPlace)
{
    const WaveData wave = TestSound(2, 22050, 3000);
    const std::vector<RiffChunk> chunks = ChunkedFile(wave);
    // A second data chunk at the end is nobody's samples and goes.
    std::vector<RiffChunk> written = chunks;
    written.push_back(RiffChunk{"data", {9, 9, 9, 9}});
    const std::string path = Scratch("marked.wav");
    WriteRiffFile(path, written);
    StartEditor(path, "marked.wav - odlhost");
    FocusEditor();
    SaveAs(path);
    ExpectSameChunks(chunks, path);
    SaveAs(Scratch("other.wav"));
    ExpectSameChunks(chunks, Scratch("other.wav"));
}

// A sound too long for memory goes to a store file in the folder of temporary files; where that
// folder cannot take it, the editor says so in a box of its own, naming the file and its size.
TEST_F(WaveFiles, ASoundTheStoreHasNoRoomForIsSaidWithItsSize)
{
    // 200 MB of stereo samples, a sparse file: past the size a store keeps in memory.
    const std::string path = Scratch("huge.wav");
    const int64_t dataBytes = 200000000;
    WriteWaveBytes(path, 2, 44100, 16, {}, dataBytes);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER end;
    end.QuadPart = 44 + dataBytes;
    ASSERT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(file));
    CloseHandle(file);

    // The editor's temporary files go to a folder that is not there, for this start only.
    char tmp[MAX_PATH] = {}, temp[MAX_PATH] = {};
    GetEnvironmentVariableA("TMP", tmp, MAX_PATH);
    GetEnvironmentVariableA("TEMP", temp, MAX_PATH);
    const std::string nowhere = Scratch("no such folder");
    SetEnvironmentVariableA("TMP", nowhere.c_str());
    SetEnvironmentVariableA("TEMP", nowhere.c_str());
    StartEditor(path, "odlhost");
    SetEnvironmentVariableA("TMP", tmp[0] ? tmp : nullptr);
    SetEnvironmentVariableA("TEMP", temp[0] ? temp : nullptr);
    HWND box = WaitMessageBox();
    ASSERT_NE(box, nullptr);
    const std::string said = gui::MessageBoxText(box);
    EXPECT_EQ(said.rfind("huge.wav cannot be opened: the folder of temporary files, ", 0), 0u) << said;
    EXPECT_NE(said.find("no such folder"), std::string::npos) << said;
    EXPECT_NE(said.find(", has no room for its 200 MB of samples."), std::string::npos) << said;
    char title[64] = {};
    GetWindowTextA(box, title, sizeof title);
    EXPECT_STREQ(title, "odlhost");
    PressButton(box, IDOK);
    EXPECT_EQ(Title(), "odlhost");
}

// A disk of 96 KB (a tmpfs of its own, which needs root) with a 44 KB sound on it and less than
// that free.
class FullDisk : public EditorSession {
protected:
    void TearDown() override
    {
        program_.Kill();
        if (!mount_.empty())
            gui::RunUnix("umount " + gui::ShellQuote(mount_));
        EditorSession::TearDown();
    }

    // False when this system lets no file system be mounted.
    bool MountSmallDisk()
    {
        const std::string mount = gui::UnixPathOf(Scratch("small"));
        if (gui::RunUnix("mkdir -p " + gui::ShellQuote(mount) + " && mount -t tmpfs -o size=96k odlhost-test " +
                         gui::ShellQuote(mount)) != 0)
            return false;
        mount_ = mount;
        return true;
    }

    void FillDisk() { ASSERT_EQ(gui::RunUnix("head -c 24576 /dev/zero > " + gui::ShellQuote(mount_ + "/filler")), 0); }

    // The files on the disk besides the filler.
    std::vector<std::string> FilesOnDisk() const
    {
        std::vector<std::string> names;
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA(Scratch("small\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return names;
        do {
            const std::string name = found.cFileName;
            if (name != "." && name != ".." && name != "filler")
                names.push_back(name);
        } while (FindNextFileA(search, &found));
        FindClose(search);
        return names;
    }

    void ExpectDiskFullSaid(const std::string& name)
    {
        HWND box = WaitMessageBox();
        ASSERT_NE(box, nullptr);
        const std::string said = gui::MessageBoxText(box);
        EXPECT_EQ(said.rfind(name + " cannot be written: the disk is full (the file needs 44 KB, ", 0), 0u) << said;
        PressButton(box, IDOK);
    }

    std::string mount_;
};

TEST_F(FullDisk, SaveAsReplacesNothingLeavesNothingAndSaysTheDiskIsFull)
{
    if (!MountSmallDisk())
        GTEST_SKIP() << "no file system can be mounted here";
    const std::string path = WriteTestSound("small\\tones.wav");
    WaveData original;
    ASSERT_TRUE(ReadWave(path, &original));
    FillDisk();
    StartEditor(path, "tones.wav - odlhost");
    FocusEditor();

    SaveAs(path, false);
    ExpectDiskFullSaid("tones.wav");
    WaveData after;
    ASSERT_TRUE(ReadWave(path, &after));
    EXPECT_TRUE(after.samples == original.samples);
    EXPECT_EQ(FilesOnDisk(), std::vector<std::string>{"tones.wav"});
    EXPECT_EQ(Title(), "tones.wav - odlhost");

    SaveAs(Scratch("small\\copy.wav"), false);
    ExpectDiskFullSaid("copy.wav");
    EXPECT_EQ(FilesOnDisk(), std::vector<std::string>{"tones.wav"});
    EXPECT_EQ(Title(), "tones.wav - odlhost");
}

}  // namespace
