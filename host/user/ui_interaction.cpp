#include "ui_interaction.h"

namespace {

#if defined(_WIN32)
bool gScripted = false;
#else
bool gScripted = true;
#endif

}  // namespace

bool UiWaitsForPerson()
{
    return !gScripted;
}

void HandUiToScript()
{
    gScripted = true;
}
