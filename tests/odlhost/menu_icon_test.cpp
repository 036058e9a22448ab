// The EQ menu's icons are the cells of the plug-in's bitmap 10 that the process table names:
// found pixel for pixel in a picture of the open menu, in table order from the top.
#include "editor_session.h"

namespace {

constexpr int kCell = 16;
constexpr int kIconBitmap = 10;
const int kRowCells[] = {19, 21, 20};  // Parametric, Paragraphic, Graphic

// Cell `cell` of the plug-in's icon strip as the screen shows it.
gui::Picture IconCell(int cell)
{
    gui::Picture icon;
    HMODULE plugin =
        LoadLibraryExA((EditorProgramPath().substr(0, EditorProgramPath().size() - 11) + "ODLFLT32.dll").c_str(),
                       nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HBITMAP strip = plugin ? static_cast<HBITMAP>(
                                 LoadImageA(plugin, MAKEINTRESOURCEA(kIconBitmap), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR))
                           : nullptr;
    BITMAP size = {};
    if (strip)
        GetObjectA(strip, sizeof size, &size);
    if (strip && size.bmHeight >= (cell + 1) * kCell) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = size.bmWidth;
        info.bmiHeader.biHeight = -size.bmHeight;  // rows from the top
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        std::vector<uint32_t> all(static_cast<size_t>(size.bmWidth) * size.bmHeight);
        HDC screen = GetDC(nullptr);
        GetDIBits(screen, strip, 0, size.bmHeight, all.data(), &info, DIB_RGB_COLORS);
        ReleaseDC(nullptr, screen);
        icon.width = icon.height = kCell;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x)
                icon.pixels.push_back(all[static_cast<size_t>(cell * kCell + y) * size.bmWidth + x] & 0xFFFFFF);
    }
    if (strip)
        DeleteObject(strip);
    if (plugin)
        FreeLibrary(plugin);
    return icon;
}

// The top row at which `icon` appears in `picture`, or -1.
int RowOf(const gui::Picture& icon, const gui::Picture& picture)
{
    for (int top = 0; top + kCell <= picture.height; ++top)
        for (int left = 0; left + kCell <= picture.width; ++left) {
            bool same = true;
            for (int y = 0; y < kCell && same; ++y)
                for (int x = 0; x < kCell && same; ++x)
                    same = picture.At(left + x, top + y) == icon.At(x, y);
            if (same)
                return top;
        }
    return -1;
}

class MenuIcons : public EditorSession {
protected:
    // A picture of the open menu once the status bar shows the lit item's help.
    gui::Picture MenuWithLit(const char* help)
    {
        gui::Picture picture;
        EXPECT_TRUE(gui::WaitUntil([&] { return Status(0) == help; })) << Status(0);
        HWND menu = program_.WaitWindow("", "#32768");
        EXPECT_NE(menu, nullptr);
        const std::string shot = gui::UnixPathOf(Scratch("menu.ppm"));
        EXPECT_TRUE(menu && gui::CaptureWindow(menu, shot));
        EXPECT_TRUE(gui::ReadPpm("Z:" + shot, &picture));
        return picture;
    }
};

// A lit item's icon is drawn lit: each icon is looked for while another item is lit.
TEST_F(MenuIcons, EachItemShowsItsCellOfTheBitmapStripInTableOrder)
{
    StartEditor(WriteTestSound("tones.wav"), "tones.wav - odlhost");
    FocusEditor();
    ASSERT_TRUE(gui::Keys("alt+e Right Down Down"));
    const gui::Picture lastLit = MenuWithLit("Applies the Graphic EQ process to the selection.");
    ASSERT_TRUE(gui::Keys("Up Up"));
    const gui::Picture firstLit = MenuWithLit("Applies the Parametric EQ process to the selection.");
    ASSERT_TRUE(gui::Keys("Escape Escape Escape"));

    const gui::Picture* seenIn[] = {&lastLit, &lastLit, &firstLit};
    int previous = -1;
    for (int row = 0; row < 3; ++row) {
        const gui::Picture icon = IconCell(kRowCells[row]);
        ASSERT_EQ(icon.pixels.size(), static_cast<size_t>(kCell * kCell)) << "no cell " << kRowCells[row];
        const int top = RowOf(icon, *seenIn[row]);
        EXPECT_GT(top, previous) << "cell " << kRowCells[row] << " is not below the one before";
        previous = top;
    }
}

}  // namespace
