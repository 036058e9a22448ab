/*
 * Takes one OUT from temporary file to finished file and turns the outcome into an exit status or
 * an end by signal. WriteOutputFile holds the termination signals, then creates, fills and
 * commits, asking between the steps whether one has arrived.
 */
#include "output_writing.h"

#include <cstdio>

#include "termination_signals.h"
#include "tool_commands.h"

namespace {

int Fail(const std::string& message)
{
    std::fprintf(stderr, "odlflt: %s\n", message.c_str());
    return kExitFailure;
}

}  // namespace

void EndTerminated(const std::string& shownName, const char* stage)
{
    const int signal = CaughtTerminationSignal();
    std::fprintf(stderr, "odlflt: %s %s; %s not written\n", TerminationWord(signal), stage, shownName.c_str());
    EndBySignal(signal);
}

int WriteOutputFile(const std::string& shownName, OutputFile& output, const OutputWriter& write)
{
    std::string error;
    // Has to come before CreateTemporary: a signal acting at once could otherwise leave the
    // temporary file behind.
    HoldTerminationWhileWriting();
    if (TerminationRequested())
        EndTerminated(shownName, "before writing");
    if (!output.CreateTemporary(error))
        return Fail(error);
    const bool written = write(output.TemporaryPath(), error);
    // Asked before `written` is looked at, so a stopped write is reported as stopped, not failed.
    // EndTerminated does not return, so Abandon must come first.
    if (TerminationRequested()) {
        output.Abandon();
        EndTerminated(shownName, "while writing");
    }
    if (!written) {
        // The temporary file's name means nothing to the user: the error names OUT.
        const std::string& temporary = output.TemporaryPath();
        if (error.rfind(temporary, 0) == 0)
            error = shownName + error.substr(temporary.size());
        if (output.InTemporaryFolder())
            error += "; it is written from a complete copy in TMPDIR (" + OutputFile::TemporaryFolder() +
                     "): is TMPDIR full?";
        output.Abandon();
        return Fail(error);
    }
    if (!output.Commit(error)) {
        if (TerminationRequested())
            EndTerminated(shownName, "while writing");
        return Fail(error);
    }
    // OUT is already in place, so a signal this late changes neither the file nor the exit status.
    if (TerminationRequested())
        std::fprintf(stderr, "odlflt: note: %s after %s was complete: it is kept\n",
                     TerminationWord(CaughtTerminationSignal()), shownName.c_str());
    return kExitSuccess;
}
