// The Parametric style sketches: a red response line over a grey ground, black vertical lines
// at the band edges, each labelled f1 to f4 below.
#include "drawings.h"

#include <string>
#include <vector>

namespace bitmapgen {
namespace {

const int kWidth = 128;
const int kHeight = 64;
const int kHighLevel = 14;
const int kLowLevel = 46;
const int kEdgeTop = 4;
const int kEdgeBottom = 53;
const int kLabelTop = 57;

struct Corner {
    int x;
    int y;
};

// A two-pixel-thick polyline, so that the sketch reads at a glance.
void ResponseLine(Canvas& canvas, const std::vector<Corner>& corners)
{
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
        canvas.Line(corners[i].x, corners[i].y, corners[i + 1].x, corners[i + 1].y, kRed);
        canvas.Line(corners[i].x, corners[i].y + 1, corners[i + 1].x, corners[i + 1].y + 1, kRed);
    }
}

void Edge(Canvas& canvas, int x, int number)
{
    canvas.Line(x, kEdgeTop, x, kEdgeBottom, kBlack);
    std::string label = "f" + std::to_string(number);
    canvas.Text(x - Canvas::TextWidth(label) / 2, kLabelTop, label, kBlack);
}

}  // namespace

Canvas DrawStyleSketch(int style)
{
    Canvas canvas(kWidth, kHeight, kSilver);
    const int right = kWidth - 1;
    bool twoEdges = style == 0 || style == 1;
    if (twoEdges) {
        const int f1 = 48, f2 = 80;
        int before = style == 0 ? kLowLevel : kHighLevel;
        int after = style == 0 ? kHighLevel : kLowLevel;
        Edge(canvas, f1, 1);
        Edge(canvas, f2, 2);
        ResponseLine(canvas, {{0, before}, {f1, before}, {f2, after}, {right, after}});
        return canvas;
    }
    const int f1 = 24, f2 = 48, f3 = 80, f4 = 104;
    int outside = style == 2 ? kLowLevel : kHighLevel;
    int inside = style == 2 ? kHighLevel : kLowLevel;
    Edge(canvas, f1, 1);
    Edge(canvas, f2, 2);
    Edge(canvas, f3, 3);
    Edge(canvas, f4, 4);
    ResponseLine(canvas, {{0, outside}, {f1, outside}, {f2, inside}, {f3, inside}, {f4, outside}, {right, outside}});
    return canvas;
}

}  // namespace bitmapgen
