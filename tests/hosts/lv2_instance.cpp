/*
 * Opens the plug-in library and drives one plug-in through the function pointers of its
 * descriptor. The constructor finds the descriptor, fills the control values and instantiates;
 * without a descriptor the handle stays null, so check Instantiated() before any other call that
 * reaches the plug-in. ConnectAll gives the plug-in addresses inside the instance's own buffers,
 * so a later SetPreset reaches the connected ports without connecting again.
 */
#include "lv2_instance.h"

#include <dlfcn.h>

LV2_Descriptor_Function LoadLv2Library(std::string& failure)
{
    void* library = dlopen((std::string(ODL_LV2_PATH) + "/odlflt.lv2/odlflt.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        failure = dlerror();
        return nullptr;
    }
    const auto descriptorAt = reinterpret_cast<LV2_Descriptor_Function>(dlsym(library, "lv2_descriptor"));
    if (!descriptorAt)
        failure = "the library exports no lv2_descriptor";
    return descriptorAt;
}

Lv2Instance::Lv2Instance(LV2_Descriptor_Function descriptorAt, EqPluginKind kind, size_t row,
                         const LV2_Feature* const* features)
    : kind_(kind), ports_(EqPortsOf(kind)), values_(static_cast<size_t>(ports_.portCount), 0.0f),
      audio_(static_cast<size_t>(2 * ports_.channels), std::vector<float>(kFrames, 0.0f))
{
    descriptor_ = nullptr;
    for (uint32_t index = 0; index < static_cast<uint32_t>(kEqPluginCount); ++index)
        if (EqPluginUri(EqPluginAt(static_cast<int32_t>(index))) == EqPluginUri(kind))
            descriptor_ = descriptorAt(index);
    SetPreset(row);
    if (descriptor_)
        handle_ = descriptor_->instantiate(descriptor_, 44100.0, "", features);
}

Lv2Instance::~Lv2Instance()
{
    if (handle_)
        descriptor_->cleanup(handle_);
}

// `row` counts from 1, as presets[row - 1] shows, so 0 must not be passed.
void Lv2Instance::SetPreset(size_t row)
{
    const EqProcessView& view = EqProcessViewOf(kind_.process);
    for (int32_t k = 0; k < ports_.controlCount; ++k)
        values_[static_cast<size_t>(ports_.firstControl + k)] =
            static_cast<float>(EqPresetPortValue(view.controls[static_cast<size_t>(k)], view.presets[row - 1].payload));
}

void Lv2Instance::ConnectAll()
{
    // The first 2 * channels ports are audio (0 to 3 for stereo) and get whole buffers; each later
    // port gets one float.
    for (int32_t p = 0; p < ports_.portCount; ++p)
        descriptor_->connect_port(handle_, static_cast<uint32_t>(p),
                                  p < 2 * ports_.channels ? audio_[static_cast<size_t>(p)].data()
                                                          : &values_[static_cast<size_t>(p)]);
}
