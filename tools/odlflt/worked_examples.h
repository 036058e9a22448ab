// Three worked examples per process, shown by `odlflt help PROCESS` and in the README, where each
// comes with the response plot that `odlflt response` draws of it.
#pragma once

#include <string>
#include <vector>

struct WorkedExample {
    const char* process;
    const char* name;      // names the plot: docs/examples/NAME.svg
    const char* settings;  // the words after `-o OUT`, as typed
    const char* purpose;   // what it does, one line
};

std::vector<WorkedExample> WorkedExamples(const std::string& process);
