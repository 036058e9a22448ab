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

// Data whose every value libsndfile's 16-bit reading gives exactly and its 16-bit writing takes
// back unchanged: the host's samples are all there is to keep.
bool IsExactlySixteenBit(int format)
{
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return true;
    default:
        return false;
    }
}

// The most frames of `channels` channels a host sound holds: its byte positions are 32-bit.
int64_t HostFrameLimit(int channels)
{
    return std::numeric_limits<int32_t>::max() / (2 * static_cast<int64_t>(channels));
}

// The 16-bit value the process sees of a floating-point sample: libsndfile's own 16-bit read of
// such data does not scale to full range, so the value is scaled here, saturating beyond full scale.
int16_t ShortOfReal(double value)
{
    return static_cast<int16_t>(std::clamp(std::nearbyint(value * kShortScale), -32768.0, 32767.0));
}

// The 16-bit value the process sees of an integer sample, left-justified in 32 bits.
int16_t TopHalf(int32_t value)
{
    return static_cast<int16_t>(value >> 16);
}

// Reads every frame there is into `out`, however many the header promised (at most `limit`): in
// one read of the header's length and then in chunks while more come, until more than `limit`
// frames came.
template <typename T, typename ReadFrames>
void ReadAllFrames(SNDFILE* file, int channels, int64_t headerFrames, int64_t limit, std::vector<T>& out,
                   ReadFrames readFrames)
{
    const sf_count_t promised = std::clamp<int64_t>(headerFrames, 0, limit);
    out.assign(static_cast<size_t>(promised) * channels, T{});
    sf_count_t have = promised > 0 ? std::max<sf_count_t>(0, readFrames(file, out.data(), promised)) : 0;
    if (have == promised) {
        std::vector<T> chunk(static_cast<size_t>(kChunkFrames) * channels);
        while (have <= limit) {
            sf_count_t got = readFrames(file, chunk.data(), kChunkFrames);
            if (got <= 0)
                break;
            out.insert(out.end(), chunk.begin(), chunk.begin() + got * channels);
            have += got;
        }
    }
    out.resize(static_cast<size_t>(have) * channels);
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
    path_ = path;
    channels_ = info.channels;
    sampleRate_ = info.samplerate;
    format_ = info.format;
    readTexts(file.get());

    // A length that is not known up front (a pipe) is found by reading.
    const int64_t headerFrames = info.seekable ? info.frames : 0;
    if (headerFrames > HostFrameLimit(channels_))
        return tooLong(error);
    if (KeepsRealSamples(format_))
        return readRealSamples(file.get(), headerFrames, error);
    if (IsExactlySixteenBit(format_))
        return readSixteenBitSamples(file.get(), headerFrames, error);
    return readIntegerSamples(file.get(), headerFrames, error);
}

void SoundFile::readTexts(SNDFILE* file)
{
    texts_.clear();
    for (int kind = SF_STR_FIRST; kind <= SF_STR_LAST; ++kind) {
        if (const char* text = sf_get_string(file, kind))
            texts_.emplace_back(kind, text);
    }
}

int16_t* SoundFile::samples() const
{
    return sound_ ? OdHostSound_Data(sound_.get()) : nullptr;
}

bool SoundFile::tooLong(std::string& error) const
{
    error = path_ + ": too long: the host holds at most " + std::to_string(HostFrameLimit(channels_)) +
            " frames of " + std::to_string(channels_) + " channels (32-bit byte positions)";
    return false;
}

// The host's sound of `frames` frames: `samples` or silence.
bool SoundFile::makeSound(int64_t frames, const int16_t* samples, std::string& error)
{
    sound_.reset();
    frames_ = 0;
    if (frames > HostFrameLimit(channels_))
        return tooLong(error);
    sound_.reset(OdHostSound_Create(channels_, static_cast<uint32_t>(sampleRate_), static_cast<int32_t>(frames), samples));
    if (!sound_) {
        error = path_ + ": the host cannot make a sound of it (a sample rate of 0, or not enough memory)";
        return false;
    }
    frames_ = static_cast<int32_t>(frames);
    return true;
}

// 16-bit and 8-bit data: read straight into the host's sound at the header's length. A file that
// holds another length than its header promised is read on and its sound made again.
bool SoundFile::readSixteenBitSamples(SNDFILE* file, int64_t headerFrames, std::string& error)
{
    precision_ = Precision::Sixteen;
    const int64_t limit = HostFrameLimit(channels_);
    if (!makeSound(headerFrames, nullptr, error))
        return false;
    const sf_count_t got = frames_ > 0 ? std::max<sf_count_t>(0, sf_readf_short(file, samples(), frames_)) : 0;
    std::vector<int16_t> rest;
    ReadAllFrames(file, channels_, 0, limit - got, rest, sf_readf_short);
    if (got == frames_ && rest.empty())
        return true;
    // A header that counted wrong, or a pipe, which tells no length.
    rest.insert(rest.begin(), samples(), samples() + got * channels_);
    return makeSound(static_cast<int64_t>(rest.size() / channels_), rest.data(), error);
}

// Wider integer data: the exact values, left-justified in 32 bits, and their top halves in the
// host's sound. The top half is what libsndfile's own 16-bit reading gives of every integer subtype
// it has (its 16-bit and 32-bit readings shift one decoded value), so one reading serves both.
bool SoundFile::readIntegerSamples(SNDFILE* file, int64_t headerFrames, std::string& error)
{
    precision_ = Precision::Integer;
    ReadAllFrames(file, channels_, headerFrames, HostFrameLimit(channels_), exactInts_, sf_readf_int);
    if (!makeSound(static_cast<int64_t>(exactInts_.size() / channels_), nullptr, error))
        return false;
    std::transform(exactInts_.begin(), exactInts_.end(), samples(), TopHalf);
    return true;
}

// Floating-point data and lossy codecs: the exact values as doubles, and their scaled 16-bit
// values in the host's sound.
bool SoundFile::readRealSamples(SNDFILE* file, int64_t headerFrames, std::string& error)
{
    precision_ = Precision::Real;
    ReadAllFrames(file, channels_, headerFrames, HostFrameLimit(channels_), exactReals_, sf_readf_double);
    if (!makeSound(static_cast<int64_t>(exactReals_.size() / channels_), nullptr, error))
        return false;
    std::transform(exactReals_.begin(), exactReals_.end(), samples(), ShortOfReal);
    return true;
}

// The 16-bit value of a sample as it was read, before any process: a changed sample is told by it.
int16_t SoundFile::sampleAsRead(size_t index) const
{
    return precision_ == Precision::Real ? ShortOfReal(exactReals_[index]) : TopHalf(exactInts_[index]);
}

bool SoundFile::writeIntegerBlock(SNDFILE* file, size_t begin, size_t end, std::vector<int>& block) const
{
    const int16_t* data = samples();
    block.resize(end - begin);
    for (size_t i = begin; i < end; ++i)
        block[i - begin] = data[i] == sampleAsRead(i) ? exactInts_[i] : data[i] * 65536;
    const sf_count_t frames = static_cast<sf_count_t>((end - begin) / channels_);
    return sf_writef_int(file, block.data(), frames) == frames;
}

bool SoundFile::writeRealBlock(SNDFILE* file, size_t begin, size_t end, std::vector<double>& block) const
{
    const int16_t* data = samples();
    block.resize(end - begin);
    for (size_t i = begin; i < end; ++i)
        block[i - begin] = data[i] == sampleAsRead(i) ? exactReals_[i] : data[i] / kShortScale;
    const sf_count_t frames = static_cast<sf_count_t>((end - begin) / channels_);
    return sf_writef_double(file, block.data(), frames) == frames;
}

// In blocks of kChunkFrames: 16-bit data straight from the host's sound, wider data through one
// block of the file's own values.
bool SoundFile::writeSamples(SNDFILE* file) const
{
    const size_t count = sampleCount();
    const size_t blockSamples = static_cast<size_t>(kChunkFrames) * channels_;
    std::vector<int> ints;
    std::vector<double> reals;
    bool ok = true;
    for (size_t begin = 0; ok && begin < count; begin += blockSamples) {
        const size_t end = std::min(count, begin + blockSamples);
        switch (precision_) {
        case Precision::Sixteen: {
            const sf_count_t frames = static_cast<sf_count_t>((end - begin) / channels_);
            ok = sf_writef_short(file, samples() + begin, frames) == frames;
            break;
        }
        case Precision::Integer:
            ok = writeIntegerBlock(file, begin, end, ints);
            break;
        case Precision::Real:
            ok = writeRealBlock(file, begin, end, reals);
            break;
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
