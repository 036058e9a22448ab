// FFTW's measured plans kept between runs: as "wisdom" in the user's cache directory
// ($XDG_CACHE_HOME, else ~/.cache, under odlflt/), so that only the first run of a length pays
// for measuring and every later one plans in no time.
#pragma once

#if defined(ODL_HAVE_FFTW)

#include <string>

// Holds the cache's lock while one length is planned, so that workers of a batch starting
// together measure a length once between them, not each on its own.
class FftwWisdomCache {
public:
    // Reads what the cache holds into FFTW's wisdom.
    FftwWisdomCache();
    // Gives up the lock.
    ~FftwWisdomCache();
    FftwWisdomCache(const FftwWisdomCache&) = delete;
    FftwWisdomCache& operator=(const FftwWisdomCache&) = delete;

    // Whether plans measured now can be kept: the cache could be made, and locked for writing.
    bool writable() const { return lock_ >= 0; }
    // Writes FFTW's wisdom, what was read plus what was measured since, back to the cache.
    // Silent when it cannot: the plans made still serve this run.
    void save() const;

private:
    std::string file_;  // empty when there is no cache directory to be had
    int lock_ = -1;
};

#endif
