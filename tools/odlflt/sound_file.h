// Sound files through libsndfile: read straight into the host's in-memory sound as the 16-bit
// samples the plug-in works on, and written back from it in the input's own format.
//
// Memory, in multiples of the sound at 16 bits: 1 for data that is exactly 16-bit (16-bit and
// 8-bit PCM: the host's samples are the file's own values), 3 for wider integer data (the
// file's values as 32-bit ints beside the host's samples), 5 for floating-point data and lossy
// codecs (their values as doubles beside the host's samples).
#pragma once

#include <stdint.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host_sound_handle.h"

struct sf_private_tag;  // libsndfile's SNDFILE

class SoundFile {
public:
    // Any file libsndfile reads with one or two channels that the host can hold. False with a
    // one-line error otherwise.
    bool read(const std::string& path, std::string& error);

    // Writes the host sound's samples in the format, subtype and rate the file was read with:
    // into a temporary file beside `path`, renamed over `path` only once complete. A sample whose
    // 16-bit value was not changed is written back exactly as it was read, at the file's own
    // precision.
    bool write(const std::string& path, std::string& error) const;

    int32_t channels() const { return channels_; }
    int32_t sampleRate() const { return sampleRate_; }
    int32_t frames() const { return frames_; }
    int format() const { return format_; }  // libsndfile's major format | subtype | endianness

    // The host's sound of the file, whose samples a process reads and changes; null before a
    // successful read.
    OdHostSound* sound() const { return sound_.get(); }
    // Its frames x channels values, interleaved.
    int16_t* samples() const;
    size_t sampleCount() const { return static_cast<size_t>(frames_) * channels_; }

private:
    enum class Precision { Sixteen, Integer, Real };

    void readTexts(sf_private_tag* file);
    bool readSixteenBitSamples(sf_private_tag* file, int64_t headerFrames, std::string& error);
    bool readIntegerSamples(sf_private_tag* file, int64_t headerFrames, std::string& error);
    bool readRealSamples(sf_private_tag* file, int64_t headerFrames, std::string& error);
    bool makeSound(int64_t frames, const int16_t* samples, std::string& error);
    bool tooLong(std::string& error) const;
    bool writeSamples(sf_private_tag* file) const;
    bool writeIntegerBlock(sf_private_tag* file, size_t begin, size_t end, std::vector<int>& block) const;
    bool writeRealBlock(sf_private_tag* file, size_t begin, size_t end, std::vector<double>& block) const;
    int16_t sampleAsRead(size_t index) const;

    std::string path_;
    int32_t channels_ = 0;
    int32_t sampleRate_ = 0;
    int32_t frames_ = 0;
    int format_ = 0;
    Precision precision_ = Precision::Sixteen;
    HostSound sound_;
    std::vector<int32_t> exactInts_;   // Integer: the file's values, left-justified
    std::vector<double> exactReals_;   // Real: the file's values
    std::vector<std::pair<int, std::string>> texts_;  // title, artist and the like
};

// True when both names lead to one existing file.
bool IsSameFile(const std::string& a, const std::string& b);
