// 16-bit PCM WAV files, mono or stereo: read into and written from the host's sound, with every
// chunk besides the format and the samples (texts, cue points, sampler loops ...) carried over.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "odl_host_sound.h"
#include "wave_summary.h"
#include "work_progress.h"

// A chunk the editor does not read but keeps, in its place relative to the two it does.
enum class ChunkPlace { BeforeFormat, BeforeData, AfterData };

struct WaveChunk {
    char id[4];
    std::vector<uint8_t> body;  // without the pad byte of an odd size
    ChunkPlace place;
};

// NoMemory and NoRoom: the sound's store could not be had, in memory or in the store folder.
// Cancelled: the person stopped it, and no sound was made.
enum class WaveStatus { Ok, Refused, NoMemory, NoRoom, Cancelled };

struct WaveLoad {
    WaveStatus status = WaveStatus::Refused;
    OdHostSound* sound = nullptr;  // the caller's once loaded
    std::vector<WaveChunk> otherChunks;
    std::string problem;      // for Refused: what is wrong with the file, as a sentence
    int64_t neededBytes = 0;  // for NoMemory and NoRoom: what the sound's samples take
};

// A RIFF size of 0 or 0xFFFFFFFF (what a recorder leaves when it stops abruptly) is read as "to
// the end of the file", and so is a data size of 0xFFFFFFFF, or of 0 in such a file.
// The samples go into the kernel's store (on disk once long) a bounded chunk at a time, and into
// `summary` as they pass, telling `progress` (when given) how far they have got.
WaveLoad LoadWaveFile(const std::string& path, WaveSummary* summary, WorkProgress* progress = nullptr);

// Writes the whole sound with `otherChunks` to `path`, a bounded chunk of samples at a time read
// from the store, through a file beside it that replaces
// `path` only once it is complete and reads back as written (its size and its headers). False
// with the reason in `problem` (saying so when the disk is full); `path` is then as it was and
// the file beside it is gone. `progress` (when given) is told how far the samples have got;
// when the person cancels there, the file beside it goes too and `problem` is left empty.
bool SaveWaveFile(const std::string& path, OdHostSound* sound, const std::vector<WaveChunk>& otherChunks,
                  std::string* problem, WorkProgress* progress = nullptr);
