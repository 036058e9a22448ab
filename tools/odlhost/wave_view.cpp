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
const COLORREF kPlayCursor = RGB(255, 214, 90);
// Zoomed in, a column still holds part of a frame at most this fine.
constexpr int32_t kFewestFramesShown = 16;
constexpr int kZoomStep = 2;
constexpr int32_t kLineStepsPerView = 16;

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

int RowOf(int value, int top, int height)
{
    // +32767 at the lane's top row, -32768 at its bottom row.
    return top + static_cast<int>((32767 - value) * static_cast<int64_t>(height - 1) / 65535);
}

int32_t Frames(const WaveViewModel& model)
{
    return model.sound ? OdHostSound_Frames(model.sound) : 0;
}

// The span of frames the view shows: all of them, or the zoomed part.
int32_t Shown(const WaveViewModel& model)
{
    const int32_t frames = Frames(model);
    return model.shown > 0 && model.shown < frames ? model.shown : frames;
}

int32_t FirstShown(const WaveViewModel& model)
{
    return std::clamp(model.first, 0, std::max(Frames(model) - Shown(model), 0));
}

int32_t FrameOfColumn(const WaveViewModel& model, int x, int width)
{
    return FirstShown(model) + FrameAtColumn(x, width, Shown(model));
}

// The column where `frame` starts, kept just outside the view when the frame is.
int ColumnOf(const WaveViewModel& model, int32_t frame, int width)
{
    const int32_t shown = Shown(model), offset = frame - FirstShown(model);
    if (offset < 0)
        return -1;
    if (offset > shown)
        return width + 1;
    return ColumnOfFrame(offset, width, shown);
}

void PaintLane(HDC dc, const WaveViewModel& model, int32_t channel, int top, int height, int width)
{
    OdHostSound* sound = model.sound;
    const int32_t frames = OdHostSound_Frames(sound);
    const int32_t channels = OdHostSound_Channels(sound);
    const bool chosen = ChannelChosen(model.selection.channels, channels, channel);
    const int selLeft = ColumnOf(model, model.selection.First(), width);
    const int selRight = std::max(selLeft + 1, ColumnOf(model, model.selection.Last() + 1, width));
    if (chosen)
        Fill(dc, selLeft, top, selRight, top + height, kSelected);
    Fill(dc, 0, top + height / 2, width, top + height / 2 + 1, kMidLine);
    for (int x = 0; x < width && frames > 0; ++x) {
        const int32_t first = FrameOfColumn(model, x, width);
        const int32_t end = std::max(first + 1, FrameOfColumn(model, x + 1, width));
        int low, high;
        model.summary.Extremes(sound, channel, first, std::min(end, frames), &low, &high);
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
    if (model && Frames(*model) > 0) {
        const int32_t channels = OdHostSound_Channels(model->sound);
        const int laneHeight = height / channels;
        for (int32_t c = 0; c < channels; ++c) {
            PaintLane(dc, *model, c, c * laneHeight, laneHeight, width);
            if (c > 0)
                Fill(dc, 0, c * laneHeight, width, c * laneHeight + 1, kLaneBorder);
        }
        if (model->playCursor >= 0) {
            const int x = ColumnOf(*model, model->playCursor, width);
            Fill(dc, x, 0, x + 2, height, kPlayCursor);
        }
    }
    BitBlt(target, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    SelectObject(dc, previous);
    DeleteObject(canvas);
    DeleteDC(dc);
}

int ViewWidth(HWND view)
{
    RECT client;
    GetClientRect(view, &client);
    return client.right;
}

int32_t FrameUnderMouse(HWND view, int x)
{
    return FrameOfColumn(*ModelOf(view), x, ViewWidth(view));
}

// The scroll bar tells which part of the sound shows; it goes while all of it does.
void ShowSpan(HWND view)
{
    WaveViewModel& model = *ModelOf(view);
    model.shown = Shown(model);
    model.first = FirstShown(model);
    SCROLLINFO bar = {};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    bar.nMax = std::max(Frames(model) - 1, 0);
    bar.nPage = static_cast<UINT>(std::max(model.shown, 1));  // a page over the whole range hides the bar
    bar.nPos = model.first;
    SetScrollInfo(view, SB_HORZ, &bar, TRUE);
    InvalidateRect(view, nullptr, FALSE);
}

void ScrollTo(HWND view, int32_t first)
{
    ModelOf(view)->first = first;
    ShowSpan(view);
}

// Zoomed in or out a step, keeping `frame` under column `x`.
void Zoom(HWND view, bool in, int32_t frame, int x)
{
    WaveViewModel& model = *ModelOf(view);
    const int32_t frames = Frames(model), shown = Shown(model);
    if (frames == 0)
        return;
    const int32_t wanted = in ? shown / kZoomStep : shown * kZoomStep;
    model.shown = std::clamp(wanted, std::min(frames, kFewestFramesShown), frames);
    model.first = frame - FrameAtColumn(x, ViewWidth(view), model.shown);
    ShowSpan(view);
}

void ZoomAroundCaret(HWND view, bool in)
{
    const WaveViewModel& model = *ModelOf(view);
    const int width = ViewWidth(view);
    const int32_t caret = model.selection.caret;
    const int x = ColumnOf(model, caret, width);
    if (x >= 0 && x <= width)
        Zoom(view, in, caret, x);
    else
        Zoom(view, in, FrameOfColumn(model, width / 2, width), width / 2);
}

// Scrolled so that `frame` shows.
void Reveal(HWND view, int32_t frame)
{
    const WaveViewModel& model = *ModelOf(view);
    const int32_t first = FirstShown(model), shown = Shown(model);
    if (frame < first)
        ScrollTo(view, frame);
    else if (frame >= first + shown)
        ScrollTo(view, frame - shown + 1);
}

void Tell(HWND view, int notification)
{
    const WaveViewModel* model = ModelOf(view);
    if (model->notify)
        SendMessageA(model->notify, WM_COMMAND, MAKEWPARAM(model->controlId, notification),
                     reinterpret_cast<LPARAM>(view));
}

void SelectionChanged(HWND view)
{
    InvalidateRect(view, nullptr, FALSE);
    Tell(view, kWaveViewSelectionChanged);
}

void Scroll(HWND view, WORD code)
{
    const WaveViewModel& model = *ModelOf(view);
    const int32_t first = FirstShown(model), shown = Shown(model);
    const int32_t line = std::max(shown / kLineStepsPerView, 1);
    SCROLLINFO bar = {};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_TRACKPOS;
    switch (code) {
    case SB_LINELEFT:
        return ScrollTo(view, first - line);
    case SB_LINERIGHT:
        return ScrollTo(view, first + line);
    case SB_PAGELEFT:
        return ScrollTo(view, first - shown);
    case SB_PAGERIGHT:
        return ScrollTo(view, first + shown);
    case SB_LEFT:
        return ScrollTo(view, 0);
    case SB_RIGHT:
        return ScrollTo(view, Frames(model));
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        GetScrollInfo(view, SB_HORZ, &bar);
        return ScrollTo(view, bar.nTrackPos);
    default:
        return;
    }
}

// The caret moved to `frame`; without Shift the selection is the caret alone.
void MoveCaret(HWND view, int32_t frame)
{
    WaveViewModel& model = *ModelOf(view);
    model.selection.caret = std::clamp(frame, 0, std::max(Frames(model) - 1, 0));
    if (GetKeyState(VK_SHIFT) >= 0)
        model.selection.anchor = model.selection.caret;
    Reveal(view, model.selection.caret);
    SelectionChanged(view);
}

bool OnKey(HWND view, WPARAM key)
{
    const WaveViewModel& model = *ModelOf(view);
    if (!model.sound || Frames(model) == 0)
        return false;
    const int32_t column = std::max(Shown(model) / std::max(ViewWidth(view), 1), 1);
    switch (key) {
    case VK_LEFT:
        MoveCaret(view, model.selection.caret - column);
        return true;
    case VK_RIGHT:
        MoveCaret(view, model.selection.caret + column);
        return true;
    case VK_HOME:
        MoveCaret(view, 0);
        return true;
    case VK_END:
        MoveCaret(view, Frames(model) - 1);
        return true;
    case VK_SPACE:
        Tell(view, kWaveViewPlayPressed);
        return true;
    default:
        return false;
    }
}

void OnWheel(HWND view, WPARAM wParam, LPARAM lParam)
{
    const WaveViewModel& model = *ModelOf(view);
    const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    if (delta == 0 || Frames(model) == 0)
        return;
    if (GET_KEYSTATE_WPARAM(wParam) & MK_CONTROL) {
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};  // screen coordinates
        ScreenToClient(view, &at);
        const int x = std::clamp<int>(at.x, 0, ViewWidth(view));
        Zoom(view, delta > 0, FrameUnderMouse(view, x), x);
        return;
    }
    Scroll(view, delta > 0 ? SB_LINELEFT : SB_LINERIGHT);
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
    case WM_HSCROLL:
        if (model)
            Scroll(view, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        if (model)
            OnWheel(view, wParam, lParam);
        return 0;
    case WM_KEYDOWN:
        if (model && OnKey(view, wParam))
            return 0;
        break;
    case WM_CHAR:
        if (model && (wParam == '+' || wParam == '=' || wParam == '-')) {
            ZoomAroundCaret(view, wParam != '-');
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
        if (!model || !model->sound || OdHostSound_Frames(model->sound) == 0)
            return 0;
        SetFocus(view);
        SetCapture(view);
        model->selection.caret = FrameUnderMouse(view, GET_X_LPARAM(lParam));
        if (!(wParam & MK_SHIFT))
            model->selection.anchor = model->selection.caret;
        SelectionChanged(view);
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == view && model && model->sound) {
            const int32_t frame = FrameUnderMouse(view, GET_X_LPARAM(lParam));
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
    return CreateWindowExA(WS_EX_CLIENTEDGE, kViewClass, "", WS_CHILD | WS_VISIBLE | WS_HSCROLL, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE)), model);
}

void ShowPlayCursor(HWND view)
{
    const WaveViewModel& model = *ModelOf(view);
    if (model.playCursor >= 0)
        Reveal(view, model.playCursor);
    InvalidateRect(view, nullptr, FALSE);
}

void ShowWholeSound(HWND view)
{
    WaveViewModel& model = *ModelOf(view);
    model.first = 0;
    model.shown = 0;
    ShowSpan(view);
}
