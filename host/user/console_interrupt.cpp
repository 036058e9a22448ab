#include "console_interrupt.h"

#include <windows.h>

#if defined(_WIN32)

namespace {

volatile LONG gInterruptPending = 0;
int gCatchDepth = 0;

// Runs on a thread of the console's own; only the flag is shared.
BOOL WINAPI OnConsoleControl(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    InterlockedExchange(&gInterruptPending, 1);
    return TRUE;
}

void InstallHandler()
{
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

void RemoveHandler()
{
    SetConsoleCtrlHandler(OnConsoleControl, FALSE);
}

}  // namespace

bool TakeConsoleInterrupt()
{
    return InterlockedExchange(&gInterruptPending, 0) != 0;
}

#else

#include <signal.h>

namespace {

volatile sig_atomic_t gInterruptPending = 0;
int gCatchDepth = 0;
struct sigaction gPreviousAction;

void OnInterrupt(int)
{
    gInterruptPending = 1;
}

void InstallHandler()
{
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &gPreviousAction);
}

void RemoveHandler()
{
    sigaction(SIGINT, &gPreviousAction, nullptr);
}

}  // namespace

bool TakeConsoleInterrupt()
{
    const bool pending = gInterruptPending != 0;
    gInterruptPending = 0;
    return pending;
}

#endif

void CatchConsoleInterrupt()
{
    if (gCatchDepth++ != 0)
        return;
    TakeConsoleInterrupt();  // a Ctrl-C of an earlier phase must not cancel this one
    InstallHandler();
}

void ReleaseConsoleInterrupt()
{
    if (gCatchDepth == 0)
        return;
    if (--gCatchDepth == 0)
        RemoveHandler();
}
