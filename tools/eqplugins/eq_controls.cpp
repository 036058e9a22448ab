#include "eq_controls.h"

#include <ctype.h>
#include <math.h>
#include <string.h>

#include "base/parameter_table.h"
#include "graphic/graphic_presets.h"
#include "paragraphic/paragraphic_presets.h"
#include "parametric/parametric_presets.h"

namespace {

template <typename Settings>
EqPayload PayloadOf(const Settings& settings)
{
    EqPayload payload(sizeof(Settings) / sizeof(int32_t));
    memcpy(payload.data(), &settings, sizeof(Settings));
    return payload;
}

EqUnit UnitOf(ParameterUnit unit)
{
    switch (unit) {
    case PARAMETER_HERTZ:
        return EqUnit::Hertz;
    case PARAMETER_TENTH_DB:
        return EqUnit::TenthsDb;
    case PARAMETER_TENTH_OCTAVE:
        return EqUnit::TenthsOctave;
    case PARAMETER_TOGGLE:
        return EqUnit::Toggle;
    default:
        return EqUnit::Choice;
    }
}

// A port symbol is a C identifier: the control's name with its dots as underscores
// ("band1.gain" becomes "band1_gain").
std::string SymbolOf(const char* name)
{
    std::string symbol = name;
    for (char& c : symbol)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return symbol;
}

// The process's controls as its parameter table gives them.
EqProcessView ViewOf(EqProcess process, const ParameterTable& table)
{
    EqProcessView view{process, table.process, table.title, static_cast<int32_t>(table.payloadWords), {}, {}, {}};
    for (uint32_t k = 0; k < table.controlCount; ++k) {
        const ParameterSpec& spec = table.controls[k];
        EqControl control{SymbolOf(spec.name),
                          spec.name,
                          spec.meaning,
                          static_cast<int32_t>(spec.payloadWord),
                          UnitOf(spec.unit),
                          spec.minimum,
                          spec.maximum,
                          spec.defaultValue,
                          {},
                          spec.logarithmic};
        for (uint32_t w = 0; w < spec.wordCount; ++w)
            control.choices.push_back({spec.words[w].word, spec.words[w].value});
        view.controls.push_back(std::move(control));
    }
    return view;
}

// The view of a process: its table's controls, then its named presets (rows 1 on; `row(k)` gives
// the name and settings of row k) and its defaults.
template <typename Row>
EqProcessView ViewOf(EqProcess process, const ParameterTable& table, int32_t rows, Row row)
{
    EqProcessView view = ViewOf(process, table);
    for (int32_t k = 1; k < rows; ++k)
        view.presets.push_back({row(k).name, PayloadOf(row(k).settings)});
    view.defaults = PayloadOf(row(0).settings);
    return view;
}

double UnitScale(EqUnit unit)
{
    return unit == EqUnit::TenthsDb || unit == EqUnit::TenthsOctave ? 10.0 : 1.0;
}

}  // namespace

const EqProcessView& EqProcessViewOf(EqProcess process)
{
    static const EqProcessView kViews[kEqProcessCount] = {
        ViewOf(EqProcess::Parametric, ParametricParameters(), PARAMETRIC_PRESET_COUNT,
               [](int32_t k) -> const ParametricPreset& { return kParametricPresets[k]; }),
        ViewOf(EqProcess::Graphic, GraphicParameters(), GRAPHIC_PRESET_COUNT,
               [](int32_t k) -> const GraphicPreset& { return kGraphicPresets[k]; }),
        ViewOf(EqProcess::Paragraphic, ParagraphicParameters(), PARAGRAPHIC_PRESET_COUNT,
               [](int32_t k) -> const ParagraphicPreset& { return *ParagraphicPresetAt(k); }),
    };
    return kViews[static_cast<int32_t>(process)];
}

double EqPortValue(const EqControl& control, int32_t payloadValue)
{
    return payloadValue / UnitScale(control.unit);
}

int32_t EqPayloadValue(const EqControl& control, double portValue)
{
    if (isnan(portValue))
        return control.def;
    // A toggle as LV2 and LADSPA define one: on above zero, off at zero and below.
    if (control.unit == EqUnit::Toggle)
        return portValue > 0.0 ? control.max : control.min;
    // The nearest step of the payload's unit (half a step away from zero), kept inside the range
    // the port declares, as the dialog's controls keep every value inside theirs.
    const double scaled = round(portValue * UnitScale(control.unit));
    if (scaled <= control.min)
        return control.min;
    if (scaled >= control.max)
        return control.max;
    return static_cast<int32_t>(scaled);
}
