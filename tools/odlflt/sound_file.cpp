#include "sound_file.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include "aiff_frame_count.h"
#include "ima_adpcm_wav.h"
#include "subtype_traits.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr sf_count_t kChunkFrames = 65536;

// Frames one byte of a compressed file is taken to hold at most before reading: the first
// allocation stays within reach of what the file can hold, and a file that holds more (silence
// packs tightly) grows its sound as it is read.
constexpr int64_t kCodecFramesPerByte = 8;

// Scale of libsndfile's floating-point to 16-bit read, undone when a changed sample goes back.
constexpr double kShortScale = 32767.0;

struct InputDescriptor {
    explicit InputDescriptor(int opened) : fd(opened) {}
    ~InputDescriptor()
    {
        if (fd >= 0)
            close(fd);
    }
    InputDescriptor(const InputDescriptor&) = delete;
    InputDescriptor& operator=(const InputDescriptor&) = delete;
    const int fd;
};

class OpenSoundFile {
public:
    OpenSoundFile(const std::string& path, int mode, SF_INFO& info) : file_(sf_open(path.c_str(), mode, &info)) {}
    // Over a file already open, which stays open after.
    OpenSoundFile(int fd, int mode, SF_INFO& info) : file_(sf_open_fd(fd, mode, &info, SF_FALSE)) {}
    ~OpenSoundFile()
    {
        if (file_)
            sf_close(file_);
    }
    OpenSoundFile(const OpenSoundFile&) = delete;
    OpenSoundFile& operator=(const OpenSoundFile&) = delete;

    SNDFILE* Get() const { return file_; }
    // Closes now, so that a failing close (a full disk) is seen.
    bool Close()
    {
        int result = sf_close(file_);
        file_ = nullptr;
        return result == 0;
    }

private:
    SNDFILE* file_;
};

// The most frames of `channels` channels a host sound holds: its byte positions are 32-bit.
int64_t HostFrameLimit(int channels)
{
    return std::numeric_limits<int32_t>::max() / (2 * static_cast<int64_t>(channels));
}

// The room to take before reading: what the header promises, but never more than the file's
// bytes can hold, so that a header that lies about the length costs nothing.
int64_t FirstCapacity(int64_t headerFrames, int64_t fileBytes, int format, int channels)
{
    const int64_t sampleBytes = TraitsOfSubtype(format).bytesPerSample;
    const int64_t canHold = sampleBytes > 0 ? fileBytes / (sampleBytes * channels)
                                            : std::min(fileBytes, HostFrameLimit(channels)) * kCodecFramesPerByte;
    return std::clamp<int64_t>(std::min(headerFrames, canHold), 0, HostFrameLimit(channels));
}

// The 16-bit value the process sees of a floating-point sample: libsndfile's own 16-bit read of
// such data does not scale to full range, so the value is scaled here, saturating beyond full
// scale. NaN has no value: the process sees silence.
int16_t ShortOfReal(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int16_t>(std::clamp(std::nearbyint(value * kShortScale), -32768.0, 32767.0));
}

// The 16-bit value the process sees of an integer sample, left-justified in 32 bits.
int16_t TopHalf(int32_t value)
{
    return static_cast<int16_t>(value >> 16);
}

std::string Megabytes(double bytes)
{
    return std::to_string(static_cast<int64_t>(std::ceil(bytes / (1 << 20))));
}

}  // namespace

bool SoundFile::Read(const std::string& path, std::string& error)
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
    // Opened once: everything the write takes from the input comes from what was read here.
    const InputDescriptor input(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (input.fd < 0 || fstat(input.fd, &status) != 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    inputIsRegular_ = S_ISREG(status.st_mode);
    auto ima = std::make_shared<ImaWavInput>();
    if (inputIsRegular_ && ReadImaWavInput(input.fd, *ima))
        imaInput_ = std::move(ima);
    SF_INFO info{};
    OpenSoundFile file(input.fd, SFM_READ, info);
    if (!file.Get()) {
        error = path + ": not a sound file that libsndfile reads (" + sf_strerror(nullptr) + ")";
        // libsndfile guesses headerless samples from a file's name alone, which an open file
        // does not give it: asked by name, only to say what the file is.
        SF_INFO guess{};
        if (inputIsRegular_ && OpenSoundFile(path, SFM_READ, guess).Get() &&
            (guess.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_RAW)
            info = guess;
        else
            return false;
    }
    if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_RAW) {
        error = path + ": no sound-file header; libsndfile would only guess it to be headerless raw samples, "
                       "and raw samples written back could not be opened";
        return false;
    }
    if (info.channels < 1 || info.channels > 2) {
        error = path + ": " + std::to_string(info.channels) + " channels; only mono and stereo sounds can be processed";
        return false;
    }
    if (info.samplerate <= 0) {
        error = path + ": a sample rate of " + std::to_string(info.samplerate) + " Hz; it cannot be filtered";
        return false;
    }
    path_ = path;
    channels_ = info.channels;
    sampleRate_ = info.samplerate;
    format_ = info.format;
    const SubtypeTraits& traits = TraitsOfSubtype(format_);
    precision_ = traits.realSamples         ? Precision::Real
                 : traits.exactlySixteenBit ? Precision::Sixteen
                                            : Precision::Integer;
    metadata_.Read(file.Get(), channels_);

    const bool imaWav = (format_ & (SF_FORMAT_TYPEMASK | SF_FORMAT_SUBMASK)) == (SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM);
    if (imaInput_ && (!imaWav || imaInput_->layout.channels != channels_))
        imaInput_.reset();

    // A length that is not known up front (a pipe) is found by reading.
    const int64_t headerFrames = info.seekable ? info.frames : 0;
    const int64_t fileBytes = inputIsRegular_ ? status.st_size : 0;
    if (!ReadSamples(file.Get(), FirstCapacity(headerFrames, fileBytes, format_, channels_), error))
        return false;
    if (HoldsWiderThanEightBits()) {
        // A damaged file (FLAC frames wider than the stream's header, say): what was decoded
        // cannot be written back at the file's precision, so nothing of it could be kept exactly.
        error = path + ": damaged: its samples are wider than the 8 bits its header declares";
        return false;
    }
    return true;
}

bool SoundFile::HoldsWiderThanEightBits() const
{
    const int subtype = format_ & SF_FORMAT_SUBMASK;
    if (subtype != SF_FORMAT_PCM_S8 && subtype != SF_FORMAT_PCM_U8)
        return false;
    const int16_t* data = Samples();
    int lowBits = 0;
    for (size_t i = 0, count = SampleCount(); i < count; ++i)
        lowBits |= data[i] & 0xFF;
    return lowBits != 0;
}

int16_t* SoundFile::Samples() const
{
    return sound_ ? OdHostSound_Data(sound_.get()) : nullptr;
}

bool SoundFile::TooLong(std::string& error) const
{
    error = path_ + ": too long: the host holds at most " + std::to_string(HostFrameLimit(channels_)) + " frames of " +
            std::to_string(channels_) + " channels (32-bit byte positions)";
    return false;
}

bool SoundFile::OutOfMemory(int64_t frames, std::string& error) const
{
    const double valueBytes = precision_ == Precision::Real      ? sizeof(double)
                              : precision_ == Precision::Integer ? sizeof(int32_t)
                                                                 : 0;
    const double bytes = static_cast<double>(frames) * channels_ * (sizeof(int16_t) + valueBytes);
    error = path_ + ": not enough memory to hold this sound (" + Megabytes(bytes) + " MB)";
    return false;
}

// Room for `frames` frames in the host's sound and beside it; the frames already read keep their
// values.
bool SoundFile::Reserve(int64_t frames, std::string& error)
{
    const size_t values = static_cast<size_t>(frames) * channels_;
    if (precision_ == Precision::Integer && !exactInts_.Resize(values))
        return OutOfMemory(frames, error);
    if (precision_ == Precision::Real && !exactReals_.Resize(values))
        return OutOfMemory(frames, error);
    if (!sound_) {
        sound_.reset(
            OdHostSound_Create(channels_, static_cast<uint32_t>(sampleRate_), static_cast<int32_t>(frames), nullptr));
        if (!sound_)
            return OutOfMemory(frames, error);
    } else if (OdHostSound_Resize(sound_.get(), static_cast<int32_t>(frames)) != 0) {
        return OutOfMemory(frames, error);
    }
    return true;
}

// Up to `frames` frames from the file into frames have.. of the sound (and of the exact values
// beside it); the frames read.
int64_t SoundFile::ReadChunk(SNDFILE* file, int64_t have, int64_t frames)
{
    const size_t offset = static_cast<size_t>(have) * channels_;
    int16_t* shorts = Samples() + offset;
    switch (precision_) {
    case Precision::Sixteen:
        return std::max<sf_count_t>(0, sf_readf_short(file, shorts, frames));
    case Precision::Integer: {
        const sf_count_t got = std::max<sf_count_t>(0, sf_readf_int(file, exactInts_.Data() + offset, frames));
        std::transform(exactInts_.Data() + offset, exactInts_.Data() + offset + got * channels_, shorts, TopHalf);
        return got;
    }
    case Precision::Real: {
        const double* values = exactReals_.Data() + offset;
        const sf_count_t got = std::max<sf_count_t>(0, sf_readf_double(file, exactReals_.Data() + offset, frames));
        std::transform(values, values + got * channels_, shorts, ShortOfReal);
        notANumbers_ += std::count_if(values, values + got * channels_, [](double v) { return std::isnan(v); });
        return got;
    }
    }
    return 0;
}

// Every frame there is, however many the header promised: read straight into the sound, which
// grows while more frames come (by one chunk when the first room is full, so that an honest
// header costs one allocation, and by doubling after that) and is cut to the frames read.
bool SoundFile::ReadSamples(SNDFILE* file, int64_t firstCapacity, std::string& error)
{
    const int64_t limit = HostFrameLimit(channels_);
    notANumbers_ = 0;
    if (!Reserve(firstCapacity, error))
        return false;
    int64_t capacity = firstCapacity;
    int64_t have = 0;
    bool grown = false;
    for (;;) {
        if (have == capacity) {
            if (capacity == limit)
                break;  // whether the file ends here is seen below
            const int64_t step = grown ? std::max<int64_t>(capacity, kChunkFrames) : kChunkFrames;
            capacity = std::min(limit, capacity + step);
            grown = true;
            if (!Reserve(capacity, error))
                return false;
        }
        const int64_t got = ReadChunk(file, have, std::min<int64_t>(capacity - have, kChunkFrames * 16));
        if (got <= 0)
            break;
        have += got;
    }
    if (have == limit) {
        // Full to the host's limit: one frame more would be too many.
        std::vector<double> probe(static_cast<size_t>(channels_));
        if (sf_readf_double(file, probe.data(), 1) > 0)
            return TooLong(error);
    }
    if (!Reserve(have, error))
        return false;
    frames_ = static_cast<int32_t>(have);
    return true;
}

namespace {

// One block of whole frames, samples begin to end: the values read from the input, then the
// process's results over the part of the touched region that the block holds.
template <typename Value, typename FromShort>
void FillBlock(const Value* exact, const int16_t* results, size_t begin, size_t end, int32_t channels,
               const TouchedRegion& touched, FromShort fromShort, std::vector<Value>& block)
{
    block.assign(exact + begin, exact + end);
    const int64_t first = std::max<int64_t>(touched.firstFrame, static_cast<int64_t>(begin / channels));
    const int64_t last = std::min<int64_t>(touched.lastFrame, static_cast<int64_t>(end / channels) - 1);
    for (int32_t c = 0; c < channels; ++c) {
        if (channels != 1 && touched.channelSelect != 2 && touched.channelSelect != static_cast<uint32_t>(c))
            continue;
        for (int64_t frame = first; frame <= last; ++frame) {
            const size_t i = static_cast<size_t>(frame) * channels + c;
            block[i - begin] = fromShort(results[i]);
        }
    }
}

}  // namespace

bool SoundFile::WriteIntegerBlock(SNDFILE* file, size_t begin, size_t end, const TouchedRegion& touched,
                                  std::vector<int>& block) const
{
    FillBlock<int32_t>(
        exactInts_.Data(), Samples(), begin, end, channels_, touched, [](int16_t v) { return v * 65536; }, block);
    const sf_count_t frames = static_cast<sf_count_t>((end - begin) / channels_);
    return sf_writef_int(file, block.data(), frames) == frames;
}

bool SoundFile::WriteRealBlock(SNDFILE* file, size_t begin, size_t end, const TouchedRegion& touched,
                               std::vector<double>& block) const
{
    FillBlock<double>(
        exactReals_.Data(), Samples(), begin, end, channels_, touched, [](int16_t v) { return v / kShortScale; },
        block);
    const sf_count_t frames = static_cast<sf_count_t>((end - begin) / channels_);
    return sf_writef_double(file, block.data(), frames) == frames;
}

// In blocks of kChunkFrames: 16-bit data straight from the host's sound, wider data through one
// block of the file's own values.
bool SoundFile::WriteSamples(SNDFILE* file, const WriteRequest& request) const
{
    const size_t count = SampleCount();
    const size_t blockSamples = static_cast<size_t>(kChunkFrames) * channels_;
    std::vector<int> ints;
    std::vector<double> reals;
    bool ok = true;
    for (size_t begin = 0; ok && begin < count; begin += blockSamples) {
        if (request.stopRequested && request.stopRequested())
            return false;
        const size_t end = std::min(count, begin + blockSamples);
        switch (precision_) {
        case Precision::Sixteen: {
            const sf_count_t frames = static_cast<sf_count_t>((end - begin) / channels_);
            ok = sf_writef_short(file, Samples() + begin, frames) == frames;
            break;
        }
        case Precision::Integer:
            ok = WriteIntegerBlock(file, begin, end, request.touched, ints);
            break;
        case Precision::Real:
            ok = WriteRealBlock(file, begin, end, request.touched, reals);
            break;
        }
    }
    return ok;
}

bool SoundFile::OneByteAiffFrames(int format) const
{
    const int subtype = format & SF_FORMAT_SUBMASK;
    return (format & SF_FORMAT_TYPEMASK) == SF_FORMAT_AIFF && channels_ == 1 &&
           (subtype == SF_FORMAT_PCM_S8 || subtype == SF_FORMAT_PCM_U8 || subtype == SF_FORMAT_ULAW ||
            subtype == SF_FORMAT_ALAW);
}

bool SoundFile::Write(const std::string& path, const WriteRequest& request, std::string& error) const
{
    struct stat status;
    const bool existed = stat(path.c_str(), &status) == 0;
    bool written = WriteWhole(path, request, error);
    if (written && OneByteAiffFrames(request.format != 0 ? request.format : format_) &&
        !MendAiffPaddedFrameCount(path, frames_)) {
        error = path + ": its frame count could not be set";
        written = false;
    }
    if (written && stat(path.c_str(), &status) == 0 && status.st_size == 0) {
        // No reader takes an empty file for a sound: a format that writes its header with the
        // first frames (FLAC) leaves nothing at all for a sound without frames.
        error = path + ": a sound without frames cannot be written in this format";
        written = false;
    }
    // libsndfile creates the file before it finds that it cannot write the format.
    if (!written && !existed)
        unlink(path.c_str());
    return written;
}

bool SoundFile::WriteWhole(const std::string& path, const WriteRequest& request, std::string& error) const
{
    const bool asRead = request.format == 0 || request.format == format_;
    if (asRead && KeepsInputBlocks())
        return WriteImaBlocks(path, request, error);
    SF_INFO info{};
    info.samplerate = sampleRate_;
    info.channels = channels_;
    info.format = request.format != 0 ? request.format : format_;
    OpenSoundFile file(path, SFM_WRITE, info);
    if (!file.Get()) {
        error = path + ": cannot be written in that format (" + sf_strerror(nullptr) + ")";
        return false;
    }
    sf_command(file.Get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
    metadata_.Write(file.Get());

    bool written = WriteSamples(file.Get(), request);
    if (!written && request.stopRequested && request.stopRequested()) {
        error = path + ": writing stopped";
        return false;
    }
    std::string reason = written ? std::string() : sf_strerror(file.Get());
    if (!file.Close() && written) {
        written = false;
        reason = "closing failed";
    }
    if (!written) {
        error = path + ": writing failed (" + reason + ")";
        return false;
    }
    return true;
}

bool SoundFile::KeepsInputBlocks() const
{
    // Its blocks were read with it, from a regular file (a pipe's blocks are not kept).
    return imaInput_ != nullptr;
}

bool SoundFile::WriteImaBlocks(const std::string& path, const WriteRequest& request, std::string& error) const
{
    ImaWavWrite sound;
    sound.samples = Samples();
    sound.frames = frames_;
    sound.firstTouched = request.touched.firstFrame;
    sound.lastTouched = request.touched.lastFrame;
    sound.channelSelect = channels_ == 1 ? 0 : request.touched.channelSelect;
    sound.stopRequested = request.stopRequested;
    if (WriteImaWav(path, *imaInput_, sound))
        return true;
    error = request.stopRequested && request.stopRequested() ? path + ": writing stopped"
                                                             : path + ": writing failed (" + std::strerror(errno) + ")";
    return false;
}

bool IsSameFile(const std::string& a, const std::string& b)
{
    struct stat first {
    }, second{};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}
