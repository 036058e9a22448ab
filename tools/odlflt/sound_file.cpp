#include "sound_file.h"

#include <sndfile.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

constexpr sf_count_t kChunkFrames = 65536;

// Scale of libsndfile's floating-point to 16-bit read, undone when a changed sample goes back.
constexpr double kShortScale = 32767.0;

class OpenSoundFile {
public:
    OpenSoundFile(const std::string& path, int mode, SF_INFO& info) : file_(sf_open(path.c_str(), mode, &info)) {}
    ~OpenSoundFile()
    {
        if (file_)
            sf_close(file_);
    }
    OpenSoundFile(const OpenSoundFile&) = delete;
    OpenSoundFile& operator=(const OpenSoundFile&) = delete;

    SNDFILE* get() const { return file_; }
    // Closes now, so that a failing close (a full disk) is seen.
    bool close()
    {
        int result = sf_close(file_);
        file_ = nullptr;
        return result == 0;
    }

private:
    SNDFILE* file_;
};

// Floating-point data and lossy codecs have no exact integer form: they keep doubles.
bool KeepsRealSamples(int format)
{
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
    case SF_FORMAT_VORBIS:
    case SF_FORMAT_OPUS:
    case SF_FORMAT_MPEG_LAYER_I:
    case SF_FORMAT_MPEG_LAYER_II:
    case SF_FORMAT_MPEG_LAYER_III:
        return true;
    default:
        return false;
    }
}

// Reads every frame, however many the header promised.
template <typename T, typename ReadFrames>
void ReadAllFrames(SNDFILE* file, int channels, std::vector<T>& out, ReadFrames readFrames)
{
    out.clear();
    std::vector<T> chunk(static_cast<size_t>(kChunkFrames) * channels);
    for (;;) {
        sf_count_t got = readFrames(file, chunk.data(), kChunkFrames);
        if (got <= 0)
            break;
        out.insert(out.end(), chunk.begin(), chunk.begin() + got * channels);
    }
}

std::string DirectoryOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FileNameOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A new empty file beside `path`, with the permissions a newly created file gets.
bool MakeTemporaryBeside(const std::string& path, std::string& temporary, std::string& error)
{
    std::string pattern = DirectoryOf(path) + "/." + FileNameOf(path) + ".partial-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) {
        error = path + ": cannot create a file there (" + std::strerror(errno) + ")";
        return false;
    }
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
    temporary = name.data();
    return true;
}

}  // namespace

bool SoundFile::read(const std::string& path, std::string& error)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    if (S_ISDIR(status.st_mode)) {
        error = path + ": is a directory, not a sound file";
        return false;
    }
    SF_INFO info{};
    OpenSoundFile file(path, SFM_READ, info);
    if (!file.get()) {
        error = path + ": not a sound file that libsndfile reads (" + sf_strerror(nullptr) + ")";
        return false;
    }
    if (info.channels < 1 || info.channels > 2) {
        error = path + ": " + std::to_string(info.channels) + " channels; only mono and stereo sounds can be processed";
        return false;
    }
    channels_ = info.channels;
    sampleRate_ = info.samplerate;
    format_ = info.format;
    exactAsReal_ = KeepsRealSamples(format_);
    readTexts(file.get());

    if (exactAsReal_)
        readRealSamples(file.get());
    else if (!readIntegerSamples(file.get(), path, error))
        return false;
    size_t frames = samples_.size() / channels_;
    if (frames > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        error = path + ": too long: more than 2^31 frames";
        return false;
    }
    frames_ = static_cast<int32_t>(frames);
    samplesAsRead_ = samples_;
    return true;
}

void SoundFile::readTexts(SNDFILE* file)
{
    texts_.clear();
    for (int kind = SF_STR_FIRST; kind <= SF_STR_LAST; ++kind) {
        if (const char* text = sf_get_string(file, kind))
            texts_.emplace_back(kind, text);
    }
}

// Integer data: the exact values, and libsndfile's own 16-bit reading of them from a second
// opening of the file.
bool SoundFile::readIntegerSamples(SNDFILE* file, const std::string& path, std::string& error)
{
    ReadAllFrames(file, channels_, exactInts_, sf_readf_int);
    SF_INFO info{};
    OpenSoundFile again(path, SFM_READ, info);
    if (!again.get()) {
        error = path + ": cannot be opened a second time (" + sf_strerror(nullptr) + ")";
        return false;
    }
    ReadAllFrames(again.get(), channels_, samples_, sf_readf_short);
    if (samples_.size() != exactInts_.size()) {
        error = path + ": gave different lengths on two readings";
        return false;
    }
    return true;
}

// Floating-point data: libsndfile's 16-bit read of it does not scale to full range, so the
// values are scaled here, saturating beyond full scale.
void SoundFile::readRealSamples(SNDFILE* file)
{
    ReadAllFrames(file, channels_, exactReals_, sf_readf_double);
    samples_.resize(exactReals_.size());
    for (size_t i = 0; i < exactReals_.size(); ++i) {
        double scaled = std::nearbyint(exactReals_[i] * kShortScale);
        samples_[i] = static_cast<int16_t>(std::clamp(scaled, -32768.0, 32767.0));
    }
}

bool SoundFile::writeSamples(SNDFILE* file) const
{
    const size_t count = samples_.size();
    bool ok = true;
    for (size_t begin = 0; ok && begin < count; begin += kChunkFrames * channels_) {
        size_t end = std::min(count, begin + static_cast<size_t>(kChunkFrames) * channels_);
        sf_count_t frames = static_cast<sf_count_t>((end - begin) / channels_);
        if (exactAsReal_) {
            std::vector<double> chunk(end - begin);
            for (size_t i = begin; i < end; ++i)
                chunk[i - begin] = samples_[i] == samplesAsRead_[i] ? exactReals_[i] : samples_[i] / kShortScale;
            ok = sf_writef_double(file, chunk.data(), frames) == frames;
        } else {
            std::vector<int> chunk(end - begin);
            for (size_t i = begin; i < end; ++i)
                chunk[i - begin] = samples_[i] == samplesAsRead_[i] ? exactInts_[i] : samples_[i] * 65536;
            ok = sf_writef_int(file, chunk.data(), frames) == frames;
        }
    }
    return ok;
}

bool SoundFile::write(const std::string& path, std::string& error) const
{
    std::string temporary;
    if (!MakeTemporaryBeside(path, temporary, error))
        return false;

    SF_INFO info{};
    info.samplerate = sampleRate_;
    info.channels = channels_;
    info.format = format_;
    OpenSoundFile file(temporary, SFM_WRITE, info);
    if (!file.get()) {
        error = path + ": cannot be written in the input's format (" + sf_strerror(nullptr) + ")";
        unlink(temporary.c_str());
        return false;
    }
    sf_command(file.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
    for (const auto& [kind, text] : texts_)
        sf_set_string(file.get(), kind, text.c_str());

    bool written = writeSamples(file.get());
    std::string reason = written ? std::string() : sf_strerror(file.get());
    if (!file.close() && written) {
        written = false;
        reason = "closing failed";
    }
    if (!written) {
        error = path + ": writing failed (" + reason + ")";
        unlink(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = path + ": cannot be replaced (" + std::strerror(errno) + ")";
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool IsSameFile(const std::string& a, const std::string& b)
{
    struct stat first {}, second {};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}
