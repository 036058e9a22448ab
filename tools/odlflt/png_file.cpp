#include "png_file.h"

#include <png.h>
#include <stdio.h>
#include <string.h>

#include <cerrno>
#include <memory>

namespace {

struct FileCloser {
    void operator()(FILE* file) const { fclose(file); }
};

// One output row of the scaled picture: every source pixel `scale` times, as R, G, B bytes.
std::vector<png_byte> ScaledRow(const RgbPicture& picture, int32_t y, int32_t scale)
{
    std::vector<png_byte> row;
    row.reserve(static_cast<size_t>(picture.width) * scale * 3);
    const uint32_t* source = picture.pixels.data() + static_cast<size_t>(y) * picture.width;
    for (int32_t x = 0; x < picture.width; ++x) {
        const uint32_t pixel = source[x];
        for (int32_t repeat = 0; repeat < scale; ++repeat) {
            row.push_back(static_cast<png_byte>(pixel >> 16));
            row.push_back(static_cast<png_byte>(pixel >> 8));
            row.push_back(static_cast<png_byte>(pixel));
        }
    }
    return row;
}

// libpng reports failures by long jump; nothing with a destructor may live between the setjmp
// and the calls that can fail, so the rows are made before.
bool Encode(FILE* file, const RgbPicture& picture, int32_t scale, const std::vector<std::vector<png_byte>>& rows)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width * scale),
                 static_cast<png_uint_32>(picture.height * scale), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (const std::vector<png_byte>& row : rows) {
        for (int32_t repeat = 0; repeat < scale; ++repeat)
            png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePng(const std::string& path, const RgbPicture& picture, int32_t scale, std::string& error)
{
    if (picture.width <= 0 || picture.height <= 0 || scale < 1 ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height) {
        error = path + ": nothing to draw";
        return false;
    }
    std::vector<std::vector<png_byte>> rows;
    for (int32_t y = 0; y < picture.height; ++y)
        rows.push_back(ScaledRow(picture, y, scale));

    std::unique_ptr<FILE, FileCloser> file(fopen(path.c_str(), "wb"));
    if (!file) {
        error = path + ": " + strerror(errno);
        return false;
    }
    const bool encoded = Encode(file.get(), picture, scale, rows);
    const bool closed = fclose(file.release()) == 0;
    if (!encoded || !closed) {
        error = path + ": the picture could not be written";
        remove(path.c_str());
        return false;
    }
    return true;
}
