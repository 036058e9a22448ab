// odlflt params and odlflt help PROCESS: a process's controls from its parameter table, as text
// or as the README's Markdown table, and the worked examples.
#include <cstdio>

#include "parameter_text.h"
#include "base/parameter_table.h"
#include "tool_commands.h"
#include "worked_examples.h"
#include "plugin/process_parameters.h"

namespace {

// Each cell is already text, so the plain and the Markdown table differ only in layout.
struct ControlRow {
    std::string name, unit, range, defaultValue, meaning;
};

// Rows keep the order of the control table. The default passes through FormatParameterValue, so it
// reads as a user could type it, with a word where the value has one.
std::vector<ControlRow> Rows(const ParameterTable& table)
{
    std::vector<ControlRow> rows;
    for (uint32_t k = 0; k < table.controlCount; ++k) {
        const ParameterSpec& control = table.controls[k];
        rows.push_back({control.name, ParameterUnitName(control.unit), FormatParameterRange(control),
                        FormatParameterValue(control, control.defaultValue), control.meaning});
    }
    return rows;
}

// `column` picks the member to measure, so one function serves the padded columns. `heading` is
// the length of the column's title and the least width returned, which keeps the titles aligned
// when the cells are shorter or there are no rows.
size_t Widest(const std::vector<ControlRow>& rows, std::string ControlRow::*column, size_t heading)
{
    size_t widest = heading;
    for (const ControlRow& row : rows)
        widest = std::max(widest, (row.*column).size());
    return widest;
}

// The list of names is built from the tables themselves, so a new process appears in it without a
// change here. The caller returns the usage status as its own.
int UnknownProcess(const std::string& process)
{
    std::string names;
    for (int k = 0; k < PARAMETER_TABLE_COUNT; ++k)
        names += std::string(k ? ", " : "") + ParameterTableAt(k)->process;
    std::fprintf(stderr, "odlflt: no process '%s' (processes: %s)\n", process.c_str(), names.c_str());
    return kExitUsage;
}

}  // namespace

std::string ParameterTableText(const ParameterTable& table)
{
    const std::vector<ControlRow> rows = Rows(table);
    // The numbers 4, 4, 5 and 7 are the lengths of "name", "unit", "range" and "default" in the
    // heading line below: change a title and its number together. The casts are there because
    // "%-*s" takes its width as an int.
    const int name = static_cast<int>(Widest(rows, &ControlRow::name, 4));
    const int unit = static_cast<int>(Widest(rows, &ControlRow::unit, 4));
    const int range = static_cast<int>(Widest(rows, &ControlRow::range, 5));
    const int value = static_cast<int>(Widest(rows, &ControlRow::defaultValue, 7));
    std::string text;
    char line[512];
    std::snprintf(line, sizeof line, "%-*s  %-*s  %-*s  %-*s  %s\n", name, "name", unit, "unit", range, "range", value,
                  "default", "meaning");
    text += line;
    // The meaning comes last and is not padded, so its length affects no other column.
    for (const ControlRow& row : rows) {
        std::snprintf(line, sizeof line, "%-*s  %-*s  %-*s  %-*s  %s\n", name, row.name.c_str(), unit, row.unit.c_str(),
                      range, row.range.c_str(), value, row.defaultValue.c_str(), row.meaning.c_str());
        text += line;
    }
    return text;
}

// A table cell: a bar inside it would end the cell.
std::string Cell(const std::string& text)
{
    // This matters for choice controls, whose range joins the words with bars: "high-pass |
    // low-pass" would otherwise spread over two cells.
    std::string cell;
    for (char c : text)
        cell += c == '|' ? std::string("\\|") : std::string(1, c);
    return cell;
}

std::string ParameterTableMarkdown(const ParameterTable& table)
{
    // The second line is what makes Markdown read the first as a table heading. Both need as many
    // columns as the rows built below.
    std::string text = "| name | unit | range | default | meaning |\n|---|---|---|---|---|\n";
    for (const ControlRow& row : Rows(table))
        text += "| `" + row.name + "` | " + Cell(row.unit) + " | " + Cell(row.range) + " | " + Cell(row.defaultValue) +
                " | " + Cell(row.meaning) + " |\n";
    return text;
}

int RunParamsCommand(const ToolOptions& options)
{
    const ParameterTable* table = FindParameterTable(options.process.c_str());
    if (!table)
        return UnknownProcess(options.process);
    // Asking for names alone takes precedence over the Markdown option.
    if (options.namesOnly) {
        for (uint32_t k = 0; k < table->controlCount; ++k)
            std::printf("%s\n", table->controls[k].name);
        return kExitSuccess;
    }
    std::fputs((options.markdown ? ParameterTableMarkdown(*table) : ParameterTableText(*table)).c_str(), stdout);
    return kExitSuccess;
}

int RunProcessHelp(const ToolOptions& options)
{
    const ParameterTable* table = FindParameterTable(options.process.c_str());
    if (!table)
        return UnknownProcess(options.process);
    // The steps and spellings in this text are written out by hand and not taken from UnitForms or
    // GridText, so a change to what ParseParameterValue accepts has to be repeated here.
    std::printf("%s (%s)\n\n"
                "Set any control as NAME=VALUE after the options of run, taps, response, view,\n"
                "show or preset save, on top of --preset or --settings (or the defaults).\n"
                "Levels take dB in steps of 0.1 (-4.5, +6dB), frequencies whole hertz (1000,\n"
                "1k, 1000Hz), widths octaves in steps of 0.1 (1.5, 1.5oct); a value off that\n"
                "grid or out of range is refused, never rounded.\n\n",
                table->title, table->process);
    // Written with fputs, not as a printf format, so a percent sign in a control's meaning is
    // shown as it is.
    std::fputs(ParameterTableText(*table).c_str(), stdout);
    std::printf("\nExamples:\n");
    // Each example's settings are placed at the end of a complete run command, so they have to be
    // in the form the command line takes.
    for (const WorkedExample& example : WorkedExamples(table->process))
        std::printf("  %s\n    odlflt run %s in.wav -o out.wav %s\n", example.purpose, table->process,
                    example.settings);
    std::printf("\nodlflt show %s [settings] --rate HZ shows what a run at that rate uses.\n", table->process);
    return kExitSuccess;
}
