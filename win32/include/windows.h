// <windows.h> of the headless layer: the part of the Win32 API that the plug-in and the stand-in
// host use, on in-memory windows and pixel surfaces. Only non-Windows builds see this header.
#pragma once

#include <string.h>

#include "win32_types.h"
#include "win32_kernel.h"
#include "win32_gdi.h"
#include "win32_user.h"
