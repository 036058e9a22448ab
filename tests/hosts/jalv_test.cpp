// The LV2 plug-in in jalv, a host that lends a worker thread, on a JACK server of its own with
// the dummy driver: controls changed while it runs are designed on the worker, and the latency
// and status outputs follow the filter that plays (read with jalv's "monitors" command).
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "host_runs.h"
#include "tool_process.h"

namespace {

double Now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// A program started with a pipe to its standard input and one from its output (errors too),
// ended with its process group when the test is done with it.
class Interactive {
public:
    Interactive(const std::string& program, const std::vector<std::string>& args)
    {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            setpgid(0, 0);
            dup2(in[0], 0);
            dup2(out[1], 1);
            dup2(out[1], 2);
            close(in[1]);
            close(out[0]);
            std::vector<char*> argv = {const_cast<char*>(program.c_str())};
            for (const std::string& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        input_ = in[1];
        output_ = out[0];
        fcntl(output_, F_SETFL, O_NONBLOCK);
    }

    ~Interactive()
    {
        if (pid_ > 0) {
            kill(-pid_, SIGTERM);
            int status;
            if (!WaitExit(&status, 5.0)) {
                kill(-pid_, SIGKILL);
                waitpid(pid_, &status, 0);
            }
        }
        close(input_);
        close(output_);
    }

    bool Started() const { return pid_ > 0; }

    void Send(const std::string& line)
    {
        const std::string text = line + "\n";
        ASSERT_EQ(write(input_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

    // Reads until the output from `from` on holds `text`, for at most `seconds`: the position
    // after it, or npos.
    size_t WaitFor(const std::string& text, size_t from, double seconds)
    {
        const double end = Now() + seconds;
        for (;;) {
            const size_t found = output.find(text, from);
            if (found != std::string::npos)
                return found + text.size();
            const double left = end - Now();
            if (left <= 0.0)
                return std::string::npos;
            pollfd ready{output_, POLLIN, 0};
            if (poll(&ready, 1, static_cast<int>(left * 1000) + 1) > 0) {
                char buffer[4096];
                const ssize_t got = read(output_, buffer, sizeof buffer);
                if (got > 0)
                    output.append(buffer, static_cast<size_t>(got));
                else if (got == 0 || errno != EAGAIN)
                    return std::string::npos;  // the program ended
            }
        }
    }

    std::string output;

private:
    bool WaitExit(int* status, double seconds)
    {
        const double end = Now() + seconds;
        while (Now() < end) {
            if (waitpid(pid_, status, WNOHANG) == pid_)
                return true;
            pollfd none{-1, 0, 0};
            poll(&none, 0, 20);
        }
        return false;
    }

    pid_t pid_ = -1;
    int input_ = -1, output_ = -1;
};

// Asks jalv for its output controls (its "monitors" command) until they read `latency` and
// `status`, for at most 20 seconds.
bool Reports(Interactive& host, int latency, int status)
{
    const std::string wanted =
        "latency = " + std::to_string(latency) + ".000000\nstatus = " + std::to_string(status) + ".000000";
    for (const double end = Now() + 20.0; Now() < end;) {
        const size_t from = host.output.size();
        host.Send("monitors");
        const size_t at = host.WaitFor("status = ", from, 5.0);
        if (at == std::string::npos)
            return false;
        if (host.WaitFor("\n", at, 5.0) != std::string::npos && host.output.find(wanted, from) != std::string::npos)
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
    Interactive jack(jackd, {"-n", server, "-d", "dummy", "-r", "48000", "-p", "256"});
    ASSERT_TRUE(jack.Started());
    bool up = false;
    for (const double end = Now() + 20.0; !up && Now() < end;)
        up = RunProgram(lsp, {"-s", server}).exitStatus == 0;
    ASSERT_TRUE(up) << "the JACK server did not start: " << jack.output;

    // An instrumented plug-in needs the sanitizers' runtime in its host.
    if (*ODL_HOST_PRELOAD) {
        setenv("LD_PRELOAD", ODL_HOST_PRELOAD, 1);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    }
    // jalv's output is a pipe here: stdbuf has it written line by line, as on a terminal.
    Interactive host(FindProgram("stdbuf"), {"-oL", jalv, "-n", server + "_eq", "urn:odlflt:lv2:graphic_stereo"});
    ASSERT_TRUE(host.Started());
    // The defaults: a flat Graphic EQ, refused.
    EXPECT_TRUE(Reports(host, 0, 30)) << host.output;
    const EqProcessView& view = EqProcessViewOf(EqProcess::Graphic);
    std::string band;  // the 1 kHz band: payload word 6
    for (const EqControl& control : view.controls)
        if (control.word == 6)
            band = control.symbol;
    host.Send(band + " = 6");
    EXPECT_TRUE(Reports(host, 999, 0)) << host.output;  // medium accuracy: 1000 taps
    host.Send(band + " = 0");
    EXPECT_TRUE(Reports(host, 0, 30)) << host.output;
}

}  // namespace
