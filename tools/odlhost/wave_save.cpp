// Saving: the file is written beside its destination, read back, and only then put in its place.
#include <windows.h>
#include <mmreg.h>

#include <string.h>

#include <algorithm>

#include "disk_file.h"
#include "durable_replace.h"
#include "riff_bytes.h"
#include "status_text.h"
#include "wave_file.h"

namespace {

constexpr uint32_t kPcmFormatBytes = 16;
constexpr int64_t kLargestRiffSize = 0xFFFFFFFFll;
// How much of the samples' end is read back besides the headers.
constexpr size_t kSampleEndChecked = 1 << 16;

// Samples written per step, read from the store into memory first.
constexpr int32_t kSaveSamples = 1 << 19;

// The file as bytes: everything before the samples, the samples (in the sound's store), and
// everything after them.
struct WaveImage {
    std::vector<uint8_t> head;
    OdHostSound* sound = nullptr;
    int64_t sampleBytes = 0;
    std::vector<uint8_t> tail;

    int64_t Size() const { return static_cast<int64_t>(head.size()) + sampleBytes + static_cast<int64_t>(tail.size()); }
};

void PutChunks(std::vector<uint8_t>& out, const std::vector<WaveChunk>& chunks, ChunkPlace place)
{
    for (const WaveChunk& chunk : chunks) {
        if (chunk.place != place)
            continue;
        out.insert(out.end(), chunk.id, chunk.id + 4);
        riff::Put32(out, static_cast<uint32_t>(chunk.body.size()));
        out.insert(out.end(), chunk.body.begin(), chunk.body.end());
        if (chunk.body.size() & 1)
            out.push_back(0);
    }
}

void PutFormat(std::vector<uint8_t>& out, OdHostSound* sound)
{
    const uint16_t channels = static_cast<uint16_t>(OdHostSound_Channels(sound));
    const uint32_t rate = OdHostSound_SampleRate(sound);
    const uint16_t blockAlign = static_cast<uint16_t>(channels * 2);
    riff::PutId(out, "fmt ");
    riff::Put32(out, kPcmFormatBytes);
    riff::Put16(out, WAVE_FORMAT_PCM);
    riff::Put16(out, channels);
    riff::Put32(out, rate);
    riff::Put32(out, rate * blockAlign);
    riff::Put16(out, blockAlign);
    riff::Put16(out, 16);
}

// False when the sound and its chunks do not fit one RIFF file.
bool BuildImage(OdHostSound* sound, const std::vector<WaveChunk>& chunks, WaveImage* image)
{
    image->sound = sound;
    image->sampleBytes = static_cast<int64_t>(OdHostSound_Frames(sound)) * OdHostSound_Channels(sound) * 2;
    std::vector<uint8_t>& head = image->head;
    riff::PutId(head, "RIFF");
    riff::Put32(head, 0);  // below, once the size is known
    riff::PutId(head, "WAVE");
    PutChunks(head, chunks, ChunkPlace::BeforeFormat);
    PutFormat(head, sound);
    PutChunks(head, chunks, ChunkPlace::BeforeData);
    riff::PutId(head, "data");
    riff::Put32(head, static_cast<uint32_t>(image->sampleBytes));
    PutChunks(image->tail, chunks, ChunkPlace::AfterData);
    const int64_t riffSize = image->Size() - 8;
    if (riffSize > kLargestRiffSize)
        return false;
    std::vector<uint8_t> size;
    riff::Put32(size, static_cast<uint32_t>(riffSize));
    memcpy(&head[4], size.data(), 4);
    return true;
}

// Why writing the file stopped short.
struct WriteStop {
    bool storeFailed = false;  // the store could not be read
    bool cancelled = false;    // the person cancelled
};

// The samples from the store to the file, a step at a time. False when the store cannot be read,
// the person cancels (`stop` says which) or the file cannot be written.
bool WriteSamples(DiskFile& file, const WaveImage& image, WorkProgress* progress, WriteStop* stop)
{
    const int32_t samples = static_cast<int32_t>(image.sampleBytes / 2);
    std::vector<int16_t> step(static_cast<size_t>(std::min(samples, kSaveSamples)));
    for (int32_t at = 0; at < samples; at += kSaveSamples) {
        const int32_t n = std::min(kSaveSamples, samples - at);
        if (OdHostSound_ReadSamples(image.sound, at, n, step.data()) != 0) {
            stop->storeFailed = true;
            return false;
        }
        if (!file.Write(step.data(), static_cast<size_t>(n) * 2))
            return false;
        if (progress != nullptr && !progress->Update(at + n, samples)) {
            stop->cancelled = true;
            return false;
        }
    }
    return true;
}

bool WriteImage(DiskFile& file, const WaveImage& image, WorkProgress* progress, WriteStop* stop)
{
    const bool written = file.Write(image.head.data(), image.head.size()) &&
                         WriteSamples(file, image, progress, stop) && file.Write(image.tail.data(), image.tail.size());
    return file.Close() && written;
}

bool ReadsBack(DiskFile& file, int64_t offset, const uint8_t* expected, size_t size)
{
    if (size == 0)
        return true;
    std::vector<uint8_t> bytes(size);
    return file.ReadAt(offset, bytes.data(), size) && memcmp(bytes.data(), expected, size) == 0;
}

// The file holds what was written: its size, its headers, the end of its samples (as the store
// has them) and what follows.
bool ImageReadsBack(const std::string& path, const WaveImage& image)
{
    DiskFile file(path, DiskFile::kRead);
    if (file.Size() != image.Size())
        return false;
    const int32_t endSamples = static_cast<int32_t>(std::min<int64_t>(image.sampleBytes, kSampleEndChecked) / 2);
    std::vector<int16_t> end(static_cast<size_t>(endSamples));
    const int32_t samples = static_cast<int32_t>(image.sampleBytes / 2);
    if (OdHostSound_ReadSamples(image.sound, samples - endSamples, endSamples, end.data()) != 0)
        return false;
    const int64_t samplesEnd = static_cast<int64_t>(image.head.size()) + image.sampleBytes;
    return ReadsBack(file, 0, image.head.data(), image.head.size()) &&
           ReadsBack(file, samplesEnd - 2 * endSamples, reinterpret_cast<const uint8_t*>(end.data()),
                     static_cast<size_t>(endSamples) * 2) &&
           ReadsBack(file, samplesEnd, image.tail.data(), image.tail.size());
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

std::string Kilobytes(int64_t bytes)
{
    return std::to_string((bytes + 1023) / 1024) + " KB";
}

// Why a write went wrong, as the end of a sentence.
std::string WriteProblem(const std::string& folder, DWORD error, int64_t needed, bool readBackFailed)
{
    ULARGE_INTEGER free = {};
    const bool knowFree = GetDiskFreeSpaceExA(folder.c_str(), &free, nullptr, nullptr) != FALSE;
    const bool full = error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ||
                      (knowFree && free.QuadPart < static_cast<ULONGLONG>(needed));
    if (full) {
        return "the disk is full (the file needs " + Kilobytes(needed) +
               (knowFree ? ", " + Kilobytes(static_cast<int64_t>(free.QuadPart)) + " are free)" : ")");
    }
    if (readBackFailed)
        return "the file written does not read back as it was written";
    return SystemErrorText(error);
}

}  // namespace

bool SaveWaveFile(const std::string& path, OdHostSound* sound, const std::vector<WaveChunk>& otherChunks,
                  std::string* problem, WorkProgress* progress)
{
    const std::string name = FileNameOf(path);
    WaveImage image;
    if (!BuildImage(sound, otherChunks, &image)) {
        *problem = Sentence("%s cannot be written: the sound is too long for a WAV file.", name);
        return false;
    }
    const std::string folder = FolderOf(path);
    char temporary[MAX_PATH];
    if (!GetTempFileNameA(folder.c_str(), "odl", 0, temporary)) {
        *problem = Sentence("%s cannot be written: %s.", name, SystemErrorText(GetLastError()));
        return false;
    }
    DiskFile file(temporary, DiskFile::kReplace);
    WriteStop stop;
    const bool written = WriteImage(file, image, progress, &stop);
    const bool readsBack = written && ImageReadsBack(temporary, image);
    DWORD error = file.Error();
    if (readsBack && ReplaceDurably(temporary, path))
        return true;
    if (readsBack)
        error = GetLastError();
    DeleteFileA(temporary);
    if (stop.cancelled) {
        problem->clear();
        return false;
    }
    *problem = stop.storeFailed ? Sentence("%s cannot be written: the sound's store in %s cannot be read.", name,
                                           std::string(OdHostSound_StoreFolder()))
                                : Sentence("%s cannot be written: %s.", name,
                                           WriteProblem(folder, error, image.Size(), written && !readsBack));
    return false;
}
