// The LV2 plug-in in jalv, a host that lends a worker thread, on a JACK server of its own with
// the dummy driver: controls changed while it runs are designed on the worker, and the latency
// and status outputs follow the filter that plays (read with jalv's "monitors" command).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "host_runs.h"
#include "interactive_program.h"
#include "tool_process.h"

namespace {

// Seconds a step of jalv or its JACK server may take on a busy machine before it counts as stuck.
constexpr double kStepSeconds = 60.0;

// Asks jalv for its output controls (its "monitors" command) until they read `latency` and
// `status`, for at most kStepSeconds: an answer may be slow in coming, as long as it comes in that time.
bool Reports(InteractiveProgram& host, int latency, int status)
{
    const std::string wanted =
        "latency = " + std::to_string(latency) + ".000000\nstatus = " + std::to_string(status) + ".000000";
    for (const double end = MonotonicSeconds() + kStepSeconds; MonotonicSeconds() < end;) {
        const size_t from = host.output.size();
        EXPECT_TRUE(host.Send("monitors"));
        const size_t at = host.WaitFor("status = ", from, end - MonotonicSeconds());
        if (at == std::string::npos)
            return false;
        if (host.WaitFor("\n", at, end - MonotonicSeconds()) != std::string::npos &&
            host.output.find(wanted, from) != std::string::npos)
            return true;
    }
    return false;
}

TEST(Jalv, DesignsChangesOnItsWorkerAndReportsLatencyAndStatus)
{
    const std::string jackd = FindProgram("jackd"), jalv = FindProgram("jalv"), lsp = FindProgram("jack_lsp");
    if (jackd.empty() || jalv.empty() || lsp.empty())
        GTEST_SKIP() << "jalv and jackd (jackd2) are not installed";
    const std::string server = "odlflt_test_" + std::to_string(getpid());
    setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
    setenv("JACK_DEFAULT_SERVER", server.c_str(), 1);
    setenv("LV2_PATH", ODL_LV2_PATH, 1);
    unsetenv("LD_PRELOAD");  // what another suite preloaded is for the plug-in's host alone
    InteractiveProgram jack(jackd, {"-n", server, "-d", "dummy", "-r", "48000", "-p", "256"});
    ASSERT_TRUE(jack.Started());
    bool up = false;
    for (const double end = MonotonicSeconds() + kStepSeconds; !up && MonotonicSeconds() < end;)
        up = RunProgram(lsp, {"-s", server}).exitStatus == 0;
    ASSERT_TRUE(up) << "the JACK server did not start: " << jack.output;

    // An instrumented plug-in needs the sanitizers' runtime in its host.
    if (*ODL_HOST_PRELOAD) {
        setenv("LD_PRELOAD", ODL_HOST_PRELOAD, 1);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    }
    // jalv's output is a pipe here: stdbuf has it written line by line, as on a terminal.
    InteractiveProgram host(FindProgram("stdbuf"),
                            {"-oL", jalv, "-n", server + "_eq", "urn:odlflt:lv2:graphic_stereo"});
    ASSERT_TRUE(host.Started());
    // The defaults: a flat Graphic EQ, refused.
    EXPECT_TRUE(Reports(host, 0, 30)) << host.output;
    const EqProcessView& view = EqProcessViewOf(EqProcess::Graphic);
    std::string band;  // the 1 kHz band: payload word 6
    for (const EqControl& control : view.controls)
        if (control.word == 6)
            band = control.symbol;
    EXPECT_TRUE(host.Send(band + " = 6"));
    EXPECT_TRUE(Reports(host, 999, 0)) << host.output;  // medium accuracy: 1000 taps
    EXPECT_TRUE(host.Send(band + " = 0"));
    EXPECT_TRUE(Reports(host, 0, 30)) << host.output;
}

}  // namespace
