// What a resource script describes, as rcgen reads it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rcgen {

struct StringResource {
    uint32_t id = 0;
    std::string text;
};

struct ControlResource {
    int32_t id = 0;
    std::string className;
    std::string text;
    int x = 0, y = 0, width = 0, height = 0;
    uint32_t style = 0;
    uint32_t exStyle = 0;
};

struct DialogResource {
    uint32_t id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    std::string caption;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    bool hasFont = false;
    int pointSize = 0;
    std::string faceName;
    std::vector<ControlResource> controls;
};

struct BitmapResource {
    uint32_t id = 0;
    std::string path;  // as found on disk
    std::vector<unsigned char> bytes;
};

struct ResourceScript {
    std::vector<StringResource> strings;
    std::vector<DialogResource> dialogs;
    std::vector<BitmapResource> bitmaps;
};

}  // namespace rcgen
