// Messages reach standard error for a person and the record for a test.
#include <string>

#include "kernel_fixture.h"

namespace {

using MessagesTest = KernelTest;

TEST_F(MessagesTest, MessageBoxesAreRecordedInOrder)
{
    const HWND owner = reinterpret_cast<HWND>(static_cast<intptr_t>(0x1234));
    EXPECT_EQ(OdMsgBox(nullptr, 0x30, "Filter cannot be designed."), 1);
    ShowLowMemory(0, 0);
    OdMsgBox(owner, 0x10, "second");

    ASSERT_EQ(OdScript_MessageCount(), 3);
    OdMessage m{};
    ASSERT_EQ(OdScript_MessageAt(0, &m), 0);
    EXPECT_EQ(m.kind, ODL_MESSAGE_BOX);
    EXPECT_EQ(m.owner, nullptr);
    EXPECT_EQ(m.flags, 0x30u);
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

TEST_F(MessagesTest, TheEchoToStandardErrorCanBeSilenced)
{
    OdScript_SetMessageEcho(1);
    testing::internal::CaptureStderr();
    OdMsgBox(nullptr, 0x30, "shown");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "shown\n");

    OdScript_SetMessageEcho(0);
    testing::internal::CaptureStderr();
    OdMsgBox(nullptr, 0x30, "silent");
    ShowLowMemory(0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(OdScript_MessageCount(), 3);
}

}  // namespace
