#include "analysis_options.h"

namespace {

// Rates a sound file can have that the host still holds in its 32-bit sample rate.
constexpr uint64_t kHighestRate = 1000000;

bool ParseRate(const std::string& text, ToolOptions& options, std::string& error)
{
    bool digitsOnly = !text.empty() && text.size() <= 7;
    for (char c : text)
        digitsOnly = digitsOnly && c >= '0' && c <= '9';
    if (!digitsOnly || std::stoull(text) == 0 || std::stoull(text) > kHighestRate) {
        error = "--rate wants a sample rate in hertz (1 to 1000000), not '" + text + "'";
        return false;
    }
    options.rate = static_cast<uint32_t>(std::stoull(text));
    return true;
}

bool ParseChannels(const std::string& text, ToolOptions& options, std::string& error)
{
    if (text != "1" && text != "2") {
        error = "--channels wants 1 or 2, not '" + text + "'";
        return false;
    }
    options.channels = text == "1" ? 1 : 2;
    return true;
}

bool HasExtension(const std::string& path, const std::string& extension)
{
    return path.size() > extension.size() &&
           path.compare(path.size() - extension.size(), extension.size(), extension) == 0;
}

}  // namespace

bool IsAnalysisCommand(ToolCommand command)
{
    return command == ToolCommand::Taps || command == ToolCommand::Response;
}

bool IsAnalysisOption(ToolCommand command, const std::string& name)
{
    if (name == "--preset" || name == "--settings" || name == "--rate")
        return IsAnalysisCommand(command);
    if (name == "--channels")
        return command == ToolCommand::Taps;
    if (name == "-o" || name == "--output")
        return command == ToolCommand::Response;
    return false;
}

bool ParseAnalysisValue(const std::string& name, const std::string& text, ToolOptions& options, std::string& error)
{
    return name == "--rate" ? ParseRate(text, options, error) : ParseChannels(text, options, error);
}

bool CheckAnalysisOptions(const ToolOptions& options, std::string& error)
{
    const std::string command = options.command == ToolCommand::Taps ? "taps" : "response";
    if (options.process.empty())
        error = command + " needs a PROCESS and --rate HZ";
    else if (!options.rate)
        error = command + " needs --rate HZ, the sample rate the filter is designed for";
    else if (options.preset && options.settings)
        error = "--preset and --settings both choose the settings: give one of them";
    else if (options.command == ToolCommand::Response && options.output.empty())
        error = "response needs -o FILE.svg or -o FILE.csv, the plot to write";
    else if (options.command == ToolCommand::Response && !HasExtension(options.output, ".svg") &&
             !HasExtension(options.output, ".csv"))
        error = "response writes .svg or .csv files, not '" + options.output + "'";
    return error.empty();
}
