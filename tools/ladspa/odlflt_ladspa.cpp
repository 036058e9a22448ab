// The LADSPA plug-ins: the six EQs of eq_ports.h behind LADSPA's C interface. LADSPA lends no
// worker thread, so a changed setting is designed at the start of the next run.
#include <ladspa.h>
#include <math.h>

#include <new>
#include <string>
#include <vector>

#include "eq_instance.h"

namespace {

// A LADSPA default can only be one of a few points of the range: the one nearest the control's.
LADSPA_PortRangeHintDescriptor DefaultHint(double def, double low, double high, bool logarithmic)
{
    const auto between = [&](double share) {
        return logarithmic && low > 0.0 ? exp(log(low) * (1.0 - share) + log(high) * share)
                                        : low * (1.0 - share) + high * share;
    };
    const struct {
        LADSPA_PortRangeHintDescriptor hint;
        double value;
    } points[] = {{LADSPA_HINT_DEFAULT_MINIMUM, low},
                  {LADSPA_HINT_DEFAULT_MAXIMUM, high},
                  {LADSPA_HINT_DEFAULT_0, 0.0},
                  {LADSPA_HINT_DEFAULT_1, 1.0},
                  {LADSPA_HINT_DEFAULT_100, 100.0},
                  {LADSPA_HINT_DEFAULT_440, 440.0},
                  {LADSPA_HINT_DEFAULT_LOW, between(0.25)},
                  {LADSPA_HINT_DEFAULT_MIDDLE, between(0.5)},
                  {LADSPA_HINT_DEFAULT_HIGH, between(0.75)}};
    LADSPA_PortRangeHintDescriptor best = LADSPA_HINT_DEFAULT_MIDDLE;
    double distance = INFINITY;
    for (const auto& point : points) {
        if (point.value < low || point.value > high || fabs(point.value - def) >= distance)
            continue;
        best = point.hint;
        distance = fabs(point.value - def);
    }
    return best;
}

LADSPA_PortRangeHint ControlHint(const EqControl& control)
{
    const double low = EqPortValue(control, control.min), high = EqPortValue(control, control.max);
    LADSPA_PortRangeHint hint{LADSPA_HINT_BOUNDED_BELOW | LADSPA_HINT_BOUNDED_ABOVE, static_cast<LADSPA_Data>(low),
                              static_cast<LADSPA_Data>(high)};
    if (control.unit == EqUnit::Toggle)
        hint.HintDescriptor = LADSPA_HINT_TOGGLED;  // a toggle takes no bounds
    if (control.unit == EqUnit::Choice)
        hint.HintDescriptor |= LADSPA_HINT_INTEGER;
    if (control.logarithmic)
        hint.HintDescriptor |= LADSPA_HINT_LOGARITHMIC;
    const double def = EqPortValue(control, control.def);
    hint.HintDescriptor |= control.unit == EqUnit::Toggle ? (def != 0.0 ? LADSPA_HINT_DEFAULT_1 : LADSPA_HINT_DEFAULT_0)
                                                          : DefaultHint(def, low, high, control.logarithmic);
    return hint;
}

// The names, port descriptions and range hints of one plug-in, made once when the library loads.
struct PluginTables {
    std::string label, name;
    std::vector<std::string> portNames;
    std::vector<const char*> portNamePointers;
    std::vector<LADSPA_PortDescriptor> ports;
    std::vector<LADSPA_PortRangeHint> hints;

    void Add(std::string portName, LADSPA_PortDescriptor port, LADSPA_PortRangeHint hint)
    {
        portNames.push_back(std::move(portName));
        ports.push_back(port);
        hints.push_back(hint);
    }

    explicit PluginTables(EqPluginKind kind) : label(EqPluginLabel(kind)), name(EqPluginName(kind))
    {
        const EqProcessView& view = EqProcessViewOf(kind.process);
        const char* const sides[] = {" left", " right"};
        for (int32_t c = 0; c < kind.channels; ++c)
            Add(std::string("In") + (kind.channels == 2 ? sides[c] : ""), LADSPA_PORT_INPUT | LADSPA_PORT_AUDIO, {});
        for (int32_t c = 0; c < kind.channels; ++c)
            Add(std::string("Out") + (kind.channels == 2 ? sides[c] : ""), LADSPA_PORT_OUTPUT | LADSPA_PORT_AUDIO, {});
        for (const EqControl& control : view.controls)
            Add(control.name, LADSPA_PORT_INPUT | LADSPA_PORT_CONTROL, ControlHint(control));
        Add("precision", LADSPA_PORT_INPUT | LADSPA_PORT_CONTROL,
            {LADSPA_HINT_BOUNDED_BELOW | LADSPA_HINT_BOUNDED_ABOVE | LADSPA_HINT_INTEGER | LADSPA_HINT_DEFAULT_0, 0.0f,
             1.0f});
        // The names hosts look for: sox's -l and ffmpeg's l=1 read the delay from `latency`. sox
        // wants a value for every control port, outputs too, or a default to take instead.
        Add("latency", LADSPA_PORT_OUTPUT | LADSPA_PORT_CONTROL, {LADSPA_HINT_DEFAULT_0, 0.0f, 0.0f});
        Add("status", LADSPA_PORT_OUTPUT | LADSPA_PORT_CONTROL, {LADSPA_HINT_DEFAULT_0, 0.0f, 0.0f});
        for (const std::string& portName : portNames)
            portNamePointers.push_back(portName.c_str());
    }
};

template <int32_t Index>
LADSPA_Handle Instantiate(const LADSPA_Descriptor*, unsigned long rate)
{
    if (rate < 1 || rate > 4294967295ul)
        return nullptr;
    return new (std::nothrow) EqInstance(EqPluginAt(Index), static_cast<uint32_t>(rate));
}

EqInstance* Of(LADSPA_Handle handle)
{
    return static_cast<EqInstance*>(handle);
}

void ConnectPort(LADSPA_Handle handle, unsigned long port, LADSPA_Data* data)
{
    Of(handle)->Connect(static_cast<uint32_t>(port), data);
}

void Activate(LADSPA_Handle handle)
{
    Of(handle)->Activate();
}

void Run(LADSPA_Handle handle, unsigned long frames)
{
    Of(handle)->Run(static_cast<uint32_t>(frames));
}

void Cleanup(LADSPA_Handle handle)
{
    delete Of(handle);
}

template <int32_t Index>
LADSPA_Descriptor DescriptorAt(const PluginTables& tables)
{
    LADSPA_Descriptor d{};
    d.UniqueID = EqPluginLadspaId(EqPluginAt(Index));
    d.Label = tables.label.c_str();
    d.Properties = 0;  // a changed setting is designed inside run: not hard real-time
    d.Name = tables.name.c_str();
    d.Maker = "odlflt";
    d.Copyright = "None";
    d.PortCount = static_cast<unsigned long>(tables.ports.size());
    d.PortDescriptors = tables.ports.data();
    d.PortNames = tables.portNamePointers.data();
    d.PortRangeHints = tables.hints.data();
    d.instantiate = Instantiate<Index>;
    d.connect_port = ConnectPort;
    d.activate = Activate;
    d.run = Run;
    d.cleanup = Cleanup;
    return d;
}

const PluginTables kTables[kEqPluginCount] = {PluginTables(EqPluginAt(0)), PluginTables(EqPluginAt(1)),
                                              PluginTables(EqPluginAt(2)), PluginTables(EqPluginAt(3)),
                                              PluginTables(EqPluginAt(4)), PluginTables(EqPluginAt(5))};

const LADSPA_Descriptor kDescriptors[kEqPluginCount] = {DescriptorAt<0>(kTables[0]), DescriptorAt<1>(kTables[1]),
                                                        DescriptorAt<2>(kTables[2]), DescriptorAt<3>(kTables[3]),
                                                        DescriptorAt<4>(kTables[4]), DescriptorAt<5>(kTables[5])};

}  // namespace

extern "C" __attribute__((visibility("default"))) const LADSPA_Descriptor* ladspa_descriptor(unsigned long index)
{
    return index < static_cast<unsigned long>(kEqPluginCount) ? &kDescriptors[index] : nullptr;
}
