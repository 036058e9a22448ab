// Draws the plug-in's bitmaps into a directory (the resources folder):
//   odlflt_bitmapgen DIR
#include <iostream>
#include <stdexcept>

#include "drawings.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: odlflt_bitmapgen DIR\n";
        return 2;
    }
    const std::string dir = argv[1];
    const char* sketchNames[] = {"style_highpass.bmp", "style_lowpass.bmp", "style_bandpass.bmp",
                                 "style_bandreject.bmp"};
    try {
        bitmapgen::DrawMenuIcons().Save(dir + "/menu_icons.bmp");
        for (int style = 0; style < 4; ++style)
            bitmapgen::DrawStyleSketch(style).Save(dir + "/" + sketchNames[style]);
    } catch (const std::exception& error) {
        std::cerr << "odlflt_bitmapgen: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
