#include "bitmap_canvas.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>

namespace bitmapgen {
namespace {

// Each glyph is five rows of its width in characters; '#' marks a pixel.
const std::map<char, std::vector<std::string>>& Glyphs()
{
    static const std::map<char, std::vector<std::string>> glyphs = {
        {'E', {"###", "#..", "##.", "#..", "###"}}, {'Q', {".##.", "#..#", "#..#", "#.#.", ".#.#"}},
        {'f', {".##", "#..", "##.", "#..", "#.."}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
        {'2', {"##.", "..#", ".#.", "#..", "###"}}, {'3', {"##.", "..#", ".#.", "..#", "##."}},
        {'4', {"#.#", "#.#", "###", "..#", "..#"}},
    };
    return glyphs;
}

const uint8_t kPalette[16][3] = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

void Put16(std::string& out, uint32_t value)
{
    out += char(value & 0xff);
    out += char((value >> 8) & 0xff);
}

void Put32(std::string& out, uint32_t value)
{
    Put16(out, value & 0xffff);
    Put16(out, value >> 16);
}

}  // namespace

Canvas::Canvas(int width, int height, Colour ground)
    : width_(width), height_(height), pixels_(size_t(width) * height, ground)
{
}

void Canvas::Plot(int x, int y, Colour colour)
{
    if (x >= 0 && y >= 0 && x < width_ && y < height_)
        pixels_[size_t(y) * width_ + x] = colour;
}

void Canvas::Fill(int left, int top, int width, int height, Colour colour)
{
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            Plot(x, y, colour);
}

void Canvas::Line(int x0, int y0, int x1, int y1, Colour colour)
{
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int stepX = x0 < x1 ? 1 : -1, stepY = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        Plot(x0, y0, colour);
        if (x0 == x1 && y0 == y1)
            return;
        int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x0 += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            y0 += stepY;
        }
    }
}

int Canvas::TextWidth(const std::string& text)
{
    int width = 0;
    for (char c : text)
        width += int(Glyphs().at(c)[0].size()) + 1;
    return width > 0 ? width - 1 : 0;
}

void Canvas::Text(int x, int y, const std::string& text, Colour colour)
{
    for (char c : text) {
        const std::vector<std::string>& glyph = Glyphs().at(c);
        for (int row = 0; row < int(glyph.size()); ++row)
            for (int column = 0; column < int(glyph[row].size()); ++column)
                if (glyph[row][column] == '#')
                    Plot(x + column, y + row, colour);
        x += int(glyph[0].size()) + 1;
    }
}

void Canvas::Save(const std::string& path) const
{
    const uint32_t rowBytes = ((uint32_t(width_) * 4 + 31) / 32) * 4;
    const uint32_t imageBytes = rowBytes * uint32_t(height_);
    const uint32_t bitsOffset = 14 + 40 + 16 * 4;
    std::string out;
    out += "BM";
    Put32(out, bitsOffset + imageBytes);
    Put32(out, 0);
    Put32(out, bitsOffset);
    Put32(out, 40);
    Put32(out, uint32_t(width_));
    Put32(out, uint32_t(height_));
    Put16(out, 1);  // planes
    Put16(out, 4);  // bits per pixel
    Put32(out, 0);  // no compression
    Put32(out, imageBytes);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 16);  // colours used
    Put32(out, 0);
    for (const auto& entry : kPalette) {
        out += char(entry[2]);
        out += char(entry[1]);
        out += char(entry[0]);
        out += char(0);
    }
    for (int y = height_ - 1; y >= 0; --y) {
        std::string row(rowBytes, '\0');
        for (int x = 0; x < width_; ++x)
            row[size_t(x / 2)] = char(row[size_t(x / 2)] | (At(x, y) << (x % 2 ? 0 : 4)));
        out += row;
    }
    std::ofstream file(path, std::ios::binary);
    file << out;
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

}  // namespace bitmapgen
