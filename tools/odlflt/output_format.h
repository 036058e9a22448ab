// The format OUT is written in. An extension that names a format libsndfile writes chooses that
// container, with IN's subtype where the container takes it and the nearest lossless one
// otherwise; an extension that names no format keeps IN's own format.
#pragma once

#include <string>
#include <vector>

struct OutputFormat {
    int format = 0;                  // libsndfile's major format | subtype | endianness
    std::vector<std::string> notes;  // one line each for standard error: lost precision, re-encoding
};

// False with a one-line error when the extension names a format that cannot be written (not by
// libsndfile, or not with this many channels). `inputBlocksKept`: written in IN's own format, IN's
// codec blocks are kept where nothing was touched.
bool ChooseOutputFormat(const std::string& outPath, int inputFormat, int channels, int sampleRate, bool inputBlocksKept,
                        OutputFormat& chosen, std::string& error);

// True for subtypes whose writing re-encodes every sample, so that even samples a process left
// alone come back changed (lossy codecs, and ADPCM whose encoder does not reproduce its input).
bool ReencodesEverySample(int format);

// True for containers that libsndfile writes from start to end without seeking back, so that
// they can go straight into a pipe (AU, FLAC, Ogg); the others need a complete copy first.
bool WrittenWithoutSeeking(int format);

// libsndfile's names: "WAV (Microsoft)", "Signed 24 bit PCM".
std::string ContainerName(int format);
std::string SubtypeName(int format);
