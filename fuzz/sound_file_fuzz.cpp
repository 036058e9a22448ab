// Any bytes as a sound file, read by the tool's reader under one of the names a user might give
// it. A file that is refused is refused with a message; a file that is read holds one or two
// channels, and written back untouched it reads again as the same sound: same channels, rate and
// length, and for lossless data every sample exactly as it was, at the file's own precision. The
// input file is never changed.
#include <math.h>
#include <sndfile.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_check.h"
#include "sound_file.h"

namespace {

std::string gFolder;

// The file names differ only in their extension, by which libsndfile tells headerless formats.
const char* const kExtensions[] = {"wav", "flac", "aiff", "au", "caf", "w64", "raw", "ogg"};

bool Lossless(int format)
{
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
        return true;
    default:
        return false;
    }
}

// The file's samples at its own precision: integers left-justified to 32 bits, reals as doubles.
struct ExactSamples {
    bool read = false;
    std::vector<int> ints;
    std::vector<double> reals;
};

// Read frame by frame in blocks up to the end of the data, whatever length the header claims.
ExactSamples ReadExactly(const std::string& path, int format)
{
    ExactSamples samples;
    SF_INFO info = {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return samples;
    const int subtype = format & SF_FORMAT_SUBMASK;
    const bool real = subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE;
    const sf_count_t blockFrames = 4096;
    const size_t block = static_cast<size_t>(blockFrames) * static_cast<size_t>(info.channels);
    for (sf_count_t got = 1; got > 0;) {
        const size_t kept = real ? samples.reals.size() : samples.ints.size();
        if (real) {
            samples.reals.resize(kept + block);
            got = sf_readf_double(file, samples.reals.data() + kept, blockFrames);
            samples.reals.resize(kept + static_cast<size_t>(got) * info.channels);
        } else {
            samples.ints.resize(kept + block);
            got = sf_readf_int(file, samples.ints.data() + kept, blockFrames);
            samples.ints.resize(kept + static_cast<size_t>(got) * info.channels);
        }
    }
    samples.read = sf_error(file) == SF_ERR_NO_ERROR;
    sf_close(file);
    return samples;
}

bool SameReals(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!(a[i] == b[i] || (isnan(a[i]) && isnan(b[i]))))
            return false;
    }
    return true;
}

std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (FILE* file = fopen(path.c_str(), "rb")) {
        uint8_t block[4096];
        for (size_t n; (n = fread(block, 1, sizeof block, file)) > 0;)
            bytes.insert(bytes.end(), block, block + n);
        fclose(file);
    }
    return bytes;
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = fopen(path.c_str(), "wb");
    FUZZ_CHECK(file != nullptr);
    FUZZ_CHECK(fwrite(data, 1, size, file) == size);
    FUZZ_CHECK(fclose(file) == 0);
}

void CheckWrittenBack(const SoundFile& sound, const std::string& in, const std::string& out)
{
    std::string error;
    unlink(out.c_str());
    if (!sound.Write(out, WriteRequest{}, error)) {  // nothing touched: every sample as it was read
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(access(out.c_str(), F_OK) != 0);
        return;
    }
    SoundFile again;
    FUZZ_CHECK(again.Read(out, error));
    FUZZ_CHECK(again.Channels() == sound.Channels());
    FUZZ_CHECK(again.SampleRate() == sound.SampleRate());
    if (!Lossless(sound.Format()))
        return;
    FUZZ_CHECK(again.Frames() == sound.Frames());
    if (sound.SampleCount() > 0)
        FUZZ_CHECK(memcmp(again.Samples(), sound.Samples(), sound.SampleCount() * sizeof(int16_t)) == 0);
    const ExactSamples before = ReadExactly(in, sound.Format());
    const ExactSamples after = ReadExactly(out, sound.Format());
    FUZZ_CHECK(before.read && after.read);
    FUZZ_CHECK(before.ints == after.ints);
    FUZZ_CHECK(SameReals(before.reals, after.reals));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string folder = std::string(base) + "/odlflt-sound-fuzz-XXXXXX";
    if (!mkdtemp(&folder[0])) {
        perror("mkdtemp");
        abort();
    }
    gFolder = folder;
    atexit([] {
        for (const char* extension : kExtensions) {
            unlink((gFolder + "/in." + extension).c_str());
            unlink((gFolder + "/out." + extension).c_str());
        }
        rmdir(gFolder.c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const char* extension = kExtensions[data[0] % (sizeof kExtensions / sizeof kExtensions[0])];
    const std::string in = gFolder + "/in." + extension;
    const std::string out = gFolder + "/out." + extension;
    WriteFile(in, data + 1, size - 1);

    SoundFile sound;
    std::string error;
    if (!sound.Read(in, error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(sound.Channels() == 1 || sound.Channels() == 2);
    FUZZ_CHECK(sound.Frames() >= 0 && sound.SampleRate() > 0);
    CheckWrittenBack(sound, in, out);
    FUZZ_CHECK(FileBytes(in) == std::vector<uint8_t>(data + 1, data + size));
    return 0;
}
