#include <gtest/gtest.h>
#include <signal.h>
#include <sndfile.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <thread>

#include "scratch_folder.h"
#include "sound_file.h"
#include "sound_fixtures.h"

namespace {

struct FormatCase {
    const char* name;
    const char* extension;
    int format;
    int channels;
};

std::string PrintFormat(const testing::TestParamInfo<FormatCase>& info)
{
    return info.param.name;
}

class SoundFileFormats : public testing::TestWithParam<FormatCase> {
protected:
    std::string InputPath() const { return folder_.Path(std::string("in.") + GetParam().extension); }
    std::string OutputPath() const { return folder_.Path(std::string("out.") + GetParam().extension); }

    SoundFixture WriteInput(int32_t frames)
    {
        SoundFixture fixture = MakeFixture(GetParam().format, GetParam().channels, frames);
        EXPECT_TRUE(WriteFixture(InputPath(), fixture));
        return fixture;
    }

    ScratchFolder folder_;
};

TEST_P(SoundFileFormats, UntouchedSamplesGoBackExactlyInTheInputsFormat)
{
    SoundFixture input = WriteInput(5000);
    std::string before = ReadWholeFile(InputPath());

    SoundFile sound;
    std::string error;
    ASSERT_TRUE(sound.Read(InputPath(), error)) << error;
    ASSERT_TRUE(sound.Write(OutputPath(), WriteRequest{}, error)) << error;

    SoundFixture output = ReadFixture(OutputPath());
    EXPECT_EQ(output.format, input.format);
    EXPECT_EQ(output.channels, input.channels);
    EXPECT_EQ(output.sampleRate, input.sampleRate);
    EXPECT_EQ(output.samples, input.samples);
    EXPECT_EQ(ReadWholeFile(InputPath()), before);
    // Nothing is left beside the output but the output.
    EXPECT_EQ(folder_.Entries(), (std::vector<std::string>{"in." + std::string(GetParam().extension),
                                                           "out." + std::string(GetParam().extension)}));
}

TEST_P(SoundFileFormats, ProcessSeesWhatTheShortReadGives)
{
    SoundFixture input = WriteInput(300);
    SoundFile sound;
    std::string error;
    ASSERT_TRUE(sound.Read(InputPath(), error)) << error;
    EXPECT_EQ(sound.Channels(), input.channels);
    EXPECT_EQ(sound.Frames(), 300);
    EXPECT_EQ(sound.SampleRate(), 44100);
    ASSERT_EQ(sound.SampleCount(), input.samples.size());
    // Integer data: the top 16 bits of each sample.
    for (size_t i = 0; i < input.samples.size(); ++i)
        ASSERT_EQ(sound.Samples()[i], static_cast<int16_t>(input.samples[i] >> 16)) << "sample " << i;
}

// What the process may have touched is the selection, whatever the values: inside it every
// sample is the process's 16-bit result, changed or not; outside it the file's own value.
TEST_P(SoundFileFormats, TheTouchedRegionIsWrittenAtSixteenBitsAndTheRestStaysExact)
{
    SoundFixture input = WriteInput(400);
    SoundFile sound;
    std::string error;
    ASSERT_TRUE(sound.Read(InputPath(), error)) << error;
    const int32_t channels = input.channels;
    WriteRequest request;
    request.touched = TouchedRegion{100, 299, channels == 2 ? 1u : 0u};
    sound.Samples()[150 * channels + channels - 1] ^= 0x0101;
    ASSERT_TRUE(sound.Write(OutputPath(), request, error)) << error;

    SoundFixture output = ReadFixture(OutputPath());
    ASSERT_EQ(output.samples.size(), input.samples.size());
    for (size_t i = 0; i < input.samples.size(); ++i) {
        const size_t frame = i / channels;
        const bool touched = frame >= 100 && frame <= 299 && static_cast<int32_t>(i % channels) == channels - 1;
        int32_t expected = touched ? static_cast<int32_t>((sound.Samples()[i] * 65536) & SignificantBits(input.format))
                                   : input.samples[i];
        ASSERT_EQ(output.samples[i], expected) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, SoundFileFormats,
                         testing::Values(FormatCase{"Wav16Stereo", "wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2},
                                         FormatCase{"Wav24Stereo", "wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2},
                                         FormatCase{"Wav24Mono", "wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1},
                                         FormatCase{"Flac16Stereo", "flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2},
                                         FormatCase{"Flac24Mono", "flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 1},
                                         FormatCase{"Flac24Stereo", "flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 2},
                                         FormatCase{"Aiff16Mono", "aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1},
                                         FormatCase{"Wav32Stereo", "wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 2},
                                         FormatCase{"Wav8UnsignedStereo", "wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 2},
                                         FormatCase{"Aiff8SignedMono", "aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, 1},
                                         FormatCase{"Flac8Stereo", "flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_S8, 2}),
                         PrintFormat);

// The tool reads and writes the plainest WAV files itself (libsndfile is not loaded for them):
// what it writes must be the very bytes libsndfile writes for the same sound, from a plain WAV
// file or from another container's 16-bit samples, and a WAV file with anything more in it is
// read as libsndfile reads it.
TEST(PlainWav, IsWrittenByteForByteAsLibsndfileWritesIt)
{
    struct Case {
        int inputFormat;
        int channels;
        int sampleRate;
        int32_t frames;
    } cases[] = {{SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 5000},
                 {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 1},
                 {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 192000, 70001},
                 {SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 22050, 300}};
    for (const Case& c : cases) {
        ScratchFolder folder;
        SoundFixture fixture = MakeFixture(c.inputFormat, c.channels, c.frames);
        fixture.sampleRate = c.sampleRate;
        ASSERT_TRUE(WriteFixture(folder.Path("in"), fixture));
        fixture.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        ASSERT_TRUE(WriteFixture(folder.Path("libsndfile.wav"), fixture));

        SoundFile sound;
        std::string error;
        ASSERT_TRUE(sound.Read(folder.Path("in"), error)) << error;
        WriteRequest request;
        request.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        ASSERT_TRUE(sound.Write(folder.Path("out.wav"), request, error)) << error;
        EXPECT_EQ(ReadWholeFile(folder.Path("out.wav")), ReadWholeFile(folder.Path("libsndfile.wav")))
            << c.channels << " channels, " << c.frames << " frames at " << c.sampleRate << " Hz";
    }
}

TEST(PlainWav, AFileWithMoreThanItsSamplesIsReadAsLibsndfileReadsIt)
{
    ScratchFolder folder;
    const std::string path = folder.Path("in.wav");
    ASSERT_TRUE(WriteFixture(path, MakeFixture(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 400)));
    std::string bytes = ReadWholeFile(path);
    struct Change {
        const char* name;
        std::string bytes;
    } changes[] = {
        // A chunk after the samples, the RIFF size grown to hold it.
        {"chunk after the data",
         [&] {
             std::string grown = bytes + std::string("junk\4\0\0\0abcd", 12);
             grown[4] = static_cast<char>(grown[4] + 12);
             return grown;
         }()},
        // The data chunk claims more than the file holds.
        {"cut short", bytes.substr(0, bytes.size() - 6)},
    };
    for (const Change& change : changes) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(change.bytes.data(), 1, change.bytes.size(), file);
        std::fclose(file);
        SoundFile sound;
        std::string error;
        ASSERT_TRUE(sound.Read(path, error)) << change.name << ": " << error;
        EXPECT_EQ(std::vector<int16_t>(sound.Samples(), sound.Samples() + sound.SampleCount()), ReadShorts(path))
            << change.name;
    }
}

struct CodecCase {
    const char* name;
    const char* extension;
    int format;
    int channels;
    int sampleRate;
};

std::string PrintCodec(const testing::TestParamInfo<CodecCase>& info)
{
    return info.param.name;
}

class SixteenBitReading : public testing::TestWithParam<CodecCase> {};

// The process sees libsndfile's own 16-bit reading of every integer subtype, though the file is
// read once, at full precision.
TEST_P(SixteenBitReading, IsLibsndfilesOwn)
{
    ScratchFolder folder;
    const std::string path = folder.Path(std::string("in.") + GetParam().extension);
    SoundFixture fixture = MakeFixture(GetParam().format, GetParam().channels, 3000);
    fixture.sampleRate = GetParam().sampleRate;
    ASSERT_TRUE(WriteFixture(path, fixture));

    SoundFile sound;
    std::string error;
    ASSERT_TRUE(sound.Read(path, error)) << error;
    const std::vector<int16_t> expected = ReadShorts(path);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(std::vector<int16_t>(sound.Samples(), sound.Samples() + sound.SampleCount()), expected);
}

INSTANTIATE_TEST_SUITE_P(Codecs, SixteenBitReading,
                         testing::Values(CodecCase{"Pcm16", "wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100},
                                         CodecCase{"Pcm8", "wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 44100},
                                         CodecCase{"Pcm24", "aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 2, 44100},
                                         CodecCase{"Pcm32", "wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 2, 44100},
                                         CodecCase{"Flac24", "flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 2, 44100},
                                         CodecCase{"MuLaw", "wav", SF_FORMAT_WAV | SF_FORMAT_ULAW, 1, 8000},
                                         CodecCase{"ALaw", "wav", SF_FORMAT_WAV | SF_FORMAT_ALAW, 1, 8000},
                                         CodecCase{"ImaAdpcm", "wav", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 2, 44100},
                                         CodecCase{"MsAdpcm", "wav", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 2, 44100},
                                         CodecCase{"Gsm610", "wav", SF_FORMAT_WAV | SF_FORMAT_GSM610, 1, 8000},
                                         CodecCase{"G721", "au", SF_FORMAT_AU | SF_FORMAT_G721_32, 1, 8000},
                                         CodecCase{"NmsAdpcm", "wav", SF_FORMAT_WAV | SF_FORMAT_NMS_ADPCM_16, 1, 8000},
                                         CodecCase{"Alac20", "caf", SF_FORMAT_CAF | SF_FORMAT_ALAC_20, 2, 44100},
                                         CodecCase{"Alac32", "caf", SF_FORMAT_CAF | SF_FORMAT_ALAC_32, 2, 44100},
                                         CodecCase{"Dpcm16", "xi", SF_FORMAT_XI | SF_FORMAT_DPCM_16, 1, 44100}),
                         PrintCodec);

struct LengthCase {
    const char* name;
    int subtype;
};

std::string PrintLength(const testing::TestParamInfo<LengthCase>& info)
{
    return info.param.name;
}

class LengthOfTheData : public testing::TestWithParam<LengthCase> {
protected:
    // The sound read and written again: frame count and samples as libsndfile itself reads them.
    void ExpectReadAndWrittenWhole(const std::string& path, const std::string& extension, const SoundFixture& expected)
    {
        SoundFile sound;
        std::string error;
        ASSERT_TRUE(sound.Read(path, error)) << error;
        EXPECT_EQ(sound.Frames(), static_cast<int32_t>(expected.samples.size() / 2));
        const std::string output = folder_.Path("out." + extension);
        ASSERT_TRUE(sound.Write(output, WriteRequest{}, error)) << error;
        EXPECT_EQ(ReadFixture(output).samples, expected.samples);
    }

    ScratchFolder folder_;
};

// A FLAC file cut short: its header promises frames that are not there.
TEST_P(LengthOfTheData, IsWhatTheFileHoldsNotWhatItsHeaderPromised)
{
    const std::string path = folder_.Path("cut.flac");
    ASSERT_TRUE(WriteFixture(path, MakeFixture(SF_FORMAT_FLAC | GetParam().subtype, 2, 20000)));
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(ReadWholeFile(path).size()) - 20000), 0);
    SoundFixture held = ReadFixture(path);
    ASSERT_GT(held.samples.size(), 0u);
    ASSERT_LT(held.samples.size(), 40000u);
    ExpectReadAndWrittenWhole(path, "flac", held);
}

// A pipe tells no length at all.
TEST_P(LengthOfTheData, IsFoundByReadingAPipe)
{
    const std::string file = folder_.Path("in.wav");
    ASSERT_TRUE(WriteFixture(file, MakeFixture(SF_FORMAT_WAV | GetParam().subtype, 2, 70000)));
    const std::string pipe = folder_.Path("pipe.wav");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // A reader that gives up early fails the test, rather than killing it with SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    std::thread writer([&] { WriteWholeFile(pipe, ReadWholeFile(file)); });
    ExpectReadAndWrittenWhole(pipe, "wav", ReadFixture(file));
    writer.join();
}

INSTANTIATE_TEST_SUITE_P(Precisions, LengthOfTheData,
                         testing::Values(LengthCase{"SixteenBit", SF_FORMAT_PCM_16},
                                         LengthCase{"TwentyFourBit", SF_FORMAT_PCM_24}),
                         PrintLength);

TEST(SoundFile, FloatDataKeepsItsUntouchedValuesAndSaturatesBeyondFullScale)
{
    ScratchFolder folder;
    SF_INFO info{};
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    info.channels = 1;
    info.samplerate = 48000;
    const std::vector<float> values = {0.123456789f, -0.5f, 1.5f, -2.0f};
    SNDFILE* file = sf_open(folder.Path("in.wav").c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    sf_writef_float(file, values.data(), static_cast<sf_count_t>(values.size()));
    sf_close(file);

    SoundFile sound;
    std::string error;
    ASSERT_TRUE(sound.Read(folder.Path("in.wav"), error)) << error;
    EXPECT_EQ(std::vector<int16_t>(sound.Samples(), sound.Samples() + sound.SampleCount()),
              (std::vector<int16_t>{4045, -16384, 32767, -32768}));
    ASSERT_TRUE(sound.Write(folder.Path("out.wav"), WriteRequest{}, error)) << error;

    SF_INFO outInfo{};
    file = sf_open(folder.Path("out.wav").c_str(), SFM_READ, &outInfo);
    ASSERT_NE(file, nullptr);
    std::vector<float> back(values.size());
    sf_readf_float(file, back.data(), static_cast<sf_count_t>(back.size()));
    sf_close(file);
    EXPECT_EQ(outInfo.format, info.format);
    EXPECT_EQ(outInfo.samplerate, 48000);
    EXPECT_EQ(back, values);
}

// What a process wrote into a float file comes back, read as the process reads it, as the very
// 16-bit values it wrote, the full-scale ones included; the channel it left alone keeps its float
// values exactly.
TEST(SoundFile, ChangedFloatSamplesReadBackAsTheProcesssSixteenBitValues)
{
    ScratchFolder folder;
    SF_INFO info{};
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    info.channels = 2;
    info.samplerate = 44100;
    const std::vector<float> values = {0.123456789f, -0.5f, 0.25f, 0.7f, -0.3f, 0.001f};
    SNDFILE* file = sf_open(folder.Path("in.wav").c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    sf_writef_float(file, values.data(), static_cast<sf_count_t>(values.size() / 2));
    sf_close(file);

    SoundFile sound;
    std::string error;
    ASSERT_TRUE(sound.Read(folder.Path("in.wav"), error)) << error;
    const std::vector<int16_t> asRead(sound.Samples(), sound.Samples() + sound.SampleCount());
    const struct {
        size_t index;
        int16_t value;
    } changes[] = {{0, 1000}, {2, -32768}, {4, 32767}};  // the left channel of frames 0 to 2
    for (const auto& change : changes)
        sound.Samples()[change.index] = change.value;
    WriteRequest request;
    request.touched = TouchedRegion{0, 2, 0};
    ASSERT_TRUE(sound.Write(folder.Path("out.wav"), request, error)) << error;

    SoundFile back;
    ASSERT_TRUE(back.Read(folder.Path("out.wav"), error)) << error;
    std::vector<int16_t> expected = asRead;
    for (const auto& change : changes)
        expected[change.index] = change.value;
    EXPECT_EQ(std::vector<int16_t>(back.Samples(), back.Samples() + back.SampleCount()), expected);

    SF_INFO outInfo{};
    file = sf_open(folder.Path("out.wav").c_str(), SFM_READ, &outInfo);
    ASSERT_NE(file, nullptr);
    std::vector<float> floats(values.size());
    sf_readf_float(file, floats.data(), static_cast<sf_count_t>(floats.size() / 2));
    sf_close(file);
    EXPECT_EQ(outInfo.format, info.format);
    for (size_t right : {1, 3, 5})
        EXPECT_EQ(floats[right], values[right]) << "sample " << right;
}

TEST(SoundFile, RefusesMoreThanTwoChannels)
{
    ScratchFolder folder;
    ASSERT_TRUE(WriteFixture(folder.Path("quad.wav"), MakeFixture(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4, 100)));
    SoundFile sound;
    std::string error;
    EXPECT_FALSE(sound.Read(folder.Path("quad.wav"), error));
    EXPECT_NE(error.find("4 channels"), std::string::npos) << error;
}

TEST(SoundFile, RefusesWhatIsNoSoundFile)
{
    ScratchFolder folder;
    WriteWholeFile(folder.Path("notes.wav"), "these are words, not samples\n");
    struct Case {
        std::string path;
        const char* errorPart;
    } cases[] = {
        {folder.Path("missing.wav"), "No such file"},
        {folder.Path("notes.wav"), "not a sound file"},
        {folder.Path(""), "is a directory"},
    };
    for (const Case& c : cases) {
        SoundFile sound;
        std::string error;
        EXPECT_FALSE(sound.Read(c.path, error)) << c.path;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(SoundFile, AFailedWriteLeavesNothingBehind)
{
    ScratchFolder folder;
    ASSERT_TRUE(WriteFixture(folder.Path("in.wav"), MakeFixture(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 100)));
    SoundFile sound;
    std::string error;
    ASSERT_TRUE(sound.Read(folder.Path("in.wav"), error)) << error;
    EXPECT_FALSE(sound.Write(folder.Path("no-such-folder/out.wav"), WriteRequest{}, error));
    EXPECT_NE(error.find("no-such-folder/out.wav"), std::string::npos) << error;
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"in.wav"});
}

// An 8-bit mono AIFF file written by hand: FORM, COMM and SSND, the sound data padded to an even
// length after the chunk, as the format asks.
std::string HandMadeAiff8Mono(const std::vector<int8_t>& samples)
{
    auto word = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    const auto frames = static_cast<uint32_t>(samples.size());
    // COMM: channels, frames, bits, and 8000 Hz as an 80-bit extended number.
    const std::string comm = std::string("\0\1", 2) + word(frames) + std::string("\0\x08", 2) +
                             std::string("\x40\x0b\xfa\0\0\0\0\0\0\0", 10);
    std::string ssnd = word(0) + word(0) + std::string(samples.begin(), samples.end());
    std::string chunks = "COMM" + word(static_cast<uint32_t>(comm.size())) + comm + "SSND" +
                         word(static_cast<uint32_t>(ssnd.size())) + ssnd;
    if (ssnd.size() % 2)
        chunks += '\0';
    return "FORM" + word(static_cast<uint32_t>(4 + chunks.size())) + "AIFF" + chunks;
}

// One byte a frame and an odd number of frames: the data ends on an odd byte, and the file that
// comes back holds that many frames, not one more for the pad byte.
TEST(SoundFile, OneByteAiffFramesKeepAnOddLength)
{
    ScratchFolder folder;
    for (size_t frames : {size_t{1}, size_t{7}, size_t{301}}) {
        std::vector<int8_t> samples(frames);
        for (size_t i = 0; i < frames; ++i)
            samples[i] = static_cast<int8_t>(int(i * 37 % 255) - 127);
        WriteWholeFile(folder.Path("in.aiff"), HandMadeAiff8Mono(samples));
        SoundFile sound;
        std::string error;
        ASSERT_TRUE(sound.Read(folder.Path("in.aiff"), error)) << error;
        ASSERT_EQ(sound.Frames(), static_cast<int32_t>(frames));
        for (int format : {SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, SF_FORMAT_AIFF | SF_FORMAT_ULAW}) {
            WriteRequest request;
            request.format = format;
            ASSERT_TRUE(sound.Write(folder.Path("out.aiff"), request, error)) << error;
            SoundFile again;
            ASSERT_TRUE(again.Read(folder.Path("out.aiff"), error)) << error;
            EXPECT_EQ(again.Frames(), static_cast<int32_t>(frames)) << frames << " frames, format " << format;
            if (format == (SF_FORMAT_AIFF | SF_FORMAT_PCM_S8)) {
                EXPECT_EQ(ReadWholeFile(folder.Path("out.aiff")), ReadWholeFile(folder.Path("in.aiff")));
            }
            unlink(folder.Path("out.aiff").c_str());
        }
    }
}

// The metadata of tool_hostile_run_test's IsCarriedOver, which WAV keeps before its samples.
void AddMetadata(SNDFILE* file)
{
    SF_CUES cues{};
    cues.cue_count = 2;
    cues.cue_points[0] = SF_CUE_POINT{1, 100, 0x61746164, 0, 0, 100, "first"};
    cues.cue_points[1] = SF_CUE_POINT{2, 1500, 0x61746164, 0, 0, 1500, "second"};
    sf_command(file, SFC_SET_CUE, &cues, sizeof cues);
    SF_INSTRUMENT instrument{};
    instrument.basenote = 60;
    instrument.loop_count = 1;
    instrument.loops[0] = {SF_LOOP_FORWARD, 200, 1200, 0};
    sf_command(file, SFC_SET_INSTRUMENT, &instrument, sizeof instrument);
    SF_BROADCAST_INFO broadcast{};
    std::strcpy(broadcast.description, "a take worth keeping");
    sf_command(file, SFC_SET_BROADCAST_INFO, &broadcast, sizeof broadcast);
    sf_set_string(file, SF_STR_TITLE, "Title");
    sf_set_string(file, SF_STR_COMMENT, "an odd length");
}

struct InPlaceCase {
    const char* name;
    int inputFormat;
    int channels;
    bool metadata;
    int outputFormat;  // 0: the input's
};

// A sound read into the file it is then written as (OUT's own file, as odlflt run does) comes out
// byte for byte as the file written from a copy, whatever the header holds.
TEST(SoundFileInPlace, IsTheCopiedWriteByteForByte)
{
    const InPlaceCase cases[] = {
        {"stereo WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, false, 0},
        {"mono WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, false, 0},
        {"WAV with cues, loops, broadcast and texts", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, true, 0},
        {"WAVEX", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 2, true, 0},
        {"FLAC into WAV", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, true, SF_FORMAT_WAV | SF_FORMAT_PCM_16},
    };
    for (const InPlaceCase& c : cases) {
        ScratchFolder folder;
        const std::string in = folder.Path("in"), copied = folder.Path("copied.wav");
        SF_INFO info{};
        info.format = c.inputFormat;
        info.channels = c.channels;
        info.samplerate = 48000;
        SNDFILE* file = sf_open(in.c_str(), SFM_WRITE, &info);
        ASSERT_NE(file, nullptr) << c.name;
        if (c.metadata)
            AddMetadata(file);
        const SoundFixture fixture = MakeFixture(c.inputFormat, c.channels, 150001);
        sf_writef_int(file, fixture.samples.data(), 150001);
        ASSERT_EQ(sf_close(file), 0) << c.name;

        WriteRequest request;
        request.format = c.outputFormat;
        request.touched = TouchedRegion{1000, 120000, 2};
        const int outFormat = c.outputFormat != 0 ? c.outputFormat : c.inputFormat;
        std::string error;
        SoundFile fromCopy;
        ASSERT_TRUE(fromCopy.Read(in, error)) << error;
        const int fd = open(folder.Path(".").c_str(), O_TMPFILE | O_RDWR, 0600);
        ASSERT_GE(fd, 0);
        SoundFile inPlace;
        ASSERT_TRUE(inPlace.Read(in, error, [&](const SoundFile& read) {
            return SampleStorePlace{fd, read.StoreOffsetInOutput(outFormat), "the folder of OUT"};
        })) << error;
        ASSERT_TRUE(inPlace.StoredInPlace()) << c.name;
        for (SoundFile* sound : {&fromCopy, &inPlace}) {
            for (int32_t frame = 1000; frame <= 120000; frame += 7)
                OdHostSound_SetSample(sound->Sound(), frame, frame % 2, frame % 30000 - 15000);
            OdHostSound_CacheOff(sound->Sound());
        }
        ASSERT_TRUE(fromCopy.Write(copied, request, error)) << error;
        ASSERT_TRUE(inPlace.WriteInPlace(fd, "OUT", request, error)) << error;
        const std::string linked = "/proc/self/fd/" + std::to_string(fd);
        EXPECT_TRUE(ReadWholeFile(linked) == ReadWholeFile(copied)) << c.name;
        close(fd);
    }
}

// Formats whose samples are not the host's 16-bit values byte for byte keep the host's own store.
TEST(SoundFileInPlace, OnlySixteenBitWavOfTheMachinesOrderGoesInPlace)
{
    ScratchFolder folder;
    std::string error;
    ASSERT_TRUE(WriteFixture(folder.Path("in.wav"), MakeFixture(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 100)));
    SoundFile sixteen;
    ASSERT_TRUE(sixteen.Read(folder.Path("in.wav"), error)) << error;
    EXPECT_EQ(sixteen.StoreOffsetInOutput(SF_FORMAT_WAV | SF_FORMAT_PCM_16), 44);
    EXPECT_EQ(sixteen.StoreOffsetInOutput(SF_FORMAT_AIFF | SF_FORMAT_PCM_16), -1);
    EXPECT_EQ(sixteen.StoreOffsetInOutput(SF_FORMAT_WAV | SF_FORMAT_PCM_24), -1);
    EXPECT_EQ(sixteen.StoreOffsetInOutput(SF_FORMAT_WAV | SF_FORMAT_PCM_16 | SF_ENDIAN_BIG), -1);
    ASSERT_TRUE(WriteFixture(folder.Path("in24.wav"), MakeFixture(SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 100)));
    SoundFile wider;
    ASSERT_TRUE(wider.Read(folder.Path("in24.wav"), error)) << error;
    EXPECT_EQ(wider.StoreOffsetInOutput(SF_FORMAT_WAV | SF_FORMAT_PCM_16), -1);
}

TEST(SoundFile, SameFileIsFoundThroughAnySpelling)
{
    ScratchFolder folder;
    WriteWholeFile(folder.Path("a.wav"), "x");
    WriteWholeFile(folder.Path("b.wav"), "x");
    EXPECT_TRUE(IsSameFile(folder.Path("a.wav"), folder.Path("./a.wav")));
    EXPECT_FALSE(IsSameFile(folder.Path("a.wav"), folder.Path("b.wav")));
    EXPECT_FALSE(IsSameFile(folder.Path("a.wav"), folder.Path("missing.wav")));
}

}  // namespace
