// The in-memory sound behind an EditContext: what the host itself does with a sound before and
// after it hands the sound's context to a process.
//
// A sound holds 16-bit signed samples of one or two interleaved channels. Each sound owns one
// EditContext (the record the plug-in receives) and, once asked for, one preview sound whose
// context is the preview context. Destroying a sound frees its contexts and its preview.
#pragma once

#include "abi/host_kernel.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OdHostSound OdHostSound;

// A sound of `frames` frames; `samples` (frames x channels values, interleaved) or null for
// silence. Null when channels is not 1 or 2, the rate is 0, frames is negative or the sound
// would not fit 32-bit byte positions.
// The context starts with the whole sound selected, channelSelect 2 in stereo and 0 in mono,
// no window, callFlags 0 and the cache window over the whole sound.
ODLKRN_API OdHostSound* OdHostSound_Create(int32_t channels, uint32_t sampleRate, int32_t frames,
                                           const int16_t* samples);
ODLKRN_API void OdHostSound_Destroy(OdHostSound* sound);

// Makes the sound `frames` long, keeping the samples of the frames both lengths share; frames
// added are silence. Neither a silent sound nor a lengthened one is written to by the host: the
// store comes from the system as zero pages, so a sample's first touch is the write that gives
// it its value (a file read straight into the sound, growing as its data comes). The selection
// becomes the whole sound and the cache window its whole data. 0, or -1 with the sound unchanged
// when frames is negative, would not fit 32-bit byte positions or there is no memory for it.
// For the host before it hands the sound's context to a process.
ODLKRN_API int32_t OdHostSound_Resize(OdHostSound* sound, int32_t frames);

ODLKRN_API int32_t OdHostSound_Channels(const OdHostSound* sound);
ODLKRN_API uint32_t OdHostSound_SampleRate(const OdHostSound* sound);
ODLKRN_API int32_t OdHostSound_Frames(const OdHostSound* sound);
// The interleaved samples themselves (frames x channels values); null for an empty sound.
ODLKRN_API int16_t* OdHostSound_Data(OdHostSound* sound);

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
// window is the sound's own memory: a cache store changes the sound at once. Placing a window
// clears cacheDirty. Answers 0, or -1 (window unchanged) when firstByte is negative, the sample
// at lastByte lies past the sound's end or lastByte < firstByte - 2 (an empty window).
ODLKRN_API int32_t OdHostSound_SetCacheWindow(OdHostSound* sound, int32_t firstByte, int32_t lastByte);
ODLKRN_API void OdHostSound_CacheWholeSound(OdHostSound* sound);
// A window that serves nothing: every sample goes through GetSampleValue16/SetSampleValue16.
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
