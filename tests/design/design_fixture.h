// Common ground of the design tests: the stand-in host's user-interface script reset before
// each test, a kernel slot released after it, and requests as the two FIR processes build them.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "design_filter.h"
#include "design_request.h"
#include "design_state.h"
#include "fir_kernel.h"
#include "odl_ui_script.h"

class DesignTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OdUiScript_Reset();
        OdUi_SetProgressBarMode(OD_PROGRESS_BAR_NEVER);
    }
    void TearDown() override { ReleaseKernel(&slot_); }

    // Positions reported in progress phase `index` since the reset.
    static std::vector<int32_t> PhasePositions(int32_t index)
    {
        std::vector<int32_t> positions(256);
        const int32_t count = OdUiScript_GetProgressPositions(index, positions.data(), 256);
        positions.resize(count > 256 ? 256 : count);
        return positions;
    }

    FirKernel* slot_ = nullptr;
};

inline SignalFormat Format(float sampleRate, int32_t mono = 0)
{
    return SignalFormat{mono, sampleRate};
}

// A Parametric request as the process fills it: valid defaults unless the test says otherwise.
inline FilterDesignSpec ParametricRequest(int32_t style, float f1, float f2, float f3 = 0.0f, float f4 = 0.0f,
                                          double rejectDb = -60.0, int32_t accuracy = 1)
{
    FilterDesignSpec spec = {};
    spec.channelSelect = 2;
    spec.mainType = DESIGN_PARAMETRIC;
    spec.style = style;
    spec.f1 = f1;
    spec.f2 = f2;
    spec.f3 = f3;
    spec.f4 = f4;
    spec.rejectDb = rejectDb;
    spec.totalGainDb = 0.0;
    spec.passRippleDb = 0.5;
    spec.accuracy = accuracy;
    return spec;
}

// The Graphic EQ's octave centres, 31.25 Hz times powers of two.
inline float GraphicCentre(int32_t band)
{
    return 31.25f * static_cast<float>(1 << band);
}

// A band-table request with both sets at `gainsDb`, every band enabled, table 2.
inline FilterDesignSpec CurveRequest(const double (&gainsDb)[EQ_BANDS_PER_SET], int32_t accuracy = 2)
{
    FilterDesignSpec spec = {};
    spec.channelSelect = 2;
    spec.mainType = DESIGN_EQ_CURVE;
    spec.gridTable = 2;
    spec.accuracy = accuracy;
    for (int32_t set = 0; set < EQ_BAND_SETS; ++set) {
        for (int32_t b = 0; b < EQ_BANDS_PER_SET; ++b) {
            spec.bands[set][b].frequency = GraphicCentre(b);
            spec.bands[set][b].gainDb = gainsDb[b];
            spec.bands[set][b].enabled = 1;
        }
    }
    return spec;
}
