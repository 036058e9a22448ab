#include "termination_signals.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

volatile sig_atomic_t gCaught = 0;
volatile sig_atomic_t gWriting = 0;
// OUT's name, kept where the handler can reach it without allocating.
char gOutput[4096] = "";

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

void WriteText(const char* text)
{
    const ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

void OnTermination(int signal)
{
    if (gCaught == 0)
        gCaught = signal;
    if (gWriting)
        return;
    WriteText("odlflt: ");
    WriteText(TerminationWord(signal));
    WriteText("; ");
    WriteText(gOutput);
    WriteText(" not written\n");
    // Delivered again once the handler returns (it is blocked until then), now to end the run.
    ::signal(signal, SIG_DFL);
    raise(signal);
}

}  // namespace

void CatchTerminationSignals(const std::string& output)
{
    std::strncpy(gOutput, output.c_str(), sizeof gOutput - 1);
    gWriting = 0;
    struct sigaction action = {};
    action.sa_handler = OnTermination;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        sigaddset(&action.sa_mask, signal);
    // No SA_RESTART: an open or a write that waits (a pipe nobody reads) returns, and the
    // write sees the signal.
    action.sa_flags = 0;
    for (int signal : kSignals)
        sigaction(signal, &action, nullptr);
}

void HoldTerminationWhileWriting()
{
    gWriting = 1;
}

int CaughtTerminationSignal()
{
    return gCaught;
}

bool TerminationRequested()
{
    return gCaught != 0;
}

const char* TerminationWord(int signal)
{
    switch (signal) {
    case SIGINT:
        return "interrupted";
    case SIGTERM:
        return "terminated";
    case SIGHUP:
        return "hung up";
    default:
        return "stopped by a signal";
    }
}

void EndBySignal(int signal)
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    std::_Exit(128 + signal);
}
