// The response sketch of the Paragraphic dialog: control 800, an OdStatic whose window procedure
// the dialog replaces while it exists. It draws the settings as the dialog last handed them over,
// each band a raised-cosine bump and each shelf a straight ramp on a log-frequency axis; it never
// evaluates the designed filters.
#pragma once

#include <stdint.h>

#include <windows.h>

struct ParagraphicSettings;

// The sketch's scales: 1000 positions (100 per octave from 20 Hz) and 2048 units per 25 dB.
enum {
    RESPONSE_POSITIONS = 1000,     // positions 1 to 1000 are drawn; 0 never is
    RESPONSE_CURVE_LENGTH = 1001,  // positions 0 to 1000
    RESPONSE_HALF_SCALE = 2048,    // units from the middle line to the top edge (25 dB)
    RAISED_COSINE_COUNT = 1000,    // values of the bump table
};

// What the dialog shares with the view, one Paragraphic dialog at a time.
extern ParagraphicSettings gDisplaySettings;  // the settings the view draws
extern int32_t gSelectedBand;                 // band 0 to 3 whose marker is drawn; -1 for none
// The 1000-value bump table: allocated by the process entry around the dialog, filled when the
// dialog opens; null outside a dialog.
extern int32_t* gRaisedCosineTable;
// The view's own window procedure, kept while ResponseViewProc stands in for it.
extern WNDPROC gViewPreviousProc;

// trunc(144.269504 * ln(f / 20)) for f above 0, else 0: 20 Hz is 0, 1000 Hz 564, 20480 Hz 999.
int32_t FrequencyToPosition(int32_t frequency);
// Tenths of a dB to curve units, truncated toward zero: 250 (25 dB) is 2048.
int32_t GainToUnits(int32_t tenthsDb);

// Value i is trunc(amplitude/2 * (1 + cos(2 pi (i - count) / (2 count)))): a half raised cosine
// rising from 0 to just below `amplitude`.
void FillRaisedCosine(int32_t* table, int32_t count, int32_t amplitude);

// The three shapes added into a curve of `length` positions (0 .. length - 1); what falls
// outside is dropped. Gains in tenths of a dB, width in tenths of an octave.
void AddBandBump(int32_t* curve, int32_t length, int32_t frequency, int32_t gain, int32_t width);
void AddLowShelfRamp(int32_t* curve, int32_t length, int32_t frequency, int32_t gain);
void AddHighShelfRamp(int32_t* curve, int32_t length, int32_t frequency, int32_t gain);

// Zeroes curve[0 .. count] and adds every active band and enabled shelf of `settings`.
void BuildResponseCurve(const ParagraphicSettings* settings, int32_t* curve, int32_t count);

// One column of the curve at position i, and the marker of a band at position p with gain G in
// units, inside the drawing rectangle `area`, in the context's current background colour.
void DrawCurveColumn(HDC dc, const RECT* area, int32_t position, int32_t units);
void DrawBandMarker(HDC dc, const RECT* area, int32_t position, int32_t units);

// Background, left edge, curve, marker of gSelectedBand and the 0 dB line, into `client`.
int32_t PaintResponse(const ParagraphicSettings* settings, HWND view, HDC dc, const RECT* client);

// Paints through a back buffer; every other message goes to gViewPreviousProc.
LRESULT CALLBACK ResponseViewProc(HWND view, UINT message, WPARAM wParam, LPARAM lParam);
