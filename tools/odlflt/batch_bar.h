// The one progress bar of a batch on standard error: how much of all the files is done.
#pragma once

#include <stdint.h>

#include <string>

class BatchBar {
public:
    // `shown`: whether to draw at all (a terminal, and no --quiet).
    BatchBar(bool shown, size_t files) : shown_(shown), files_(files) {}

    // Draws the bar when anything it shows has changed. `percent` is of the whole batch.
    void update(int32_t percent, size_t finished, size_t failed);
    // Prints a line of its own above the bar, and the bar again below it.
    void printLine(const std::string& line);
    // Takes the bar off the terminal.
    void clear();

private:
    void draw();

    bool shown_;
    size_t files_;
    int32_t percent_ = -1;
    size_t finished_ = 0;
    size_t failed_ = 0;
    size_t drawnWidth_ = 0;
};
