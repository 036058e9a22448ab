// The Graphic EQ's descriptor: row 2 of the process table.
#pragma once

#include "base/parameter_table.h"
#include "glue/process_module.h"
#include "graphic_dialog.h"
#include "graphic_presets.h"
#include "graphic_process.h"
#include "graphic_request.h"
#include "resources/resource_ids.h"

// The Graphic normalisation does not depend on the rate.
inline int32_t NormaliseGraphicPayload(uint32_t, void* payload)
{
    return NormaliseGraphic(static_cast<GraphicSettings*>(payload));
}

inline void BuildGraphicPayloadRequest(const void* payload, uint32_t sampleRate, uint32_t channelCount,
                                       uint32_t channelSelect, FilterDesignSpec* spec, SignalFormat* format)
{
    BuildGraphicRequest(*static_cast<const GraphicSettings*>(payload), sampleRate, channelCount, channelSelect, spec,
                        format);
}

inline constexpr ProcessCore kGraphicCore{
    "graphic",
    GRAPHIC_PAYLOAD_FORMAT,
    sizeof(GraphicSettings),
    GRAPHIC_PRESET_COUNT,
    NormaliseGraphicPayload,
    BuildGraphicPayloadRequest,
    GraphicParameters,
};

inline constexpr ProcessModule kGraphicModule{
    &kGraphicCore,    GraphicProcess,     GRAPHIC_TITLE, "Graphic...",      20,
    IDS_HELP_GRAPHIC, GRAPHIC_PROCESS_ID, IDD_GRAPHIC,   GraphicDialogProc,
};
