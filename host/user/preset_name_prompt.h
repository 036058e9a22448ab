// Windows only: the small window that asks for a preset's name.
#pragma once

#include <windows.h>

#include <string>

// Asks under `owner`, starting from `*name`; false when the user cancelled.
bool AskPresetName(HWND owner, std::string* name);
