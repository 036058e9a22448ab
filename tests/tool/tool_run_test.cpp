#include <gtest/gtest.h>
#include <sndfile.h>

#include "scratch_folder.h"
#include "sound_fixtures.h"
#include "tool_process.h"

namespace {

// A refusal is one line on standard error, a non-zero status and no output file.
void ExpectRefusal(const ToolOutcome& outcome, int status, const std::string& errorPart)
{
    EXPECT_EQ(outcome.exitStatus, status);
    EXPECT_EQ(SplitLines(outcome.err).size(), 1u) << outcome.err;
    EXPECT_NE(outcome.err.find(errorPart), std::string::npos) << outcome.err;
}

class ToolRun : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WriteFixture(input_, MakeFixture(SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 2000)));
        inputBytes_ = ReadWholeFile(input_);
    }

    std::vector<std::string> ProcessNames() const { return SplitLines(RunTool({"list", "--names"}).out); }

    ScratchFolder folder_;
    std::string input_ = folder_.Path("in.wav");
    std::string output_ = folder_.Path("out.wav");
    std::string inputBytes_;
};

// Whatever the command line gets wrong, whether seen before or after the file and the plug-in
// are opened, is a usage error.
TEST_F(ToolRun, ABadCommandLineIsAUsageError)
{
    const std::string mono = folder_.Path("mono.wav");
    ASSERT_TRUE(WriteFixture(mono, MakeFixture(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 100)));
    struct Case {
        std::vector<std::string> args;
        const char* errorPart;
    } cases[] = {
        {{"run", "graphic", input_}, "odlflt: run needs -o OUT"},
        {{"run", "graphic", input_, "-o", output_, "--channel", "centre"}, "--channel"},
        {{"run", "lowpass", input_, "-o", output_}, "the process 'lowpass' is not available"},
        {{"run", "graphic", input_, "-o", output_, "--preset", "99"}, "built-in presets, numbered 0 to"},
        {{"run", "graphic", input_, "-o", output_, "--preset", "Nonesuch"}, "no preset called 'Nonesuch'"},
        {{"run", "graphic", input_, "-o", output_, "--settings", "1 2"}, "--settings for graphic"},
        {{"run", "graphic", input_, "-o", output_, "--end", "2000"}, "past the last frame"},
        {{"run", "graphic", mono, "-o", output_, "--channel", "right"}, "the sound is mono"},
    };
    for (const Case& c : cases)
        ExpectRefusal(RunTool(c.args), 2, c.errorPart);
    EXPECT_EQ(folder_.Entries(), (std::vector<std::string>{"in.wav", "mono.wav"}));
}

// The Parametric text form has commas where a count of numbers cannot say: the form itself is
// shown, with an example that runs as it stands.
TEST_F(ToolRun, ASettingsMistakeShowsTheTextFormWithAnExampleThatRuns)
{
    ToolOutcome refused = RunTool({"run", "parametric", input_, "-o", output_, "--settings", "1 2 3 4 5 6 7 8"});
    ExpectRefusal(refused, 2, "its text form \"%u, %u %u %u %u, %d %d %ld\"");
    const std::string lead = "as in --settings \"";
    const size_t begin = refused.err.find(lead);
    ASSERT_NE(begin, std::string::npos) << refused.err;
    const size_t from = begin + lead.size();
    const std::string example = refused.err.substr(from, refused.err.find('"', from) - from);
    ToolOutcome ran = RunTool({"run", "parametric", input_, "-o", output_, "--settings", example, "--quiet"});
    EXPECT_EQ(ran.exitStatus, 0) << example << ": " << ran.err;
}

TEST_F(ToolRun, RefusesFilesItCannotProcess)
{
    std::string quad = folder_.Path("quad.wav");
    ASSERT_TRUE(WriteFixture(quad, MakeFixture(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4, 100)));
    ExpectRefusal(RunTool({"run", "graphic", quad, "-o", output_}), 1, "4 channels");
    ExpectRefusal(RunTool({"run", "graphic", folder_.Path("missing.wav"), "-o", output_}), 1, "missing.wav");
    EXPECT_EQ(folder_.Entries(), (std::vector<std::string>{"in.wav", "quad.wav"}));
}

// A short run starts in less time than loading libraries it does not need would take: from a
// plain WAV file to another, the tool reads and writes the file itself (no libsndfile, and with
// it no FLAC, Vorbis, Opus or MPEG decoders), the Parametric EQ's short kernel is applied without
// an FFT (no FFTW) and nothing is drawn (no libpng).
TEST_F(ToolRun, ARunOnPlainWavLoadsNoLibraryItDoesNotNeed)
{
    const std::string plain = folder_.Path("plain.wav");
    ASSERT_TRUE(WriteFixture(plain, MakeFixture(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 4410)));
    const ToolOutcome outcome =
        RunTool({"run", "parametric", plain, "-o", output_, "--preset", "3", "--quiet"}, {"LD_DEBUG=files"});
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
    ASSERT_NE(outcome.err.find("libodlflt32.so"), std::string::npos) << "the loader's report is missing";
    for (const char* library : {"libsndfile", "libFLAC", "libfftw3", "libpng"})
        EXPECT_EQ(outcome.err.find(library), std::string::npos) << library << " was loaded";
}

TEST_F(ToolRun, NeverWritesOverItsInput)
{
    ExpectRefusal(RunTool({"run", "graphic", input_, "-o", folder_.Path("./in.wav")}), 1, "input file itself");
    EXPECT_EQ(ReadWholeFile(input_), inputBytes_);
}

TEST_F(ToolRun, AnUnknownProcessIsNotAvailable)
{
    ExpectRefusal(RunTool({"run", "lowpass", input_, "-o", output_}), 2, "the process 'lowpass' is not available");
    EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"in.wav"});
}

// Every process, with its first built-in preset, on a selection of the left channel: the output
// keeps the input's format, and everything outside the selection comes back bit for bit at 24 bits.
TEST_F(ToolRun, EachProcessChangesOnlyItsSelection)
{
    std::vector<std::string> names = ProcessNames();
    if (names.empty())
        GTEST_SKIP() << "the plug-in offers no process yet";
    SoundFixture input = ReadFixture(input_);
    for (const std::string& name : names) {
        ToolOutcome outcome = RunTool({"run", name, input_, "-o", output_, "--start", "500", "--end", "1499",
                                       "--channel", "left", "--preset", "1", "--quiet"});
        ASSERT_EQ(outcome.exitStatus, 0) << name << ": " << outcome.err;
        EXPECT_EQ(outcome.err, "") << name;
        EXPECT_EQ(ReadWholeFile(input_), inputBytes_) << name;

        SoundFixture output = ReadFixture(output_);
        EXPECT_EQ(output.format, input.format) << name;
        ASSERT_EQ(output.samples.size(), input.samples.size()) << name;
        for (size_t frame = 0; frame < 2000; ++frame) {
            bool selected = frame >= 500 && frame <= 1499;
            if (!selected) {
                ASSERT_EQ(output.samples[2 * frame], input.samples[2 * frame]) << name << " frame " << frame;
            }
            ASSERT_EQ(output.samples[2 * frame + 1], input.samples[2 * frame + 1]) << name << " frame " << frame;
        }
    }
}

}  // namespace
