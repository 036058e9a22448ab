#include "expected_resources.h"

namespace {

const uint32_t kAll = 0xFFFFFFFF;
// Where only a role is given: a visible child, and for statics and check boxes the type.
const uint32_t kChildVisible = 0x50000000;
const uint32_t kRoleMask = 0xF000000F;
const uint32_t kCentred = kChildVisible | 0x1;
const uint32_t kRight = kChildVisible | 0x2;
const uint32_t kLeft = kChildVisible | 0x0;
const uint32_t kAutoCheckBox = kChildVisible | 0x3;

ExpectedControl Exact(int id, const char* className, const char* text, int x, int y, int w, int h, uint32_t style)
{
    return {id, className, text, x, y, w, h, style, kAll};
}

// A control given only by its role: a visible child.
ExpectedControl Child(int id, const char* className, int x, int y, int w, int h)
{
    return {id, className, "", x, y, w, h, kChildVisible, 0xF0000000};
}

ExpectedControl Role(int id, const char* className, const char* text, int x, int y, int w, int h, uint32_t style)
{
    return {id, className, text, x, y, w, h, style, kRoleMask};
}

ExpectedDialog MakeParametric()
{
    ExpectedDialog dialog{50, "Parametric EQ", 254, 141, 0x80C800C4, {}};
    auto& c = dialog.controls;
    c.push_back(Exact(-1, "STATIC", "&Filter style:", 6, 11, 43, 8, 0x50020000));
    c.push_back(Exact(105, "COMBOBOX", "", 50, 10, 104, 50, 0x50230003));
    c.push_back(Exact(100, "OdStatic", "", 6, 24, 150, 50, 0x50000000));
    const int rowX[4] = {6, 84, 6, 84};
    const int rowY[4] = {80, 80, 98, 98};
    for (int k = 0; k < 4; ++k) {
        std::string label = "f&" + std::to_string(k + 1) + " (Hz):";
        c.push_back(Exact(150 + k, "STATIC", label.c_str(), rowX[k], rowY[k] + 2, 30, 8, 0x50020000));
        c.push_back(Exact(160 + k, "EDIT", "", rowX[k] + 31, rowY[k], 30, 12, 0x50810080));
        c.push_back(Exact(170 + k, "OdSpinner", "", rowX[k] + 62, rowY[k], 7, 12, 0x50004013));
    }
    // Three units wider than it was first drawn, so that "(-60 to 0 dB)" keeps to one line in
    // the dialog's font; its centre stays over the fader.
    c.push_back(Exact(-1, "STATIC", "&Reject\n(-60 to 0 dB)", 159, 96, 43, 16, 0x50020001));
    c.push_back(Exact(201, "OdFader", "", 176, 25, 10, 70, 0x50011081));
    c.push_back(Exact(200, "STATIC", "-60.0 dB", 161, 8, 40, 16, 0x50020001));
    c.push_back(Exact(-1, "STATIC", "&Total gain\n(-60 to 20 dB)", 202, 96, 46, 16, 0x50020001));
    c.push_back(Exact(211, "OdFader", "", 220, 25, 10, 70, 0x50011081));
    c.push_back(Exact(210, "STATIC", "-15.0 dB", 202, 8, 46, 16, 0x50020001));
    c.push_back(Exact(-1, "STATIC", "A&ccuracy:", 6, 123, 43, 8, 0x50020000));
    c.push_back(Exact(400, "COMBOBOX", "", 50, 122, 195, 40, 0x50230003));
    return dialog;
}

ExpectedDialog MakeGraphic()
{
    ExpectedDialog dialog{55, "Graphic EQ", 263, 136, 0x80C800C4, {}};
    auto& c = dialog.controls;
    c.push_back(Exact(-1, "STATIC", "&Gain:\n(-60 to 20 dB)", 5, 8, 48, 16, 0x50020000));
    const char* centres[10] = {"&31", "&62", "1&25", "25&0", "&500", "&1k", "2&k", "&4k", "&8k", "16k"};
    for (int k = 0; k < 10; ++k) {
        c.push_back(Exact(300 + k, "STATIC", centres[k], 52 + 21 * k, 100, 18, 8, 0x50020001));
        c.push_back(Exact(100 + k, "OdFader", "", 56 + 21 * k, 17, 10, 82, 0x50011081));
        c.push_back(Exact(200 + k, "STATIC", "-15", 52 + 21 * k, 8, 18, 8, 0x50020001));
    }
    c.push_back(Exact(-1, "STATIC", "Center (Hz):", 5, 100, 46, 8, 0x50020000));
    c.push_back(Exact(-1, "STATIC", "A&ccuracy:", 5, 118, 46, 8, 0x50020000));
    // Four units wider than first drawn, so that "Medium (great for mid and high bands)" clears
    // the list's arrow in the dialog's font.
    c.push_back(Exact(400, "COMBOBOX", "", 54, 117, 142, 40, 0x50230003));
    c.push_back(Exact(450, "BUTTON", "&Reset Bands", 200, 115, 56, 14, 0x50030000));
    return dialog;
}

ExpectedDialog MakeParagraphic()
{
    ExpectedDialog dialog{8, "Paragraphic EQ", 270, 191, 0x90C800C4, {}};
    auto& c = dialog.controls;
    c.push_back(Role(-1, "STATIC", "&Dry out", 1, 64, 28, 8, kCentred));
    c.push_back(Child(715, "OdFader", 10, 15, 10, 48));
    c.push_back(Role(716, "STATIC", "-15 dB", 1, 6, 28, 8, kCentred));
    c.push_back(Role(-1, "STATIC", "&Wet out", 30, 64, 28, 8, kCentred));
    c.push_back(Child(700, "OdFader", 39, 15, 10, 48));
    c.push_back(Role(701, "STATIC", "-25 dB", 30, 6, 28, 8, kCentred));
    c.push_back(Role(-1, "STATIC", "Gain (-25 to 25 dB):", 6, 80, 69, 16, kLeft));
    c.push_back(Role(-1, "STATIC", "Width\n(0.3 to 2.5 oct.):", 6, 107, 69, 16, kLeft));
    c.push_back(Role(-1, "STATIC", "Center frequency\n(20 to 15,000 Hz):", 6, 130, 69, 16, kLeft));
    for (int k = 0; k < 4; ++k) {
        int x = 76 + 49 * k;
        std::string label = "Band &" + std::to_string(k + 1) + ":";
        c.push_back(Role(-1, "STATIC", label.c_str(), 75, 586, 36, 8, kLeft));
        c.push_back(Child(300 + k, "OdFader", x, 77, 10, 52));
        c.push_back(Role(400 + k, "STATIC", k < 2 ? "-25 dB" : "-40.0 dB", x + 11, 80, 28, 8, kRight));
        c.push_back(Child(500 + k, "OdTrackbar", x + 11, 114, 28, 10));
        c.push_back(Role(600 + k, "STATIC", "2.0", x + 11, 104, 28, 8, kRight));
        c.push_back(Child(200 + k, "EDIT", x, 133, 30, 12));
        c.push_back(Child(100 + k, "OdSpinner", x + (k == 2 ? 30 : 31), 133, 7, 12));
    }
    c.push_back(Role(704, "BUTTON", "Enable l&ow-shelf (-Inf. to 25 dB):", 6, 155, 118, 10, kAutoCheckBox));
    c.push_back(Child(702, "EDIT", 125, 154, 30, 12));
    c.push_back(Child(703, "OdSpinner", 156, 154, 7, 12));
    c.push_back(Child(705, "OdTrackbar", 172, 154, 60, 12));
    c.push_back(Role(706, "STATIC", "-25.0 dB", 234, 156, 28, 8, kRight));
    c.push_back(Role(712, "BUTTON", "&Enable high-shelf (-Inf. to 25 dB):", 6, 174, 118, 10, kAutoCheckBox));
    c.push_back(Child(710, "EDIT", 125, 173, 30, 12));
    c.push_back(Child(711, "OdSpinner", 156, 173, 7, 12));
    c.push_back(Child(713, "OdTrackbar", 172, 173, 60, 12));
    c.push_back(Role(714, "STATIC", "-25.0 dB", 234, 175, 28, 8, kRight));
    c.push_back(Child(800, "OdStatic", 74, 8, 188, 55));
    c.push_back(Role(850, "STATIC", "+25", 59, 6, 13, 8, kRight));
    c.push_back(Role(851, "STATIC", "dB 0", 52, 32, 20, 8, kRight));
    c.push_back(Role(852, "STATIC", "-25", 59, 57, 13, 8, kRight));
    const char* axis[11] = {"20", "40", "80", "160", "320", "640", "1.2k", "2.6k", "5.1k", "10k", "20k"};
    const int axisX[11] = {67, 86, 104, 123, 141, 160, 177, 197, 217, 235, 253};
    for (int i = 0; i < 11; ++i)
        c.push_back(Role(853 + i, "STATIC", axis[i], axisX[i], 64, 15, 8, kCentred));
    return dialog;
}

}  // namespace

const std::vector<ExpectedString>& ExpectedStrings()
{
    static const std::vector<ExpectedString> strings = {
        {1, "The selection does not contain enough samples to filter."},
        {2, "There was an error reading data from the file."},
        {3, "There was an error writing data to the file."},
        {4, "An internal error occured while filtering the selected data (OOT)."},
        {5, "There was an error seeking (read) to data in the file."},
        {6, "There was an error seeking (write) to data in the file."},
        {7, "The selection contains too many samples to filter."},
        {8, "There is not enough memory available to filter the selection."},
        {9, "An internal error occured while filtering the selected data (UAT)."},
        {10, "An internal error occured while filtering the selected data (BCS)."},
        {11, "The specified frequencies are too close together."},
        {12, "An internal error occured while filtering the selected data (MISC)."},
        {13, "Frequency out of range."},
        {14, "Center Frequency out of range."},
        {15, "Sample Rate out of range."},
        {16, "An internal error occured while filtering the selected data (Negative Discriminant)."},
        {17, "An internal error occured while filtering the selected data (Coefficient Error)."},
        {18, "The specified filter cannot be designed (bad filter length)."},
        {19, "The specified filter cannot be designed (Remez)."},
        {20, "Warning: Output saturation occured while filtering the selected data."},
        {21, "Warning: Accumulator saturation occured while filtering the selected data."},
        {22, "The filter length is too big for the available buffer."},
        {23, "No filter designed yet."},
        {24, "Memory move failed."},
        {25, "Illegal filter main type."},
        {26, "The user canceled, and this message should never be displayed."},
        {27, "Coefficients need quantization."},
        {28, "Coefficients do not match rate."},
        {30, "All frequency bands are set to zero. No filtering will be performed on the selected data."},
        {31, "The frequencies are specified in the wrong order."},
        {32, "One or more frequencies are greater than the Nyquist frequency."},
        {33, "Ripple out of bounds."},
        {34, "Too much rejection."},
        {35, "Gain out of bounds."},
        {36, "Bad Filter Type."},
        {37, "Bad Channel."},
        {38, "The parameters specified for the filter are out of range."},
        {5000, "Applies the Parametric EQ process to the selection."},
        {5001, "Applies the Graphic EQ process to the selection."},
        {5002, "Applies the Paragraphic EQ process to the selection."},
        {5500, "Ondrel Filter Plug-In"},
    };
    return strings;
}

const ExpectedDialog& ExpectedParametricDialog()
{
    static const ExpectedDialog dialog = MakeParametric();
    return dialog;
}

const ExpectedDialog& ExpectedGraphicDialog()
{
    static const ExpectedDialog dialog = MakeGraphic();
    return dialog;
}

const ExpectedDialog& ExpectedParagraphicDialog()
{
    static const ExpectedDialog dialog = MakeParagraphic();
    return dialog;
}
