// Messages reach standard error for a person and the record for a test.
#include <string>

#include "kernel_fixture.h"

namespace {

using MessagesTest = KernelTest;

TEST_F(MessagesTest, MessageBoxesAreRecordedInOrder)
{
    const HWND owner = reinterpret_cast<HWND>(static_cast<intptr_t>(0x1234));
    EXPECT_EQ(OdMsgBox(nullptr, MB_ICONWARNING, "Filter cannot be designed."), 1);
    ShowLowMemory(0, 0);
    OdMsgBox(owner, MB_ICONERROR, "second");

    ASSERT_EQ(OdScript_MessageCount(), 3);
    OdMessage m{};
    ASSERT_EQ(OdScript_MessageAt(0, &m), 0);
    EXPECT_EQ(m.kind, ODL_MESSAGE_BOX);
    EXPECT_EQ(m.owner, nullptr);
    EXPECT_EQ(m.flags, static_cast<uint32_t>(MB_ICONWARNING));
    EXPECT_STREQ(m.text, "Filter cannot be designed.");
    ASSERT_EQ(OdScript_MessageAt(1, &m), 0);
    EXPECT_EQ(m.kind, ODL_MESSAGE_LOW_MEMORY);
    EXPECT_GT(std::string(m.text).size(), 0u);
    ASSERT_EQ(OdScript_MessageAt(2, &m), 0);
    EXPECT_EQ(m.owner, owner);
    EXPECT_STREQ(m.text, "second");
    EXPECT_EQ(OdScript_MessageAt(3, &m), -1);

    OdScript_Reset();
    EXPECT_EQ(OdScript_MessageCount(), 0);
}

// A process call's notice names the sound the host placed the call's window on.
TEST_F(MessagesTest, TheLowMemoryNoticeNamesTheSoundOfTheCall)
{
    ShowLowMemory(0, 0);
    OdHostSound* sound = Keep(OdHostSound_Create(1, 44100, 100, nullptr));
    OdHostSound_SetName(sound, "long.wav");
    OdHostSound_CacheSelection(sound);
    ShowLowMemory(0, 0);
    OdMessage m{};
    ASSERT_EQ(OdScript_MessageAt(0, &m), 0);
    EXPECT_STREQ(m.text, "There is not enough memory to complete this operation.");
    ASSERT_EQ(OdScript_MessageAt(1, &m), 0);
    EXPECT_STREQ(m.text, "There is not enough memory to complete this operation on long.wav.");

    // A window still to be placed at the first sample call makes the call the sound's as well:
    // a streaming process that runs out of memory names it too.
    OdHostSound* other = Keep(OdHostSound_Create(1, 44100, 100, nullptr));
    OdHostSound_SetName(other, "streamed.wav");
    OdHostSound_CacheSelectionOnFirstAccess(other);
    ShowLowMemory(0, 0);
    ASSERT_EQ(OdScript_MessageAt(2, &m), 0);
    EXPECT_STREQ(m.text, "There is not enough memory to complete this operation on streamed.wav.");
}

TEST_F(MessagesTest, TheEchoToStandardErrorCanBeSilenced)
{
    OdScript_SetMessageEcho(1);
    testing::internal::CaptureStderr();
    OdMsgBox(nullptr, MB_ICONWARNING, "shown");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "shown\n");

    OdScript_SetMessageEcho(0);
    testing::internal::CaptureStderr();
    OdMsgBox(nullptr, MB_ICONWARNING, "silent");
    ShowLowMemory(0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(OdScript_MessageCount(), 3);
}

}  // namespace
