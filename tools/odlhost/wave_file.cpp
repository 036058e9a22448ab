#include "wave_file.h"

#include <windows.h>
#include <mmreg.h>

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <new>

#include "disk_file.h"
#include "riff_bytes.h"
#include "status_text.h"

namespace {

constexpr WORD kExtensibleTag = 0xFFFE;
constexpr size_t kPcmFormatBytes = 16;
constexpr size_t kExtensibleBytes = 40;
// Offset of the sub-format GUID of an extensible format, whose first two bytes are the plain tag.
constexpr size_t kSubFormatOffset = 24;
// Sizes a recorder writes before it knows the real ones.
constexpr uint32_t kUnknownSize = 0xFFFFFFFFu;

// What the format chunk says, or the reason the editor cannot take it.
bool CheckFormat(const uint8_t* bytes, size_t size, const std::string& name, WAVEFORMATEX* format, std::string* problem)
{
    if (size < kPcmFormatBytes) {
        *problem = Sentence("%s has a damaged format chunk.", name);
        return false;
    }
    memset(format, 0, sizeof *format);
    memcpy(format, bytes, kPcmFormatBytes);
    WORD tag = format->wFormatTag;
    if (tag == kExtensibleTag && size >= kExtensibleBytes)
        memcpy(&tag, bytes + kSubFormatOffset, sizeof tag);
    if (tag != WAVE_FORMAT_PCM) {
        *problem =
            Sentence("%s is not PCM (format %s): odlhost opens 16-bit PCM WAV files only.", name, std::to_string(tag));
        return false;
    }
    if (format->wBitsPerSample != 16) {
        *problem = Sentence("%s holds %s-bit samples: odlhost opens 16-bit PCM WAV files only.", name,
                            std::to_string(format->wBitsPerSample));
        return false;
    }
    if (format->nChannels != 1 && format->nChannels != 2) {
        *problem = Sentence("%s has %s channels: odlhost opens mono and stereo files only.", name,
                            std::to_string(format->nChannels));
        return false;
    }
    if (format->nBlockAlign != format->nChannels * 2 || format->nSamplesPerSec == 0) {
        *problem = Sentence("%s has a damaged format chunk.", name);
        return false;
    }
    return true;
}

// Where the samples are, from walking the chunks of the RIFF form.
struct WaveLayout {
    WAVEFORMATEX format = {};
    bool haveFormat = false;
    bool haveData = false;
    int64_t dataOffset = 0;
    int64_t dataBytes = 0;
    std::vector<WaveChunk> otherChunks;
};

class WaveReader {
public:
    WaveReader(DiskFile& file, const std::string& name) : file_(file), name_(name), fileSize_(file.Size()) {}

    // False with the problem; throws std::bad_alloc when a kept chunk does not fit in memory.
    bool Walk(WaveLayout* layout, std::string* problem)
    {
        uint8_t header[riff::kFileHeaderBytes];
        if (fileSize_ < static_cast<int64_t>(sizeof header) || !file_.ReadAt(0, header, sizeof header) ||
            !riff::IsId(header, "RIFF") || !riff::IsId(header + 8, "WAVE")) {
            *problem = Sentence("%s is not a WAV file.", name_);
            return false;
        }
        const uint32_t riffSize = riff::Get32(header + 4);
        sizeUnknown_ = riffSize == 0 || riffSize == kUnknownSize;
        const int64_t riffEnd = sizeUnknown_ ? fileSize_ : 8 + static_cast<int64_t>(riffSize);
        complete_ = riffEnd <= fileSize_;
        const int64_t end = complete_ ? riffEnd : fileSize_;
        for (int64_t at = riff::kFileHeaderBytes; at + static_cast<int64_t>(riff::kChunkHeaderBytes) <= end;) {
            uint8_t chunk[riff::kChunkHeaderBytes];
            if (!file_.ReadAt(at, chunk, sizeof chunk))
                break;
            const int64_t body = at + riff::kChunkHeaderBytes;
            const int64_t size = TakeChunk(chunk, body, layout, problem);
            if (size < 0)
                return false;
            if (atTheEnd_)
                break;
            at = body + size + (size & 1);
        }
        return Finish(*layout, problem);
    }

private:
    // Reads one chunk into the layout; its size, or -1 with the problem.
    int64_t TakeChunk(const uint8_t* chunk, int64_t body, WaveLayout* layout, std::string* problem)
    {
        const uint32_t size = riff::Get32(chunk + 4);
        if (riff::IsId(chunk, "data") && !layout->haveData) {
            layout->haveData = true;
            layout->dataOffset = body;
            atTheEnd_ = size == kUnknownSize || (size == 0 && sizeUnknown_);
            layout->dataBytes = atTheEnd_ ? fileSize_ - body : size;
            return layout->dataBytes;
        }
        if (body + size > fileSize_)
            return CutOff();
        if (riff::IsId(chunk, "fmt ") && !layout->haveFormat) {
            uint8_t bytes[kExtensibleBytes] = {};
            const size_t kept = size < sizeof bytes ? size : sizeof bytes;
            if (!file_.ReadAt(body, bytes, kept)) {
                *problem = Sentence("%s is truncated.", name_);
                return -1;
            }
            if (!CheckFormat(bytes, kept, name_, &layout->format, problem))
                return -1;
            layout->haveFormat = true;
            return size;
        }
        // A second format or data chunk is no one's to read: it is not carried over.
        if (riff::IsId(chunk, "fmt ") || riff::IsId(chunk, "data"))
            return size;
        WaveChunk other;
        memcpy(other.id, chunk, 4);
        other.body.resize(size);
        other.place = layout->haveData     ? ChunkPlace::AfterData
                      : layout->haveFormat ? ChunkPlace::BeforeData
                                           : ChunkPlace::BeforeFormat;
        if (size > 0 && !file_.ReadAt(body, other.body.data(), size))
            return CutOff();
        layout->otherChunks.push_back(std::move(other));
        return size;
    }

    // A chunk that runs past the end of the file: the walk ends with it.
    int64_t CutOff()
    {
        complete_ = false;
        atTheEnd_ = true;
        return 0;
    }

    bool Finish(const WaveLayout& layout, std::string* problem) const
    {
        if (!layout.haveFormat) {
            *problem = Sentence(complete_ ? "%s has no format chunk." : "%s is truncated.", name_);
            return false;
        }
        if (!layout.haveData) {
            *problem = Sentence(complete_ ? "%s has no data chunk." : "%s is truncated.", name_);
            return false;
        }
        if (layout.dataOffset + layout.dataBytes > fileSize_) {
            char counts[96];
            snprintf(counts, sizeof counts, "%lld bytes of samples, the file holds %lld",
                     static_cast<long long>(layout.dataBytes), static_cast<long long>(fileSize_ - layout.dataOffset));
            *problem = Sentence("%s is truncated: its header promises %s.", name_, counts);
            return false;
        }
        return true;
    }

    DiskFile& file_;
    const std::string& name_;
    const int64_t fileSize_;
    bool sizeUnknown_ = false;  // the RIFF size is a recorder's placeholder
    bool complete_ = true;      // the file holds the whole RIFF form its header announces
    bool atTheEnd_ = false;     // the last chunk read runs to the end of the file
};

WaveLoad Refuse(std::string problem)
{
    WaveLoad load;
    load.problem = std::move(problem);
    return load;
}

WaveLoad NoStore(int64_t neededBytes)
{
    WaveLoad load;
    load.status = OdHostSound_LastStoreFailure() == OD_STORE_NO_ROOM ? WaveStatus::NoRoom : WaveStatus::NoMemory;
    load.neededBytes = neededBytes;
    return load;
}

// Frames moved from the file to the store per step: a whole number of the summary's blocks.
constexpr int32_t kLoadFrames = 256 * WaveSummary::kBlockFrames;

enum class SamplesRead { Done, FileEnded, StoreFailed, Cancelled };

// The samples from the data chunk into the sound and its summary.
SamplesRead ReadSamples(DiskFile& file, int64_t dataOffset, OdHostSound* sound, WaveSummary* summary,
                        WorkProgress* progress)
{
    const int32_t channels = OdHostSound_Channels(sound);
    const int32_t frames = OdHostSound_Frames(sound);
    std::vector<int16_t> chunk(static_cast<size_t>(std::min(kLoadFrames, frames)) * channels);
    for (int32_t at = 0; at < frames; at += kLoadFrames) {
        const int32_t n = std::min(kLoadFrames, frames - at);
        const int64_t offset = dataOffset + static_cast<int64_t>(at) * channels * 2;
        if (!file.ReadAt(offset, chunk.data(), static_cast<size_t>(n) * channels * 2))
            return SamplesRead::FileEnded;
        if (OdHostSound_WriteSamples(sound, at * channels, n * channels, chunk.data()) != 0)
            return SamplesRead::StoreFailed;
        summary->Take(at, chunk.data(), n);
        if (progress != nullptr && !progress->Update(at + n, frames))
            return SamplesRead::Cancelled;
    }
    return SamplesRead::Done;
}

}  // namespace

WaveLoad LoadWaveFile(const std::string& path, WaveSummary* summary, WorkProgress* progress)
{
    const std::string name = FileNameOf(path);
    DiskFile file(path, DiskFile::kRead);
    if (!file.IsOpen())
        return Refuse(Sentence("%s cannot be opened: %s.", name, SystemErrorText(file.Error())));

    WaveLayout layout;
    std::string problem;
    try {
        if (!WaveReader(file, name).Walk(&layout, &problem))
            return Refuse(problem);
    } catch (const std::bad_alloc&) {
        return NoStore(0);
    }
    const int64_t frames = layout.dataBytes / layout.format.nBlockAlign;
    const int64_t bytes = frames * layout.format.nBlockAlign;
    if (frames * layout.format.nChannels > INT32_MAX)
        return Refuse(Sentence("%s is too long: odlhost opens sounds of up to 2^31 - 1 samples.", name));
    WaveLoad load;
    load.sound = OdHostSound_Create(layout.format.nChannels, layout.format.nSamplesPerSec, static_cast<int32_t>(frames),
                                    nullptr);
    if (!load.sound)
        return NoStore(bytes);
    SamplesRead read = SamplesRead::StoreFailed;
    try {
        if (summary->Reset(layout.format.nChannels, static_cast<int32_t>(frames)))
            read = ReadSamples(file, layout.dataOffset, load.sound, summary, progress);
    } catch (const std::bad_alloc&) {
    }
    if (read == SamplesRead::Cancelled) {
        OdHostSound_Destroy(load.sound);
        WaveLoad cancelled;
        cancelled.status = WaveStatus::Cancelled;
        return cancelled;
    }
    if (read != SamplesRead::Done) {
        OdHostSound_Destroy(load.sound);
        return read == SamplesRead::FileEnded ? Refuse(Sentence("%s is truncated.", name)) : NoStore(bytes);
    }
    load.otherChunks = std::move(layout.otherChunks);
    load.status = WaveStatus::Ok;
    return load;
}
