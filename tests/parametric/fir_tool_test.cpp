// odlflt taps and response, run as a person runs them, against independent sides: the samples a
// run of the same process writes for an impulse, and the transform of the printed taps.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "scratch_folder.h"
#include "test_sound_file.h"
#include "tool_process.h"

namespace {

std::vector<double> ParseTaps(const std::string& text)
{
    std::vector<double> taps;
    std::istringstream lines(text);
    for (double tap; lines >> tap;)
        taps.push_back(tap);
    return taps;
}

bool WriteImpulse(const std::string& path, int channels, int rate, int frames, int16_t amplitude)
{
    TestSoundFile impulse{channels, rate, std::vector<int16_t>(static_cast<size_t>(frames * channels), 0)};
    for (int c = 0; c < channels; ++c)
        impulse.samples[static_cast<size_t>(c)] = amplitude;
    return WriteTestSoundFile(path, impulse);
}

// |sum of taps[n] e^(-i w n)| in dB at `frequency`.
double TapsLevelDb(const std::vector<double>& taps, double frequency, double rate)
{
    std::complex<double> sum = 0;
    for (size_t n = 0; n < taps.size(); ++n)
        sum += taps[n] * std::polar(1.0, -2 * std::acos(-1.0) * frequency * static_cast<double>(n) / rate);
    return 20 * std::log10(std::abs(sum));
}

class FirToolTest : public testing::Test {
protected:
    ScratchFolder folder_;
};

TEST_F(FirToolTest, TapsAreWhatARunOfTheProcessApplies)
{
    struct Case {
        const char* process;
        const char* preset;
        int channels, rate;
    } cases[] = {
        {"parametric", "1", 1, 44100},  // through the FFT
        {"parametric", "2", 1, 44100},  // short enough for the direct sum
        {"graphic", "5", 2, 22050},     // the 8 kHz band dropped; stereo
        {"graphic", "Boost bass around 125 Hz by 6 dB", 1, 48000},
    };
    const int16_t amplitude = 8000;
    const int frames = 6000;
    for (const Case& c : cases) {
        const std::string what = std::string(c.process) + " preset " + c.preset;
        const std::string in = folder_.Path("impulse.wav"), out = folder_.Path("filtered.wav");
        ASSERT_TRUE(WriteImpulse(in, c.channels, c.rate, frames, amplitude));
        ToolOutcome run = RunTool({"run", c.process, in, "-o", out, "--preset", c.preset, "--quiet"});
        ASSERT_EQ(run.exitStatus, 0) << what << ": " << run.err;
        ToolOutcome taps = RunTool({"taps", c.process, "--preset", c.preset, "--rate", std::to_string(c.rate),
                                    "--channels", std::to_string(c.channels)});
        ASSERT_EQ(taps.exitStatus, 0) << what << ": " << taps.err;
        const std::vector<double> kernel = ParseTaps(taps.out);
        ASSERT_GT(kernel.size(), 0u) << what;
        EXPECT_EQ(SplitLines(taps.out).size(), kernel.size()) << "one tap a line";

        const TestSoundFile result = ReadTestSoundFile(out);
        const std::vector<int16_t>& filtered = result.samples;
        const int channels = result.channels;
        ASSERT_EQ(channels, c.channels);
        double worst = 0;
        for (int i = 0; i < frames; ++i) {
            const double expected =
                i < static_cast<int>(kernel.size()) ? amplitude * kernel[static_cast<size_t>(i)] : 0;
            for (int ch = 0; ch < channels; ++ch)
                worst = std::max(worst, std::abs(filtered[static_cast<size_t>(i * channels + ch)] - expected));
        }
        // Rounding to 16 bits, and the FFT path's trace of the dry signal at -90 dB on frame 0.
        EXPECT_LE(worst, 0.5 + amplitude * 3.2e-5) << what;
    }
}

TEST_F(FirToolTest, ARefusedDesignPrintsThePluginsMessageAndNoTaps)
{
    ToolOutcome flat = RunTool({"taps", "graphic", "--rate", "44100"});
    EXPECT_EQ(flat.exitStatus, 1);
    EXPECT_EQ(flat.out, "");
    EXPECT_NE(flat.err.find("All frequency bands are set to zero. No filtering will be performed on the selected "
                            "data."),
              std::string::npos)
        << flat.err;

    // 16 kHz is the only raised band, and 32 kHz drops it.
    ToolOutcome dropped = RunTool({"taps", "graphic", "--settings", "1 0 0 0 0 0 0 0 0 0 60", "--rate", "32000"});
    EXPECT_EQ(dropped.exitStatus, 1);
    EXPECT_EQ(RunTool({"taps", "graphic", "--settings", "1 0 0 0 0 0 0 0 0 0 60", "--rate", "44100"}).exitStatus, 0);

    ToolOutcome close = RunTool({"taps", "parametric", "--settings", "1, 50 58 0 0, -300 0 2", "--rate", "44100"});
    EXPECT_EQ(close.exitStatus, 1);
    EXPECT_NE(close.err.find("The specified frequencies are too close together."), std::string::npos) << close.err;

    EXPECT_EQ(RunTool({"taps", "paragraphic", "--rate", "44100"}).exitStatus, 2) << "no FIR kernel to print";
    EXPECT_EQ(RunTool({"taps", "graphic"}).exitStatus, 2) << "--rate is required";
    EXPECT_EQ(RunTool({"taps", "graphic", "--rate", "44100", "--channels", "3"}).exitStatus, 2);
    EXPECT_EQ(RunTool({"taps", "graphic", "--rate", "44100", "-o", "x.csv"}).exitStatus, 2);
}

TEST_F(FirToolTest, TheMeasuredResponseIsTheTransformOfTheTaps)
{
    const std::string csv = folder_.Path("response.csv");
    ToolOutcome response = RunTool({"response", "parametric", "--preset", "1", "--rate", "44100", "-o", csv});
    ASSERT_EQ(response.exitStatus, 0) << response.err;
    const std::vector<double> taps = ParseTaps(RunTool({"taps", "parametric", "--preset", "1", "--rate", "44100"}).out);
    ASSERT_FALSE(taps.empty());

    const std::vector<std::string> rows = SplitLines(ReadWholeFile(csv));
    ASSERT_GT(rows.size(), 100u);
    EXPECT_EQ(rows[0], "frequency_hz,level_db");
    double previous = 0, first = 0, last = 0;
    for (size_t i = 1; i < rows.size(); ++i) {
        double frequency = 0, level = 0;
        ASSERT_EQ(std::sscanf(rows[i].c_str(), "%lf,%lf", &frequency, &level), 2) << rows[i];
        EXPECT_GT(frequency, previous) << rows[i];
        previous = frequency;
        if (i == 1)
            first = frequency;
        last = frequency;
        const double expected = TapsLevelDb(taps, frequency, 44100);
        if (expected > -40) {  // above the output's rounding
            EXPECT_NEAR(level, expected, 0.05) << rows[i];
        }
    }
    EXPECT_DOUBLE_EQ(first, 20);
    EXPECT_DOUBLE_EQ(last, 22050);
}

TEST_F(FirToolTest, APlotHasItsAxesLabelsAndCurve)
{
    for (const char* process : {"parametric", "graphic", "paragraphic"}) {
        const std::string svg = folder_.Path(std::string(process) + ".svg");
        ToolOutcome response = RunTool({"response", process, "--preset", "1", "--rate", "44100", "-o", svg});
        ASSERT_EQ(response.exitStatus, 0) << process << ": " << response.err;
        const std::string text = ReadWholeFile(svg);
        for (const char* part : {"<svg", "Frequency (Hz)", "Level (dB)", ">100<", ">1k<", ">10k<", "<polyline"})
            EXPECT_NE(text.find(part), std::string::npos) << process << " lacks " << part;
    }
    ToolOutcome flat = RunTool({"response", "graphic", "--rate", "44100", "-o", folder_.Path("flat.svg")});
    EXPECT_EQ(flat.exitStatus, 1) << "a refused design draws nothing";
    EXPECT_EQ(RunTool({"response", "graphic", "--rate", "44100", "-o", folder_.Path("plot.png")}).exitStatus, 2);
    EXPECT_EQ(folder_.Entries(), (std::vector<std::string>{"graphic.svg", "paragraphic.svg", "parametric.svg"}));
}

}  // namespace
