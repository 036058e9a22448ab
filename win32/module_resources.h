// Finding a module's resource table and the resources in it.
#pragma once

#include <windows.h>

#include "headless_resources.h"

namespace headless {

const HeadlessResourceTable* ResourceTableOf(HINSTANCE module);
const HeadlessDialogResource* FindDialogResource(HINSTANCE module, LPCSTR name);
const HeadlessBitmapResource* FindBitmapResource(HINSTANCE module, LPCSTR name);

// The bitmap that a .bmp file (or a packed DIB without the file header) describes, or null.
HBITMAP DecodeBitmap(const unsigned char* bytes, size_t size);

}  // namespace headless
