#include "typed_settings.h"

#include <ctype.h>
#include <string.h>

#include <algorithm>

#include "parameter_text.h"
#include "plugin/process_parameters.h"

namespace {

bool IsNameCharacter(char c)
{
    return isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
}

size_t EditDistance(const std::string& a, const std::string& b)
{
    std::vector<size_t> previous(b.size() + 1), current(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t substitution = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
        }
        std::swap(previous, current);
    }
    return previous[b.size()];
}

std::string Lower(const std::string& text)
{
    std::string lower = text;
    for (char& c : lower)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string UnknownControl(const ParameterTable& table, const std::string& name)
{
    std::string error = table.process + std::string(" has no control '") + name + "'";
    const std::vector<std::string> nearest = NearestNames(table, name);
    for (size_t k = 0; k < nearest.size(); ++k)
        error += (k == 0 ? " (nearest: " : ", ") + nearest[k];
    if (!nearest.empty())
        error += ")";
    return error + "; odlflt params " + table.process + " lists them all";
}

std::string KnownProcesses()
{
    std::string names;
    for (int k = 0; k < PARAMETER_TABLE_COUNT; ++k)
        names += std::string(k ? ", " : "") + ParameterTableAt(k)->process;
    return names;
}

}  // namespace

bool LooksLikeAssignment(const std::string& word)
{
    const size_t equals = word.find('=');
    if (equals == 0 || equals == std::string::npos)
        return false;
    return std::all_of(word.begin(), word.begin() + static_cast<long>(equals), IsNameCharacter);
}

std::vector<std::string> NearestNames(const ParameterTable& table, const std::string& name)
{
    std::vector<std::pair<size_t, std::string>> scored;
    const size_t farthest = std::max<size_t>(2, name.size() / 3);
    for (uint32_t k = 0; k < table.controlCount; ++k) {
        const std::string candidate = table.controls[k].name;
        const size_t distance = EditDistance(name, candidate);
        // A name of its own that the candidate begins with ("band1" for "band1.gain") is near too.
        const bool prefix = candidate.rfind(name, 0) == 0 || name.rfind(candidate, 0) == 0;
        if (distance <= farthest || prefix)
            scored.emplace_back(prefix ? std::min(distance, farthest) : distance, candidate);
    }
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> nearest;
    for (size_t k = 0; k < scored.size() && k < 3; ++k)
        nearest.push_back(scored[k].second);
    return nearest;
}

bool ParseAssignments(const std::string& process, const std::vector<std::string>& words,
                      std::vector<ParameterAssignment>& assignments, std::string& error)
{
    if (words.empty())
        return true;
    const ParameterTable* table = FindParameterTable(process.c_str());
    if (!table) {
        error = "'" + process + "' has no controls to set by name (processes: " + KnownProcesses() + ")";
        return false;
    }
    for (const std::string& word : words) {
        const size_t equals = word.find('=');
        const std::string name = Lower(word.substr(0, equals));
        const ParameterSpec* control = FindParameter(*table, name.c_str());
        if (!control) {
            error = UnknownControl(*table, word.substr(0, equals));
            return false;
        }
        for (const ParameterAssignment& earlier : assignments) {
            if (earlier.control == control) {
                error = name + " is set twice; give each control once";
                return false;
            }
        }
        ParameterAssignment assignment;
        assignment.control = control;
        if (!ParseParameterValue(*control, word.substr(equals + 1), &assignment.value, error))
            return false;
        assignments.push_back(assignment);
    }
    return true;
}

void ApplyAssignments(const std::vector<ParameterAssignment>& assignments, std::vector<uint8_t>& payload)
{
    for (const ParameterAssignment& assignment : assignments) {
        const size_t offset = size_t{assignment.control->payloadWord} * 4;
        if (offset + 4 > payload.size())
            continue;
        const uint32_t word = static_cast<uint32_t>(assignment.value);
        memcpy(payload.data() + offset, &word, 4);
    }
}
