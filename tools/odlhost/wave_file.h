// 16-bit PCM WAV files, mono or stereo, read into and written from the host's sound through the
// system's multimedia file functions.
#pragma once

#include <string>

#include "odl_host_sound.h"

enum class WaveStatus { Ok, Refused, NoMemory };

struct WaveLoad {
    WaveStatus status = WaveStatus::Refused;
    OdHostSound* sound = nullptr;  // the caller's once loaded
    std::string problem;           // for Refused: what is wrong with the file, as a sentence
};

WaveLoad LoadWaveFile(const std::string& path);

// Writes the whole sound to `path`, through a file beside it that replaces `path` only once
// complete. False with the reason in `problem`; `path` is then as it was.
bool SaveWaveFile(const std::string& path, OdHostSound* sound, std::string* problem);
