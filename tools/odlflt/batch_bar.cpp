#include "batch_bar.h"

#include <algorithm>
#include <cstdio>

namespace {

// As wide as the bar of a single run.
constexpr int kBarWidth = 30;

}  // namespace

void BatchBar::Update(int32_t percent, size_t finished, size_t failed)
{
    if (percent == percent_ && finished == finished_ && failed == failed_)
        return;
    percent_ = percent;
    finished_ = finished;
    failed_ = failed;
    Draw();
}

void BatchBar::PrintLine(const std::string& line)
{
    Clear();
    std::fprintf(stderr, "%s\n", line.c_str());
    if (percent_ >= 0)
        Draw();
    std::fflush(stderr);
}

void BatchBar::Clear()
{
    if (!shown_ || drawnWidth_ == 0)
        return;
    std::fprintf(stderr, "\r%*s\r", static_cast<int>(drawnWidth_), "");
    std::fflush(stderr);
    drawnWidth_ = 0;
}

void BatchBar::Draw()
{
    if (!shown_)
        return;
    std::string bar(kBarWidth, '.');
    bar.replace(0, static_cast<size_t>(percent_ * kBarWidth / 100), static_cast<size_t>(percent_ * kBarWidth / 100),
                '#');
    char percent[8];
    std::snprintf(percent, sizeof percent, "%3d%%", static_cast<int>(percent_));
    std::string text = "\rodlflt [" + bar + "] " + percent + "  " + std::to_string(finished_) + " of " +
                       std::to_string(files_) + " files";
    if (failed_ > 0)
        text += ", " + std::to_string(failed_) + " failed";
    size_t width = text.size() - 1;
    if (width < drawnWidth_)
        text += std::string(drawnWidth_ - width, ' ');
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
    drawnWidth_ = std::max(width, drawnWidth_);
}
