// AIFF files of one byte per frame (8-bit or companded mono) with an odd number of frames: the
// sound data ends on an odd byte, and the chunk is padded to an even length. libsndfile counts
// that pad byte as one more frame, in the COMM chunk's frame count and in the SSND chunk's size,
// so the file would come back one zero frame longer than the sound it was written from.
#pragma once

#include <cstdint>
#include <string>

// Puts `frames` back into the file's COMM and SSND chunks when they say exactly one frame more.
// True when the file needed nothing or was mended; false when it could not be read or written.
bool MendAiffPaddedFrameCount(const std::string& path, int64_t frames);
