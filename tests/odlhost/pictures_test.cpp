// The pictures of the README, taken from the running editor and the frames of its processes:
// `odlhost_pictures FOLDER` (a Unix path; ./run pictures passes docs/pictures).
#include <stdio.h>

#include "editor_session.h"

namespace {

std::string gFolder;

struct Process {
    const char* name;
    int menuRow;
    const char* frameTitle;
    int preset;  // a built-in preset worth showing, by its row in the frame's list
};

const Process kProcesses[] = {
    {"parametric", 0, "Parametric EQ", 2},
    {"paragraphic", 1, "Paragraphic EQ", 6},
    {"graphic", 2, "Graphic EQ", 3},
};

class Pictures : public EditorSession {
protected:
    void take(HWND window, const std::string& name)
    {
        const std::string path = gFolder + "/" + name + ".png";
        ASSERT_TRUE(gui::CaptureWindow(window, path)) << path;
        printf("took %s\n", path.c_str());
    }

    void openSound()
    {
        WriteWave(scratch("voice-and-tones.wav"), TestSound(2, 22050, 3 * 22050));
        startEditor(scratch("voice-and-tones.wav"), "voice-and-tones.wav - odlhost");
        dragColumns(viewWidth() / 4, viewWidth() * 3 / 4);
        ASSERT_TRUE(gui::WaitUntil([&] { return statusNumber(kStartPart) > 0; }));
    }
};

TEST_F(Pictures, EditorWindow)
{
    openSound();
    take(window_, "odlhost");
}

TEST_F(Pictures, EqMenu)
{
    openSound();
    ASSERT_TRUE(gui::Keys("alt+e Right Down Down"));
    ASSERT_TRUE(gui::WaitUntil([&] { return status(0) == "Applies the Graphic EQ process to the selection."; }));
    take(window_, "odlhost-menu");
    ASSERT_TRUE(gui::Keys("Escape Escape Escape"));
}

TEST_F(Pictures, ProcessFrames)
{
    openSound();
    for (const Process& process : kProcesses) {
        SCOPED_TRACE(process.name);
        chooseProcess(process.menuRow);
        HWND frame = waitFrame(process.frameTitle);
        ASSERT_NE(frame, nullptr) << "no frame titled " << process.frameTitle;
        ASSERT_TRUE(choosePreset(frame, 0));
        take(frame, std::string("frame-") + process.name + "-defaults");
        ASSERT_TRUE(choosePreset(frame, process.preset));
        take(frame, std::string("frame-") + process.name + "-preset");
        pressButton(frame, IDCANCEL);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        fprintf(stderr, "usage: odlhost_pictures FOLDER\n");
        return 2;
    }
    gFolder = argv[1];
    return RUN_ALL_TESTS();
}
