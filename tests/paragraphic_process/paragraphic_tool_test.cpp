// odlflt run paragraphic and odlflt view paragraphic, run as a person runs them: the samples
// written are the filter run once over the selection, settings are brought into range rather than
// refused, bad texts change nothing, and the picture is the view's paint, enlarged.
#include <png.h>
#include <stdio.h>

#include <memory>

#include "paragraphic/response_view.h"
#include "paragraphic_fixture.h"
#include "scratch_folder.h"
#include "test_sound_file.h"
#include "tool_process.h"

namespace {

constexpr int32_t kFrames = 3000;
constexpr int32_t kRate = 32000;

struct Picture {
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows top-down
    uint32_t At(uint32_t x, uint32_t y) const { return pixels[y * width + x]; }
};

Picture ReadPng(const std::string& path)
{
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return picture;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr))
        return picture;
    picture.width = image.width;
    picture.height = image.height;
    for (size_t i = 0; i + 2 < bytes.size(); i += 3)
        picture.pixels.push_back(uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 | bytes[i + 2]);
    return picture;
}

class ParagraphicTool : public ParagraphicFixture {
protected:
    void SetUp() override
    {
        ParagraphicFixture::SetUp();
        MakeMusic(2, kFrames, kRate);
        input_.channels = 2;
        input_.rate = kRate;
        input_.samples = Samples();
        ASSERT_TRUE(WriteTestSoundFile(inputPath_, input_));
    }
    ToolOutcome Tool(std::vector<std::string> args)
    {
        return RunTool(args, {"ODLFLT_PLUGIN=" + std::string(ODL_PLUGIN_PATH)});
    }
    ToolOutcome Run(std::vector<std::string> options)
    {
        std::vector<std::string> args{"run", "paragraphic", inputPath_, "-o", outputPath_, "--quiet"};
        args.insert(args.end(), options.begin(), options.end());
        return Tool(args);
    }
    // The input filtered once over frames first..last of the masked channels.
    std::vector<int16_t> Expected(const ParagraphicSettings& settings, int32_t first, int32_t last, uint32_t mask)
    {
        return FilteredOnce(OdHostSound_Context(sound_), settings, input_.samples, first, last - first + 1, mask);
    }

    ScratchFolder folder_;
    std::string inputPath_ = folder_.Path("in.wav");
    std::string outputPath_ = folder_.Path("out.wav");
    TestSoundFile input_;
};

TEST_F(ParagraphicTool, RunsAPresetByNumberOrNameOverTheSelection)
{
    const ParagraphicPreset* preset = ParagraphicPresetAt(4);
    for (const std::string& choice : {std::string("4"), std::string(preset->name)}) {
        ToolOutcome outcome = Run({"--preset", choice, "--start", "500", "--end", "2499", "--channel", "right"});
        ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
        EXPECT_EQ(ReadTestSoundFile(outputPath_).samples, Expected(preset->settings, 500, 2499, 2)) << choice;
    }
}

TEST_F(ParagraphicTool, SettingsBeyondTheirRangesAreBroughtIntoRange)
{
    // Wet +99.9 dB becomes +25; a band at 30 kHz becomes 15 kHz; a width of 40 becomes 25.
    ToolOutcome outcome = Run({"--settings", "999 -250 60 -90 0 0 30000 700 1000 5000 40 5 10 10 1 120 50 0 5000 0"});
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
    ParagraphicSettings settings = ParagraphicDefaults();
    settings.wetLevel = 250;
    settings.bandGain[0] = 60;
    settings.bandGain[1] = -90;
    settings.bandFrequency[0] = 15000;
    settings.bandFrequency[1] = 700;
    settings.bandWidth[0] = 25;
    settings.bandWidth[1] = 5;
    settings.lowShelfOn = 1;
    settings.lowShelfFrequency = 120;
    settings.lowShelfGain = 50;
    const std::vector<int16_t> expected = Expected(settings, 0, kFrames - 1, 3);
    EXPECT_EQ(ReadTestSoundFile(outputPath_).samples, expected);
}

TEST_F(ParagraphicTool, SettingsTextsThatAreNotTwentyNumbersChangeNothing)
{
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"0 -250 0 0 0 0 100 300 1000 5000 10 10 10 10 0 300 0 0 5000", "it has 19 numbers"},
        {"0 -250 0 0 0 0 100 300 1000 5000 10 10 10 10 0 300 0 0 5000 0 0", "it has 21 numbers"},
        {"0 -250 0 0 0 0 100 300 1k 5000 10 10 10 10 0 300 0 0 5000 0", "'1k' is not a whole number"},
        {"0 -250 0 0 0 0 100 300 1000 5000 10 10 10 10 0 300 0 0 5000 99999999999", "does not fit in 32 bits"},
        {"", "it has 0 numbers"},
    };
    for (const Case& c : cases) {
        for (const char* command : {"run", "view"}) {
            ToolOutcome outcome =
                std::string(command) == "run"
                    ? Run({"--settings", c.text})
                    : Tool({"view", "paragraphic", "--settings", c.text, "-o", folder_.Path("v.png")});
            // a settings mistake is the command line's, for view as for run
            EXPECT_EQ(outcome.exitStatus, 2) << command << " " << c.text;
            EXPECT_NE(outcome.err.find("wants 20 whole numbers"), std::string::npos) << outcome.err;
            EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
        }
    }
    EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"in.wav"});
}

TEST_F(ParagraphicTool, ViewSavesThePaintedViewEnlargedFourTimes)
{
    const std::string path = folder_.Path("view.png");
    // Band 3 at +12 dB around 2.5 kHz, nothing else: a bump above a flat line.
    ToolOutcome outcome = Tool({"view", "paragraphic", "--settings",
                                "0 -250 0 0 120 0 100 300 2500 5000 10 10 10 10 0 300 0 0 5000 0", "-o", path});
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
    const Picture picture = ReadPng(path);
    ASSERT_GT(picture.width, 0u) << "not a PNG";
    ASSERT_EQ(picture.width % 4, 0u);
    ASSERT_EQ(picture.height % 4, 0u);
    const uint32_t width = picture.width / 4, height = picture.height / 4;
    EXPECT_GT(width, 200u);
    EXPECT_GT(height, 60u);
    // Each pixel of the view is a block of 4 x 4.
    for (uint32_t y = 0; y < picture.height; ++y)
        for (uint32_t x = 0; x < picture.width; ++x)
            ASSERT_EQ(picture.At(x, y), picture.At(x / 4 * 4, y / 4 * 4)) << x << ", " << y;
    // The left edge and the middle line are black; the bump rises above the line at 2.5 kHz only.
    const uint32_t half = height / 2;
    const uint32_t curve = picture.At(4 * (width / 2), picture.height - 1);
    const uint32_t background = picture.At(picture.width - 1, 0);
    EXPECT_EQ(picture.At(0, 0), 0u);
    EXPECT_EQ(picture.At(4 * (width / 2), 4 * half), 0u);
    const uint32_t bumpColumn = 4 * (1 + FrequencyToPosition(2500) * (width - 3) / 1000);
    const uint32_t flatColumn = 4 * (1 + FrequencyToPosition(200) * (width - 3) / 1000);
    EXPECT_EQ(picture.At(bumpColumn, 4 * (half - 10)), curve);
    EXPECT_EQ(picture.At(flatColumn, 4 * (half - 10)), background);
    EXPECT_NE(curve, background);
}

TEST_F(ParagraphicTool, ViewDrawsOnlyTheParagraphicResponse)
{
    ToolOutcome outcome = Tool({"view", "graphic", "-o", folder_.Path("v.png")});
    EXPECT_EQ(outcome.exitStatus, 2);
    EXPECT_NE(outcome.err.find("paragraphic only"), std::string::npos) << outcome.err;
    outcome = Tool({"view", "paragraphic", "--preset", "27", "-o", folder_.Path("v.png")});
    EXPECT_EQ(outcome.exitStatus, 2);
    EXPECT_NE(outcome.err.find("numbered 0 to 26"), std::string::npos) << outcome.err;
    outcome = Tool({"view", "paragraphic", folder_.Path("v.png")});
    EXPECT_EQ(outcome.exitStatus, 2);
    EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"in.wav"});
}

}  // namespace
