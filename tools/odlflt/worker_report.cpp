#include "worker_report.h"

void WorkerReport::take(const char* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        char c = bytes[i];
        if (c == '\r' || c == '\n') {
            endSegment();
            segmentIsBar_ = c == '\r';
        } else {
            segment_ += c;
        }
    }
}

void WorkerReport::end()
{
    endSegment();
    segmentIsBar_ = false;
}

void WorkerReport::endSegment()
{
    if (segmentIsBar_) {
        int32_t percent = PercentOfBar(segment_);
        if (percent >= 0)
            percent_ = percent;
    } else if (!segment_.empty()) {
        lines_.push_back(segment_);
    }
    segment_.clear();
}

int32_t PercentOfBar(const std::string& drawn)
{
    size_t open = drawn.rfind(" [");
    size_t close = drawn.rfind("] ");
    if (open == std::string::npos || close == std::string::npos || close < open || drawn.back() != '%')
        return -1;
    for (size_t i = open + 2; i < close; ++i)
        if (drawn[i] != '#' && drawn[i] != '.')
            return -1;
    int32_t percent = 0;
    bool digits = false;
    for (size_t i = close + 2; i + 1 < drawn.size(); ++i) {
        if (drawn[i] >= '0' && drawn[i] <= '9') {
            percent = percent * 10 + (drawn[i] - '0');
            digits = true;
        } else if (drawn[i] != ' ' || digits) {
            return -1;
        }
    }
    return digits && percent <= 100 ? percent : -1;
}
