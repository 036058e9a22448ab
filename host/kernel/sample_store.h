// The memory of a sound's samples.
//
// Long sounds are by far the host's largest memory. Their store is taken from the system as pages
// that read as zeros until first written, so a sound of silence costs no writes and no page faults
// until its samples land: the first touch of a sample is the write that gives it its value, and a
// store lengthened while it is filled (a file read in chunks) moves its pages instead of copying
// them. Stores of 4 MB and more start on a 2 MB boundary and are asked to be backed by transparent
// huge pages: a ten-minute stereo sound then costs about 50 page faults instead of 26 000.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace odl_kernel {

class SampleStore {
public:
    SampleStore() = default;
    ~SampleStore();
    SampleStore(const SampleStore&) = delete;
    SampleStore& operator=(const SampleStore&) = delete;

    // `count` samples: the first min(count, size()) keep their values, the rest are silence.
    // False, with the store unchanged, when there is no memory for it.
    bool resize(size_t count);
    // The same length and values as `other`; false (store unchanged) when there is no memory.
    bool copyFrom(const SampleStore& other);

    int16_t* data() { return samples_; }
    const int16_t* data() const { return samples_; }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    int16_t& operator[](size_t index) { return samples_[index]; }
    int16_t operator[](size_t index) const { return samples_[index]; }

private:
    void release();

    int16_t* samples_ = nullptr;
    size_t count_ = 0;
    size_t mappedBytes_ = 0;  // the length of the system mapping; 0 for heap memory
};

}  // namespace odl_kernel
