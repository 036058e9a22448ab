// The Paragraphic EQ's page in the host's preset dialog (template 8): the controls kept in step
// with the settings payload, the host's preset messages, the preview, and the response view fed
// with what to draw.
#pragma once

#include <stdint.h>

#include <windows.h>

struct ParagraphicSettings;

#define PARAGRAPHIC_TITLE "Paragraphic EQ"

INT_PTR CALLBACK ParagraphicDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Shows the field of control `id` in its controls (and, but for the two output levels, hands the
// settings to the response view). 1 for a control of the page's table, 0 for any other id.
int32_t ParagraphicShowControl(HWND dialog, const ParagraphicSettings* settings, int32_t id);
// Reads control `id` into its field, unnormalised; an edit text that is not a number leaves the
// field as it was. 1 for a control of the page's table, 0 for any other id.
int32_t ParagraphicReadControl(HWND dialog, ParagraphicSettings* settings, int32_t id);
