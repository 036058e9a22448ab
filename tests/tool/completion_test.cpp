// Bash completion as bash itself runs it: the script sourced, the words of a half-typed command
// line set as bash sets them, the function called and its answer read.
#include <gtest/gtest.h>

#include "scratch_folder.h"
#include "tool_process.h"

namespace {

class ToolCompletion : public testing::Test {
protected:
    // The completions bash offers for `words`, the last one being the word under the cursor.
    std::vector<std::string> Complete(const std::vector<std::string>& words)
    {
        std::string script = "source " + std::string(ODLFLT_COMPLETION_PATH) + "; COMP_WORDS=(" + ToolPath();
        for (const std::string& word : words)
            script += " '" + word + "'";
        script += "); COMP_CWORD=" + std::to_string(words.size()) + "; _odlflt; printf '%s\\n' \"${COMPREPLY[@]}\"";
        const ToolOutcome outcome =
            RunProgram("/usr/bin/env", {"ODL_PRESET_FILE=" + store_, "bash", "-c", script}, folder_.Path(""));
        EXPECT_EQ(outcome.exitStatus, 0) << outcome.err;
        std::vector<std::string> lines = SplitLines(outcome.out);
        if (lines.size() == 1 && lines[0].empty())
            lines.clear();
        return lines;
    }

    ScratchFolder folder_;
    std::string store_ = folder_.Path("presets.txt");
};

TEST_F(ToolCompletion, OffersCommandsProcessesControlsAndPresetNames)
{
    using Words = std::vector<std::string>;
    EXPECT_EQ(Complete({"pr"}), (Words{"preset"}));
    EXPECT_EQ(Complete({"show", "para"}), (Words{"parametric", "paragraphic"}));
    EXPECT_EQ(Complete({"run", "paragraphic", "in.wav", "lowshelf"}),
              (Words{"lowshelf=", "lowshelf.freq=", "lowshelf.gain="}));
    EXPECT_EQ(Complete({"show", "parametric", "f"}), (Words{"f1=", "f2=", "f3=", "f4="}));
    EXPECT_EQ(Complete({"preset", "d"}), (Words{"delete"}));
    EXPECT_EQ(Complete({"show", "graphic", "--channel", ""}), (Words{"left", "right", "both"}));

    ASSERT_EQ(RunTool({"preset", "save", "graphic", "Bright voice"}, {"ODL_PRESET_FILE=" + store_}).exitStatus, 0);
    ASSERT_EQ(RunTool({"preset", "save", "graphic", "Dull"}, {"ODL_PRESET_FILE=" + store_}).exitStatus, 0);
    EXPECT_EQ(Complete({"preset", "delete", "graphic", "B"}), (Words{"Bright voice"}));
    EXPECT_EQ(Complete({"run", "graphic", "in.wav", "--preset", ""}), (Words{"Bright voice", "Dull"}));
    EXPECT_EQ(Complete({"run", "paragraphic", "in.wav", "--preset", ""}), Words{});
}

}  // namespace
