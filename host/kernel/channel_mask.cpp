#include "abi/host_kernel.h"

extern "C" {

// 0 the first channel, 1 the second, 2 both. A value the host never sets selects both too, so
// that no channel of the selection is silently skipped.
uint32_t ODLAPI OdChannelSelectToMask(uint32_t channelSelect)
{
    switch (channelSelect) {
    case 0:
        return 1;
    case 1:
        return 2;
    default:
        return 3;
    }
}

}  // extern "C"
