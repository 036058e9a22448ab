// Built-in preset rows as the three processes keep them: an optional name beside the settings.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

// `name` into `out` of `capacity` bytes, cut to fit with its terminator; nothing for no room.
inline void CopyPresetName(const char* name, char* out, size_t capacity)
{
    if (capacity == 0)
        return;
    strncpy(out, name, capacity - 1);
    out[capacity - 1] = '\0';
}

// Row `index` of `rows`: its values into `payload` and, when it has a name, the name into `name`
// (at most `capacity` bytes with the terminator). False, changing nothing, for an index out of
// range.
template <typename Row, int Count, typename Settings>
bool FetchPresetRow(const Row (&rows)[Count], int32_t index, Settings* payload, char* name, size_t capacity)
{
    if (index < 0 || index >= Count)
        return false;
    const Row& row = rows[index];
    if (row.name)
        CopyPresetName(row.name, name, capacity);
    *payload = row.settings;
    return true;
}
