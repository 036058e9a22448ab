#include "termination_signals.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

namespace {

volatile sig_atomic_t gCaught = 0;

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

void OnTermination(int signal)
{
    if (gCaught == 0)
        gCaught = signal;
    // A process's progress display cancels on SIGINT while it runs; the others are passed on as
    // one, so that terminate and hang-up cancel the filtering as promptly.
    if (signal != SIGINT)
        kill(getpid(), SIGINT);
}

}  // namespace

void CatchTerminationSignals()
{
    struct sigaction action = {};
    action.sa_handler = OnTermination;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read or an open that waits (a pipe) returns, and the run sees the signal.
    action.sa_flags = 0;
    for (int signal : kSignals)
        sigaction(signal, &action, nullptr);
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
