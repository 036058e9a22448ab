// FFTW's measured plans kept between runs: as "wisdom" in the user's cache directory
// ($XDG_CACHE_HOME, else ~/.cache, under odlflt/), so that only the first run of a length pays
// for measuring and every later one plans in no time.
#pragma once

#if defined(ODL_HAVE_FFTW)

#include <string>

// Holds the cache's lock while one length is planned: shared while plans are read from it, sole
// while a length is measured, so that workers of a batch starting together read side by side
// and measure a length once between them, not each on its own.
class FftwWisdomCache {
public:
    // Reads what the cache holds into FFTW's wisdom.
    FftwWisdomCache();
    // Gives up the lock.
    ~FftwWisdomCache();
    FftwWisdomCache(const FftwWisdomCache&) = delete;
    FftwWisdomCache& operator=(const FftwWisdomCache&) = delete;

    // Takes the lock for this process alone and reads the cache again, for what another one
    // measured meanwhile. False when plans measured now cannot be kept: there is no cache, or
    // it cannot be locked.
    bool lockForWriting();
    // Writes FFTW's wisdom, what was read plus what was measured since, back to the cache.
    // Silent when it cannot: the plans made still serve this run.
    void save() const;

private:
    void read() const;

    std::string file_;  // empty when there is no cache directory to be had
    int lock_ = -1;
    bool writing_ = false;
};

#endif
