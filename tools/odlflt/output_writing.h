// OUT written the one way every command that makes a file writes it (run, view, response): into
// its temporary file beside it and then put in place by OutputFile, with the termination signals
// held meanwhile, so that a failed or stopped write leaves OUT as it was and no temporary file.
#pragma once

#include <functional>
#include <string>

#include "output_file.h"

// Fills the file at `path` with OUT's bytes. False with a one-line error.
using OutputWriter = std::function<bool(const std::string& path, std::string& error)>;

// Writes the prepared `output` through `write` and puts it in place. A termination signal from
// here on stops the write: its temporary file goes and the program ends by that signal. Says
// any failure in one line (naming OUT as `shownName`, never the temporary file) and answers the
// exit status.
int WriteOutputFile(const std::string& shownName, OutputFile& output, const OutputWriter& write);

// A termination signal before OUT was complete: one line, and the program ends by it.
[[noreturn]] void EndTerminated(const std::string& shownName, const char* stage);
