// The menu icon strip. Each EQ icon shows the letters EQ above a small response drawing.
#include "drawings.h"

namespace bitmapgen {
namespace {

const int kStripWidth = 37;
const int kStripHeight = 659;
const int kCell = 16;
const int kParametricCell = 19;
const int kGraphicCell = 20;
const int kParagraphicCell = 21;

void Letters(Canvas& canvas, int top)
{
    canvas.Text(4, top + 1, "EQ", kBlack);
}

// A band-pass outline: low, rising, flat top, falling, low.
void ParametricResponse(Canvas& canvas, int top)
{
    int low = top + 14, high = top + 9;
    canvas.Line(0, low, 3, low, kNavy);
    canvas.Line(3, low, 6, high, kNavy);
    canvas.Line(6, high, 9, high, kNavy);
    canvas.Line(9, high, 12, low, kNavy);
    canvas.Line(12, low, 15, low, kNavy);
}

// Octave-band bars of different heights, like the Graphic EQ's faders.
void GraphicResponse(Canvas& canvas, int top)
{
    const int heights[] = {3, 5, 6, 4, 2, 4, 6};
    for (int bar = 0; bar < 7; ++bar)
        canvas.Fill(1 + 2 * bar, top + 15 - heights[bar], 1, heights[bar], kNavy);
}

// A smooth curve with a bump and a dip, like the Paragraphic EQ's peaking bands.
void ParagraphicResponse(Canvas& canvas, int top)
{
    const int rows[16] = {12, 12, 11, 10, 9, 9, 10, 11, 12, 13, 14, 14, 13, 12, 12, 12};
    for (int x = 0; x + 1 < 16; ++x)
        canvas.Line(x, top + rows[x], x + 1, top + rows[x + 1], kNavy);
}

}  // namespace

Canvas DrawMenuIcons()
{
    Canvas canvas(kStripWidth, kStripHeight, kSilver);
    int top = kParametricCell * kCell;
    Letters(canvas, top);
    ParametricResponse(canvas, top);
    top = kGraphicCell * kCell;
    Letters(canvas, top);
    GraphicResponse(canvas, top);
    top = kParagraphicCell * kCell;
    Letters(canvas, top);
    ParagraphicResponse(canvas, top);
    return canvas;
}

}  // namespace bitmapgen
