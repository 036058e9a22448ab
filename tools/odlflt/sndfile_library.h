// libsndfile's functions as the tool calls them, bound when a run first needs them. A plain
// 16-bit WAV file is read and written by the tool itself (plain_wav.h); every other file goes
// through libsndfile, which is loaded then, with the codec libraries it needs (FLAC, Vorbis, Opus,
// MPEG), instead of at every start.
#pragma once

#include <sndfile.h>

#include <string>

struct SndfileFunctions {
    decltype(sf_open)* open;
    decltype(sf_open_fd)* openFd;
    decltype(sf_open_virtual)* openVirtual;
    decltype(sf_close)* close;
    decltype(sf_command)* command;
    decltype(sf_strerror)* strerror;
    decltype(sf_format_check)* formatCheck;
    decltype(sf_get_string)* getString;
    decltype(sf_set_string)* setString;
    decltype(sf_readf_short)* readfShort;
    decltype(sf_readf_int)* readfInt;
    decltype(sf_readf_double)* readfDouble;
    decltype(sf_writef_short)* writefShort;
    decltype(sf_writef_int)* writefInt;
    decltype(sf_writef_double)* writefDouble;
};

// libsndfile's functions, or nullptr where the library cannot be loaded.
const SndfileFunctions* Sndfile();

// Why libsndfile cannot be loaded, for a message that ends "…needs libsndfile, which <this>".
std::string SndfileMissing();
