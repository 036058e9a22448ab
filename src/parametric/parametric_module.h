// The Parametric EQ's descriptor: row 0 of the process table.
#pragma once

#include "base/parameter_table.h"
#include "glue/process_module.h"
#include "parametric_dialog.h"
#include "parametric_presets.h"
#include "parametric_process.h"
#include "parametric_request.h"
#include "resources/resource_ids.h"

inline int32_t NormaliseParametricPayload(uint32_t sampleRate, void* payload)
{
    return NormaliseParametric(sampleRate, static_cast<ParametricSettings*>(payload));
}

inline void BuildParametricPayloadRequest(const void* payload, uint32_t sampleRate, uint32_t channelCount,
                                          uint32_t channelSelect, FilterDesignSpec* spec, SignalFormat* format)
{
    BuildParametricRequest(*static_cast<const ParametricSettings*>(payload), sampleRate, channelCount, channelSelect,
                           spec, format);
}

inline constexpr ProcessCore kParametricCore{
    "parametric",
    PARAMETRIC_PAYLOAD_FORMAT,
    sizeof(ParametricSettings),
    PARAMETRIC_PRESET_COUNT,
    NormaliseParametricPayload,
    BuildParametricPayloadRequest,
    ParametricParameters,
};

inline constexpr ProcessModule kParametricModule{
    &kParametricCore,    ParametricProcess,     PARAMETRIC_TITLE, "Parametric...",      19,
    IDS_HELP_PARAMETRIC, PARAMETRIC_PROCESS_ID, IDD_PARAMETRIC,   ParametricDialogProc,
};
