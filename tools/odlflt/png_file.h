// Writing a picture of 0x00RRGGBB pixels as an 8-bit RGB PNG file, each pixel drawn as a square
// of `scale` by `scale` pixels so that a small picture can be read on a screen.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

struct RgbPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;  // rows top-down, `width` pixels each
};

// False with a one-line error when the file cannot be written.
bool WritePng(const std::string& path, const RgbPicture& picture, int32_t scale, std::string& error);
