#include "surface.h"

#include <algorithm>

namespace headless {

void Surface::fill(RECT rect, uint32_t pixel)
{
    int left = std::max<int>(rect.left, 0);
    int top = std::max<int>(rect.top, 0);
    int right = std::min<int>(rect.right, width);
    int bottom = std::min<int>(rect.bottom, height);
    for (int y = top; y < bottom; ++y)
        std::fill(row(y) + left, row(y) + std::max(left, right), pixel);
}

RECT NormalisedRect(int x, int y, int width, int height)
{
    RECT rect{x, y, x + width, y + height};
    if (rect.right < rect.left)
        std::swap(rect.left, rect.right);
    if (rect.bottom < rect.top)
        std::swap(rect.top, rect.bottom);
    return rect;
}

}  // namespace headless
