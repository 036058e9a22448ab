// The memory of a sound's samples: a store of 16-bit values, on disk once it is long.
#pragma once

#include "value_store.h"

namespace odl_kernel {

using SampleStore = odl_store::ValueStore<int16_t>;

}  // namespace odl_kernel
