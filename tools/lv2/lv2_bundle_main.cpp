// Writes the LV2 bundle's description (manifest.ttl, odlflt.ttl with the six plug-ins and their
// ports, presets.ttl with every built-in preset) from the processes' tables, at build time, so
// that the ports the bundle describes are always those the library has.
//
//   odlflt_lv2_bundle DIR BINARY          the three files into DIR, naming the library BINARY
//   odlflt_lv2_bundle --ports LABEL ROW   the controls of plug-in LABEL set as preset ROW sets them
//                                         (row 0: the defaults), a symbol and its value a line, in
//                                         port order
#include <stdio.h>
#include <stdlib.h>

#include <fstream>
#include <string>

#include "eq_ports.h"

namespace {

const char* const kPrefixes = "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
                              "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
                              "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                              "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
                              "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                              "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
                              "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
                              "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
                              "@prefix work: <http://lv2plug.in/ns/ext/worker#> .\n\n";

// A Turtle string literal.
std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// Every value is a whole number of tenths: one decimal, so that Turtle reads a decimal.
std::string Number(double value)
{
    char text[64];
    snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string PresetUri(EqPluginKind kind, size_t row)
{
    return EqPluginUri(kind) + ":preset" + std::to_string(row + 1);
}

const char* PluginClass(EqProcess process)
{
    switch (process) {
    case EqProcess::Parametric:
        return "lv2:ParaEQPlugin";
    case EqProcess::Graphic:
        return "lv2:MultiEQPlugin";
    default:
        return "lv2:EQPlugin";
    }
}

const char* UnitOf(EqUnit unit)
{
    switch (unit) {
    case EqUnit::Hertz:
        return "units:hz";
    case EqUnit::TenthsDb:
        return "units:db";
    case EqUnit::TenthsOctave:
        return "units:oct";
    default:
        return nullptr;
    }
}

void WriteAudioPort(std::ostream& out, int32_t index, bool input, int32_t channel, int32_t channels)
{
    const char* side = input ? "in" : "out";
    std::string symbol = side, name = input ? "In" : "Out";
    if (channels == 2) {
        symbol += channel == 0 ? "_left" : "_right";
        name += channel == 0 ? " left" : " right";
    }
    out << "    [\n        a lv2:AudioPort , " << (input ? "lv2:InputPort" : "lv2:OutputPort")
        << " ;\n        lv2:index " << index << " ;\n        lv2:symbol " << Quoted(symbol) << " ;\n        lv2:name "
        << Quoted(name) << " ;\n    ]";
}

void WriteControlPort(std::ostream& out, int32_t index, const EqControl& control)
{
    out << "    [\n        a lv2:InputPort , lv2:ControlPort ;\n        lv2:index " << index
        << " ;\n        lv2:symbol " << Quoted(control.symbol) << " ;\n        lv2:name " << Quoted(control.name)
        << " ;\n        rdfs:comment " << Quoted(control.meaning) << " ;\n        lv2:default "
        << Number(EqPortValue(control, control.def)) << " ;\n        lv2:minimum "
        << Number(EqPortValue(control, control.min)) << " ;\n        lv2:maximum "
        << Number(EqPortValue(control, control.max)) << " ;\n";
    if (const char* unit = UnitOf(control.unit))
        out << "        units:unit " << unit << " ;\n";
    if (control.unit == EqUnit::Toggle)
        out << "        lv2:portProperty lv2:toggled , lv2:integer ;\n";
    if (control.unit == EqUnit::Choice)
        out << "        lv2:portProperty lv2:integer , lv2:enumeration ;\n";
    // A choice's values, and the named ends of a level ("off", "-inf"), as the dialog names them.
    for (const EqChoice& choice : control.choices)
        out << "        lv2:scalePoint [ rdfs:label " << Quoted(choice.word) << " ; rdf:value "
            << Number(EqPortValue(control, choice.value)) << " ] ;\n";
    if (control.logarithmic)
        out << "        lv2:portProperty pprops:logarithmic ;\n";
    out << "    ]";
}

void WriteFixedPorts(std::ostream& out, const EqPortLayout& ports)
{
    out << "    [\n        a lv2:InputPort , lv2:ControlPort ;\n        lv2:index " << ports.precision
        << " ;\n        lv2:symbol \"precision\" ;\n        lv2:name \"Precision\" ;\n"
        << "        rdfs:comment \"float: the host's samples as they are; 16-bit: as the editor, on the 16-bit "
           "grid, rounded and saturated\" ;\n"
        << "        lv2:default 0.0 ;\n        lv2:minimum 0.0 ;\n        lv2:maximum 1.0 ;\n"
        << "        lv2:portProperty lv2:integer , lv2:enumeration ;\n"
        << "        lv2:scalePoint [ rdfs:label \"float\" ; rdf:value 0.0 ] ;\n"
        << "        lv2:scalePoint [ rdfs:label \"16-bit\" ; rdf:value 1.0 ] ;\n    ] , [\n"
        << "        a lv2:OutputPort , lv2:ControlPort ;\n        lv2:index " << ports.latency
        << " ;\n        lv2:symbol \"latency\" ;\n        lv2:name \"Latency\" ;\n"
        << "        lv2:designation lv2:latency ;\n        lv2:portProperty lv2:reportsLatency , lv2:integer ;\n"
        << "        units:unit units:frame ;\n    ] , [\n"
        << "        a lv2:OutputPort , lv2:ControlPort ;\n        lv2:index " << ports.status
        << " ;\n        lv2:symbol \"status\" ;\n        lv2:name \"Status\" ;\n"
        << "        rdfs:comment \"0 while filtering, else the code of the refusal of the settings (the sound "
           "then passes through)\" ;\n"
        << "        lv2:minimum 0.0 ;\n        lv2:maximum 38.0 ;\n        lv2:portProperty lv2:integer ;\n    ]";
}

// The project's maker is where Audacity files the plug-ins in its Effect menu and what Ardour's
// plug-in selector shows: the maker the LADSPA library names.
const char* const kProjectUri = "urn:odlflt:lv2";

void WriteProject(std::ostream& out)
{
    out << "<" << kProjectUri << ">\n    a doap:Project ;\n    doap:name \"odlflt\" ;\n"
        << "    doap:maintainer [ a foaf:Person ; foaf:name \"odlflt\" ] .\n\n";
}

void WritePlugin(std::ostream& out, EqPluginKind kind)
{
    const EqProcessView& view = EqProcessViewOf(kind.process);
    const EqPortLayout ports = EqPortsOf(kind);
    out << "<" << EqPluginUri(kind) << ">\n    a lv2:Plugin , " << PluginClass(kind.process) << " ;\n    doap:name "
        << Quoted(EqPluginName(kind)) << " ;\n"
        << "    lv2:project <" << kProjectUri << "> ;\n"
        << "    lv2:optionalFeature work:schedule ;\n    lv2:extensionData work:interface ;\n    lv2:port\n";
    for (int32_t c = 0; c < kind.channels; ++c) {
        WriteAudioPort(out, ports.AudioIn(c), true, c, kind.channels);
        out << " ,\n";
    }
    for (int32_t c = 0; c < kind.channels; ++c) {
        WriteAudioPort(out, ports.AudioOut(c), false, c, kind.channels);
        out << " ,\n";
    }
    for (int32_t k = 0; k < ports.controlCount; ++k) {
        WriteControlPort(out, ports.firstControl + k, view.controls[static_cast<size_t>(k)]);
        out << " ,\n";
    }
    WriteFixedPorts(out, ports);
    out << " .\n\n";
}

// Each file of the bundle passes the validator on its own, as well as with the others: the
// plug-ins its presets apply to are named again here, and the manifest gives each plug-in's and
// each preset's name.
void WritePresets(std::ostream& out, EqPluginKind kind)
{
    const EqProcessView& view = EqProcessViewOf(kind.process);
    out << "<" << EqPluginUri(kind) << ">\n    a lv2:Plugin ;\n    doap:name " << Quoted(EqPluginName(kind))
        << " .\n\n";
    for (size_t row = 0; row < view.presets.size(); ++row) {
        const EqPreset& preset = view.presets[row];
        out << "<" << PresetUri(kind, row) << ">\n    a pset:Preset ;\n    lv2:appliesTo <" << EqPluginUri(kind)
            << "> ;\n    rdfs:label " << Quoted(preset.name) << " ;\n    lv2:port";
        for (size_t k = 0; k < view.controls.size(); ++k) {
            const EqControl& control = view.controls[k];
            out << (k ? " ,\n" : "\n") << "        [ lv2:symbol " << Quoted(control.symbol) << " ; pset:value "
                << Number(EqPresetPortValue(control, preset.payload)) << " ]";
        }
        out << " .\n\n";
    }
}

void WriteManifest(std::ostream& out, const std::string& binary)
{
    for (int32_t i = 0; i < kEqPluginCount; ++i) {
        const EqPluginKind kind = EqPluginAt(i);
        out << "<" << EqPluginUri(kind) << ">\n    a lv2:Plugin ;\n    doap:name " << Quoted(EqPluginName(kind))
            << " ;\n    lv2:binary <" << binary << "> ;\n    rdfs:seeAlso <odlflt.ttl> .\n\n";
        const EqProcessView& view = EqProcessViewOf(kind.process);
        for (size_t row = 0; row < view.presets.size(); ++row)
            out << "<" << PresetUri(kind, row) << ">\n    a pset:Preset ;\n    rdfs:label "
                << Quoted(view.presets[row].name) << " ;\n    lv2:appliesTo <" << EqPluginUri(kind)
                << "> ;\n    rdfs:seeAlso <presets.ttl> .\n\n";
    }
}

bool WriteFile(const std::string& path, void (*write)(std::ostream&, const std::string&), const std::string& binary)
{
    std::ofstream out(path);
    out << kPrefixes;
    write(out, binary);
    out.close();
    if (!out) {
        fprintf(stderr, "odlflt_lv2_bundle: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

int PrintPortValues(const std::string& label, int row)
{
    for (int32_t i = 0; i < kEqPluginCount; ++i) {
        const EqPluginKind kind = EqPluginAt(i);
        if (EqPluginLabel(kind) != label)
            continue;
        const EqProcessView& view = EqProcessViewOf(kind.process);
        if (row < 0 || row > static_cast<int>(view.presets.size()))
            break;
        const EqPayload& payload = row == 0 ? view.defaults : view.presets[static_cast<size_t>(row - 1)].payload;
        for (const EqControl& control : view.controls)
            printf("%s %s\n", control.symbol.c_str(), Number(EqPresetPortValue(control, payload)).c_str());
        return 0;
    }
    fprintf(stderr, "odlflt_lv2_bundle: no plug-in %s with a preset %d\n", label.c_str(), row);
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--ports")
        return PrintPortValues(argv[2], atoi(argv[3]));
    if (argc != 3) {
        fprintf(stderr, "usage: odlflt_lv2_bundle DIR BINARY | --ports LABEL ROW\n");
        return 2;
    }
    const std::string dir = argv[1], binary = argv[2];
    const auto plugins = [](std::ostream& out, const std::string&) {
        WriteProject(out);
        for (int32_t i = 0; i < kEqPluginCount; ++i)
            WritePlugin(out, EqPluginAt(i));
    };
    const auto presets = [](std::ostream& out, const std::string&) {
        for (int32_t i = 0; i < kEqPluginCount; ++i)
            WritePresets(out, EqPluginAt(i));
    };
    const bool written = WriteFile(dir + "/manifest.ttl", WriteManifest, binary) &&
                         WriteFile(dir + "/odlflt.ttl", plugins, binary) &&
                         WriteFile(dir + "/presets.ttl", presets, binary);
    return written ? 0 : 1;
}
