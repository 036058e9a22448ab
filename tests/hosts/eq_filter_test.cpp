// What the plug-ins report on their latency and status ports for a filter, from the process's
// own design: the refusal code of settings the process refuses, the block delay of the FFT path
// and, for the Parametric EQ, the kernel's linear-phase delay on top.
#include <gtest/gtest.h>

#include "eq_filter.h"
#include "eq_ports.h"

namespace {

EqSettings SettingsOf(EqProcess process, const EqPayload& payload)
{
    EqSettings settings{};
    settings.wordCount = static_cast<int32_t>(payload.size());
    for (size_t w = 0; w < payload.size(); ++w)
        settings.words[w] = payload[w];
    settings.precision = StreamPrecision::Sixteen;
    return settings;
}

struct Reported {
    int32_t status, latency;
};

Reported ReportedFor(EqProcess process, const EqPayload& payload, uint32_t rate = 44100)
{
    EqFilter* filter = DesignEqFilter(process, SettingsOf(process, payload), rate, 2);
    EXPECT_NE(filter, nullptr);
    const Reported reported{EqFilterStatus(filter), EqFilterLatency(filter)};
    DestroyEqFilter(filter);
    return reported;
}

TEST(EqFilter, ReportsTheRefusalCodeAndNoLatency)
{
    const Reported flat = ReportedFor(EqProcess::Graphic, EqProcessViewOf(EqProcess::Graphic).defaults);
    EXPECT_EQ(flat.status, 30);
    EXPECT_EQ(flat.latency, 0);
    EqPayload nothing = EqProcessViewOf(EqProcess::Parametric).defaults;
    nothing[5] = 0;  // reject
    nothing[6] = 0;  // gain
    EXPECT_EQ(ReportedFor(EqProcess::Parametric, nothing).status, 30);
}

TEST(EqFilter, ReportsTheDelaysTheDesignMakes)
{
    // Graphic preset 1 is designed High: 2000 taps, the block delay alone.
    const Reported graphic = ReportedFor(EqProcess::Graphic, EqProcessViewOf(EqProcess::Graphic).presets[0].payload);
    EXPECT_EQ(graphic.status, 0);
    EXPECT_EQ(graphic.latency, 1999);
    const Reported paragraphic =
        ReportedFor(EqProcess::Paragraphic, EqProcessViewOf(EqProcess::Paragraphic).presets[3].payload);
    EXPECT_EQ(paragraphic.status, 0);
    EXPECT_EQ(paragraphic.latency, 0);
    // "Phone line effect" at 44100 Hz: 39 taps in direct form, its linear-phase delay alone; the
    // 1500 Hz notch: 273 taps through the blocks, 272 frames late, and 136 of linear phase.
    const auto& parametric = EqProcessViewOf(EqProcess::Parametric).presets;
    EXPECT_EQ(ReportedFor(EqProcess::Parametric, parametric[2].payload).latency, 19);
    EXPECT_EQ(ReportedFor(EqProcess::Parametric, parametric[3].payload).latency, 272 + 136);
}

}  // namespace
