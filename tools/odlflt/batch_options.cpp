#include "batch_options.h"

#include <map>

namespace {

// More workers than this would only fight over memory: each holds a whole sound.
constexpr long kMostJobs = 1024;

bool ParseJobs(const std::string& text, ToolOptions& options, std::string& error)
{
    bool digitsOnly = !text.empty() && text.size() <= 4;
    for (char c : text)
        digitsOnly = digitsOnly && c >= '0' && c <= '9';
    if (!digitsOnly || std::stol(text) < 1 || std::stol(text) > kMostJobs) {
        error = "--jobs wants a number of workers from 1 to " + std::to_string(kMostJobs) + ", not '" + text + "'";
        return false;
    }
    options.jobs = static_cast<int32_t>(std::stol(text));
    return true;
}

// The first input whose name another input has already taken, or an empty text.
std::string FirstSameNamedInput(const std::vector<std::string>& inputs, std::string& earlier)
{
    std::map<std::string, std::string> byName;
    for (const std::string& input : inputs) {
        auto [place, isNew] = byName.emplace(FileNameOf(input), input);
        if (!isNew) {
            earlier = place->second;
            return input;
        }
    }
    return std::string();
}

}  // namespace

bool IsBatchOption(const std::string& name)
{
    return name == "--output-dir" || name == "--jobs";
}

bool ParseBatchValue(const std::string& name, const std::string& text, ToolOptions& options, std::string& error)
{
    if (name == "--jobs")
        return ParseJobs(text, options, error);
    if (text.empty()) {
        error = "--output-dir needs a folder name";
        return false;
    }
    options.outputDir = text;
    return true;
}

bool CheckBatchOptions(const ToolOptions& options, std::string& error)
{
    std::string earlier;
    if (options.inputs.empty())
        error = "run needs input files after the process name";
    else if (!options.output.empty())
        error = "-o names one output and --output-dir a folder of them: give one of them";
    else if (std::string again = FirstSameNamedInput(options.inputs, earlier); !again.empty())
        error = "the inputs " + earlier + " and " + again + " would both be written to " +
                BatchOutputPath(options.outputDir, again) + ": give inputs of different names";
    return error.empty();
}

std::string FileNameOf(const std::string& path)
{
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

std::string BatchOutputPath(const std::string& outputDir, const std::string& input)
{
    std::string folder = outputDir;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return (folder == "/" ? "" : folder) + "/" + FileNameOf(input);
}
