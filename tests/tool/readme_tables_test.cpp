// The README's tables of the controls are what `odlflt params --markdown` prints, and its worked
// examples are those of `odlflt help PROCESS`, each with its plot in the tree.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "scratch_folder.h"
#include "tool_process.h"

namespace {

const std::string kReadme = ReadWholeFile(std::string(ODL_SOURCE_DIR) + "/README.md");

// The text between the table's markers, or a note that they are missing.
std::string TableInReadme(const std::string& process)
{
    const std::string start = "<!-- odlflt params " + process + " --markdown -->\n";
    const size_t from = kReadme.find(start);
    const size_t to = kReadme.find("<!-- end of the table -->", from);
    if (from == std::string::npos || to == std::string::npos)
        return "(no table of " + process + " in the README)";
    return kReadme.substr(from + start.size(), to - from - start.size());
}

bool IsFile(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

TEST(ReadmeTables, AreWhatParamsPrintsAndTheExamplesAreHelps)
{
    const std::vector<std::string> processes = SplitLines(RunTool({"list", "--names"}).out);
    ASSERT_EQ(processes.size(), 3u);
    for (const std::string& process : processes) {
        const ToolOutcome params = RunTool({"params", process, "--markdown"});
        ASSERT_EQ(params.exitStatus, 0) << params.err;
        EXPECT_EQ(TableInReadme(process), params.out) << "scripts/readme_tables.sh writes the tables again";

        int examples = 0;
        for (const std::string& line : SplitLines(RunTool({"help", process}).out)) {
            if (line.rfind("    odlflt run ", 0) != 0)
                continue;
            ++examples;
            EXPECT_NE(kReadme.find("```\n" + line.substr(4) + "\n```\n"), std::string::npos) << line;
            const std::string plot = "docs/examples/" + process + "-" + std::to_string(examples) + ".svg";
            EXPECT_NE(kReadme.find("](" + plot + ")"), std::string::npos) << plot;
            EXPECT_TRUE(IsFile(std::string(ODL_SOURCE_DIR) + "/" + plot)) << plot;
        }
        EXPECT_EQ(examples, 3) << process;
    }
}

}  // namespace
