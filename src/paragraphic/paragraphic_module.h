// The Paragraphic EQ's descriptor: row 1 of the process table. It designs no FIR kernel.
#pragma once

#include "base/parameter_table.h"
#include "glue/process_module.h"
#include "paragraphic_dialog.h"
#include "paragraphic_presets.h"
#include "paragraphic_process.h"
#include "paragraphic_settings.h"
#include "resources/resource_ids.h"

// The Paragraphic normalisation does not depend on the rate (nor on its window).
inline int32_t NormaliseParagraphicPayload(uint32_t, void* payload)
{
    return NormaliseParagraphic(nullptr, static_cast<ParagraphicSettings*>(payload));
}

inline constexpr ProcessCore kParagraphicCore{
    "paragraphic",
    PARAGRAPHIC_PAYLOAD_FORMAT,
    sizeof(ParagraphicSettings),
    PARAGRAPHIC_PRESET_COUNT,
    NormaliseParagraphicPayload,
    nullptr,
    ParagraphicParameters,
};

inline constexpr ProcessModule kParagraphicModule{
    &kParagraphicCore,    ParagraphicProcess,     PARAGRAPHIC_TITLE, "Paragraphic...",      21,
    IDS_HELP_PARAGRAPHIC, PARAGRAPHIC_PROCESS_ID, IDD_PARAGRAPHIC,   ParagraphicDialogProc,
};
