#include "wave_view.h"

#include <windowsx.h>

#include <algorithm>

namespace {

const char kViewClass[] = "OdlWaveView";
const COLORREF kBackground = RGB(24, 28, 34);
const COLORREF kSelected = RGB(44, 72, 120);
const COLORREF kWave = RGB(96, 214, 128);
const COLORREF kSelectedWave = RGB(170, 240, 190);
const COLORREF kMidLine = RGB(70, 78, 90);
const COLORREF kLaneBorder = RGB(110, 118, 130);

WaveViewModel* ModelOf(HWND view)
{
    return reinterpret_cast<WaveViewModel*>(GetWindowLongPtrA(view, GWLP_USERDATA));
}

void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour)
{
    SetBkColor(dc, colour);
    const RECT box{left, top, right, bottom};
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr);
}

// The lowest and highest sample of one channel over frames [first, end).
void Extremes(OdHostSound* sound, int32_t channel, int32_t first, int32_t end, int* low, int* high)
{
    const int32_t channels = OdHostSound_Channels(sound);
    const int16_t* data = OdHostSound_Data(sound);
    int lo = 32767, hi = -32768;
    for (int32_t frame = first; frame < end; ++frame) {
        const int value = data[frame * channels + channel];
        lo = std::min(lo, value);
        hi = std::max(hi, value);
    }
    *low = lo;
    *high = hi;
}

int RowOf(int value, int top, int height)
{
    // +32767 at the lane's top row, -32768 at its bottom row.
    return top + static_cast<int>((32767 - value) * static_cast<int64_t>(height - 1) / 65535);
}

void PaintLane(HDC dc, const WaveViewModel& model, int32_t channel, int top, int height, int width)
{
    OdHostSound* sound = model.sound;
    const int32_t frames = OdHostSound_Frames(sound);
    const int32_t channels = OdHostSound_Channels(sound);
    const bool chosen = ChannelChosen(model.selection.channels, channels, channel);
    const int selLeft = ColumnOfFrame(model.selection.First(), width, frames);
    const int selRight = std::max(selLeft + 1, ColumnOfFrame(model.selection.Last() + 1, width, frames));
    if (chosen)
        Fill(dc, selLeft, top, selRight, top + height, kSelected);
    Fill(dc, 0, top + height / 2, width, top + height / 2 + 1, kMidLine);
    for (int x = 0; x < width && frames > 0; ++x) {
        const int32_t first = FrameAtColumn(x, width, frames);
        const int32_t end = std::max(first + 1, FrameAtColumn(x + 1, width, frames));
        int low, high;
        Extremes(sound, channel, first, std::min(end, frames), &low, &high);
        const bool inside = chosen && x >= selLeft && x < selRight;
        Fill(dc, x, RowOf(high, top, height), x + 1, RowOf(low, top, height) + 1, inside ? kSelectedWave : kWave);
    }
}

void PaintView(HWND view, HDC target)
{
    RECT client;
    GetClientRect(view, &client);
    const int width = client.right, height = client.bottom;
    HDC dc = CreateCompatibleDC(target);
    HBITMAP canvas = CreateCompatibleBitmap(target, std::max(width, 1), std::max(height, 1));
    HGDIOBJ previous = SelectObject(dc, canvas);
    Fill(dc, 0, 0, width, height, kBackground);
    const WaveViewModel* model = ModelOf(view);
    if (model && model->sound) {
        const int32_t channels = OdHostSound_Channels(model->sound);
        const int laneHeight = height / channels;
        for (int32_t c = 0; c < channels; ++c) {
            PaintLane(dc, *model, c, c * laneHeight, laneHeight, width);
            if (c > 0)
                Fill(dc, 0, c * laneHeight, width, c * laneHeight + 1, kLaneBorder);
        }
    }
    BitBlt(target, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    SelectObject(dc, previous);
    DeleteObject(canvas);
    DeleteDC(dc);
}

int32_t FrameUnderMouse(HWND view, LPARAM lParam)
{
    RECT client;
    GetClientRect(view, &client);
    return FrameAtColumn(GET_X_LPARAM(lParam), client.right, OdHostSound_Frames(ModelOf(view)->sound));
}

void SelectionChanged(HWND view)
{
    const WaveViewModel* model = ModelOf(view);
    InvalidateRect(view, nullptr, FALSE);
    if (model->notify)
        SendMessageA(model->notify, WM_COMMAND, MAKEWPARAM(model->controlId, kWaveViewSelectionChanged),
                     reinterpret_cast<LPARAM>(view));
}

LRESULT CALLBACK WaveViewProc(HWND view, UINT message, WPARAM wParam, LPARAM lParam)
{
    WaveViewModel* model = ModelOf(view);
    switch (message) {
    case WM_NCCREATE:
        SetWindowLongPtrA(view, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
        break;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(view, &paint);
        PaintView(view, dc);
        EndPaint(view, &paint);
        return 0;
    }
    case WM_SIZE:
        InvalidateRect(view, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
        if (!model || !model->sound || OdHostSound_Frames(model->sound) == 0)
            return 0;
        SetFocus(view);
        SetCapture(view);
        model->selection.caret = FrameUnderMouse(view, lParam);
        if (!(wParam & MK_SHIFT))
            model->selection.anchor = model->selection.caret;
        SelectionChanged(view);
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == view && model && model->sound) {
            const int32_t frame = FrameUnderMouse(view, lParam);
            if (frame != model->selection.caret) {
                model->selection.caret = frame;
                SelectionChanged(view);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == view)
            ReleaseCapture();
        return 0;
    }
    return DefWindowProcA(view, message, wParam, lParam);
}

}  // namespace

void RegisterWaveViewClass(HINSTANCE instance)
{
    WNDCLASSA viewClass = {};
    viewClass.style = CS_HREDRAW | CS_VREDRAW;
    viewClass.lpfnWndProc = WaveViewProc;
    viewClass.hInstance = instance;
    viewClass.hCursor = LoadCursor(nullptr, IDC_IBEAM);
    viewClass.lpszClassName = kViewClass;
    RegisterClassA(&viewClass);
}

HWND CreateWaveView(HWND parent, int id, WaveViewModel* model)
{
    model->notify = parent;
    model->controlId = id;
    return CreateWindowExA(WS_EX_CLIENTEDGE, kViewClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE)), model);
}
