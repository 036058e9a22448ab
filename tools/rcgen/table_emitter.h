// Writes the C++ source that defines a module's headless resource table.
#pragma once

#include <ostream>

#include "resource_model.h"

namespace rcgen {

void EmitTable(const ResourceScript& script, const std::string& scriptName, std::ostream& out);

}  // namespace rcgen
