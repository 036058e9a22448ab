// --settings checked before a process sees it: the text must be the process's payload in its
// text form, which the process's own preset request names.
#pragma once

#include <string>

#include "plugin_loader.h"

// False with a one-line error that shows the form the text must have, with an example; the process's dialog is shown
// and cancelled once to learn the form, on a sound that is thrown away. `whose` names the text in
// the error ("--settings", or a saved preset).
bool CheckSettingsText(const PluginProcess& process, const std::string& text, std::string& error,
                       const std::string& whose = "--settings");
