// OUT written around the host's sound where the sound already lies in OUT's own file: libsndfile
// writes the header and whatever follows the samples, and the samples, which it would copy
// unchanged from the store into the same bytes of the same file, are left where they are.
//
// libsndfile writes through virtual I/O over that file. A write of the samples themselves
// arrives with a pointer into the store's mapping of the file (libsndfile passes 16-bit PCM of
// the machine's byte order through untouched): when it lands exactly where those bytes already
// are it is skipped. Every other write goes to the file, unless it would cover the samples, which
// fails the write: a header that came out longer than foreseen never overwrites the sound.
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "sound_file.h"

namespace {

// The file libsndfile sees: `fd` (or nothing, -1, to find where the samples would go) whose
// bytes dataOffset.. are the samples at `samples`.
struct InPlaceFile {
    int fd = -1;
    const char* samples = nullptr;
    int64_t sampleBytes = 0;
    int64_t dataOffset = -1;  // -1: not known yet, found at the first write of the samples
    int64_t position = 0;
    int64_t length = 0;  // as a file written so far would be long
    bool failed = false;
};

InPlaceFile& Of(void* user)
{
    return *static_cast<InPlaceFile*>(user);
}

sf_count_t Length(void* user)
{
    return Of(user).length;
}

sf_count_t Seek(sf_count_t offset, int whence, void* user)
{
    InPlaceFile& file = Of(user);
    const int64_t from = whence == SEEK_CUR ? file.position : whence == SEEK_END ? file.length : 0;
    if (from + offset < 0)
        return -1;
    file.position = from + offset;
    return file.position;
}

sf_count_t Tell(void* user)
{
    return Of(user).position;
}

sf_count_t Read(void* to, sf_count_t count, void* user)
{
    InPlaceFile& file = Of(user);
    const int64_t available = std::max<int64_t>(0, std::min<int64_t>(count, file.length - file.position));
    if (file.fd < 0 || available == 0)
        return 0;
    const ssize_t got = pread(file.fd, to, static_cast<size_t>(available), file.position);
    if (got <= 0)
        return 0;
    file.position += got;
    return got;
}

bool IsOfTheSamples(const InPlaceFile& file, const void* from, int64_t count)
{
    const auto* bytes = static_cast<const char*>(from);
    return file.samples != nullptr && bytes >= file.samples && bytes + count <= file.samples + file.sampleBytes;
}

// Writes what is not already there; false where that would change the samples.
bool Put(InPlaceFile& file, const void* from, int64_t count)
{
    if (IsOfTheSamples(file, from, count)) {
        const int64_t at = static_cast<const char*>(from) - file.samples;
        if (file.dataOffset < 0)
            file.dataOffset = file.position - at;
        return file.position == file.dataOffset + at;
    }
    if (file.fd < 0)
        return true;
    const bool coversSamples =
        file.position < file.dataOffset + file.sampleBytes && file.position + count > file.dataOffset;
    if (coversSamples)
        return false;
    const auto* bytes = static_cast<const char*>(from);
    for (int64_t done = 0; done < count;) {
        const ssize_t wrote = pwrite(file.fd, bytes + done, static_cast<size_t>(count - done), file.position + done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += wrote;
    }
    return true;
}

sf_count_t Write(const void* from, sf_count_t count, void* user)
{
    InPlaceFile& file = Of(user);
    if (file.failed || !Put(file, from, count)) {
        file.failed = true;
        return 0;
    }
    file.position += count;
    file.length = std::max(file.length, file.position);
    return count;
}

SF_VIRTUAL_IO InPlaceIo()
{
    return SF_VIRTUAL_IO{Length, Seek, Read, Write, Tell};
}

// libsndfile's 16-bit PCM of the machine's byte order, the host store's own values.
bool StoreBytesAreTheData(int format)
{
    const int major = format & SF_FORMAT_TYPEMASK;
    const int endian = format & SF_FORMAT_ENDMASK;
    const bool littleEndian = endian == SF_ENDIAN_FILE || endian == SF_ENDIAN_LITTLE ||
                              (endian == SF_ENDIAN_CPU && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
    return (major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX) && (format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16 &&
           littleEndian && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
}

}  // namespace

bool SoundFile::WriteAroundSamples(void* io, int format, const int16_t* samples, size_t count,
                                   bool (*stopRequested)()) const
{
    SF_INFO info{};
    info.samplerate = sampleRate_;
    info.channels = channels_;
    info.format = format;
    SF_VIRTUAL_IO calls = InPlaceIo();
    SNDFILE* file = sf_open_virtual(&calls, SFM_WRITE, &info, io);
    if (file == nullptr)
        return false;
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    metadata_.Write(file);
    const size_t blockSamples = static_cast<size_t>(kWriteBlockFrames) * channels_;
    bool written = true;
    for (size_t begin = 0; written && begin < count; begin += blockSamples) {
        if (stopRequested && stopRequested())
            written = false;
        const sf_count_t frames = static_cast<sf_count_t>((std::min(count, begin + blockSamples) - begin) / channels_);
        written = written && sf_writef_short(file, samples + begin, frames) == frames;
    }
    return sf_close(file) == 0 && written;
}

int64_t SoundFile::StoreOffsetInOutput(int format) const
{
    if (precision_ != Precision::Sixteen || !StoreBytesAreTheData(format))
        return -1;
    // The same header written around one frame, into nothing: where that frame lands.
    const std::vector<int16_t> frame(static_cast<size_t>(channels_));
    InPlaceFile sink;
    sink.samples = reinterpret_cast<const char*>(frame.data());
    sink.sampleBytes = static_cast<int64_t>(frame.size() * sizeof(int16_t));
    if (!WriteAroundSamples(&sink, format, frame.data(), frame.size(), nullptr) || sink.failed)
        return -1;
    return sink.dataOffset;
}

bool SoundFile::WriteInPlace(int fd, const std::string& path, const WriteRequest& request, std::string& error) const
{
    const int format = request.format != 0 ? request.format : format_;
    auto* samples = reinterpret_cast<const char*>(Samples());
    InPlaceFile file;
    file.fd = fd;
    file.samples = samples;
    file.sampleBytes = static_cast<int64_t>(SampleCount() * sizeof(int16_t));
    file.dataOffset = storeOffset_;
    errno = 0;
    bool written = frames_ == 0 || samples != nullptr;
    written = written && WriteAroundSamples(&file, format, Samples(), SampleCount(), request.stopRequested) &&
              !file.failed && ftruncate(fd, file.length) == 0;
    if (written)
        return true;
    error = request.stopRequested && request.stopRequested()
                ? path + ": writing stopped"
                : path + ": writing failed (" + (errno != 0 ? std::strerror(errno) : "its header") + ")";
    return false;
}
