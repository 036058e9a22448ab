// A 16-colour canvas with the few drawing operations the plug-in's bitmaps need, saved as a
// 4-bit-per-pixel .bmp file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bitmapgen {

// The standard 16-colour palette.
enum Colour : uint8_t {
    kBlack = 0,
    kMaroon = 1,
    kGreen = 2,
    kOlive = 3,
    kNavy = 4,
    kPurple = 5,
    kTeal = 6,
    kSilver = 7,
    kGrey = 8,
    kRed = 9,
    kLime = 10,
    kYellow = 11,
    kBlue = 12,
    kFuchsia = 13,
    kAqua = 14,
    kWhite = 15,
};

class Canvas {
public:
    Canvas(int width, int height, Colour ground);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Colour At(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }

    void Plot(int x, int y, Colour colour);
    void Fill(int left, int top, int width, int height, Colour colour);
    void Line(int x0, int y0, int x1, int y1, Colour colour);
    // Text in a 3 x 5 pixel face (letters E, Q and f, digits); (x, y) is the top left corner.
    void Text(int x, int y, const std::string& text, Colour colour);
    static int TextWidth(const std::string& text);

    // Writes a bottom-up, uncompressed 4-bit DIB with its file header.
    void Save(const std::string& path) const;

private:
    int width_;
    int height_;
    std::vector<Colour> pixels_;
};

}  // namespace bitmapgen
