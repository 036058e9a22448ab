#include "png_file.h"

#include <png.h>
#include <stdio.h>
#include <string.h>

#include <cerrno>
#include <memory>

#include "loaded_library.h"

namespace {

// libpng's functions, bound when the first picture is written: only `view` draws, and every
// other command would load and bind libpng (and zlib) for nothing.
struct PngFunctions {
    decltype(png_create_write_struct)* createWriteStruct;
    decltype(png_create_info_struct)* createInfoStruct;
    decltype(png_destroy_write_struct)* destroyWriteStruct;
    decltype(png_set_longjmp_fn)* setLongjmpFn;
    decltype(png_init_io)* initIo;
    decltype(png_set_IHDR)* setIhdr;
    decltype(png_write_info)* writeInfo;
    decltype(png_write_row)* writeRow;
    decltype(png_write_end)* writeEnd;
};

bool BindPng(LoadedLibrary& library, PngFunctions& f)
{
    return library.Bind(f.createWriteStruct, "png_create_write_struct") &&
           library.Bind(f.createInfoStruct, "png_create_info_struct") &&
           library.Bind(f.destroyWriteStruct, "png_destroy_write_struct") &&
           library.Bind(f.setLongjmpFn, "png_set_longjmp_fn") && library.Bind(f.initIo, "png_init_io") &&
           library.Bind(f.setIhdr, "png_set_IHDR") && library.Bind(f.writeInfo, "png_write_info") &&
           library.Bind(f.writeRow, "png_write_row") && library.Bind(f.writeEnd, "png_write_end");
}

const BoundFunctions<PngFunctions>& Png()
{
    static const BoundFunctions<PngFunctions> library("libpng16.so.16", BindPng);
    return library;
}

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
bool Encode(const PngFunctions& f, FILE* file, const RgbPicture& picture, int32_t scale,
            const std::vector<std::vector<png_byte>>& rows)
{
    png_structp png = f.createWriteStruct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = f.createInfoStruct(png);
    // png_jmpbuf(png), through the bound function.
    if (!info || setjmp(*f.setLongjmpFn(png, longjmp, sizeof(jmp_buf)))) {
        f.destroyWriteStruct(&png, info ? &info : nullptr);
        return false;
    }
    f.initIo(png, file);
    f.setIhdr(png, info, static_cast<png_uint_32>(picture.width * scale),
              static_cast<png_uint_32>(picture.height * scale), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
              PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    f.writeInfo(png, info);
    for (const std::vector<png_byte>& row : rows) {
        for (int32_t repeat = 0; repeat < scale; ++repeat)
            f.writeRow(png, row.data());
    }
    f.writeEnd(png, nullptr);
    f.destroyWriteStruct(&png, &info);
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
    const PngFunctions* png = Png().Get();
    if (!png) {
        error = path + ": pictures are written with libpng, which cannot be loaded (" + Png().Error() + ")";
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
    const bool encoded = Encode(*png, file.get(), picture, scale, rows);
    const bool closed = fclose(file.release()) == 0;
    if (!encoded || !closed) {
        error = path + ": the picture could not be written";
        remove(path.c_str());
        return false;
    }
    return true;
}
