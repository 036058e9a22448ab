// Sound files through libsndfile (plain 16-bit WAV files by the tool itself): read into the host's sound as the 16-bit
// samples the plug-in works on, and written back from it, both in bounded chunks.
//
// The host keeps a long sound on disk (a store file of TMPDIR, or the file OUT will be, where
// Read's placement gives it and the samples are OUT's own bytes) and so does this class with the
// file's own values beside it: 32-bit ints for wider integer data, doubles for floating-point
// data and lossy codecs (16-bit and 8-bit data have none: the host's samples are the file's own
// values). Disk, in multiples of the sound at 16 bits: 1, 3 and 5; memory: a few chunks,
// whatever the length. Both follow the data the file really holds, never the length its header
// claims: the first room taken is no larger than the file's size can fill, and it grows as more
// data comes. A file longer than the host can hold is refused from its header and size where
// they agree, before it is read.
#pragma once

#include <stdint.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host_sound_handle.h"
#include "sound_metadata.h"
#include "value_store.h"  // the host's store, on disk once long

struct sf_private_tag;  // libsndfile's SNDFILE
struct ImaWavInput;
struct InPlaceFile;  // sound_file_in_place.cpp
struct PlainWavLayout;
class FrameReader;
class FrameWriter;

// The samples a process may have changed: frames firstFrame..lastFrame of the channels that
// channelSelect names (0 the first, 1 the second, 2 both; a mono sound has only the first).
struct TouchedRegion {
    int32_t firstFrame = 0;
    int32_t lastFrame = -1;  // none
    uint32_t channelSelect = 2;
};

struct WriteRequest {
    int format = 0;  // libsndfile's format of the file to write; 0: the input's own
    TouchedRegion touched;
    // Asked between blocks: true stops the write, which then fails with nothing left behind.
    bool (*stopRequested)() = nullptr;
};

class SoundFile;

// Where the host keeps the sound's 16-bit samples: its own store, or a file of the caller's from
// byte `offset` on (OUT's own file, which the samples end up in anyway).
struct SampleStorePlace {
    int fd = -1;  // -1: the host's own store
    int64_t offset = 0;
    std::string where;  // the file's folder as a message names it when it has no room
};
// Asked once the header is read, before any sample is.
using StorePlacement = std::function<SampleStorePlace(const SoundFile&)>;

class SoundFile {
public:
    // Any file libsndfile reads with one or two channels that the host can hold, at a sample rate
    // above 0 and in a format of its own (not a headerless guess). False with a one-line error
    // otherwise. Every allocation failure ends here as "not enough memory" with the size needed.
    bool Read(const std::string& path, std::string& error, const StorePlacement& place = nullptr);

    // Writes the host sound's samples, in the request's format at the input's rate. Inside the
    // touched region each sample is the process's 16-bit result; outside it, the value read from
    // the input at the file's own precision. IMA ADPCM WAV written back as such keeps the input's
    // block size, length and every block part that holds no touched frame, byte for byte. Metadata (texts, cue points,
    // loops, broadcast and cart chunks) is carried over where the format takes it. False with a one-line error; a
    // failed write removes what it wrote.
    bool Write(const std::string& path, const WriteRequest& request, std::string& error) const;

    // Where the host's samples lie in a file written in `format` when they are its own bytes
    // there (16-bit samples read, written as 16-bit PCM WAV of the machine's byte order): OUT's
    // file can then be the store. -1 otherwise.
    int64_t StoreOffsetInOutput(int format) const;
    // True when the samples were read into the file that Read's placement gave.
    bool StoredInPlace() const { return storeOffset_ >= 0; }
    // After a read stored in place: the file `fd` made OUT around the samples it holds, named
    // `path` in errors; as Write does, with the same bytes, without copying the samples.
    bool WriteInPlace(int fd, const std::string& path, const WriteRequest& request, std::string& error) const;

    int32_t Channels() const { return channels_; }
    int32_t SampleRate() const { return sampleRate_; }
    int32_t Frames() const { return frames_; }
    int Format() const { return format_; }  // libsndfile's major format | subtype | endianness
    // True when written back in its own format, the file keeps its own codec blocks where nothing
    // was touched (IMA ADPCM WAV from a regular file).
    bool KeepsInputBlocks() const;
    // Floating-point samples that were NaN: the process sees them as 0.
    int64_t NotANumberCount() const { return notANumbers_; }

    // The host's sound of the file, whose samples a process reads and changes; null before a
    // successful read.
    OdHostSound* Sound() const { return sound_.get(); }
    // Its frames x channels values, interleaved, mapped whole (for tests, and for the IMA ADPCM
    // writer, whose files are short).
    int16_t* Samples() const;
    size_t SampleCount() const { return static_cast<size_t>(frames_) * channels_; }

private:
    enum class Precision { Sixteen, Integer, Real };

    bool ReadPlainWav(int fd, const PlainWavLayout& layout, std::string& error);
    bool ReadThroughSndfile(int fd, int64_t fileBytes, std::string& error);
    bool ReadSamples(FrameReader& reader, int64_t firstCapacity, std::string& error);
    // Frames read, 0 at the end, -1 when the store could not take them.
    int64_t ReadChunk(FrameReader& reader, int64_t have, int64_t frames);
    bool StoreFailed(int64_t frames, std::string& error) const;
    bool Reserve(int64_t frames, std::string& error);
    bool TooLong(std::string& error) const;
    bool OutOfMemory(int64_t frames, std::string& error) const;
    bool OutOfRoom(int64_t frames, std::string& error) const;
    // Whether an 8-bit file gave samples with bits below its top 8.
    bool HoldsWiderThanEightBits() const;
    // Whether `format` stores a frame of this sound in one byte of an AIFF file.
    bool OneByteAiffFrames(int format) const;
    // Write without the clean-up: what it created may be left behind when it fails.
    bool WriteWhole(const std::string& path, const WriteRequest& request, std::string& error) const;
    // Whether `path` is written by the tool itself as a plain WAV file (plain_wav.h).
    bool WritesPlainWav(const std::string& path, const WriteRequest& request) const;
    bool WritePlainWav(const std::string& path, const WriteRequest& request, std::string& error) const;
    bool WriteThroughSndfile(const std::string& path, const WriteRequest& request, std::string& error) const;
    bool WriteSamples(FrameWriter& writer, const WriteRequest& request) const;
    bool WriteIntegerBlock(sf_private_tag* file, size_t begin, size_t end, const TouchedRegion& touched,
                           const std::vector<int16_t>& results, std::vector<int>& block) const;
    bool WriteRealBlock(sf_private_tag* file, size_t begin, size_t end, const TouchedRegion& touched,
                        const std::vector<int16_t>& results, std::vector<double>& block) const;
    bool WriteImaBlocks(const std::string& path, const WriteRequest& request, std::string& error) const;
    // The samples begin..begin+count-1 in memory (null when they cannot be had).
    using SampleBlock = std::function<const int16_t*(size_t begin, size_t count)>;
    // A file in `format` written through the virtual I/O `io`: header, metadata, the `count`
    // samples block by block, and what follows them. False when a call failed.
    bool WriteAroundSamples(InPlaceFile& io, int format, size_t count, const SampleBlock& blockAt,
                            bool (*stopRequested)()) const;
    bool CreateSound(int64_t frames);
    bool IsPlainWav(int format) const;
    bool WritePlainHeader(int fd) const;
    void PlaceStore();

    // Frames per block of a write, whatever the length.
    static constexpr int64_t kWriteBlockFrames = 65536;

    std::string path_;
    int32_t channels_ = 0;
    int32_t sampleRate_ = 0;
    int32_t frames_ = 0;
    int format_ = 0;
    bool inputIsRegular_ = false;
    Precision precision_ = Precision::Sixteen;
    int64_t notANumbers_ = 0;
    int eightBitLowBits_ = 0;  // the bits below the top 8 of every 8-bit sample, or-ed
    HostSound sound_;
    StorePlacement placement_;  // the read's, while it reads
    SampleStorePlace place_;
    int64_t storeOffset_ = -1;                  // where the samples lie in place_'s file; -1 in the host's store
    odl_store::ValueStore<int32_t> exactInts_;  // Integer: the file's values, left-justified
    odl_store::ValueStore<double> exactReals_;  // Real: the file's values
    // One chunk of the file's data on its way into the stores.
    std::vector<int16_t> shortChunk_;
    std::vector<int32_t> intChunk_;
    std::vector<double> realChunk_;
    SoundMetadata metadata_;
    // An IMA ADPCM WAV input's layout and blocks, for a write that keeps them; null otherwise.
    std::shared_ptr<const ImaWavInput> imaInput_;
};

// True when both names lead to one existing file.
bool IsSameFile(const std::string& a, const std::string& b);
