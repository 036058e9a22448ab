// The host's in-memory sound as an owned value of the tool.
#pragma once

#include <memory>

#include "odl_host_sound.h"

struct HostSoundDeleter {
    void operator()(OdHostSound* sound) const { OdHostSound_Destroy(sound); }
};
using HostSound = std::unique_ptr<OdHostSound, HostSoundDeleter>;
