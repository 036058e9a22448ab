// Three worked examples per process, shown by `odlflt help PROCESS` and in the README, where
// example k of a process comes with its response plot, docs/examples/PROCESS-k.svg, drawn by
// scripts/example_plots.sh.
#pragma once

#include <string>
#include <vector>

struct WorkedExample {
    const char* process;
    const char* settings;  // the words after `-o OUT`, as typed
    const char* purpose;   // what it does, one line
};

std::vector<WorkedExample> WorkedExamples(const std::string& process);
