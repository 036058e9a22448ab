// odlflt taps: the FIR kernel a process designs, one float tap a line. The settings are what the
// process's own preset dialog accepts for the choice; the process's normalisation, its conversion
// into a design request and the design front end are the plug-in's own code.
#include <cstdio>

#include "design/design_codes.h"
#include "dialog_settings.h"
#include "payload_design.h"
#include "quiet_process.h"
#include "tool_commands.h"

namespace {

int Fail(const std::string& message, int status = kExitFailure)
{
    std::fprintf(stderr, "odlflt: %s\n", message.c_str());
    return status;
}

void PrintTaps(const FirKernel& kernel)
{
    for (int32_t i = 0; i < kernel.tapCount; ++i)
        std::printf("%.9g\n", static_cast<double>(kernel.floatTaps[i]));
}

}  // namespace

int RunTapsCommand(const ToolOptions& options)
{
    if (!IsFirProcess(options.process))
        return Fail("taps are designed by " + FirProcessNames() + " only, not by '" + options.process + "'",
                    kExitUsage);
    std::string error;
    const uint32_t rate = *options.rate;
    QuietProcess opened;
    if (const int status = OpenQuietProcess(options, options.channels, rate, opened, error); status != kExitSuccess)
        return Fail(error, status);
    const PluginProcess* process = opened.process;

    std::vector<uint8_t> payload;
    if (!AcceptedSettings(options, *process, options.channels, rate, payload, error))
        return Fail(error);
    FirKernel* kernel = nullptr;
    const int32_t designed = DesignForPayload(process->name, payload, rate, options.channels, &kernel);
    if (designed == PAYLOAD_NOT_DESIGNABLE)
        return Fail(process->name + ": the dialog's settings are not of the size this tool knows");
    if (designed == DESIGN_CANCELLED)
        return Fail(process->name + ": the design was cancelled");
    if (designed != 0) {
        std::fprintf(stderr, "%s\n", DesignRefusalText(opened.plugin, designed).c_str());
        return Fail(process->name + ": the design was refused (code " + std::to_string(designed) + "); no taps");
    }
    PrintTaps(*kernel);
    ReleaseKernel(&kernel);
    return kExitSuccess;  // main sees to it that standard output took them
}
