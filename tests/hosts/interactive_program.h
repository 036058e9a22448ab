// A host program the tests talk to while it runs: its standard input and output (errors too) on
// pipes, read with a bounded wait, and the whole process group ended when the test is done.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Seconds on a monotonic clock.
double MonotonicSeconds();

class InteractiveProgram {
public:
    InteractiveProgram(const std::string& program, const std::vector<std::string>& args);
    ~InteractiveProgram();
    InteractiveProgram(const InteractiveProgram&) = delete;
    InteractiveProgram& operator=(const InteractiveProgram&) = delete;

    bool Started() const { return pid_ > 0; }
    // Ends the program's process group now (it is ended on destruction otherwise).
    void Stop();

    // Writes `line` and a line end to the program's input; false when it cannot.
    bool Send(const std::string& line);

    // Reads until `output` from `from` on holds `text`, for at most `seconds`: the position after
    // it, or npos.
    size_t WaitFor(const std::string& text, size_t from, double seconds);

    std::string output;

private:
    pid_t pid_ = -1;
    int input_ = -1, output_ = -1;
};
