#include <gtest/gtest.h>

#include "command_line.h"

namespace {

ParsedCommandLine Parse(std::vector<std::string> args)
{
    return ParseCommandLine(args);
}

struct RefusedCase {
    std::vector<std::string> args;
    const char* errorPart;  // the error names what is wrong
};

class RefusedCommandLine : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedCommandLine, IsRefusedWithOneLineNamingTheFault)
{
    ParsedCommandLine parsed = Parse(GetParam().args);
    EXPECT_FALSE(parsed.ok);
    EXPECT_NE(parsed.error.find(GetParam().errorPart), std::string::npos) << parsed.error;
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedCommandLine,
    testing::Values(
        RefusedCase{{}, "no command"}, RefusedCase{{"filter"}, "unknown command 'filter'"},
        RefusedCase{{"run"}, "PROCESS"}, RefusedCase{{"run", "graphic"}, "input file"},
        RefusedCase{{"run", "graphic", "in.wav"}, "-o OUT"},
        RefusedCase{{"run", "graphic", "in.wav", "-o"}, "-o needs a value"},
        RefusedCase{{"run", "graphic", "in.wav", "-o", "out.wav", "extra"}, "unexpected argument 'extra'"},
        RefusedCase{{"run", "graphic", "in.wav", "-o", "out.wav", "--start", "-5"}, "--start wants a frame"},
        RefusedCase{{"run", "graphic", "in.wav", "-o", "out.wav", "--start", "12k"}, "not '12k'"},
        RefusedCase{{"run", "graphic", "in.wav", "-o", "out.wav", "--end", "2147483648"}, "--end wants a frame"},
        RefusedCase{{"run", "graphic", "in.wav", "-o", "out.wav", "--end="}, "--end wants a frame"},
        RefusedCase{{"run", "graphic", "in.wav", "-o", "out.wav", "--start", "10", "--end", "9"},
                    "--start 10 lies after --end 9"},
        RefusedCase{{"run", "graphic", "in.wav", "-o", "out.wav", "--channel", "middle"}, "left, right or both"},
        RefusedCase{{"run", "graphic", "in.wav", "-o", "out.wav", "--preset", "1", "--settings", "0 0"},
                    "give one of them"},
        RefusedCase{{"run", "graphic", "in.wav", "-o", "out.wav", "--quiet=yes"}, "--quiet takes no value"},
        RefusedCase{{"run", "graphic", "in.wav", "-o", "out.wav", "--loud"}, "unknown option --loud"},
        RefusedCase{{"run", "graphic", "in.wav", "-o", "out.wav", "--names"}, "unknown option --names"},
        RefusedCase{{"run", "graphic", "a.wav", "b.wav", "-o", "out.wav"}, "several inputs go with --output-dir"},
        RefusedCase{{"run", "graphic", "a.wav", "-o", "out.wav", "--jobs", "2"}, "--jobs goes with --output-dir"},
        RefusedCase{{"run", "graphic", "--output-dir", "out"}, "input files"},
        RefusedCase{{"run", "graphic", "a.wav", "--output-dir", "out", "-o", "x.wav"}, "give one of them"},
        RefusedCase{{"run", "graphic", "a.wav", "--output-dir="}, "--output-dir needs a folder"},
        RefusedCase{{"run", "graphic", "a.wav", "--output-dir", "out", "--jobs", "0"}, "--jobs wants a number"},
        RefusedCase{{"run", "graphic", "a.wav", "--output-dir", "out", "--jobs", "2x"}, "not '2x'"},
        RefusedCase{{"run", "graphic", "a.wav", "--output-dir", "out", "--jobs", ""}, "not ''"},
        RefusedCase{{"run", "graphic", "a.wav", "--output-dir", "out", "--start", "9", "--end", "1"},
                    "--start 9 lies after --end 1"},
        RefusedCase{{"run", "graphic", "x/a.wav", "b.wav", "y/a.wav", "--output-dir", "out/"},
                    "the inputs x/a.wav and y/a.wav would both be written to out/a.wav"},
        RefusedCase{{"run", "graphic", "a.wav", "a.wav", "--output-dir", "out"}, "a.wav and a.wav"},
        RefusedCase{{"list", "--quiet"}, "unknown option --quiet"},
        RefusedCase{{"list", "graphic"}, "unexpected argument 'graphic'"}));

TEST(CommandLine, RunTakesEveryOptionInEitherSpellingAndAnyOrder)
{
    ParsedCommandLine parsed = Parse({"run", "--quiet", "paragraphic", "--start=100", "in.flac", "--end", "199",
                                      "--channel=right", "-o", "out.flac", "--preset", "Bright"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    const ToolOptions& options = parsed.options;
    EXPECT_EQ(options.command, ToolCommand::Run);
    EXPECT_EQ(options.process, "paragraphic");
    EXPECT_EQ(options.input, "in.flac");
    EXPECT_EQ(options.output, "out.flac");
    EXPECT_EQ(options.start, 100);
    EXPECT_EQ(options.end, 199);
    EXPECT_EQ(options.channel, ChannelChoice::Right);
    EXPECT_TRUE(options.quiet);
    EXPECT_EQ(options.preset, "Bright");
    EXPECT_FALSE(options.settings.has_value());
}

// The frame parser takes every frame a 32-bit position can name, and the refusals above begin
// one past it.
TEST(CommandLine, FramesReachTheLargest32BitValue)
{
    ParsedCommandLine parsed =
        Parse({"run", "graphic", "in.wav", "-o", "out.wav", "--start", "2147483647", "--end", "2147483647"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.options.start, 2147483647);
    EXPECT_EQ(parsed.options.end, 2147483647);
}

TEST(CommandLine, RunTakesManyInputsWithAnOutputFolder)
{
    ParsedCommandLine parsed =
        Parse({"run", "graphic", "a.wav", "--output-dir", "out", "sub/b.flac", "--jobs=3", "--preset", "1", "c.wav"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.options.inputs, (std::vector<std::string>{"a.wav", "sub/b.flac", "c.wav"}));
    EXPECT_EQ(parsed.options.outputDir, "out");
    EXPECT_EQ(parsed.options.jobs, 3);
    EXPECT_EQ(parsed.options.preset, "1");

    // One input with --output-dir is a batch of one; the workers default to the cores.
    ParsedCommandLine one = Parse({"run", "graphic", "a.wav", "--output-dir", "out"});
    ASSERT_TRUE(one.ok) << one.error;
    EXPECT_EQ(one.options.inputs, std::vector<std::string>{"a.wav"});
    EXPECT_FALSE(one.options.jobs.has_value());
}

TEST(CommandLine, RunDefaultsToTheWholeSoundOnBothChannelsWithProgress)
{
    ParsedCommandLine parsed = Parse({"run", "graphic", "in.wav", "--output", "out.wav", "--settings", "1 2 3"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_FALSE(parsed.options.start.has_value());
    EXPECT_FALSE(parsed.options.end.has_value());
    EXPECT_EQ(parsed.options.channel, ChannelChoice::Both);
    EXPECT_FALSE(parsed.options.quiet);
    EXPECT_EQ(parsed.options.settings, "1 2 3");
}

TEST(CommandLine, ListAndHelp)
{
    EXPECT_EQ(Parse({"list"}).options.command, ToolCommand::List);
    EXPECT_TRUE(Parse({"list", "--names"}).options.namesOnly);
    EXPECT_EQ(Parse({"--version"}).options.command, ToolCommand::Version);
    for (const char* word : {"help", "--help", "-h"}) {
        ParsedCommandLine parsed = Parse({word});
        EXPECT_TRUE(parsed.ok) << word;
        EXPECT_EQ(parsed.options.command, ToolCommand::Help) << word;
    }
}

struct SelectionCase {
    std::vector<std::string> extra;  // options after "run p in -o out"
    int32_t frames;
    int32_t channels;
    bool ok;
    ToolSelection expected;  // when ok
    const char* errorPart;   // when not ok
};

class SelectionOnSound : public testing::TestWithParam<SelectionCase> {};

TEST_P(SelectionOnSound, IsPlacedAsTheHostSelects)
{
    const SelectionCase& c = GetParam();
    std::vector<std::string> args{"run", "p", "in", "-o", "out"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    ParsedCommandLine parsed = Parse(args);
    ASSERT_TRUE(parsed.ok) << parsed.error;

    ToolSelection selection;
    std::string error;
    ASSERT_EQ(ResolveSelection(parsed.options, c.frames, c.channels, selection, error), c.ok) << error;
    if (c.ok) {
        EXPECT_EQ(selection.selStart, c.expected.selStart);
        EXPECT_EQ(selection.selEnd, c.expected.selEnd);
        EXPECT_EQ(selection.channelSelect, c.expected.channelSelect);
    } else {
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SelectionOnSound,
    testing::Values(SelectionCase{{}, 1000, 2, true, {0, 999, 2}, ""},
                    SelectionCase{{}, 1000, 1, true, {0, 999, 0}, ""},
                    SelectionCase{{"--channel", "left"}, 1000, 2, true, {0, 999, 0}, ""},
                    SelectionCase{{"--channel", "right"}, 1000, 2, true, {0, 999, 1}, ""},
                    SelectionCase{{"--channel", "left"}, 1000, 1, true, {0, 999, 0}, ""},
                    SelectionCase{{"--start", "999"}, 1000, 2, true, {999, 999, 2}, ""},
                    SelectionCase{{"--end", "0"}, 1000, 2, true, {0, 0, 2}, ""},
                    SelectionCase{{"--start", "10", "--end", "20"}, 1000, 1, true, {10, 20, 0}, ""},
                    SelectionCase{{"--channel", "right"}, 1000, 1, false, {}, "mono"},
                    SelectionCase{{"--end", "1000"}, 1000, 2, false, {}, "past the last frame, 999"},
                    SelectionCase{{"--start", "1000"}, 1000, 2, false, {}, "past the last frame, 999"},
                    SelectionCase{{}, 0, 2, false, {}, "no frames"}));

}  // namespace
