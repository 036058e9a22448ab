#include "progress_bar.h"

#include <stdio.h>
#include <string.h>

#if defined(_WIN32)
#include <io.h>
#define OdIsTerminal(file) _isatty(_fileno(file))
#else
#include <unistd.h>
#define OdIsTerminal(file) isatty(fileno(file))
#endif

namespace {

int32_t gBarMode = OD_PROGRESS_BAR_AUTO;
constexpr int kBarWidth = 30;

}  // namespace

void SetProgressBarMode(int32_t mode)
{
    gBarMode = mode;
}

bool ProgressBarWanted()
{
    if (gBarMode == OD_PROGRESS_BAR_ALWAYS)
        return true;
    if (gBarMode == OD_PROGRESS_BAR_NEVER)
        return false;
    return OdIsTerminal(stderr) != 0;
}

int32_t ProgressPercent(int32_t position, int32_t total)
{
    if (total <= 0 || position <= 0)
        return 0;
    if (position >= total)
        return 100;
    return static_cast<int32_t>(static_cast<int64_t>(position) * 100 / total);
}

void DrawProgressBar(const char* title, int32_t position, int32_t total)
{
    if (total <= 0) {
        fprintf(stderr, "\r%s", title);
    } else {
        const int32_t percent = ProgressPercent(position, total);
        char bar[kBarWidth + 1];
        const int filled = percent * kBarWidth / 100;
        memset(bar, '#', filled);
        memset(bar + filled, '.', kBarWidth - filled);
        bar[kBarWidth] = '\0';
        fprintf(stderr, "\r%s [%s] %3d%%", title, bar, static_cast<int>(percent));
    }
    fflush(stderr);
}

void FinishProgressBar()
{
    fputc('\n', stderr);
    fflush(stderr);
}

extern "C" ODLUSR_API void ODLAPI OdUi_SetProgressBarMode(int32_t mode)
{
    SetProgressBarMode(mode);
}
