// What a batch worker writes on its standard error, read back by the batch: the worker's own
// progress bar (drawn line over line, each draw beginning with a carriage return) tells how far
// it is; every other line is a message, the reason of a failure among them.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

class WorkerReport {
public:
    // Takes the next bytes of the stream.
    void take(const char* bytes, size_t count);
    // The stream has ended: an unfinished last line counts as a line.
    void end();

    // The percentage of the worker's latest bar, 0 before the first.
    int32_t percent() const { return percent_; }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    void endSegment();

    std::string segment_;
    bool segmentIsBar_ = false;
    int32_t percent_ = 0;
    std::vector<std::string> lines_;
};

// The percentage at the end of one drawn bar ("Title [##....]  40%"); -1 when the text is none.
int32_t PercentOfBar(const std::string& drawn);
