#include "response_view.h"

#include <math.h>
#include <stdlib.h>

#include "base/heap_block.h"
#include "abi/host_user.h"
#include "paragraphic_settings.h"
#include "base/plugin_math.h"
#include "base/x87_precision.h"

ParagraphicSettings gDisplaySettings;
int32_t gSelectedBand = -1;
int32_t* gRaisedCosineTable = nullptr;
WNDPROC gViewPreviousProc = nullptr;

namespace {

// 100 / ln 2 to six decimals: positions fall slightly below whole numbers at the octaves.
constexpr double kPositionsPerNaturalLog = 144.269504;
// A shelf ramp grows by 2048 * 180 / 25000 = 14 units (about 17 dB an octave) per position.
constexpr int32_t kRampStep = RESPONSE_HALF_SCALE * 180 / 25000;
// A shelf at the end of its range (minus infinity, or 25 dB) ramps on past the view's edge.
constexpr int32_t kExtremeShelfGain = 250;
constexpr int32_t kUnlimitedRamp = 8192;
constexpr int32_t kCurveColour = 138;
constexpr int32_t kMarkerColour = 141;

bool InCurve(int32_t position, int32_t length)
{
    return position >= 0 && position < length;
}

int32_t RampLimit(int32_t gain)
{
    if (gain == kExtremeShelfGain || gain == -kExtremeShelfGain)
        return kUnlimitedRamp;
    return abs(GainToUnits(gain));
}

// Walks from `start` by `direction` until `stop` (inclusive), adding (boost) or subtracting (cut)
// an offset that grows by one step per position until it reaches the limit. Positions outside
// the curve receive nothing, though the offset grows there all the same.
void AddRamp(int32_t* curve, int32_t length, int32_t start, int32_t stop, int32_t direction, int32_t gain)
{
    const int32_t limit = RampLimit(gain);
    int32_t offset = 0;
    for (int32_t position = start; position * direction <= stop * direction; position += direction) {
        if (InCurve(position, length))
            curve[position] += gain >= 0 ? offset : -offset;
        if (offset < limit)
            offset += kRampStep;
    }
}

// Pixel column of a position inside `area`.
int32_t ColumnOf(const RECT* area, int32_t position)
{
    return area->left + position * (area->right - area->left - 1) / RESPONSE_POSITIONS;
}

void FillBackground(HWND view, HDC dc, const RECT* client)
{
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageA(GetParent(view), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(view)));
    if (brush)
        FillRect(dc, client, brush);
}

void DrawCurve(HDC dc, const RECT* area, const int32_t* curve)
{
    SetBkColor(dc, OdGetUIColor(kCurveColour));
    for (int32_t i = 1; i <= RESPONSE_POSITIONS; ++i)
        DrawCurveColumn(dc, area, i, curve[i]);
}

void DrawSelectedBand(const ParagraphicSettings* settings, HDC dc, const RECT* area)
{
    if (gSelectedBand < 0 || gSelectedBand > 3)
        return;
    SetBkColor(dc, OdGetUIColor(kMarkerColour));
    DrawBandMarker(dc, area, FrequencyToPosition(settings->bandFrequency[gSelectedBand]),
                   GainToUnits(settings->bandGain[gSelectedBand]));
}

}  // namespace

int32_t FrequencyToPosition(int32_t frequency)
{
    if (frequency <= 0)
        return 0;
    return static_cast<int32_t>(kPositionsPerNaturalLog * log(0.05 * frequency));
}

int32_t GainToUnits(int32_t tenthsDb)
{
    return tenthsDb * RESPONSE_HALF_SCALE / 250;
}

void FillRaisedCosine(int32_t* table, int32_t count, int32_t amplitude)
{
    for (int32_t i = 0; i < count; ++i) {
        const double angle = kTwoPi * (i - count) / (2.0 * count);
        table[i] = static_cast<int32_t>(amplitude * 0.5 * (1.0 + cos(angle)));
    }
}

void AddBandBump(int32_t* curve, int32_t length, int32_t frequency, int32_t gain, int32_t width)
{
    // Without the table (no dialog around the view) there is nothing to shape a bump with.
    const int32_t* table = gRaisedCosineTable;
    if (!table)
        return;
    const int32_t centre = FrequencyToPosition(frequency);
    const int32_t half = (width * 100 / 10) / 2;  // w / 10 octaves, 100 positions each
    for (int32_t t = 0; t < half; ++t) {
        const int32_t rise = gain * table[t * RAISED_COSINE_COUNT / half] / 250;
        const int32_t below = centre - half + t;
        const int32_t above = centre + half - t;
        if (below >= 1 && below < length)
            curve[below] += rise;
        if (above >= 0 && above < length)
            curve[above] += rise;
    }
    if (InCurve(centre, length))
        curve[centre] += gain * table[RAISED_COSINE_COUNT - 1] / 250;
}

void AddLowShelfRamp(int32_t* curve, int32_t length, int32_t frequency, int32_t gain)
{
    const int32_t corner = FrequencyToPosition(frequency);
    if (corner >= 0)
        AddRamp(curve, length, corner, 0, -1, gain);
}

void AddHighShelfRamp(int32_t* curve, int32_t length, int32_t frequency, int32_t gain)
{
    const int32_t corner = FrequencyToPosition(frequency);
    if (corner <= length - 1)
        AddRamp(curve, length, corner, length - 1, 1, gain);
}

void BuildResponseCurve(const ParagraphicSettings* settings, int32_t* curve, int32_t count)
{
    const int32_t length = count + 1;
    for (int32_t i = 0; i < length; ++i)
        curve[i] = 0;
    for (int32_t k = 0; k < 4; ++k) {
        if (settings->bandGain[k] != 0)
            AddBandBump(curve, length, settings->bandFrequency[k], settings->bandGain[k], settings->bandWidth[k]);
    }
    if (settings->lowShelfOn != 0)
        AddLowShelfRamp(curve, length, settings->lowShelfFrequency, settings->lowShelfGain);
    if (settings->highShelfOn != 0)
        AddHighShelfRamp(curve, length, settings->highShelfFrequency, settings->highShelfGain);
}

void DrawCurveColumn(HDC dc, const RECT* area, int32_t position, int32_t units)
{
    const int32_t half = (area->bottom - area->top) / 2;
    const int32_t height = half + units * half / RESPONSE_HALF_SCALE;
    // At -25 dB or below the column has no height inside the view.
    if (height > 0)
        PatBltBk(dc, ColumnOf(area, position), area->bottom, 1, -height);
}

void DrawBandMarker(HDC dc, const RECT* area, int32_t position, int32_t units)
{
    const int32_t x = ColumnOf(area, position);
    const int32_t half = (area->bottom - area->top) / 2;
    if (units == 0) {
        PatBltBk(dc, x, half, 1, 1);
    } else if (units > 0) {
        const int32_t height = units * half / RESPONSE_HALF_SCALE;
        const int32_t bar = height < 1 ? 1 : height;
        PatBltBk(dc, x, area->top + half - bar, 1, bar);
    } else {
        const int32_t height = -units * (area->bottom - half) / RESPONSE_HALF_SCALE;
        PatBltBk(dc, x, area->top + half + 1, 1, height < 1 ? 1 : height);
    }
}

int32_t PaintResponse(const ParagraphicSettings* settings, HWND view, HDC dc, const RECT* client)
{
    FillBackground(view, dc, client);
    SetBkColor(dc, RGB(0, 0, 0));
    PatBltBk(dc, client->left, client->top, 1, client->bottom - client->top);

    RECT area = *client;
    area.left += 1;
    area.right -= 1;
    auto* curve = static_cast<int32_t*>(AllocHeapBlock(RESPONSE_CURVE_LENGTH * sizeof(int32_t)));
    if (curve) {
        BuildResponseCurve(settings, curve, RESPONSE_POSITIONS);
        DrawCurve(dc, &area, curve);
        FreeHeapBlock(curve);
    }
    SetBkColor(dc, RGB(0, 0, 0));
    PatBltBk(dc, area.left, (area.bottom - area.top) / 2, area.right - area.left, 1);
    // The marker comes after the 0 dB line: a band without gain is marked by one pixel on that
    // line. Bars of other gains stop short of it, so the order changes nothing else.
    if (curve)
        DrawSelectedBand(settings, dc, &area);
    return 1;
}

LRESULT CALLBACK ResponseViewProc(HWND view, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return CallWindowProcA(gViewPreviousProc, view, message, wParam, lParam);
    const HostCallPrecision precision;

    PAINTSTRUCT paint;
    HDC windowDc = BeginPaint(view, &paint);
    RECT client;
    GetClientRect(view, &client);
    // The curve is 1000 separate columns: drawn off screen, it reaches the window in one copy.
    HDC memoryDc = CreateCompatibleDC(windowDc);
    HBITMAP bitmap = CreateCompatibleBitmap(windowDc, client.right, client.bottom);
    if (memoryDc && bitmap) {
        HGDIOBJ previous = SelectObject(memoryDc, bitmap);
        PaintResponse(&gDisplaySettings, view, memoryDc, &client);
        BitBlt(windowDc, 0, 0, client.right, client.bottom, memoryDc, 0, 0, SRCCOPY);
        SelectObject(memoryDc, previous);
    } else {
        PaintResponse(&gDisplaySettings, view, windowDc, &client);
    }
    if (bitmap)
        DeleteObject(bitmap);
    if (memoryDc)
        DeleteDC(memoryDc);
    EndPaint(view, &paint);
    return 0;
}
