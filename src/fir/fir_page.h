// What the Parametric and Graphic pages share: the host's preset messages are answered in the
// same order of steps, over each page's own payload, controls and filter.
#pragma once

#include <stdint.h>
#include <windows.h>

#include "abi/edit_context.h"

struct FirPage {
    INT_PTR (*initDialog)(HWND dialog);
    INT_PTR (*command)(HWND dialog, WPARAM wParam);
    INT_PTR (*verticalScroll)(HWND dialog, WPARAM wParam, LPARAM lParam);
    // Built-in preset `index` into the payload and its name into the request; the fetch's answer.
    int32_t (*fetchPreset)(HWND dialog, int16_t index);
    void (*readFields)(HWND dialog);
    void (*showFields)(HWND dialog);
    int32_t (*normalise)(HWND dialog);
    // The page's filter over `preview`, its progress display owned by the dialog; the pipeline's
    // result as the preview is to judge it.
    int32_t (*runPreview)(EditContext* preview, HWND dialog);
};

// The dialog procedure of `page`: no message is handled before the host has set the request.
INT_PTR FirPageMessage(const FirPage& page, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
