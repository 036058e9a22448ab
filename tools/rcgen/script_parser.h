// Reads the statements of a preprocessed resource script: STRINGTABLE, BITMAP and DIALOG or
// DIALOGEX with STYLE, EXSTYLE, CAPTION, FONT and CONTROL statements. Numbers may be written
// as integer expressions over the script's macros.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "preprocessor.h"
#include "resource_model.h"

namespace rcgen {

ResourceScript ParseScript(const std::vector<SourceLine>& lines, const std::map<std::string, std::string>& macros);

}  // namespace rcgen
