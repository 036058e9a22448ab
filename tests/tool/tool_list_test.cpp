#include <gtest/gtest.h>

#include <map>

#include "tool_process.h"

namespace {

struct KnownProcess {
    const char* menuItem;
    const char* help;
};

// The plug-in's processes as its menu shows them: group "EQ", the item and its help string.
const std::map<std::string, KnownProcess> kKnownProcesses = {
    {"parametric", {"Parametric...", "Applies the Parametric EQ process to the selection."}},
    {"paragraphic", {"Paragraphic...", "Applies the Paragraphic EQ process to the selection."}},
    {"graphic", {"Graphic...", "Applies the Graphic EQ process to the selection."}},
};

TEST(ToolList, NamesThePlugInFromItsStringTableWithItsVersion)
{
    ToolOutcome outcome = RunTool({"list"});
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
    std::vector<std::string> lines = SplitLines(outcome.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Ondrel Filter Plug-In, version 4.5.49");
}

TEST(ToolList, ShowsEveryRowOfTheProcessTableWithItsMenuEntryAndHelpText)
{
    ToolOutcome names = RunTool({"list", "--names"});
    ASSERT_EQ(names.exitStatus, 0) << names.err;
    ToolOutcome listing = RunTool({"list"});
    ASSERT_EQ(listing.exitStatus, 0) << listing.err;

    std::vector<std::string> rows = SplitLines(names.out);
    EXPECT_EQ(rows, (std::vector<std::string>{"parametric", "paragraphic", "graphic"}));
    for (const std::string& name : rows) {
        auto known = kKnownProcesses.find(name);
        ASSERT_NE(known, kKnownProcesses.end()) << "unexpected process " << name;
        std::string menu = "menu EQ > " + std::string(known->second.menuItem);
        EXPECT_NE(listing.out.find(name + " "), std::string::npos) << listing.out;
        EXPECT_NE(listing.out.find(menu), std::string::npos) << listing.out;
        EXPECT_NE(listing.out.find(known->second.help), std::string::npos) << listing.out;
    }
}

TEST(ToolList, AMissingPlugInIsOneClearLine)
{
    ToolOutcome outcome = RunTool({"list"}, {"ODLFLT_PLUGIN=/nonexistent/libodlflt32.so"});
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_EQ(SplitLines(outcome.err).size(), 1u) << outcome.err;
    EXPECT_NE(outcome.err.find("cannot load the plug-in"), std::string::npos) << outcome.err;
}

}  // namespace
