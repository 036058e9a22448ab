// The sound behind an EditContext: what the host itself does with a sound before and after it
// hands the sound's context to a process.
//
// A sound holds 16-bit signed samples of one or two interleaved channels. Each sound owns one
// EditContext (the record the plug-in receives) and, once asked for, one preview sound whose
// context is the preview context. Destroying a sound frees its contexts and its preview.
//
// Long sounds live on disk, in a store file of the temporary folder (TMPDIR, or the system's)
// that has no name and goes with the sound; memory holds views of it that the system can take
// back whenever it needs the room. Short sounds stay in memory. Which one a sound has is the
// host's choice: every call below behaves the same either way.
#pragma once

#include "abi/host_kernel.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OdHostSound OdHostSound;

// A sound of `frames` frames; `samples` (frames x channels values, interleaved) or null for
// silence. Null when channels is not 1 or 2, the rate is 0, frames is negative or the sound
// would hold more than 2^31 - 1 samples (a 32-bit sample index), and when there is no memory or
// no room on disk for it (OdHostSound_LastStoreFailure says which). A sound may be longer than
// 32-bit byte positions reach (2 GiB of samples): its cache windows then lie below 2 GiB, and
// the samples beyond are served by GetSampleValue16/SetSampleValue16 alone.
// The context starts with the whole sound selected, channelSelect 2 in stereo and 0 in mono,
// no window, callFlags 0 and the cache window over the whole sound.
ODLKRN_API OdHostSound* OdHostSound_Create(int32_t channels, uint32_t sampleRate, int32_t frames,
                                           const int16_t* samples);
#if !defined(_WIN32)
// As OdHostSound_Create with silence, the samples kept in the caller's open file `fd` from byte
// `offset` on, at every length (the host duplicates the descriptor; the file is cut to `offset`
// bytes and grows with the sound): a host that writes the sound into that file in the end saves
// a copy of it. The interleaved 16-bit samples are the file's bytes there, in the machine's order.
ODLKRN_API OdHostSound* OdHostSound_CreateInFile(int32_t channels, uint32_t sampleRate, int32_t frames, int fd,
                                                 int64_t offset);
#endif
ODLKRN_API void OdHostSound_Destroy(OdHostSound* sound);

// Makes the sound `frames` long, keeping the samples of the frames both lengths share; frames
// added are silence. Neither a silent sound nor a lengthened one is written to by the host: the
// store comes from the system as zero pages, so a sample's first touch is the write that gives
// it its value (a file read straight into the sound, growing as its data comes). The selection
// becomes the whole sound and the cache window its whole data. 0, or -1 with the sound unchanged
// when frames is negative, would hold more than 2^31 - 1 samples or there is no memory or no room
// on disk for it.
// For the host before it hands the sound's context to a process.
ODLKRN_API int32_t OdHostSound_Resize(OdHostSound* sound, int32_t frames);

// The name the host's messages about the sound give it (its file's name; none at first): the
// undo questions, and the low-memory notice of a process call on it (see CacheSelection).
ODLKRN_API void OdHostSound_SetName(OdHostSound* sound, const char* name);

ODLKRN_API int32_t OdHostSound_Channels(const OdHostSound* sound);
ODLKRN_API uint32_t OdHostSound_SampleRate(const OdHostSound* sound);
ODLKRN_API int32_t OdHostSound_Frames(const OdHostSound* sound);
// The interleaved samples themselves (frames x channels values), mapped whole into memory; null
// for an empty sound, or when the address space has no room for it. The pointer holds until the
// sound's length changes or its cache is turned off.
ODLKRN_API int16_t* OdHostSound_Data(OdHostSound* sound);
// Samples first..first+count-1 of the interleaved data (sample index, not frame), copied out of
// or into the sound without mapping it: the way to fill and save a long sound in bounded memory.
// 0, or -1 for a range outside the sound or a failed disk (a write then sets the store failure).
ODLKRN_API int32_t OdHostSound_ReadSamples(const OdHostSound* sound, int32_t first, int32_t count, int16_t* values);
ODLKRN_API int32_t OdHostSound_WriteSamples(OdHostSound* sound, int32_t first, int32_t count, const int16_t* values);
// 1 when the sound's samples live in a store file, 0 when in memory.
ODLKRN_API int32_t OdHostSound_OnDisk(const OdHostSound* sound);

// Why the last failed Create, Resize or WriteSamples failed.
#define OD_STORE_NO_MEMORY 1
#define OD_STORE_NO_ROOM 2  // the store folder is full, or no file can be made there
ODLKRN_API int32_t OdHostSound_LastStoreFailure(void);
// The folder store files are made in.
ODLKRN_API const char* OdHostSound_StoreFolder(void);

// The host's own access: never counted as a plug-in's sample call. Out of range: 0 / no store.
ODLKRN_API int32_t OdHostSound_GetSample(const OdHostSound* sound, int32_t frame, int32_t channel);
ODLKRN_API void OdHostSound_SetSample(OdHostSound* sound, int32_t frame, int32_t channel, int32_t value);

// The record handed to a process, and the way back from it (null for a record of no sound).
ODLKRN_API EditContext* OdHostSound_Context(OdHostSound* sound);
ODLKRN_API OdHostSound* OdHostSound_FromContext(const EditContext* context);

ODLKRN_API void OdHostSound_SetSelection(OdHostSound* sound, int32_t selStart, int32_t selEnd);
ODLKRN_API void OdHostSound_SetChannelSelect(OdHostSound* sound, uint32_t channelSelect);
ODLKRN_API void OdHostSound_SetCallFlags(OdHostSound* sound, uint32_t callFlags);
ODLKRN_API void OdHostSound_SetWindow(OdHostSound* sound, HWND window);

// The cache window serves sample byte positions firstByte..lastByte (lastByte is the context's
// cacheLast: the largest position served, so the window holds bytes up to lastByte + 1). The
// window is a view of the sound itself: a cache store changes the sound at once. Placing a window
// clears cacheDirty. Answers 0, or -1 (window unchanged) when firstByte is negative, the sample
// at lastByte lies past the sound's end, lastByte < firstByte - 2 (an empty window is allowed)
// or the address space has no room for it.
ODLKRN_API int32_t OdHostSound_SetCacheWindow(OdHostSound* sound, int32_t firstByte, int32_t lastByte);
// A window over as much of the sound, from its start, as the address space and 32-bit byte
// positions have room for.
ODLKRN_API void OdHostSound_CacheWholeSound(OdHostSound* sound);
// A window over as much of the selection (its frames, every channel), from its first frame, as
// the address space has room for: the window a host places for a process call, whose low-memory
// notice then names the sound. Samples beyond
// it go through GetSampleValue16/SetSampleValue16, served from the store.
ODLKRN_API void OdHostSound_CacheSelection(OdHostSound* sound);
// The same window, placed at the first GetSampleValue16 or SetSampleValue16 of the sound's
// context: until then the cache serves nothing. A process that reads and writes the sound
// through audio streams never touches a window, and so never has one mapped and made present;
// a process that reads through the cache asks for its first sample outside it, which places it.
ODLKRN_API void OdHostSound_CacheSelectionOnFirstAccess(OdHostSound* sound);
// A window that serves nothing: every sample goes through GetSampleValue16/SetSampleValue16.
// The memory of the sound's views goes back to the system.
ODLKRN_API void OdHostSound_CacheOff(OdHostSound* sound);

// The preview context: a separate sound that starts as a copy of this one (samples, selection,
// channelSelect, callFlags, window; its cache window over its whole data). Every call copies
// afresh and returns the same record, so each preview starts from the sound as it is.
ODLKRN_API EditContext* OdHostSound_PreparePreview(OdHostSound* sound);
// The preview sound, or null before the first OdHostSound_PreparePreview. It belongs to its
// sound: destroy the sound, never the preview.
ODLKRN_API OdHostSound* OdHostSound_Preview(OdHostSound* sound);

// 1 when every byte of the context that belongs to the host alone (everything but the fields a
// process reads or writes) is still zero, as the host left it; 0 otherwise or for a foreign record.
ODLKRN_API int32_t OdHostSound_HostBytesUntouched(const EditContext* context);

#ifdef __cplusplus
}
#endif
