/*
 * Runs a child program through a pair of pipes, so that a caller can send it lines and wait for
 * text in its replies. The constructor forks and connects the pipes, WaitFor gathers what arrives
 * in `output`, and Stop ends the child and reaps it.
 */
#include "interactive_program.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

// Waits up to `seconds` for the child to end.
bool Reaped(pid_t pid, double seconds)
{
    int status;
    for (const double end = MonotonicSeconds() + seconds; MonotonicSeconds() < end;) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return true;
        // With no descriptors, poll is just a 20 ms sleep between checks.
        poll(nullptr, 0, 20);
    }
    return false;
}

}  // namespace

double MonotonicSeconds()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

InteractiveProgram::InteractiveProgram(const std::string& program, const std::vector<std::string>& args)
{
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0)
        return;
    pid_ = fork();
    if (pid_ == 0) {
        // A process group of its own lets Stop signal the child together with any processes it
        // started.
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
        // Reached only when execv fails; _exit skips the exit handlers copied from the parent.
        _exit(127);
    }
    close(in[0]);
    // While the parent held this end open, reading could never report end of file.
    close(out[1]);
    input_ = in[1];
    output_ = out[0];
    fcntl(output_, F_SETFL, O_NONBLOCK);
}

InteractiveProgram::~InteractiveProgram()
{
    Stop();
    close(input_);
    close(output_);
}

void InteractiveProgram::Stop()
{
    if (pid_ <= 0)
        return;
    kill(-pid_, SIGTERM);
    if (!Reaped(pid_, 5.0)) {
        kill(-pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    // Makes a second Stop, such as the destructor's, do nothing.
    pid_ = -1;
}

bool InteractiveProgram::Send(const std::string& line)
{
    const std::string text = line + "\n";
    return write(input_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

size_t InteractiveProgram::WaitFor(const std::string& text, size_t from, double seconds)
{
    const double end = MonotonicSeconds() + seconds;
    for (;;) {
        // Searching before reading finds text that is already buffered. The answer lies just past
        // the match, ready to serve as the next `from`.
        const size_t found = output.find(text, from);
        if (found != std::string::npos)
            return found + text.size();
        const double left = end - MonotonicSeconds();
        if (left <= 0.0)
            return std::string::npos;
        pollfd ready{output_, POLLIN, 0};
        // Adding 1 rounds up: with 0.4 ms left the timeout is 1, not a busy loop of zeros.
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
