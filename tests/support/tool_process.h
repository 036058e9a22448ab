// The built odlflt run as a separate process, as a person runs it.
#pragma once

#include <string>
#include <vector>

struct ToolOutcome {
    int exitStatus = -1;  // -1 when the tool did not exit normally
    std::string out;
    std::string err;
};

// `environment`: variables set for the tool alone, as NAME=VALUE.
ToolOutcome RunTool(const std::vector<std::string>& args, const std::vector<std::string>& environment = {});

// Lines of a text, without their line ends.
std::vector<std::string> SplitLines(const std::string& text);
