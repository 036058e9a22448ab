#include "plugin_descriptor.h"

extern "C" intptr_t ODLAPI OndrelPlugIn(int32_t code, intptr_t arg, intptr_t third, intptr_t fourth)
{
    return -1;
}
