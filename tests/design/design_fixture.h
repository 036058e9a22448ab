// Common ground of the design tests: the stand-in host's user-interface script reset before
// each test, a kernel slot released after it, and requests as the two FIR processes build them.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "design/design_filter.h"
#include "design/design_request.h"
#include "design_requests.h"
#include "design/design_state.h"
#include "design/fir_kernel.h"
#include "glue/host_design_progress.h"
#include "odl_ui_script.h"

class DesignTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OdUiScript_Reset();
        OdUi_SetProgressBarMode(OD_PROGRESS_BAR_NEVER);
        BindHostDesignProgress();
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
