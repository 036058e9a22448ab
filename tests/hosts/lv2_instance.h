// The LV2 library of the build tree loaded as a host loads it, and one instance of a plug-in in
// it with every port on a buffer of its own, its controls set as a preset.
#pragma once

#include <lv2/core/lv2.h>

#include <string>
#include <vector>

#include "eq_ports.h"

// The library's descriptor function, or null with the loader's error in `failure`. The library
// stays loaded.
LV2_Descriptor_Function LoadLv2Library(std::string& failure);

class Lv2Instance {
public:
    // An instance of plug-in `kind` (as the library numbers it) at 44100 Hz, given `features`
    // (null-terminated), its controls as preset `row`.
    Lv2Instance(LV2_Descriptor_Function descriptorAt, EqPluginKind kind, size_t row,
                const LV2_Feature* const* features);
    ~Lv2Instance();
    Lv2Instance(const Lv2Instance&) = delete;
    Lv2Instance& operator=(const Lv2Instance&) = delete;

    bool Instantiated() const { return handle_ != nullptr; }
    void SetPreset(size_t row);
    void ConnectAll();
    void Activate() { descriptor_->activate(handle_); }
    // Runs up to kFrames frames of silence.
    void Run(uint32_t frames) { descriptor_->run(handle_, frames); }
    const void* ExtensionData(const char* uri) const { return descriptor_->extension_data(uri); }
    LV2_Handle Handle() const { return handle_; }
    float Latency() const { return values_[static_cast<size_t>(ports_.latency)]; }
    float Status() const { return values_[static_cast<size_t>(ports_.status)]; }

    static constexpr uint32_t kFrames = 256;

private:
    const LV2_Descriptor* descriptor_;
    EqPluginKind kind_;
    EqPortLayout ports_;
    std::vector<float> values_;
    std::vector<std::vector<float>> audio_;
    LV2_Handle handle_ = nullptr;
};
