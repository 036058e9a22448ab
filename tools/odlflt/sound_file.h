// Sound files through libsndfile: read as the 16-bit samples the plug-in works on, written back
// in the input's own format.
#pragma once

#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

struct sf_private_tag;  // libsndfile's SNDFILE

class SoundFile {
public:
    // Any file libsndfile reads with one or two channels. False with a one-line error otherwise.
    bool read(const std::string& path, std::string& error);

    // Writes the sound in the format, subtype and rate it was read with: into a temporary file
    // beside `path`, renamed over `path` only once complete. A sample whose 16-bit value was not
    // changed is written back exactly as it was read, at the file's own precision.
    bool write(const std::string& path, std::string& error) const;

    int32_t channels() const { return channels_; }
    int32_t sampleRate() const { return sampleRate_; }
    int32_t frames() const { return frames_; }
    int format() const { return format_; }  // libsndfile's major format | subtype | endianness

    // frames x channels values, interleaved: what a process reads and changes.
    std::vector<int16_t>& samples() { return samples_; }
    const std::vector<int16_t>& samples() const { return samples_; }

private:
    void readTexts(sf_private_tag* file);
    bool readIntegerSamples(sf_private_tag* file, const std::string& path, std::string& error);
    void readRealSamples(sf_private_tag* file);
    bool writeSamples(sf_private_tag* file) const;

    int32_t channels_ = 0;
    int32_t sampleRate_ = 0;
    int32_t frames_ = 0;
    int format_ = 0;
    bool exactAsReal_ = false;  // floating-point and lossy subtypes keep doubles, the rest ints
    std::vector<int16_t> samples_;
    std::vector<int16_t> samplesAsRead_;
    std::vector<int32_t> exactInts_;
    std::vector<double> exactReals_;
    std::vector<std::pair<int, std::string>> texts_;  // title, artist and the like
};

// True when both names lead to one existing file.
bool IsSameFile(const std::string& a, const std::string& b);
