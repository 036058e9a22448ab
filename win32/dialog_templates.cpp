// Reading the binary dialog templates that CreateDialogIndirectParamA receives. Strings in a
// template are UTF-16; this layer keeps their low bytes, which is exact for ASCII text.
#include "dialog_templates.h"

#include <cstring>

namespace headless {
namespace {

class TemplateReader {
public:
    explicit TemplateReader(const unsigned char* start) : start_(start), at_(start) {}

    uint16_t word()
    {
        uint16_t value;
        std::memcpy(&value, at_, 2);
        at_ += 2;
        return value;
    }
    uint32_t dword()
    {
        uint32_t value;
        std::memcpy(&value, at_, 4);
        at_ += 4;
        return value;
    }
    std::string wideString()
    {
        std::string text;
        for (uint16_t unit = word(); unit != 0; unit = word())
            text += static_cast<char>(unit & 0xFF);
        return text;
    }
    // A name or an ordinal: 0 is none, 0xFFFF introduces an ordinal, anything else a string.
    std::string nameOrOrdinal(uint16_t& ordinal)
    {
        ordinal = 0;
        uint16_t first;
        std::memcpy(&first, at_, 2);
        if (first == 0) {
            at_ += 2;
            return "";
        }
        if (first == 0xFFFF) {
            at_ += 2;
            ordinal = word();
            return "";
        }
        return wideString();
    }
    void alignToDword()
    {
        size_t offset = static_cast<size_t>(at_ - start_);
        at_ += (4 - offset % 4) % 4;
    }
    void skip(size_t bytes) { at_ += bytes; }

private:
    const unsigned char* start_;
    const unsigned char* at_;
};

std::string ClassOfOrdinal(uint16_t ordinal)
{
    switch (ordinal) {
    case 0x80:
        return "Button";
    case 0x81:
        return "Edit";
    case 0x82:
        return "Static";
    case 0x83:
        return "ListBox";
    case 0x84:
        return "ScrollBar";
    case 0x85:
        return "ComboBox";
    }
    return "#" + std::to_string(ordinal);
}

void ReadControl(TemplateReader& reader, bool extended, ParsedDialogTemplate& parsed)
{
    reader.alignToDword();
    ParsedDialogTemplate::Control control;
    HeadlessDialogControl& fields = control.fields;
    if (extended) {
        reader.dword();  // help id
        fields.exStyle = reader.dword();
        fields.style = reader.dword();
    } else {
        fields.style = reader.dword();
        fields.exStyle = reader.dword();
    }
    fields.x = static_cast<int16_t>(reader.word());
    fields.y = static_cast<int16_t>(reader.word());
    fields.width = static_cast<int16_t>(reader.word());
    fields.height = static_cast<int16_t>(reader.word());
    fields.id = extended ? static_cast<int32_t>(reader.dword()) : static_cast<int16_t>(reader.word());
    uint16_t ordinal;
    control.className = reader.nameOrOrdinal(ordinal);
    if (ordinal)
        control.className = ClassOfOrdinal(ordinal);
    control.text = reader.nameOrOrdinal(ordinal);
    reader.skip(reader.word());  // creation data
    parsed.controls.push_back(control);
}

}  // namespace

const HeadlessDialogResource& ParsedDialogTemplate::resource()
{
    flat_.clear();
    for (Control& control : controls) {
        control.fields.className = control.className.c_str();
        control.fields.text = control.text.c_str();
        flat_.push_back(control.fields);
    }
    header_.caption = caption.c_str();
    header_.faceName = faceName.empty() ? nullptr : faceName.c_str();
    header_.controlCount = static_cast<uint32_t>(flat_.size());
    header_.controls = flat_.data();
    return header_;
}

bool ParseDialogTemplate(LPCDLGTEMPLATEA dialogTemplate, ParsedDialogTemplate& parsed)
{
    if (!dialogTemplate)
        return false;
    TemplateReader reader(reinterpret_cast<const unsigned char*>(dialogTemplate));
    HeadlessDialogResource& header = parsed.header();
    uint16_t version = reader.word();
    uint16_t signature = reader.word();
    bool extended = version == 1 && signature == 0xFFFF;
    uint16_t count;
    if (extended) {
        reader.dword();  // help id
        header.exStyle = reader.dword();
        header.style = reader.dword();
    } else {
        TemplateReader plain(reinterpret_cast<const unsigned char*>(dialogTemplate));
        reader = plain;
        header.style = reader.dword();
        header.exStyle = reader.dword();
    }
    count = reader.word();
    header.x = static_cast<int16_t>(reader.word());
    header.y = static_cast<int16_t>(reader.word());
    header.width = static_cast<int16_t>(reader.word());
    header.height = static_cast<int16_t>(reader.word());
    uint16_t ordinal;
    reader.nameOrOrdinal(ordinal);  // menu: dialogs here have none
    reader.nameOrOrdinal(ordinal);  // class: the standard dialog class
    parsed.caption = reader.wideString();
    if (header.style & DS_SETFONT) {
        header.pointSize = reader.word();
        if (extended) {
            reader.word();  // weight
            reader.skip(2);  // italic, character set
        }
        parsed.faceName = reader.wideString();
    }
    for (uint16_t i = 0; i < count; ++i)
        ReadControl(reader, extended, parsed);
    return true;
}

}  // namespace headless
