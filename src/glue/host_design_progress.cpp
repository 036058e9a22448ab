#include "host_design_progress.h"

#include "design/design_progress.h"
#include "abi/host_user.h"
#include "plugin_progress.h"

namespace {

void Open(const char* title, int32_t total)
{
    ProgressInitEx(0, &gProgressRecord, title, total);
}

bool Update(int32_t position)
{
    return ProgressUpdateEx(&gProgressRecord, 0, position, 1) != 0;
}

void End()
{
    ProgressEnd(&gProgressRecord);
}

void KeepPosition(int32_t position)
{
    gProgressRecord.lastPosition = position;
}

const DesignProgress kHostDesignProgress = {Open, Update, End, KeepPosition};

}  // namespace

void BindHostDesignProgress()
{
    BindDesignProgress(&kHostDesignProgress);
}
