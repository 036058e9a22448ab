// The form in which a module carries its resources natively.
//
// The resource compiler's headless back end (tools/rcgen) turns a resource script into one
// exported table per module. The headless layer finds it by looking up
// ODL_HEADLESS_RESOURCE_SYMBOL with dlsym in the module handle that a resource call names.
#pragma once

#include <stddef.h>
#include <stdint.h>

#define ODL_HEADLESS_RESOURCE_SYMBOL "OdHeadlessResourceTable"
#define ODL_HEADLESS_RESOURCE_VERSION 1u

#ifdef __cplusplus
extern "C" {
#endif

typedef struct HeadlessStringResource {
    uint32_t id;
    const char* text;
} HeadlessStringResource;

// One control of a dialog template; position and size in dialog units.
typedef struct HeadlessDialogControl {
    int32_t id;
    const char* className;
    const char* text;
    int16_t x, y, width, height;
    uint32_t style;
    uint32_t exStyle;
} HeadlessDialogControl;

typedef struct HeadlessDialogResource {
    uint32_t id;
    const char* caption;
    uint32_t style;
    uint32_t exStyle;
    int16_t x, y, width, height;
    uint16_t pointSize;    // 0: no FONT statement
    const char* faceName;  // null without a FONT statement
    uint32_t controlCount;
    const HeadlessDialogControl* controls;
} HeadlessDialogResource;

// A bitmap as the .bmp file bytes, file header included.
typedef struct HeadlessBitmapResource {
    uint32_t id;
    const unsigned char* fileBytes;
    size_t fileSize;
} HeadlessBitmapResource;

typedef struct HeadlessResourceTable {
    uint32_t version;  // ODL_HEADLESS_RESOURCE_VERSION
    uint32_t stringCount;
    const HeadlessStringResource* strings;
    uint32_t dialogCount;
    const HeadlessDialogResource* dialogs;
    uint32_t bitmapCount;
    const HeadlessBitmapResource* bitmaps;
} HeadlessResourceTable;

#ifdef __cplusplus
}
#endif
