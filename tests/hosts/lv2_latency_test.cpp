// When a host can read the latency: the LV2 library loaded as hosts load it, each plug-in set as
// a preset. A host that connects the ports before activating the plug-in (Audacity) reads the
// latency of the preset's filter as soon as activation returns; one that connects them after
// (lv2file) reads it after the first run, of any length, none included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_runs.h"
#include "lv2_instance.h"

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

TEST(Lv2Latency, IsReportedAsSoonAsTheHostCanReadIt)
{
    std::string failure;
    const LV2_Descriptor_Function descriptorAt = LoadLv2Library(failure);
    ASSERT_NE(descriptorAt, nullptr) << failure;
    const LV2_Feature* const noFeatures[] = {nullptr};
    for (int32_t index = 0; index < kEqPluginCount; ++index) {
        const EqPluginKind kind = EqPluginAt(index);
        for (size_t row = 1; row <= EqProcessViewOf(kind.process).presets.size(); ++row) {
            const int32_t expected = ExpectedLatency(kind, row, failure);
            ASSERT_EQ(failure, "");
            const std::string name = EqPluginLabel(kind) + " preset " + std::to_string(row);
            Lv2Instance connectedFirst(descriptorAt, kind, row, noFeatures);
            ASSERT_TRUE(connectedFirst.Instantiated()) << name;
            connectedFirst.ConnectAll();
            connectedFirst.Activate();
            EXPECT_EQ(connectedFirst.Latency(), expected) << name << ", ports connected before activation";

            Lv2Instance activatedFirst(descriptorAt, kind, row, noFeatures);
            activatedFirst.Activate();
            activatedFirst.ConnectAll();
            activatedFirst.Run(0);
            EXPECT_EQ(activatedFirst.Latency(), expected) << name << ", activated before the ports were connected";
        }
    }
}

}  // namespace
