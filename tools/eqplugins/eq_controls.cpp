#include "eq_controls.h"

#include <math.h>
#include <string.h>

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

// The controls until the processes' parameter tables are in.
EqControl Control(const char* symbol, const char* name, int32_t word, EqUnit unit, int32_t min, int32_t max,
                  int32_t def, std::vector<EqChoice> choices = {})
{
    return {symbol, name, name, word, unit, min, max, def, std::move(choices), unit == EqUnit::Hertz};
}

const std::vector<EqChoice> kAccuracies = {{"low", 0}, {"medium", 1}, {"high", 2}};

EqProcessView ParametricView()
{
    EqProcessView view{EqProcess::Parametric, "parametric", "Parametric EQ", 8, {}, {}, {}};
    view.controls = {
        Control("style", "Style", 0, EqUnit::Choice, 0, 3, 2,
                {{"high-pass", 0}, {"low-pass", 1}, {"band-pass", 2}, {"band-reject", 3}}),
        Control("f1", "Edge 1", 1, EqUnit::Hertz, 1, 24000, 250),
        Control("f2", "Edge 2", 2, EqUnit::Hertz, 15, 24000, 600),
        Control("f3", "Edge 3", 3, EqUnit::Hertz, 30, 24000, 700),
        Control("f4", "Edge 4", 4, EqUnit::Hertz, 45, 24000, 2000),
        Control("reject", "Reject", 5, EqUnit::TenthsDb, -600, 0, -40),
        Control("gain", "Gain", 6, EqUnit::TenthsDb, -600, 200, 0),
        Control("accuracy", "Accuracy", 7, EqUnit::Choice, 0, 2, 1, kAccuracies),
    };
    for (int32_t row = 1; row < PARAMETRIC_PRESET_COUNT; ++row)
        view.presets.push_back({kParametricPresets[row].name, PayloadOf(kParametricPresets[row].settings)});
    view.defaults = PayloadOf(ParametricDefaults());
    return view;
}

EqProcessView GraphicView()
{
    EqProcessView view{EqProcess::Graphic, "graphic", "Graphic EQ", 11, {}, {}, {}};
    view.controls.push_back(Control("accuracy", "Accuracy", 0, EqUnit::Choice, 0, 2, 1, kAccuracies));
    static const char* const kBands[] = {"band31", "band62", "band125", "band250", "band500",
                                         "band1k", "band2k", "band4k",  "band8k",  "band16k"};
    for (int32_t k = 0; k < 10; ++k)
        view.controls.push_back(Control(kBands[k], kBands[k], 1 + k, EqUnit::TenthsDb, -600, 200, 0));
    for (int32_t row = 1; row < GRAPHIC_PRESET_COUNT; ++row)
        view.presets.push_back({kGraphicPresets[row].name, PayloadOf(kGraphicPresets[row].settings)});
    view.defaults = PayloadOf(GraphicDefaults());
    return view;
}

EqProcessView ParagraphicView()
{
    EqProcessView view{EqProcess::Paragraphic, "paragraphic", "Paragraphic EQ", 20, {}, {}, {}};
    view.controls = {
        Control("wet", "Wet", 0, EqUnit::TenthsDb, -250, 250, 0),
        Control("dry", "Dry", 1, EqUnit::TenthsDb, -250, 250, -250),
    };
    for (int32_t b = 0; b < 4; ++b) {
        const std::string band = "band" + std::to_string(b + 1);
        view.controls.push_back(
            Control((band + "_gain").c_str(), (band + " gain").c_str(), 2 + b, EqUnit::TenthsDb, -250, 250, 0));
        view.controls.push_back(
            Control((band + "_width").c_str(), (band + " width").c_str(), 10 + b, EqUnit::TenthsOctave, 3, 25, 10));
        view.controls.push_back(Control((band + "_freq").c_str(), (band + " frequency").c_str(), 6 + b, EqUnit::Hertz,
                                        20, 15000, ParagraphicDefaults().bandFrequency[b]));
    }
    view.controls.push_back(Control("lowshelf", "Low shelf", 14, EqUnit::Toggle, 0, 1, 0));
    view.controls.push_back(Control("lowshelf_freq", "Low shelf frequency", 15, EqUnit::Hertz, 20, 15000, 300));
    view.controls.push_back(Control("lowshelf_gain", "Low shelf gain", 16, EqUnit::TenthsDb, -250, 250, 0));
    view.controls.push_back(Control("highshelf", "High shelf", 17, EqUnit::Toggle, 0, 1, 0));
    view.controls.push_back(Control("highshelf_freq", "High shelf frequency", 18, EqUnit::Hertz, 20, 20000, 5000));
    view.controls.push_back(Control("highshelf_gain", "High shelf gain", 19, EqUnit::TenthsDb, -250, 250, 0));
    for (int32_t row = 1; row < PARAGRAPHIC_PRESET_COUNT; ++row)
        view.presets.push_back({ParagraphicPresetAt(row)->name, PayloadOf(ParagraphicPresetAt(row)->settings)});
    view.defaults = PayloadOf(ParagraphicDefaults());
    return view;
}

double UnitScale(EqUnit unit)
{
    return unit == EqUnit::TenthsDb || unit == EqUnit::TenthsOctave ? 10.0 : 1.0;
}

}  // namespace

const EqProcessView& EqProcessViewOf(EqProcess process)
{
    static const EqProcessView kViews[kEqProcessCount] = {ParametricView(), GraphicView(), ParagraphicView()};
    return kViews[static_cast<int32_t>(process)];
}

double EqPortValue(const EqControl& control, int32_t payloadValue)
{
    return payloadValue / UnitScale(control.unit);
}

int32_t EqPayloadValue(const EqControl& control, double portValue)
{
    const double scaled = portValue * UnitScale(control.unit);
    // Beyond the 32-bit range (or not a number) a port value is taken as the nearer bound.
    if (!(scaled > -2147483648.0))
        return INT32_MIN;
    if (scaled >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(lround(scaled));
}
