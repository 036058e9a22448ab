// The host's kernel library ODLKRN32, declared as the plug-in calls it.
#pragma once

#include <windows.h>

#include "edit_context.h"
#include "odl_abi.h"
#include "undo_request.h"

#if defined(ODLKRN32_BUILD)
#define ODLKRN_API ODL_DLL_EXPORT
#else
#define ODLKRN_API ODL_DLL_IMPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Undo progress callback: code 0 restarts the phase with n + 1 steps, code 1 advances it.
typedef int32_t(ODLAPI* UndoProgressCallback)(int32_t code, int32_t n);

// An open audio stream over an EditContext's sound.
typedef struct OdAudioStream OdAudioStream;

// Sample access outside the cache window. `mode` is 1 in every call the plug-in makes.
ODLKRN_API int32_t ODLAPI GetSampleValue16(EditContext* ctx, int32_t frame, int32_t channel, int32_t mode);
ODLKRN_API int32_t ODLAPI SetSampleValue16(EditContext* ctx, int32_t frame, int32_t channel, int32_t value);

// Undo: 1 go on without undo, 2 abandon, anything else record undo data.
ODLKRN_API int32_t ODLAPI CheckUndoOK(EditContext* ctx, int32_t samples);
// Negative: failure code; otherwise success.
ODLKRN_API int32_t ODLAPI AddUndoOperation(EditContext* ctx, UndoRequest* request, int32_t first,
                                           UndoProgressCallback callback);
// 2: abandon; anything else: go on without undo data.
ODLKRN_API int32_t ODLAPI HandleUndoError(EditContext* ctx, int32_t failure);
ODLKRN_API void ODLAPI OdSetUndoText(EditContext* ctx, const char* text);

// Messages to the user.
ODLKRN_API int32_t ODLAPI OdMsgBox(HWND owner, uint32_t flags, const char* text);
ODLKRN_API void ODLAPI ShowLowMemory(int32_t reserved1, int32_t reserved2);

// Numbers and levels as text. PrettyNumber rewrites a "%u"/"%d" text in place (buffer of at
// least 40 bytes); myatow/myatoi read such text back and answer 0 when they stored a value.
ODLKRN_API void ODLAPI PrettyNumber(char* text);
ODLKRN_API int32_t ODLAPI myatow(const char* text, uint32_t* value);
ODLKRN_API int32_t ODLAPI myatoi(const char* text, int32_t* value);
// A level in tenths of a dB as text ("-15.0 dB"); with floorTenths -250 that value reads as
// minus infinity.
ODLKRN_API void ODLAPI OdFormatdBPercent(char* out, int32_t tenthsDb, int32_t decimals, int32_t withUnit,
                                         int32_t floorTenths);
// Copies a wsprintfA template, replacing each `mark` with the user's decimal separator.
// `fallback` is the separator used when the user's locale does not name one.
ODLKRN_API void ODLAPI InternationalizeFmt(char* out, const char* templ, int32_t mark, int32_t fallback);
ODLKRN_API uint32_t ODLAPI OdChannelSelectToMask(uint32_t channelSelect);

// Audio streams over the sound of an EditContext; positions and counts in frames.
ODLKRN_API int32_t ODLAPI OdAudioStream_OpenBuffers(OdAudioStream** stream, EditContext* ctx, int32_t bits,
                                                    int32_t reserved1, int32_t reserved2, int32_t mode, void** buffer,
                                                    int32_t bufferCount, int32_t reserved3);
ODLKRN_API int32_t ODLAPI OdAudioStream_GetMetric(OdAudioStream* stream, int32_t metric);
ODLKRN_API int32_t ODLAPI OdAudioStream_Seek(OdAudioStream* stream, int32_t frame, int32_t origin, int32_t* position);
ODLKRN_API int32_t ODLAPI OdAudioStream_Read(OdAudioStream* stream, void* buffer, int32_t frames, int32_t* framesRead);
ODLKRN_API int32_t ODLAPI OdAudioStream_Write(OdAudioStream* stream, const void* buffer, int32_t frames,
                                              int32_t* framesWritten);
ODLKRN_API int32_t ODLAPI OdAudioStream_Close(OdAudioStream* stream);

#ifdef __cplusplus
}
#endif
