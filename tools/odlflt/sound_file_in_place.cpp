// OUT written around the host's sound where the sound already lies in OUT's own file: libsndfile
// writes the header and whatever follows the samples, and the samples, which it would copy
// unchanged from the store into the same bytes of the same file, are left where they are.
//
// libsndfile writes through virtual I/O over that file. A write of the samples themselves
// arrives with the pointer of the block it was given, a view of the store or a copy of it
// (libsndfile passes 16-bit PCM of the machine's byte order through untouched): when it lands
// exactly where those bytes already are it is skipped. Every other write goes to the file, unless it would cover the
// samples, which fails the write: a header that came out longer than foreseen never overwrites the sound.
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "plain_wav.h"
#include "sndfile_library.h"
#include "sound_file.h"

// The file libsndfile sees: `fd` (or nothing, -1, to find where the samples would go) whose
// bytes dataOffset..dataOffset+sampleBytes-1 are the samples. The block being written lies at
// `block` in memory (a view of the store, or a copy of it) and at blockAt in the file.
struct InPlaceFile {
    int fd = -1;
    int64_t dataOffset = -1;  // -1: not known yet, found at the first write of the samples
    int64_t sampleBytes = 0;
    const char* block = nullptr;
    int64_t blockBytes = 0;
    int64_t blockAt = -1;
    int64_t position = 0;
    int64_t length = 0;  // as a file written so far would be long
    bool failed = false;
};

namespace {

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

bool IsOfTheBlock(const InPlaceFile& file, const void* from, int64_t count)
{
    const auto* bytes = static_cast<const char*>(from);
    return file.block != nullptr && bytes >= file.block && bytes + count <= file.block + file.blockBytes;
}

// Writes what is not already there; false where that would change the samples.
bool Put(InPlaceFile& file, const void* from, int64_t count)
{
    if (IsOfTheBlock(file, from, count)) {
        const int64_t at = static_cast<const char*>(from) - file.block;
        if (file.dataOffset < 0)
            file.dataOffset = file.blockAt = file.position - at;
        return file.position == file.blockAt + at;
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

bool SoundFile::WriteAroundSamples(InPlaceFile& io, int format, size_t count, const SampleBlock& blockAt,
                                   bool (*stopRequested)()) const
{
    SF_INFO info{};
    info.samplerate = sampleRate_;
    info.channels = channels_;
    info.format = format;
    const SndfileFunctions* sndfile = Sndfile();
    SF_VIRTUAL_IO calls = InPlaceIo();
    SNDFILE* file = sndfile != nullptr ? sndfile->openVirtual(&calls, SFM_WRITE, &info, &io) : nullptr;
    if (file == nullptr)
        return false;
    sndfile->command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    metadata_.Write(file);
    const size_t blockSamples = static_cast<size_t>(kWriteBlockFrames) * channels_;
    bool written = true;
    for (size_t begin = 0; written && begin < count; begin += blockSamples) {
        const size_t n = std::min(count, begin + blockSamples) - begin;
        const int16_t* block = blockAt(begin, n);
        written = block != nullptr && !(stopRequested && stopRequested());
        if (!written)
            break;
        io.block = reinterpret_cast<const char*>(block);
        io.blockBytes = static_cast<int64_t>(n * sizeof(int16_t));
        io.blockAt = io.dataOffset < 0 ? -1 : io.dataOffset + static_cast<int64_t>(begin * sizeof(int16_t));
        const sf_count_t frames = static_cast<sf_count_t>(n / channels_);
        written = sndfile->writefShort(file, block, frames) == frames;
    }
    return sndfile->close(file) == 0 && written;
}

// The plainest WAV file, whose header the tool writes itself as libsndfile would (plain_wav.h).
bool SoundFile::IsPlainWav(int format) const
{
    return format == kPlainWavFormat && metadata_.Empty();
}

bool SoundFile::WritePlainHeader(int fd) const
{
    const std::vector<uint8_t> header = PlainWavHeader(PlainWavLayout{channels_, sampleRate_, frames_});
    const auto bytes = static_cast<ssize_t>(header.size());
    return pwrite(fd, header.data(), header.size(), 0) == bytes &&
           ftruncate(fd, kPlainWavHeaderBytes + static_cast<off_t>(SampleCount() * sizeof(int16_t))) == 0;
}

int64_t SoundFile::StoreOffsetInOutput(int format) const
{
    if (precision_ != Precision::Sixteen || !StoreBytesAreTheData(format))
        return -1;
    if (IsPlainWav(format))
        return kPlainWavHeaderBytes;
    // The same header written around one frame, into nothing: where that frame lands.
    const std::vector<int16_t> frame(static_cast<size_t>(channels_));
    InPlaceFile sink;
    sink.sampleBytes = static_cast<int64_t>(frame.size() * sizeof(int16_t));
    const auto theFrame = [&](size_t, size_t) { return frame.data(); };
    if (!WriteAroundSamples(sink, format, frame.size(), theFrame, nullptr) || sink.failed)
        return -1;
    return sink.dataOffset;
}

bool SoundFile::WriteInPlace(int fd, const std::string& path, const WriteRequest& request, std::string& error) const
{
    const int format = request.format != 0 ? request.format : format_;
    InPlaceFile file;
    file.fd = fd;
    file.sampleBytes = static_cast<int64_t>(SampleCount() * sizeof(int16_t));
    file.dataOffset = storeOffset_;
    // The samples through one view of the whole store; where the address space has no room for
    // it, each block is copied out of the store (its bytes are the file's there all the same).
    const int16_t* whole = Samples();
    std::vector<int16_t> copy;
    const auto blockAt = [&](size_t begin, size_t n) -> const int16_t* {
        if (whole != nullptr)
            return whole + begin;
        copy.resize(n);
        return OdHostSound_ReadSamples(sound_.get(), static_cast<int32_t>(begin), static_cast<int32_t>(n),
                                       copy.data()) == 0
                   ? copy.data()
                   : nullptr;
    };
    errno = 0;
    const bool written = IsPlainWav(format) && frames_ > 0
                             ? WritePlainHeader(fd)
                             : WriteAroundSamples(file, format, SampleCount(), blockAt, request.stopRequested) &&
                                   !file.failed && ftruncate(fd, file.length) == 0;
    if (written)
        return true;
    error = request.stopRequested && request.stopRequested()
                ? path + ": writing stopped"
                : path + ": writing failed (" + (errno != 0 ? std::strerror(errno) : "its header") + ")";
    return false;
}
