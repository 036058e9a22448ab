// Rectangle arithmetic. Rectangles include their left and top edges, not their right and bottom.
#include <windows.h>

#include <algorithm>

extern "C" {

BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom)
{
    if (!rect)
        return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL WINAPI SetRectEmpty(LPRECT rect)
{
    return SetRect(rect, 0, 0, 0, 0);
}

BOOL WINAPI CopyRect(LPRECT destination, const RECT* source)
{
    if (!destination || !source)
        return FALSE;
    *destination = *source;
    return TRUE;
}

BOOL WINAPI IsRectEmpty(const RECT* rect)
{
    return !rect || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL WINAPI EqualRect(const RECT* first, const RECT* second)
{
    return first && second && first->left == second->left && first->top == second->top &&
           first->right == second->right && first->bottom == second->bottom;
}

BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL WINAPI InflateRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL WINAPI IntersectRect(LPRECT destination, const RECT* first, const RECT* second)
{
    if (!destination || !first || !second)
        return FALSE;
    RECT both{std::max(first->left, second->left), std::max(first->top, second->top),
              std::min(first->right, second->right), std::min(first->bottom, second->bottom)};
    if (IsRectEmpty(&both)) {
        SetRectEmpty(destination);
        return FALSE;
    }
    *destination = both;
    return TRUE;
}

BOOL WINAPI UnionRect(LPRECT destination, const RECT* first, const RECT* second)
{
    if (!destination || !first || !second)
        return FALSE;
    if (IsRectEmpty(first))
        return IsRectEmpty(second) ? SetRectEmpty(destination) && FALSE : CopyRect(destination, second);
    if (IsRectEmpty(second))
        return CopyRect(destination, first);
    *destination = RECT{std::min(first->left, second->left), std::min(first->top, second->top),
                        std::max(first->right, second->right), std::max(first->bottom, second->bottom)};
    return TRUE;
}

BOOL WINAPI PtInRect(const RECT* rect, POINT point)
{
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

}  // extern "C"
