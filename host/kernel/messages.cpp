// Messages to the user: a line on standard error (the command-line tool's user reads it there)
// and a record that tests read back; on Windows, while a person answers, a message box too.
#include <stdio.h>

#include <string>

#include "kernel_state.h"

#if defined(_WIN32)
#include "centred_message_box.h"
#endif

namespace {

using odl_kernel::State;

// Without a window to show it in, the low-memory notice is a text of the host's own.
const char kLowMemoryText[] = "There is not enough memory to complete this operation.";
const int32_t kAnswerOk = 1;

int32_t Tell(int32_t kind, HWND owner, uint32_t flags, const char* text)
{
    State().messages.push_back(odl_kernel::MessageRecord{kind, owner, flags, text});
    if (State().echoMessages) {
        fprintf(stderr, "%s\n", text);
        fflush(stderr);
    }
#if defined(_WIN32)
    // Without an owner the box is modal for every window of the program.
    if (odl_kernel::MessagesWaitForPerson())
        return CentredMessageBox(owner, text, State().messageTitle.c_str(), flags | (owner ? 0 : MB_TASKMODAL));
#endif
    return kAnswerOk;
}

}  // namespace

extern "C" {

int32_t ODLAPI OdMsgBox(HWND owner, uint32_t flags, const char* text)
{
    return Tell(ODL_MESSAGE_BOX, owner, flags, text != nullptr ? text : "");
}

void ODLAPI ShowLowMemory(int32_t reserved1, int32_t reserved2)
{
    // The call's sound, as the host named it, tells the person which work this is.
    const std::string& name = State().callSoundName;
    const std::string text = name.empty() ? std::string(kLowMemoryText)
                                          : "There is not enough memory to complete this operation on " + name + ".";
    Tell(ODL_MESSAGE_LOW_MEMORY, nullptr, MB_ICONWARNING, text.c_str());
}

void OdScript_SetMessageEcho(int32_t on)
{
    State().echoMessages = on != 0;
}

void OdScript_SetMessageTitle(const char* title)
{
    State().messageTitle = title != nullptr ? title : "";
}

int32_t OdScript_MessageCount(void)
{
    return static_cast<int32_t>(State().messages.size());
}

int32_t OdScript_MessageAt(int32_t index, OdMessage* message)
{
    if (index < 0 || index >= OdScript_MessageCount() || message == nullptr)
        return -1;
    const odl_kernel::MessageRecord& record = State().messages[index];
    *message = OdMessage{record.kind, record.owner, record.flags, record.text.c_str()};
    return 0;
}

}  // extern "C"
