// When a host can read the latency: the LV2 library loaded as hosts load it, each plug-in set as
// a preset. A host that connects the ports before activating the plug-in (Audacity) reads the
// latency of the preset's filter as soon as activation returns; one that connects them after
// (lv2file) reads it after the first run, of any length, none included.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <lv2/core/lv2.h>

#include <string>
#include <vector>

#include "host_runs.h"

namespace {

// The latency the plug-in owes a compensating host: the FFT blocks' taps - 1 and, for the
// Parametric EQ, its kernel's linear-phase delay.
int32_t ExpectedLatency(EqPluginKind kind, size_t row, std::string& failure)
{
    if (kind.process == EqProcess::Paragraphic)
        return 0;
    const int32_t taps = PresetTapCount(kind.process, row, 44100, kind.channels, failure);
    const int32_t blocks = taps >= kFirstBlockTapCount ? taps - 1 : 0;
    return blocks + (kind.process == EqProcess::Parametric ? (taps - 1) / 2 : 0);
}

// One instance of a plug-in with every port on a buffer of its own.
class Lv2Plugin {
public:
    Lv2Plugin(const LV2_Descriptor* descriptor, EqPluginKind kind, size_t row)
        : descriptor_(descriptor), ports_(EqPortsOf(kind)), values_(static_cast<size_t>(ports_.portCount), 0.0f),
          audio_(static_cast<size_t>(2 * ports_.channels), std::vector<float>(kFrames, 0.0f))
    {
        const EqProcessView& view = EqProcessViewOf(kind.process);
        for (int32_t k = 0; k < ports_.controlCount; ++k)
            values_[static_cast<size_t>(ports_.firstControl + k)] =
                static_cast<float>(EqPresetPortValue(view.controls[static_cast<size_t>(k)], view.presets[row - 1].payload));
        const LV2_Feature* const noFeatures[] = {nullptr};
        handle_ = descriptor_->instantiate(descriptor_, 44100.0, "", noFeatures);
    }
    ~Lv2Plugin()
    {
        if (handle_)
            descriptor_->cleanup(handle_);
    }

    bool Instantiated() const { return handle_ != nullptr; }
    void ConnectAll()
    {
        for (int32_t p = 0; p < ports_.portCount; ++p)
            descriptor_->connect_port(handle_, static_cast<uint32_t>(p),
                                      p < 2 * ports_.channels ? audio_[static_cast<size_t>(p)].data()
                                                              : &values_[static_cast<size_t>(p)]);
    }
    void Activate() { descriptor_->activate(handle_); }
    void Run(uint32_t frames) { descriptor_->run(handle_, frames); }
    float Latency() const { return values_[static_cast<size_t>(ports_.latency)]; }

    static constexpr size_t kFrames = 64;

private:
    const LV2_Descriptor* descriptor_;
    EqPortLayout ports_;
    std::vector<float> values_;
    std::vector<std::vector<float>> audio_;
    LV2_Handle handle_ = nullptr;
};

TEST(Lv2Latency, IsReportedAsSoonAsTheHostCanReadIt)
{
    void* library = dlopen((std::string(ODL_LV2_PATH) + "/odlflt.lv2/odlflt.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto descriptorAt = reinterpret_cast<LV2_Descriptor_Function>(dlsym(library, "lv2_descriptor"));
    ASSERT_NE(descriptorAt, nullptr);
    for (int32_t index = 0; index < kEqPluginCount; ++index) {
        const EqPluginKind kind = EqPluginAt(index);
        for (size_t row = 1; row <= EqProcessViewOf(kind.process).presets.size(); ++row) {
            std::string failure;
            const int32_t expected = ExpectedLatency(kind, row, failure);
            ASSERT_EQ(failure, "");
            const std::string name = EqPluginLabel(kind) + " preset " + std::to_string(row);
            Lv2Plugin connectedFirst(descriptorAt(static_cast<uint32_t>(index)), kind, row);
            ASSERT_TRUE(connectedFirst.Instantiated()) << name;
            connectedFirst.ConnectAll();
            connectedFirst.Activate();
            EXPECT_EQ(connectedFirst.Latency(), expected) << name << ", ports connected before activation";

            Lv2Plugin activatedFirst(descriptorAt(static_cast<uint32_t>(index)), kind, row);
            activatedFirst.Activate();
            activatedFirst.ConnectAll();
            activatedFirst.Run(0);
            EXPECT_EQ(activatedFirst.Latency(), expected) << name << ", activated before the ports were connected";
        }
    }
    dlclose(library);
}

}  // namespace
