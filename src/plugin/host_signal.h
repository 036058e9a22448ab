// The host's signal library ODLSIG32, declared as the plug-in calls it.
#pragma once

#include "odl_abi.h"

#if defined(ODLSIG32_BUILD)
#define ODLSIG_API ODL_DLL_EXPORT
#else
#define ODLSIG_API ODL_DLL_IMPORT
#endif
