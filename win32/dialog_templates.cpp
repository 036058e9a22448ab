// Reading the binary dialog templates that CreateDialogIndirectParamA receives. Strings in a
// template are UTF-16; this layer keeps their low bytes, which is exact for ASCII text.
#include "dialog_templates.h"

#include <cstring>

namespace headless {
namespace {

class TemplateReader {
public:
    explicit TemplateReader(const unsigned char* start) : start_(start), at_(start) {}

    uint16_t Word()
    {
        uint16_t value;
        std::memcpy(&value, at_, 2);
        at_ += 2;
        return value;
    }
    uint32_t Dword()
    {
        uint32_t value;
        std::memcpy(&value, at_, 4);
        at_ += 4;
        return value;
    }
    std::string WideString()
    {
        std::string text;
        for (uint16_t unit = Word(); unit != 0; unit = Word())
            text += static_cast<char>(unit & 0xFF);
        return text;
    }
    // A name or an ordinal: 0 is none, 0xFFFF introduces an ordinal, anything else a string.
    std::string NameOrOrdinal(uint16_t& ordinal)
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
            ordinal = Word();
            return "";
        }
        return WideString();
    }
    void AlignToDword()
    {
        size_t offset = static_cast<size_t>(at_ - start_);
        at_ += (4 - offset % 4) % 4;
    }
    void Skip(size_t bytes) { at_ += bytes; }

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
    reader.AlignToDword();
    ParsedDialogTemplate::Control control;
    HeadlessDialogControl& fields = control.fields;
    if (extended) {
        reader.Dword();  // help id
        fields.exStyle = reader.Dword();
        fields.style = reader.Dword();
    } else {
        fields.style = reader.Dword();
        fields.exStyle = reader.Dword();
    }
    fields.x = static_cast<int16_t>(reader.Word());
    fields.y = static_cast<int16_t>(reader.Word());
    fields.width = static_cast<int16_t>(reader.Word());
    fields.height = static_cast<int16_t>(reader.Word());
    fields.id = extended ? static_cast<int32_t>(reader.Dword()) : static_cast<int16_t>(reader.Word());
    uint16_t ordinal;
    control.className = reader.NameOrOrdinal(ordinal);
    if (ordinal)
        control.className = ClassOfOrdinal(ordinal);
    control.text = reader.NameOrOrdinal(ordinal);
    reader.Skip(reader.Word());  // creation data
    parsed.controls.push_back(control);
}

}  // namespace

const HeadlessDialogResource& ParsedDialogTemplate::Resource()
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
    HeadlessDialogResource& header = parsed.Header();
    uint16_t version = reader.Word();
    uint16_t signature = reader.Word();
    bool extended = version == 1 && signature == 0xFFFF;
    uint16_t count;
    if (extended) {
        reader.Dword();  // help id
        header.exStyle = reader.Dword();
        header.style = reader.Dword();
    } else {
        TemplateReader plain(reinterpret_cast<const unsigned char*>(dialogTemplate));
        reader = plain;
        header.style = reader.Dword();
        header.exStyle = reader.Dword();
    }
    count = reader.Word();
    header.x = static_cast<int16_t>(reader.Word());
    header.y = static_cast<int16_t>(reader.Word());
    header.width = static_cast<int16_t>(reader.Word());
    header.height = static_cast<int16_t>(reader.Word());
    uint16_t ordinal;
    reader.NameOrOrdinal(ordinal);  // menu: dialogs here have none
    reader.NameOrOrdinal(ordinal);  // class: the standard dialog class
    parsed.caption = reader.WideString();
    if (header.style & DS_SETFONT) {
        header.pointSize = reader.Word();
        if (extended) {
            reader.Word();   // weight
            reader.Skip(2);  // italic, character set
        }
        parsed.faceName = reader.WideString();
    }
    for (uint16_t i = 0; i < count; ++i)
        ReadControl(reader, extended, parsed);
    return true;
}

}  // namespace headless
