/*
 * Finds controls and their words by linear search, the first match winning, and reads or writes a
 * control's value at its payloadWord index in the record. Values and indexes are not range-checked
 * here, so callers must pass a record large enough for the table.
 */
#include "parameter_table.h"

#include <string.h>

const ParameterSpec* FindParameter(const ParameterTable& table, const char* name)
{
    for (uint32_t k = 0; k < table.controlCount; ++k)
        if (strcmp(table.controls[k].name, name) == 0)
            return &table.controls[k];
    return nullptr;
}

bool FindParameterWord(const ParameterSpec& control, const char* word, int32_t* value)
{
    for (uint32_t k = 0; k < control.wordCount; ++k) {
        if (strcmp(control.words[k].word, word) == 0) {
            *value = control.words[k].value;
            return true;
        }
    }
    // *value keeps what the caller had in it.
    return false;
}

const char* ParameterWordFor(const ParameterSpec& control, int32_t value)
{
    for (uint32_t k = 0; k < control.wordCount; ++k)
        if (control.words[k].value == value)
            return control.words[k].word;
    return nullptr;
}

void FillParameterDefaults(const ParameterTable& table, uint32_t* payload)
{
    for (uint32_t k = 0; k < table.controlCount; ++k)
        WriteParameter(table.controls[k], table.controls[k].defaultValue, payload);
}

int32_t ReadParameter(const ParameterSpec& control, const uint32_t* payload)
{
    return static_cast<int32_t>(payload[control.payloadWord]);
}

void WriteParameter(const ParameterSpec& control, int32_t value, uint32_t* payload)
{
    // A negative value wraps modulo 2^32: -60 is stored as 4294967236, which ReadParameter's cast
    // turns back into -60.
    payload[control.payloadWord] = static_cast<uint32_t>(value);
}
