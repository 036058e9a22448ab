#include "design_progress.h"

namespace {

const DesignProgress* gBound = nullptr;

}  // namespace

void BindDesignProgress(const DesignProgress* progress)
{
    gBound = progress;
}

void OpenDesignProgress(const char* title, int32_t total)
{
    if (gBound)
        gBound->open(title, total);
}

bool ReportDesignProgress(int32_t position)
{
    return !gBound || gBound->update(position);
}

void EndDesignProgress()
{
    if (gBound)
        gBound->end();
}

void KeepDesignPosition(int32_t position)
{
    if (gBound)
        gBound->keepPosition(position);
}
