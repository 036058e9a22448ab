#include "wave_file.h"

#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>

#include <stdio.h>
#include <string.h>

#include "status_text.h"

namespace {

constexpr FOURCC kWave = mmioFOURCC('W', 'A', 'V', 'E');
constexpr FOURCC kFormat = mmioFOURCC('f', 'm', 't', ' ');
constexpr FOURCC kData = mmioFOURCC('d', 'a', 't', 'a');
constexpr WORD kExtensibleTag = 0xFFFE;
constexpr size_t kPcmFormatBytes = 16;
constexpr size_t kExtensibleBytes = 40;
// Offset of the sub-format GUID of an extensible format, whose first two bytes are the plain tag.
constexpr size_t kSubFormatOffset = 24;

std::string Sentence(const char* format, const std::string& a, const std::string& b = "")
{
    char text[512];
    snprintf(text, sizeof text, format, a.c_str(), b.c_str());
    return text;
}

std::string SystemErrorText(DWORD error)
{
    char text[256] = {};
    if (!FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                        sizeof text, nullptr))
        snprintf(text, sizeof text, "system error %lu", static_cast<unsigned long>(error));
    size_t length = strlen(text);
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == '.'))
        text[--length] = 0;
    return text;
}

int64_t FileSize(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    return (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

class MmioFile {
public:
    MmioFile(const std::string& path, DWORD mode) : handle_(mmioOpenA(const_cast<char*>(path.c_str()), nullptr, mode))
    {
    }
    ~MmioFile() { Close(); }
    MmioFile(const MmioFile&) = delete;
    MmioFile& operator=(const MmioFile&) = delete;
    HMMIO Get() const { return handle_; }
    bool Close()
    {
        const bool ok = !handle_ || mmioClose(handle_, 0) == MMSYSERR_NOERROR;
        handle_ = nullptr;
        return ok;
    }

private:
    HMMIO handle_;
};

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
        char code[16];
        snprintf(code, sizeof code, "%u", static_cast<unsigned>(tag));
        *problem = Sentence("%s is not PCM (format %s): odlhost opens 16-bit PCM WAV files only.", name, code);
        return false;
    }
    if (format->wBitsPerSample != 16) {
        char bits[16];
        snprintf(bits, sizeof bits, "%u", static_cast<unsigned>(format->wBitsPerSample));
        *problem = Sentence("%s holds %s-bit samples: odlhost opens 16-bit PCM WAV files only.", name, bits);
        return false;
    }
    if (format->nChannels != 1 && format->nChannels != 2) {
        char channels[16];
        snprintf(channels, sizeof channels, "%u", static_cast<unsigned>(format->nChannels));
        *problem = Sentence("%s has %s channels: odlhost opens mono and stereo files only.", name, channels);
        return false;
    }
    if (format->nBlockAlign != format->nChannels * 2 || format->nSamplesPerSec == 0) {
        *problem = Sentence("%s has a damaged format chunk.", name);
        return false;
    }
    return true;
}

bool Descend(HMMIO file, MMCKINFO* chunk, const MMCKINFO* parent, FOURCC id)
{
    chunk->ckid = id;
    return mmioDescend(file, chunk, parent, MMIO_FINDCHUNK) == MMSYSERR_NOERROR;
}

WaveLoad Refuse(std::string problem)
{
    WaveLoad load;
    load.problem = std::move(problem);
    return load;
}

bool WriteChunk(HMMIO file, FOURCC id, const void* bytes, LONG size)
{
    MMCKINFO chunk = {};
    chunk.ckid = id;
    return mmioCreateChunk(file, &chunk, 0) == MMSYSERR_NOERROR &&
           mmioWrite(file, static_cast<const char*>(bytes), size) == size &&
           mmioAscend(file, &chunk, 0) == MMSYSERR_NOERROR;
}

bool WriteWave(HMMIO file, OdHostSound* sound)
{
    const int32_t channels = OdHostSound_Channels(sound);
    PCMWAVEFORMAT format = {};
    format.wf.wFormatTag = WAVE_FORMAT_PCM;
    format.wf.nChannels = static_cast<WORD>(channels);
    format.wf.nSamplesPerSec = OdHostSound_SampleRate(sound);
    format.wf.nBlockAlign = static_cast<WORD>(channels * 2);
    format.wf.nAvgBytesPerSec = format.wf.nSamplesPerSec * format.wf.nBlockAlign;
    format.wBitsPerSample = 16;
    const LONG dataBytes = OdHostSound_Frames(sound) * channels * 2;
    const int16_t* data = OdHostSound_Data(sound);

    MMCKINFO riff = {};
    riff.fccType = kWave;
    return mmioCreateChunk(file, &riff, MMIO_CREATERIFF) == MMSYSERR_NOERROR &&
           WriteChunk(file, kFormat, &format, sizeof format) &&
           WriteChunk(file, kData, data ? static_cast<const void*>(data) : "", dataBytes) &&
           mmioAscend(file, &riff, 0) == MMSYSERR_NOERROR;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

}  // namespace

WaveLoad LoadWaveFile(const std::string& path)
{
    const std::string name = FileNameOf(path);
    const int64_t size = FileSize(path);
    MmioFile file(path, MMIO_READ | MMIO_ALLOCBUF);
    if (size < 0 || !file.Get())
        return Refuse(Sentence("%s cannot be opened: %s.", name, SystemErrorText(GetLastError())));

    MMCKINFO riff = {};
    riff.fccType = kWave;
    if (mmioDescend(file.Get(), &riff, nullptr, MMIO_FINDRIFF) != MMSYSERR_NOERROR)
        return Refuse(Sentence("%s is not a WAV file.", name));
    const bool riffComplete = riff.dwDataOffset + static_cast<int64_t>(riff.cksize) <= size;

    MMCKINFO formatChunk = {};
    if (!Descend(file.Get(), &formatChunk, &riff, kFormat))
        return Refuse(Sentence(riffComplete ? "%s has no format chunk." : "%s is truncated.", name));
    uint8_t formatBytes[kExtensibleBytes] = {};
    const LONG formatSize =
        static_cast<LONG>(formatChunk.cksize < sizeof formatBytes ? formatChunk.cksize : sizeof formatBytes);
    if (mmioRead(file.Get(), reinterpret_cast<char*>(formatBytes), formatSize) != formatSize)
        return Refuse(Sentence("%s is truncated.", name));
    WAVEFORMATEX format;
    std::string problem;
    if (!CheckFormat(formatBytes, static_cast<size_t>(formatSize), name, &format, &problem))
        return Refuse(problem);
    mmioAscend(file.Get(), &formatChunk, 0);

    MMCKINFO dataChunk = {};
    if (!Descend(file.Get(), &dataChunk, &riff, kData))
        return Refuse(Sentence(riffComplete ? "%s has no data chunk." : "%s is truncated.", name));
    if (dataChunk.dwDataOffset + static_cast<int64_t>(dataChunk.cksize) > size) {
        char counts[96];
        snprintf(counts, sizeof counts, "%lu bytes of samples, the file holds %lld",
                 static_cast<unsigned long>(dataChunk.cksize), static_cast<long long>(size - dataChunk.dwDataOffset));
        return Refuse(Sentence("%s is truncated: its header promises %s.", name, counts));
    }

    const int32_t frames = static_cast<int32_t>(dataChunk.cksize / format.nBlockAlign);
    WaveLoad load;
    load.sound = OdHostSound_Create(format.nChannels, format.nSamplesPerSec, frames, nullptr);
    // The editor reads and draws the sound through one view of the whole of it: a sound the
    // address space has no room for is as much too large as one the store cannot hold.
    if (load.sound && frames > 0 && !OdHostSound_Data(load.sound)) {
        OdHostSound_Destroy(load.sound);
        load.sound = nullptr;
    }
    if (!load.sound) {
        load.status = WaveStatus::NoMemory;
        return load;
    }
    const LONG bytes = frames * format.nBlockAlign;
    if (bytes > 0 && mmioRead(file.Get(), reinterpret_cast<char*>(OdHostSound_Data(load.sound)), bytes) != bytes) {
        OdHostSound_Destroy(load.sound);
        return Refuse(Sentence("%s is truncated.", name));
    }
    load.status = WaveStatus::Ok;
    return load;
}

bool SaveWaveFile(const std::string& path, OdHostSound* sound, std::string* problem)
{
    const std::string name = FileNameOf(path);
    char temporary[MAX_PATH];
    if (!GetTempFileNameA(FolderOf(path).c_str(), "odl", 0, temporary)) {
        *problem = Sentence("%s cannot be written: %s.", name, SystemErrorText(GetLastError()));
        return false;
    }
    MmioFile file(temporary, MMIO_CREATE | MMIO_WRITE | MMIO_ALLOCBUF);
    bool written = file.Get() && WriteWave(file.Get(), sound);
    written = file.Close() && written;
    if (!written || !MoveFileExA(temporary, path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        const DWORD error = GetLastError();
        DeleteFileA(temporary);
        *problem = written ? Sentence("%s cannot be written: %s.", name, SystemErrorText(error))
                           : Sentence("%s cannot be written: the disk refused the data.", name);
        return false;
    }
    return true;
}
