// A host of the real plug-in for the GUI test: loads ODLFLT32.dll, runs one process on a short
// stereo sound and tells what came back, one fact a line, for the script that plays the user.
//
//   preset_frame_driver PROCESS RATE SECONDS STORE
//
// PROCESS is the menu item in lower case; STORE the user-preset file.
#include <windows.h>

#include <ctype.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "graphic/graphic_presets.h"
#include "odl_host_script.h"
#include "odl_host_sound.h"
#include "odl_ui_script.h"
#include "abi/plugin_descriptor.h"

namespace {

using Entry = intptr_t(ODLAPI*)(int32_t, intptr_t, intptr_t, intptr_t);

std::string Lower(const char* text)
{
    std::string lower;
    for (; *text && *text != '.'; ++text)
        lower += static_cast<char>(tolower(static_cast<unsigned char>(*text)));
    return lower;
}

const ProcessEntry* FindProcess(const PluginDescriptor* descriptor, const std::string& name)
{
    for (uint32_t i = 0; i < descriptor->processCount; ++i)
        if (Lower(descriptor->processes[i].menuItem) == name)
            return &descriptor->processes[i];
    return nullptr;
}

// Two different tones, so that a filter changes both channels.
std::vector<int16_t> Tones(int32_t frames, uint32_t rate)
{
    std::vector<int16_t> samples(static_cast<size_t>(frames) * 2);
    for (int32_t i = 0; i < frames; ++i) {
        samples[2 * i] = static_cast<int16_t>(8000 * sin(2 * 3.141592653589793 * 440.0 * i / rate));
        samples[2 * i + 1] = static_cast<int16_t>(8000 * sin(2 * 3.141592653589793 * 5000.0 * i / rate));
    }
    return samples;
}

void PrintWords(const char* label, const void* bytes, int32_t size)
{
    printf("%s", label);
    for (int32_t i = 0; i + 4 <= size; i += 4) {
        int32_t word;
        memcpy(&word, static_cast<const uint8_t*>(bytes) + i, 4);
        printf(" %d", word);
    }
    printf("\n");
}

void PrintGraphicPresets()
{
    for (int32_t k = 0; k < GRAPHIC_PRESET_COUNT; ++k) {
        char label[32];
        snprintf(label, sizeof label, "graphic-preset %d", k);
        PrintWords(label, &kGraphicPresets[k].settings, sizeof(GraphicSettings));
    }
}

void PrintPageLog()
{
    for (int32_t i = 0; i < OdUiScript_PageMessageCount(); ++i) {
        OdUiPageMessage message{};
        OdUiScript_GetPageMessage(i, &message);
        printf("page 0x%X %d %ld\n", message.message, static_cast<int16_t>(LOWORD(message.wParam)),
               static_cast<long>(message.answer));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        fprintf(stderr, "usage: preset_frame_driver PROCESS RATE SECONDS STORE\n");
        return 2;
    }
    const uint32_t rate = static_cast<uint32_t>(atoi(argv[2]));
    const int32_t frames = static_cast<int32_t>(atof(argv[3]) * rate);
    OdUi_SetPresetStorePath(argv[4]);
    OdUi_SetProgressBarMode(OD_PROGRESS_BAR_NEVER);

    HMODULE plugin = LoadLibraryA("ODLFLT32.dll");
    Entry entry =
        plugin ? reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(plugin, "OndrelPlugIn"))) : nullptr;
    if (!entry) {
        fprintf(stderr, "cannot load ODLFLT32.dll\n");
        return 1;
    }
    const auto* descriptor = reinterpret_cast<const PluginDescriptor*>(entry(PLUGIN_CODE_QUERY, 0, 0, 0));
    const ProcessEntry* process = FindProcess(descriptor, argv[1]);
    if (!process) {
        fprintf(stderr, "no process %s\n", argv[1]);
        return 1;
    }
    const std::vector<int16_t> original = Tones(frames, rate);
    OdHostSound* sound = OdHostSound_Create(2, rate, frames, original.data());
    printf("started\n");
    fflush(stdout);

    const int32_t result = process->process(OdHostSound_Context(sound));
    printf("result %d\n", result);
    const bool unchanged = memcmp(OdHostSound_Data(sound), original.data(), original.size() * 2) == 0;
    printf("sound %s\n", unchanged ? "unchanged" : "changed");
    std::vector<uint8_t> accepted(512);
    const int32_t size = OdUiScript_LastAcceptedPayload(accepted.data(), static_cast<int32_t>(accepted.size()));
    PrintWords("payload", accepted.data(), size);
    PrintGraphicPresets();
    PrintPageLog();
    printf("messages %d\n", OdScript_MessageCount());
    OdHostSound_Destroy(sound);
    return 0;
}
