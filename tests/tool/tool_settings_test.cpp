// Settings typed by name, shown, and saved as presets, through the built tool over the real
// plug-in, as a person runs it.
#include <gtest/gtest.h>
#include <sndfile.h>

#include "scratch_folder.h"
#include "sound_fixtures.h"
#include "tool_process.h"

namespace {

class ToolSettings : public testing::Test {
protected:
    // A stereo sound of `rate`, written once per rate.
    std::string Sound(int rate)
    {
        const std::string path = folder_.Path("in-" + std::to_string(rate) + ".wav");
        SoundFixture fixture = MakeFixture(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 3000);
        fixture.sampleRate = rate;
        EXPECT_TRUE(WriteFixture(path, fixture));
        return path;
    }

    ToolOutcome Tool(const std::vector<std::string>& args) { return RunTool(args, {"ODL_PRESET_FILE=" + store_}); }

    // Runs `process` over `input` with `settings` after the options; the output's bytes.
    std::string RunOver(const std::string& process, const std::string& input, const std::vector<std::string>& settings,
                        const std::string& name)
    {
        std::vector<std::string> args = {"run", process, input, "-o", folder_.Path(name), "--quiet"};
        args.insert(args.end(), settings.begin(), settings.end());
        const ToolOutcome outcome = Tool(args);
        EXPECT_EQ(outcome.exitStatus, 0) << outcome.err;
        return ReadWholeFile(folder_.Path(name));
    }

    // The line of `text` that starts with `start`, without it.
    static std::string LineAfter(const std::string& text, const std::string& start)
    {
        for (const std::string& line : SplitLines(text))
            if (line.rfind(start, 0) == 0)
                return line.substr(start.size());
        return "(no line " + start + ")";
    }

    ScratchFolder folder_;
    std::string store_ = folder_.Path("presets.txt");
};

// A refusal of a typed setting: one line, status 2, before anything is read or written (the
// input does not even exist).
TEST_F(ToolSettings, ATypedMistakeIsRefusedBeforeAnythingIsReadOrWritten)
{
    const std::string missing = folder_.Path("missing.wav"), output = folder_.Path("out.wav");
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"run", "parametric", missing, "-o", output, "gain=+6.05dB"},
         "odlflt: gain=+6.05dB: gain goes in steps of 0.1 dB"},
        {{"run", "parametric", missing, "-o", output, "f1=0"}, "odlflt: f1=0: f1 goes from 1 to 48000 Hz"},
        {{"run", "graphic", missing, "-o", output, "band11=3"},
         "odlflt: graphic has no control 'band11' (nearest: band1, band10"},
        {{"run", "paragraphic", missing, "-o", output, "band1.width=2.6oct"},
         "odlflt: band1.width=2.6oct: band1.width goes from 0.3 to 2.5 oct"},
        {{"run", "paragraphic", missing, "-o", output, "lowshelf=maybe"}, "lowshelf takes off or on"},
        {{"run", "graphic", missing, "--output-dir", folder_.Path("dir"), "band1=+21"},
         "band1 goes from -60.0 to +20.0 dB"},
        {{"taps", "parametric", "--rate", "44100", "reject=+1"}, "reject goes from -60.0 to 0.0 dB"},
        {{"response", "graphic", "--rate", "44100", "-o", folder_.Path("out.svg"), "band1=1kHz"},
         "band1 wants a level in dB"},
        {{"view", "paragraphic", "-o", output, "wet=-inf"}, "wet wants a level in dB"},
        {{"show", "paragraphic", "band1.gain=3", "band1.gain=4"}, "band1.gain is set twice"},
        {{"preset", "save", "graphic", "Mine", "accuracy=best"}, "accuracy takes low, medium or high"},
        {{"list", "gain=3"}, "unexpected argument 'gain=3'"},
    };
    for (const auto& c : cases) {
        const ToolOutcome outcome = Tool(c.args);
        EXPECT_EQ(outcome.exitStatus, 2) << c.error;
        EXPECT_EQ(SplitLines(outcome.err).size(), 1u) << outcome.err;
        EXPECT_NE(outcome.err.find(c.error), std::string::npos) << outcome.err;
    }
    EXPECT_EQ(folder_.Entries(), std::vector<std::string>{});
}

// Typed controls on top of the defaults or a preset give the same output as the same settings
// given whole in their text form.
TEST_F(ToolSettings, TypedControlsRunAsTheTextFormTheyMake)
{
    const std::string input = Sound(44100);
    const struct {
        const char* process;
        std::vector<std::string> typed;
        const char* text;
    } cases[] = {
        {"parametric",
         {"style=low-pass", "f1=3k", "f2=4.5kHz", "reject=-50dB", "accuracy=high"},
         "1, 3000 4500 700 2000, -500 0 2"},
        {"parametric", {"--preset", "3", "gain=+3dB"}, "2, 250 600 700 2000, -250 30 1"},
        {"graphic", {"band3=+6", "band10=-12.5", "accuracy=low"}, "0 0 0 60 0 0 0 0 0 0 -125"},
        {"paragraphic",
         {"dry=-6", "band2.gain=+4.5dB", "band2.freq=2k", "band2.width=0.5oct", "highshelf=on", "highshelf.gain=-inf"},
         "0 -60 0 45 0 0 100 2000 1000 5000 10 5 10 10 0 300 0 1 5000 -250"},
    };
    for (const auto& c : cases) {
        const std::string typed = RunOver(c.process, input, c.typed, "typed.wav");
        const std::string whole = RunOver(c.process, input, {"--settings", c.text}, "whole.wav");
        EXPECT_FALSE(typed.empty());
        EXPECT_TRUE(typed == whole) << c.process << " " << c.text;
    }
}

// show at each rate prints what a run at that rate uses: its text form runs exactly as the
// typed settings do, and its tap count is the kernel's.
TEST_F(ToolSettings, ShowPrintsWhatARunAtThatRateUses)
{
    const struct {
        const char* process;
        std::vector<std::string> typed;
    } cases[] = {
        {"parametric", {"--preset", "2", "reject=-40"}},
        {"parametric", {"style=band-pass", "f1=1000", "f2=1050", "f3=9000", "f4=30000"}},
        {"graphic", {"band1=+1", "band9=+6", "band10=-6", "accuracy=high"}},
        {"paragraphic", {"band4.freq=15k", "band4.gain=+6", "highshelf=on", "highshelf.freq=20k", "highshelf.gain=-3"}},
    };
    for (int rate : {8000, 22050, 44100, 96000}) {
        const std::string input = Sound(rate);
        for (const auto& c : cases) {
            std::vector<std::string> args = {"show", c.process, "--rate", std::to_string(rate)};
            args.insert(args.end(), c.typed.begin(), c.typed.end());
            const ToolOutcome shown = Tool(args);
            ASSERT_EQ(shown.exitStatus, 0) << shown.err;
            const std::string text = LineAfter(shown.out, "settings: ");
            // What the dialog keeps at this rate, it keeps again.
            const ToolOutcome again = Tool({"show", c.process, "--rate", std::to_string(rate), "--settings", text});
            EXPECT_EQ(LineAfter(again.out, "settings: "), text) << c.process << " at " << rate;
            EXPECT_EQ(again.out.find("moved by"), std::string::npos) << again.out;
            // A design the process refuses (a band-pass whose top edge the rate pushes to one hertz
            // below Nyquist: the exchange cannot hold it) is shown refused, and refused by run and
            // taps alike.
            if (LineAfter(shown.out, "filter:   ").rfind("none; a run is refused", 0) == 0) {
                EXPECT_EQ(
                    Tool({"run", c.process, input, "-o", folder_.Path("refused.wav"), "--settings", text}).exitStatus,
                    1)
                    << c.process << " at " << rate;
                EXPECT_EQ(Tool({"taps", c.process, "--rate", std::to_string(rate), "--settings", text}).exitStatus, 1);
                continue;
            }
            EXPECT_TRUE(RunOver(c.process, input, c.typed, "typed.wav") ==
                        RunOver(c.process, input, {"--settings", text}, "shown.wav"))
                << c.process << " at " << rate << ": " << text;
            if (std::string(c.process) == "paragraphic")
                continue;
            const ToolOutcome taps =
                Tool({"taps", c.process, "--rate", std::to_string(rate), "--channels", "2", "--settings", text});
            ASSERT_EQ(taps.exitStatus, 0) << taps.err;
            const size_t count = SplitLines(taps.out).size();
            EXPECT_EQ(LineAfter(shown.out, "filter:   "),
                      "FIR of " + std::to_string(count) + " taps, applied by " +
                          (count <= 127 ? "direct convolution (up to 127 taps)"
                                        : "FFT block convolution (128 taps and more)"));
        }
    }
}

// What the dialog's rules and the rate do, shown by name.
TEST_F(ToolSettings, ShowNamesWhatTheRateChanges)
{
    const ToolOutcome low = Tool({"show", "parametric", "--preset", "2", "--rate", "8000"});
    ASSERT_EQ(low.exitStatus, 0) << low.err;
    // Half of 8000 Hz less one, then f1 kept at 9/10 of f2 by the dialog.
    EXPECT_EQ(LineAfter(low.out, "  f2        "), "3999 Hz   (was 6000 Hz, moved by the dialog's rules for 8000 Hz)");
    EXPECT_EQ(LineAfter(low.out, "  f1        "), "3599 Hz   (was 4000 Hz, moved by the dialog's rules for 8000 Hz)");
    EXPECT_EQ(LineAfter(low.out, "settings: "), "1, 3599 3999 3900 3999, -300 0 2");

    const auto dropped = [&](int rate) {
        const ToolOutcome shown = Tool({"show", "graphic", "band8=+3", "--rate", std::to_string(rate)});
        EXPECT_EQ(shown.exitStatus, 0) << shown.err;
        std::vector<std::string> bands;
        for (const std::string& line : SplitLines(shown.out))
            if (line.find("(dropped: too close to half of " + std::to_string(rate) + " Hz)") != std::string::npos)
                bands.push_back(line.substr(2, line.find(' ', 2) - 2));
        return bands;
    };
    EXPECT_EQ(dropped(8000), (std::vector<std::string>{"band8", "band9", "band10"}));
    EXPECT_EQ(dropped(22050), (std::vector<std::string>{"band10"}));
    EXPECT_EQ(dropped(44100), std::vector<std::string>{});

    const ToolOutcome none = Tool({"show", "graphic", "band10=+6", "--rate", "22050"});
    EXPECT_EQ(LineAfter(none.out, "filter:   "),
              "none; a run is refused (code 30): All frequency bands are set to zero. No filtering will be performed "
              "on the selected data.");
    const ToolOutcome paragraphic = Tool({"show", "paragraphic", "band3.gain=-3", "lowshelf=on", "lowshelf.gain=-inf"});
    EXPECT_EQ(LineAfter(paragraphic.out, "filter:   "), "2 second-order sections: band3, lowshelf; dry path off");
}

TEST_F(ToolSettings, ParamsListsEveryControlWithUnitRangeDefaultAndMeaning)
{
    const ToolOutcome params = Tool({"params", "paragraphic"});
    ASSERT_EQ(params.exitStatus, 0) << params.err;
    const std::vector<std::string> lines = SplitLines(params.out);
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[2].substr(0, 57), "dry             dB      -25.0 to +25.0 dB, or off   off  ");
    EXPECT_NE(params.out.find("lowshelf.gain   dB      -25.0 to +25.0 dB, or -inf  0.0 dB   gain of the low shelf"),
              std::string::npos)
        << params.out;
    const ToolOutcome unknown = Tool({"params", "bass"});
    EXPECT_EQ(unknown.exitStatus, 2);
    EXPECT_EQ(unknown.err, "odlflt: no process 'bass' (processes: parametric, paragraphic, graphic)\n");
}

TEST_F(ToolSettings, HelpForAProcessTeachesWithExamplesThatRun)
{
    const ToolOutcome help = Tool({"help", "parametric"});
    ASSERT_EQ(help.exitStatus, 0) << help.err;
    EXPECT_NE(help.out.find("style     choice  high-pass | low-pass | band-pass | band-reject"), std::string::npos);
    const std::string input = Sound(44100);
    int examples = 0;
    for (const std::string& line : SplitLines(help.out)) {
        const std::string start = "    odlflt run parametric in.wav -o out.wav ";
        if (line.rfind(start, 0) != 0)
            continue;
        ++examples;
        std::vector<std::string> args = {"show", "parametric"};
        std::string words = line.substr(start.size());
        for (size_t at = 0; at < words.size();) {
            const size_t blank = words.find(' ', at);
            args.push_back(words.substr(at, blank - at));
            at = blank == std::string::npos ? words.size() : blank + 1;
        }
        const ToolOutcome shown = Tool(args);
        EXPECT_EQ(shown.exitStatus, 0) << line << ": " << shown.err;
        EXPECT_EQ(shown.out.find("moved by the dialog"), std::string::npos)
            << "an example the dialog changes: " << line;
    }
    EXPECT_EQ(examples, 3);
}

// The user's presets from the tool, under the Windows frame's rules, in the frame's store.
TEST_F(ToolSettings, PresetsAreSavedListedShownAndDeletedUnderTheFramesRules)
{
    const std::string input = Sound(44100);
    ToolOutcome saved = Tool({"preset", "save", "graphic", "Bright voice", "--preset", "3", "band5=+2"});
    ASSERT_EQ(saved.exitStatus, 0) << saved.err;
    EXPECT_EQ(saved.out, "saved 'Bright voice' for graphic: 2 0 0 0 0 20 0 30 60 60 60\n");
    EXPECT_NE(ReadWholeFile(store_).find("\nBright voice=2 0 0 0 0 20 0 30 60 60 60\n"), std::string::npos)
        << ReadWholeFile(store_);

    const struct {
        std::vector<std::string> args;
        int status;
        const char* error;
    } refusals[] = {
        {{"preset", "save", "graphic", "Bright voice", "band1=3"},
         1,
         "graphic already has a preset called 'Bright voice': give --force to replace it"},
        {{"preset", "save", "graphic", "boost bass around 125 hz by 6 db"},
         2,
         "'boost bass around 125 hz by 6 db' is a built-in preset of graphic: choose another name"},
        {{"preset", "save", "graphic", ""},
         2,
         "a preset name cannot be empty or longer than 127 characters, start or end with a blank, start with [ or #, "
         "or "
         "hold = or a line break"},
        {{"preset", "save", "graphic", "   "},
         2,
         "a preset name cannot be empty or longer than 127 characters, start or end with a blank, start with [ or #, "
         "or "
         "hold = or a line break"},
        {{"preset", "save", "graphic", std::string(128, 'x')},
         2,
         "a preset name cannot be empty or longer than 127 characters, start or end with a blank, start with [ or #, "
         "or "
         "hold = or a line break"},
        {{"preset", "save", "graphic", "#1"},
         2,
         "a preset name cannot be empty or longer than 127 characters, start or end with a blank, start with [ or #, "
         "or "
         "hold = or a line break"},
        {{"preset", "save", "graphic", "Loud", "--settings", "1 0 0 0 0 0 0 0 0 0 900"},
         2,
         "the settings put band10 at 900, outside -60.0 to +20.0 dB; nothing saved"},
        {{"preset", "delete", "graphic", "Dull voice"}, 1, "graphic has no saved preset called 'Dull voice'"},
        {{"preset", "delete", "paragraphic", "Reset"},
         2,
         "'Reset' is a built-in preset of paragraphic and cannot be deleted"},
        {{"preset", "show", "graphic"}, 2, "preset show needs a PROCESS and a preset NAME"},
        {{"preset", "delete", "graphic", "Bright voice", "band1=3"},
         2,
         "only preset save takes settings (--preset, --settings, NAME=VALUE)"},
        {{"preset", "rename", "graphic", "x"}, 2, "preset wants list, show, save or delete, not 'rename'"},
    };
    for (const auto& refusal : refusals) {
        const ToolOutcome outcome = Tool(refusal.args);
        EXPECT_EQ(outcome.exitStatus, refusal.status) << refusal.error;
        EXPECT_EQ(outcome.err, std::string("odlflt: ") + refusal.error + "\n");
    }
    // The longest name the rule allows is taken whole, one character short of the refused one.
    const std::string longest(127, 'x');
    const ToolOutcome longestSaved = Tool({"preset", "save", "graphic", longest, "band1=3"});
    EXPECT_EQ(longestSaved.exitStatus, 0) << longestSaved.err;
    EXPECT_EQ(Tool({"preset", "delete", "graphic", longest}).out, "deleted '" + longest + "' of graphic\n");

    EXPECT_EQ(Tool({"preset", "list", "graphic"}).out,
              "Bright voice                      2 0 0 0 0 20 0 30 60 60 60\n");
    const ToolOutcome shown = Tool({"preset", "show", "graphic", "Bright voice"});
    EXPECT_EQ(shown.out.rfind("Graphic EQ preset 'Bright voice' (saved), as stored:\n", 0), 0u) << shown.out;
    EXPECT_NE(shown.out.find("  band5           +2.0 dB\n"), std::string::npos) << shown.out;
    // A built-in preset is one by its name and by its number.
    for (const char* builtin : {"boost bass around 125 hz by 6 db", "3"})
        EXPECT_EQ(Tool({"preset", "show", "graphic", builtin})
                      .out.rfind(std::string("Graphic EQ preset '") + builtin + "' (built-in), as stored:\n", 0),
                  0u)
            << builtin;
    EXPECT_TRUE(RunOver("graphic", input, {"--preset", "Bright voice"}, "saved.wav") ==
                RunOver("graphic", input, {"--preset", "3", "band5=+2"}, "typed.wav"));

    ToolOutcome replaced =
        Tool({"preset", "save", "graphic", "Bright voice", "--force", "--preset", "Bright voice", "band5=-2"});
    EXPECT_EQ(replaced.out, "replaced 'Bright voice' for graphic: 2 0 0 0 0 -20 0 30 60 60 60\n") << replaced.err;
    EXPECT_EQ(Tool({"preset", "list"}).out,
              "graphic       Bright voice                      2 0 0 0 0 -20 0 30 60 60 60\n");
    EXPECT_EQ(Tool({"preset", "delete", "graphic", "Bright voice"}).out, "deleted 'Bright voice' of graphic\n");
    EXPECT_EQ(Tool({"preset", "list"}).out, "");
}

}  // namespace
