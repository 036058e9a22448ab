// The plug-in's bitmaps, each drawn from scratch.
#pragma once

#include "bitmap_canvas.h"

namespace bitmapgen {

// Bitmap 10: the menu icon strip, 37 x 659, cells of 16 rows; cells 19, 20 and 21 hold the
// Parametric, Graphic and Paragraphic icons in their left 16 columns.
Canvas DrawMenuIcons();

// Bitmaps 110 to 113: the Parametric style sketches, 128 x 64 (style 0 high-pass, 1 low-pass,
// 2 band-pass, 3 band-reject).
Canvas DrawStyleSketch(int style);

}  // namespace bitmapgen
