// The library's one progress record, whose address every progress call passes to the host.
#pragma once

#include "abi/progress_record.h"

// Zero at load; its contents are the host's but for the position word at byte 328.
extern ProgressRecord gProgressRecord;
