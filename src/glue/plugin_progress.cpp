#include "plugin_progress.h"

ProgressRecord gProgressRecord;
