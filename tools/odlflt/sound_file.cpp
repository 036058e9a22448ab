#include "sound_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "aiff_frame_count.h"
#include "ima_adpcm_wav.h"
#include "plain_wav.h"
#include "sndfile_library.h"
#include "subtype_traits.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Frames per chunk of a read.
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

// A file open in libsndfile, which must be loaded.
class OpenSoundFile {
public:
    OpenSoundFile(const std::string& path, int mode, SF_INFO& info) : file_(Sndfile()->open(path.c_str(), mode, &info))
    {
    }
    // Over a file already open, which stays open after.
    OpenSoundFile(int fd, int mode, SF_INFO& info) : file_(Sndfile()->openFd(fd, mode, &info, SF_FALSE)) {}
    ~OpenSoundFile()
    {
        if (file_)
            Sndfile()->close(file_);
    }
    OpenSoundFile(const OpenSoundFile&) = delete;
    OpenSoundFile& operator=(const OpenSoundFile&) = delete;

    SNDFILE* Get() const { return file_; }
    // Closes now, so that a failing close (a full disk) is seen.
    bool Close()
    {
        int result = Sndfile()->close(file_);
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

// The most frames the file's bytes can hold: exactly for samples of a fixed size, a generous
// guess for codecs.
int64_t FramesTheBytesHold(int64_t fileBytes, int format, int channels)
{
    const int64_t sampleBytes = TraitsOfSubtype(format).bytesPerSample;
    return sampleBytes > 0 ? fileBytes / (sampleBytes * channels)
                           : std::min(fileBytes, HostFrameLimit(channels)) * kCodecFramesPerByte;
}

// The room to take before reading: what the header promises, but never more than the file's
// bytes can hold, so that a header that lies about the length costs nothing.
int64_t FirstCapacity(int64_t headerFrames, int64_t fileBytes, int format, int channels)
{
    return std::clamp<int64_t>(std::min(headerFrames, FramesTheBytesHold(fileBytes, format, channels)), 0,
                               HostFrameLimit(channels));
}

// Whether the header and the file's size agree on more frames than the host holds. A codec's
// size says little, so its header is believed once the bytes could hold that many frames.
bool HeaderAndSizeTooLong(int64_t headerFrames, int64_t fileBytes, int format, int channels)
{
    return std::min(headerFrames, FramesTheBytesHold(fileBytes, format, channels)) > HostFrameLimit(channels);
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

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "a plain WAV file's samples are taken as they lie");

// Where a read takes its frames from: libsndfile's decoder, or the data of a plain WAV file as it
// lies in the file.
class FrameReader {
public:
    FrameReader(SNDFILE* file, int channels) : file_(file), channels_(channels) {}
    FrameReader(int fd, int channels, int64_t dataOffset, int64_t frames)
        : fd_(fd), channels_(channels), frameBytes_(2 * channels), offset_(dataOffset),
          dataEnd_(dataOffset + frames * frameBytes_)
    {
    }

    sf_count_t Shorts(int16_t* into, sf_count_t frames)
    {
        if (file_)
            return Sndfile()->readfShort(file_, into, frames);
        const size_t got = ReadBytes(reinterpret_cast<char*>(into), static_cast<size_t>(frames) * frameBytes_);
        return static_cast<sf_count_t>(got / frameBytes_);
    }
    sf_count_t Ints(int32_t* into, sf_count_t frames) { return Sndfile()->readfInt(file_, into, frames); }
    sf_count_t Reals(double* into, sf_count_t frames) { return Sndfile()->readfDouble(file_, into, frames); }

    // Whether every frame the file holds has been read, as far as is known without reading on: a
    // plain WAV file's length is exact, a length libsndfile gives may not be.
    bool AtKnownEnd() const { return !file_ && offset_ >= dataEnd_; }

    // Whether the file holds another frame after those read.
    bool MoreFrames()
    {
        if (file_) {
            std::vector<double> probe(static_cast<size_t>(channels_));
            return Sndfile()->readfDouble(file_, probe.data(), 1) > 0;
        }
        char byte;
        return ReadBytes(&byte, 1) > 0;
    }

private:
    size_t ReadBytes(char* into, size_t wanted)
    {
        size_t got = 0;
        while (got < wanted) {
            const ssize_t n = pread(fd_, into + got, wanted - got, static_cast<off_t>(offset_ + got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<size_t>(n);
        }
        offset_ += static_cast<int64_t>(got);
        return got;
    }

    SNDFILE* file_ = nullptr;
    int fd_ = -1;
    int channels_ = 0;
    int frameBytes_ = 0;
    int64_t offset_ = 0;
    int64_t dataEnd_ = 0;
};

// Where a write puts its frames: libsndfile's encoder, or a plain WAV file's data as it lies.
class FrameWriter {
public:
    explicit FrameWriter(SNDFILE* file) : file_(file) {}
    FrameWriter(int fd, int channels) : fd_(fd), frameBytes_(2 * channels) {}

    // libsndfile's file, for the samples of wider precision (which are never plain WAV).
    SNDFILE* File() const { return file_; }

    bool Shorts(const int16_t* from, sf_count_t frames)
    {
        if (file_)
            return Sndfile()->writefShort(file_, from, frames) == frames;
        return Bytes(from, static_cast<size_t>(frames) * frameBytes_);
    }

    // False with errno set when the file fails.
    bool Bytes(const void* from, size_t count)
    {
        const char* bytes = static_cast<const char*>(from);
        while (count > 0) {
            const ssize_t n = write(fd_, bytes, count);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            bytes += n;
            count -= static_cast<size_t>(n);
        }
        return true;
    }

private:
    SNDFILE* file_ = nullptr;
    int fd_ = -1;
    int frameBytes_ = 0;
};

bool SoundFile::Read(const std::string& path, std::string& error, const StorePlacement& place)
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
    path_ = path;
    placement_ = place;
    PlainWavLayout plain;
    if (inputIsRegular_ && ReadPlainWavLayout(input.fd, status.st_size, plain))
        return ReadPlainWav(input.fd, plain, error);
    return ReadThroughSndfile(input.fd, inputIsRegular_ ? status.st_size : 0, error);
}

bool SoundFile::ReadPlainWav(int fd, const PlainWavLayout& layout, std::string& error)
{
    channels_ = layout.channels;
    sampleRate_ = layout.sampleRate;
    format_ = kPlainWavFormat;
    precision_ = Precision::Sixteen;
    metadata_ = SoundMetadata();
    imaInput_.reset();
    if (layout.frames > HostFrameLimit(channels_))
        return TooLong(error);
    PlaceStore();
    FrameReader reader(fd, channels_, kPlainWavHeaderBytes, layout.frames);
    return ReadSamples(reader, layout.frames, error);
}

bool SoundFile::ReadThroughSndfile(int fd, int64_t fileBytes, std::string& error)
{
    const std::string& path = path_;
    if (!Sndfile()) {
        error =
            path + ": not a plain 16-bit WAV file, and reading any other needs libsndfile, which " + SndfileMissing();
        return false;
    }
    imaInput_.reset();
    auto ima = std::make_shared<ImaWavInput>();
    if (inputIsRegular_ && ReadImaWavInput(fd, *ima))
        imaInput_ = std::move(ima);
    SF_INFO info{};
    OpenSoundFile file(fd, SFM_READ, info);
    if (!file.Get()) {
        error = path + ": not a sound file that libsndfile reads (" + Sndfile()->strerror(nullptr) + ")";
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
    if (HeaderAndSizeTooLong(headerFrames, fileBytes, format_, channels_))
        return TooLong(error);
    PlaceStore();
    FrameReader reader(file.Get(), channels_);
    if (!ReadSamples(reader, FirstCapacity(headerFrames, fileBytes, format_, channels_), error))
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
    return (subtype == SF_FORMAT_PCM_S8 || subtype == SF_FORMAT_PCM_U8) && eightBitLowBits_ != 0;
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

namespace {

double BytesHeld(int64_t frames, int channels, size_t valueBytes)
{
    return static_cast<double>(frames) * channels * static_cast<double>(sizeof(int16_t) + valueBytes);
}

}  // namespace

bool SoundFile::OutOfMemory(int64_t frames, std::string& error) const
{
    const size_t valueBytes = precision_ == Precision::Real      ? sizeof(double)
                              : precision_ == Precision::Integer ? sizeof(int32_t)
                                                                 : 0;
    error = path_ + ": not enough memory to hold this sound (" + Megabytes(BytesHeld(frames, channels_, valueBytes)) +
            " MB)";
    return false;
}

bool SoundFile::OutOfRoom(int64_t frames, std::string& error) const
{
    const size_t valueBytes = precision_ == Precision::Real      ? sizeof(double)
                              : precision_ == Precision::Integer ? sizeof(int32_t)
                                                                 : 0;
    const std::string folder =
        place_.fd >= 0 ? place_.where : std::string("TMPDIR (") + OdHostSound_StoreFolder() + ")";
    error = path_ + ": " + folder + " cannot hold this sound (" + Megabytes(BytesHeld(frames, channels_, valueBytes)) +
            " MB): it is full, or no file can be made there";
    return false;
}

// Why a store could not take `frames` frames: memory, or room on disk.
bool SoundFile::StoreFailed(int64_t frames, std::string& error) const
{
    const bool noRoom = OdHostSound_LastStoreFailure() == OD_STORE_NO_ROOM ||
                        exactInts_.LastFailure() == odl_store::StoreFailure::NoRoom ||
                        exactReals_.LastFailure() == odl_store::StoreFailure::NoRoom;
    return noRoom ? OutOfRoom(frames, error) : OutOfMemory(frames, error);
}

// Room for `frames` frames in the host's sound and beside it; the frames already read keep their
// values.
bool SoundFile::Reserve(int64_t frames, std::string& error)
{
    const size_t values = static_cast<size_t>(frames) * channels_;
    if (precision_ == Precision::Integer && !exactInts_.Resize(values))
        return StoreFailed(frames, error);
    if (precision_ == Precision::Real && !exactReals_.Resize(values))
        return StoreFailed(frames, error);
    if (!sound_) {
        if (!CreateSound(frames))
            return StoreFailed(frames, error);
    } else if (OdHostSound_Resize(sound_.get(), static_cast<int32_t>(frames)) != 0) {
        return StoreFailed(frames, error);
    }
    return true;
}

// Once the header is known: where the read's placement puts the 16-bit samples, if anywhere.
void SoundFile::PlaceStore()
{
    if (placement_ && precision_ == Precision::Sixteen)
        place_ = placement_(*this);
}

// The host's sound of `frames` silent frames, in the place given where there is one.
bool SoundFile::CreateSound(int64_t frames)
{
    const auto rate = static_cast<uint32_t>(sampleRate_);
    if (place_.fd >= 0) {
        sound_.reset(OdHostSound_CreateInFile(channels_, rate, static_cast<int32_t>(frames), place_.fd, place_.offset));
        storeOffset_ = sound_ ? place_.offset : -1;
    } else {
        sound_.reset(OdHostSound_Create(channels_, rate, static_cast<int32_t>(frames), nullptr));
    }
    return sound_ != nullptr;
}

// Up to `frames` frames from the file, through one chunk in memory, into frames have.. of the
// sound (and of the exact values beside it); the frames read, or -1 when a store failed.
int64_t SoundFile::ReadChunk(FrameReader& reader, int64_t have, int64_t frames)
{
    const size_t offset = static_cast<size_t>(have) * channels_;
    const size_t room = static_cast<size_t>(frames) * channels_;
    shortChunk_.resize(room);
    int16_t* shorts = shortChunk_.data();
    sf_count_t got = 0;
    bool stored = true;
    switch (precision_) {
    case Precision::Sixteen:
        got = std::max<sf_count_t>(0, reader.Shorts(shorts, frames));
        for (size_t i = 0, n = static_cast<size_t>(got) * channels_; i < n; ++i)
            eightBitLowBits_ |= shorts[i] & 0xFF;
        break;
    case Precision::Integer: {
        intChunk_.resize(room);
        got = std::max<sf_count_t>(0, reader.Ints(intChunk_.data(), frames));
        std::transform(intChunk_.data(), intChunk_.data() + got * channels_, shorts, TopHalf);
        stored = exactInts_.Write(offset, static_cast<size_t>(got) * channels_, intChunk_.data());
        break;
    }
    case Precision::Real: {
        realChunk_.resize(room);
        const double* values = realChunk_.data();
        got = std::max<sf_count_t>(0, reader.Reals(realChunk_.data(), frames));
        std::transform(values, values + got * channels_, shorts, ShortOfReal);
        notANumbers_ += std::count_if(values, values + got * channels_, [](double v) { return std::isnan(v); });
        stored = exactReals_.Write(offset, static_cast<size_t>(got) * channels_, values);
        break;
    }
    }
    const int32_t samples = static_cast<int32_t>(got * channels_);
    if (!stored || OdHostSound_WriteSamples(sound_.get(), static_cast<int32_t>(offset), samples, shorts) != 0)
        return -1;
    return got;
}

// Every frame there is, however many the header promised: read straight into the sound, which
// grows while more frames come (by one chunk when the first room is full, so that an honest
// header costs one allocation, and by doubling after that) and is cut to the frames read. A plain
// WAV file's exact length is not looked past.
bool SoundFile::ReadSamples(FrameReader& reader, int64_t firstCapacity, std::string& error)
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
            if (capacity == limit || reader.AtKnownEnd())
                break;  // whether the file ends here is seen below
            const int64_t step = grown ? std::max<int64_t>(capacity, kChunkFrames) : kChunkFrames;
            capacity = std::min(limit, capacity + step);
            grown = true;
            if (!Reserve(capacity, error))
                return false;
        }
        const int64_t got = ReadChunk(reader, have, std::min<int64_t>(capacity - have, kChunkFrames));
        if (got < 0)
            return StoreFailed(capacity, error);
        if (got == 0)
            break;
        have += got;
    }
    // Full to the host's limit: one frame more would be too many.
    if (have == limit && reader.MoreFrames())
        return TooLong(error);
    if (!Reserve(have, error))
        return false;
    frames_ = static_cast<int32_t>(have);
    return true;
}

namespace {

// One block of whole frames, samples begin to end (`block` holds the values read from the input
// there, `results` the host's samples): the process's results go over the part of the touched
// region that the block holds.
template <typename Value, typename FromShort>
void FillBlock(const std::vector<int16_t>& results, size_t begin, size_t end, int32_t channels,
               const TouchedRegion& touched, FromShort fromShort, std::vector<Value>& block)
{
    const int64_t first = std::max<int64_t>(touched.firstFrame, static_cast<int64_t>(begin / channels));
    const int64_t last = std::min<int64_t>(touched.lastFrame, static_cast<int64_t>(end / channels) - 1);
    for (int32_t c = 0; c < channels; ++c) {
        if (channels != 1 && touched.channelSelect != 2 && touched.channelSelect != static_cast<uint32_t>(c))
            continue;
        for (int64_t frame = first; frame <= last; ++frame) {
            const size_t i = static_cast<size_t>(frame) * channels + c - begin;
            block[i] = fromShort(results[i]);
        }
    }
}

}  // namespace

bool SoundFile::WriteIntegerBlock(SNDFILE* file, size_t begin, size_t end, const TouchedRegion& touched,
                                  const std::vector<int16_t>& results, std::vector<int>& block) const
{
    block.resize(end - begin);
    if (!exactInts_.Read(begin, end - begin, block.data()))
        return false;
    FillBlock<int32_t>(
        results, begin, end, channels_, touched, [](int16_t v) { return v * 65536; }, block);
    const sf_count_t frames = static_cast<sf_count_t>((end - begin) / channels_);
    return Sndfile()->writefInt(file, block.data(), frames) == frames;
}

bool SoundFile::WriteRealBlock(SNDFILE* file, size_t begin, size_t end, const TouchedRegion& touched,
                               const std::vector<int16_t>& results, std::vector<double>& block) const
{
    block.resize(end - begin);
    if (!exactReals_.Read(begin, end - begin, block.data()))
        return false;
    FillBlock<double>(
        results, begin, end, channels_, touched, [](int16_t v) { return v / kShortScale; }, block);
    const sf_count_t frames = static_cast<sf_count_t>((end - begin) / channels_);
    return Sndfile()->writefDouble(file, block.data(), frames) == frames;
}

// In blocks of kWriteBlockFrames, read out of the host's sound (and the file's own values beside it):
// memory holds a block, whatever the length.
bool SoundFile::WriteSamples(FrameWriter& writer, const WriteRequest& request) const
{
    const size_t count = SampleCount();
    const size_t blockSamples = static_cast<size_t>(kWriteBlockFrames) * channels_;
    std::vector<int16_t> shorts;
    std::vector<int> ints;
    std::vector<double> reals;
    bool ok = true;
    for (size_t begin = 0; ok && begin < count; begin += blockSamples) {
        if (request.stopRequested && request.stopRequested())
            return false;
        const size_t end = std::min(count, begin + blockSamples);
        shorts.resize(end - begin);
        if (OdHostSound_ReadSamples(sound_.get(), static_cast<int32_t>(begin), static_cast<int32_t>(end - begin),
                                    shorts.data()) != 0)
            return false;
        switch (precision_) {
        case Precision::Sixteen:
            ok = writer.Shorts(shorts.data(), static_cast<sf_count_t>((end - begin) / channels_));
            break;
        case Precision::Integer:
            ok = WriteIntegerBlock(writer.File(), begin, end, request.touched, shorts, ints);
            break;
        case Precision::Real:
            ok = WriteRealBlock(writer.File(), begin, end, request.touched, shorts, reals);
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
    if (written && stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size == 0) {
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
    if (WritesPlainWav(path, request))
        return WritePlainWav(path, request, error);
    return WriteThroughSndfile(path, request, error);
}

bool SoundFile::WritesPlainWav(const std::string& path, const WriteRequest& request) const
{
    // A pipe or a device takes libsndfile's own way of writing to it.
    struct stat status;
    const bool fileOrNothing = stat(path.c_str(), &status) == 0 ? S_ISREG(status.st_mode) : errno == ENOENT;
    const int format = request.format != 0 ? request.format : format_;
    return format == kPlainWavFormat && precision_ == Precision::Sixteen && metadata_.Empty() && frames_ > 0 &&
           fileOrNothing;
}

bool SoundFile::WritePlainWav(const std::string& path, const WriteRequest& request, std::string& error) const
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = path + ": cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    FrameWriter writer(fd, channels_);
    const std::vector<uint8_t> header = PlainWavHeader(PlainWavLayout{channels_, sampleRate_, frames_});
    errno = 0;
    const bool written = writer.Bytes(header.data(), header.size()) && WriteSamples(writer, request);
    const int failure = errno;
    const bool closed = close(fd) == 0;
    if (!written && request.stopRequested && request.stopRequested()) {
        error = path + ": writing stopped";
        return false;
    }
    if (!written || !closed) {
        const std::string reason = written        ? "closing failed"
                                   : failure != 0 ? std::strerror(failure)
                                                  : "the host's sound could not be read";
        error = path + ": writing failed (" + reason + ")";
        return false;
    }
    return true;
}

bool SoundFile::WriteThroughSndfile(const std::string& path, const WriteRequest& request, std::string& error) const
{
    if (!Sndfile()) {
        error = path + ": writing this format needs libsndfile, which " + SndfileMissing();
        return false;
    }
    SF_INFO info{};
    info.samplerate = sampleRate_;
    info.channels = channels_;
    info.format = request.format != 0 ? request.format : format_;
    OpenSoundFile file(path, SFM_WRITE, info);
    if (!file.Get()) {
        error = path + ": cannot be written in that format (" + Sndfile()->strerror(nullptr) + ")";
        return false;
    }
    Sndfile()->command(file.Get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
    metadata_.Write(file.Get());

    FrameWriter writer(file.Get());
    bool written = WriteSamples(writer, request);
    if (!written && request.stopRequested && request.stopRequested()) {
        error = path + ": writing stopped";
        return false;
    }
    std::string reason = written ? std::string() : Sndfile()->strerror(file.Get());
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
