// odlflt view: the Paragraphic dialog's response sketch for a preset or settings text, painted by
// the plug-in's own view on the headless windows and saved as a PNG.
#include <cstdio>

#include "headless_script.h"
#include "odl_host_sound.h"
#include "odl_ui_script.h"
#include "output_file.h"
#include "output_writing.h"
#include "plugin_loader.h"
#include "quiet_process.h"
#include "png_file.h"
#include "preset_choice.h"
#include "settings_text.h"
#include "termination_signals.h"
#include "tool_commands.h"

namespace {

// The only process whose page draws a response sketch, and the sketch's control on that page.
const char kViewProcess[] = "paragraphic";
constexpr int kResponseViewId = 800;
// Each pixel of the view becomes a square of this many pixels: the view itself is small.
constexpr int32_t kScale = 4;
// The sketch does not depend on the sound; a stereo sound at a common rate stands in for one.
constexpr int32_t kSoundChannels = 2;
constexpr uint32_t kSoundRate = 44100;

int Fail(const std::string& message, int status = kExitFailure)
{
    std::fprintf(stderr, "odlflt: %s\n", message.c_str());
    return status;
}

struct ViewCapture {
    bool found = false;
    RgbPicture picture;
};

// Once the page shows the chosen settings: paint the view as the screen would and copy it.
void ODLAPI CaptureView(HWND page, void* context)
{
    auto* capture = static_cast<ViewCapture*>(context);
    HWND view = GetDlgItem(page, kResponseViewId);
    if (!view)
        return;
    InvalidateRect(view, nullptr, TRUE);
    UpdateWindow(view);
    HeadlessPixels pixels{};
    if (!HeadlessGetPixels(view, &pixels) || pixels.width <= 0 || pixels.height <= 0)
        return;
    capture->picture.width = pixels.width;
    capture->picture.height = pixels.height;
    capture->picture.pixels.clear();
    for (int32_t y = 0; y < pixels.height; ++y) {
        const uint32_t* row = pixels.pixels + static_cast<size_t>(y) * pixels.stride;
        capture->picture.pixels.insert(capture->picture.pixels.end(), row, row + pixels.width);
    }
    capture->found = true;
}

// Shows the page with the chosen settings, takes the picture, and cancels: the process changes
// nothing.
bool PaintView(const ToolOptions& options, const PluginProcess& process, ViewCapture& capture, std::string& error)
{
    OdHostSound* sound = OdHostSound_Create(kSoundChannels, kSoundRate, 1, nullptr);
    if (!sound) {
        error = "the host could not make a sound for the dialog";
        return false;
    }
    bool scripted = ScriptPresetChoice(options, process, kSoundChannels, kSoundRate, error);
    if (scripted) {
        OdUiScript_PresetOnShown(CaptureView, &capture);
        OdUiScript_PresetCancel();
        process.entry->process(OdHostSound_Context(sound));
    }
    OdHostSound_Destroy(sound);
    if (scripted && !capture.found)
        error = process.name + ": the dialog did not show the view";
    return scripted && capture.found;
}

}  // namespace

int RunViewCommand(const ToolOptions& options)
{
    CatchTerminationSignals(options.output);
    if (options.process != kViewProcess)
        return Fail("view draws the response of paragraphic only, not of '" + options.process + "'", kExitUsage);
    std::string error;
    QuietProcess opened;
    if (const int status = OpenQuietProcess(options, kSoundChannels, kSoundRate, opened, error); status != kExitSuccess)
        return Fail(error, status);
    OutputFile output;
    if (!output.Prepare(options.output, error))
        return Fail(error);

    ViewCapture capture;
    if (!PaintView(options, *opened.process, capture, error))
        return Fail(error);
    return WriteOutputFile(options.output, output, [&](const std::string& path, std::string& writeError) {
        return WritePng(path, capture.picture, kScale, writeError);
    });
}
