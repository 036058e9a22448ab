// Steering and observing the stand-in kernel: the answers it gives, the failures it stages, and
// everything a process asked of it. Tests and the command-line tool call these; the plug-in never
// does. OdScript_Reset returns every setting to its default and forgets every record.
#pragma once

#include "abi/host_kernel.h"
#include "odl_host_sound.h"

// The kernel's own failure codes. All negative and apart from the plug-in's own status codes
// (abi/process_result.h), so that a code passed on by a process still names its origin.
#define ODL_UNDO_CANCELLED (-30)  // the progress callback asked to stop
#define ODL_UNDO_BAD_RANGE (-31)  // the samples to copy are not all inside the sound
#define ODL_UNDO_NO_MEMORY (-32)
#define ODL_UNDO_NO_SOUND (-33)        // the context belongs to no sound
#define ODL_UNDO_NO_ROOM (-34)         // the folder of the store files has no room for the copy
#define ODL_STREAM_BAD_ARGUMENT (-40)  // null out-pointers, not 16 bits, not one buffer, too many frames
#define ODL_STREAM_NO_SOUND (-41)      // the context (or the stream's sound) is gone
#define ODL_STREAM_BAD_HANDLE (-42)    // not an open stream
#define ODL_STREAM_BAD_POSITION (-43)  // a seek outside 0..frames
#define ODL_STREAM_READ_ONLY (-44)     // a write on a stream opened with mode 1
#define ODL_STREAM_NO_MEMORY (-45)
#define ODL_STREAM_IO_FAILED (-46)  // the sound's store file could not be read or written (a full disk)

// Answers of myatow/myatoi besides 0 (value stored).
#define ODL_NUMBER_NOT_A_NUMBER 1
#define ODL_NUMBER_OUT_OF_RANGE 2

// OdAudioStream_OpenBuffers modes: 1 reads only, 2 reads and writes in place (the plug-in's).
#define ODL_STREAM_MODE_READ 1
#define ODL_STREAM_MODE_READ_WRITE 2

// OdAudioStream_GetMetric metrics.
#define ODL_STREAM_METRIC_FRAMES 0  // frames in the sound
#define ODL_STREAM_METRIC_CHANNELS 1
#define ODL_STREAM_METRIC_BLOCK 2  // the largest read or write, in frames
#define ODL_STREAM_METRIC_POSITION 3

#define ODL_DEFAULT_STREAM_BLOCK_FRAMES 4096
#define ODL_DEFAULT_UNDO_CHUNK_SAMPLES 65536

#ifdef __cplusplus
extern "C" {
#endif

enum OdSampleCallKind { ODL_SAMPLE_GET = 0, ODL_SAMPLE_SET = 1 };

// One GetSampleValue16 or SetSampleValue16 call.
typedef struct OdSampleCall {
    int32_t kind;
    EditContext* context;
    int32_t frame;
    int32_t channel;
    int32_t value;  // the value returned (get) or passed (set, before clamping)
    int32_t mode;   // the fourth argument of a get; 0 for a set
} OdSampleCall;

// One AddUndoOperation call.
typedef struct OdUndoCall {
    EditContext* context;
    int32_t operation;  // the request's fields as they were passed
    int32_t first;
    int32_t count;
    int32_t firstArgument;  // the third argument
    int32_t hadCallback;
    int32_t result;
} OdUndoCall;

// One undo entry: a real copy of samples, made by an AddUndoOperation call with an operation
// other than 0 and 1.
typedef struct OdUndoEntry {
    OdHostSound* sound;      // null once the sound is destroyed
    int32_t first;           // index of the first copied sample (frame x channels + channel)
    int32_t count;           // samples copied
    const int16_t* samples;  // null when the address space has no room for a view of them all
    const char* text;        // set by OdSetUndoText, "" until then
} OdUndoEntry;

enum OdMessageKind { ODL_MESSAGE_BOX = 0, ODL_MESSAGE_LOW_MEMORY = 1 };

typedef struct OdMessage {
    int32_t kind;
    HWND owner;
    uint32_t flags;
    const char* text;
} OdMessage;

enum OdStreamCallKind {
    ODL_STREAM_OPEN = 0,
    ODL_STREAM_METRIC = 1,
    ODL_STREAM_SEEK = 2,
    ODL_STREAM_READ = 3,
    ODL_STREAM_WRITE = 4,
    ODL_STREAM_CLOSE = 5
};

// One audio-stream call.
typedef struct OdStreamCall {
    int32_t kind;
    OdAudioStream* stream;
    int32_t position;  // the stream's position before the call
    int32_t frames;    // frames asked for (read, write), the target (seek), the metric asked for
    int32_t done;      // frames moved, the new position, the metric's value
    int32_t result;
} OdStreamCall;

ODLKRN_API void OdScript_Reset(void);

// The sound store: sounds of `diskFromBytes` bytes and more live on disk (0: the host's own
// size), and no view of one is longer than `viewLimitBytes` (0: as long as the address space
// allows), as in a process with little address space. Both go back to 0 on reset. Sounds made
// before keep where they are.
ODLKRN_API void OdScript_SetStoreLimits(uint32_t diskFromBytes, uint32_t viewLimitBytes);

// Messages: every OdMsgBox and ShowLowMemory is recorded; the echo to standard error is on
// by default (for the command-line tool) and can be silenced.
ODLKRN_API void OdScript_SetMessageEcho(int32_t on);
ODLKRN_API int32_t OdScript_MessageCount(void);
// 0 and the record, or -1 for an index out of range. Texts live until the next reset.
ODLKRN_API int32_t OdScript_MessageAt(int32_t index, OdMessage* message);
// The title of the message boxes a person answers (default "odlflt"): the program's own name.
ODLKRN_API void OdScript_SetMessageTitle(const char* title);

// Locale: the decimal separator (0: the locale names none) and the digit grouping separator
// (0: no grouping). Defaults '.' and ','. Digits, signs, blanks and '%' are refused (-1).
ODLKRN_API int32_t OdScript_SetLocale(char decimalSeparator, char groupSeparator);

// Undo answers and failures.
ODLKRN_API void OdScript_SetCheckUndoAnswer(int32_t answer);        // default 0: record undo
ODLKRN_API void OdScript_SetHandleUndoErrorAnswer(int32_t answer);  // default 0: go on
// Every copying AddUndoOperation fails with `code` (negative) before copying; 0 ends it.
ODLKRN_API void OdScript_FailUndoCopy(int32_t code);
// Samples copied between two progress reports (default ODL_DEFAULT_UNDO_CHUNK_SAMPLES).
ODLKRN_API void OdScript_SetUndoChunk(int32_t samples);

ODLKRN_API int32_t OdScript_CheckUndoCount(void);
ODLKRN_API int32_t OdScript_LastCheckUndoSamples(void);
ODLKRN_API int32_t OdScript_HandleUndoErrorCount(void);
ODLKRN_API int32_t OdScript_LastUndoFailure(void);
ODLKRN_API int32_t OdScript_UndoCallCount(void);
ODLKRN_API int32_t OdScript_UndoCallAt(int32_t index, OdUndoCall* call);
ODLKRN_API int32_t OdScript_UndoTextCount(void);
// The text of the last OdSetUndoText, "" when there was none.
ODLKRN_API const char* OdScript_UndoText(void);

// Undo history: entries in the order they were made. A restore writes the copy back into its
// sound (a real undo); answers 0, or -1 for a bad index or a destroyed sound.
ODLKRN_API int32_t OdScript_UndoEntryCount(void);
ODLKRN_API int32_t OdScript_UndoEntryAt(int32_t index, OdUndoEntry* entry);
// The same without the samples (null): no view of the copy is made, so a host asking about its
// history keeps its address space for the work.
ODLKRN_API int32_t OdScript_UndoEntryInfoAt(int32_t index, OdUndoEntry* entry);
ODLKRN_API int32_t OdScript_RestoreUndo(int32_t index);
// The entry's copy and the samples it covers change places, a bounded step at a time (no third
// copy): an undo that leaves in the copy what a redo, the same call again, puts back. 0; -1 for
// a bad index, a destroyed sound or a failed disk, with what was swapped already swapped back so
// that the sound and the copy are as they were; -2 when the disk failed that too (the samples
// then partly swapped).
ODLKRN_API int32_t OdScript_SwapUndo(int32_t index);
// The same, telling `callback` the number of steps (as the index of the last one, code 0) and
// then each step swapped (code 1), as an undo copy's callback is told; its answers are not
// heeded, for a swap stopped part way would leave the sound partly swapped.
ODLKRN_API int32_t OdScript_SwapUndoReporting(int32_t index, UndoProgressCallback callback);
// A disk failing part way: the nth write into any sample store from now on (counted from 1) and
// the `failing` - 1 after it (failing -1: every one after it) store only half of their samples
// and fail as a full disk does. nth 0 or a reset ends it.
ODLKRN_API void OdScript_FailStoreWrites(int32_t nth, int32_t failing);
// The entry's copy goes (its memory or its file with it); the entry stays, empty, and can no
// longer be restored. For a host whose history drops the step.
ODLKRN_API void OdScript_ReleaseUndo(int32_t index);

// Sample calls. The counts are exact; the log keeps the first ODL_SAMPLE_LOG_LIMIT calls.
#define ODL_SAMPLE_LOG_LIMIT (1 << 22)
ODLKRN_API int32_t OdScript_SampleCallCount(int32_t kind);
ODLKRN_API int32_t OdScript_SampleCallAt(int32_t index, OdSampleCall* call);
// Logged calls of `kind` on this context, frame and channel (mode ignored).
ODLKRN_API int32_t OdScript_SampleCallsAt(int32_t kind, const EditContext* context, int32_t frame, int32_t channel);
// The log keeps the first `calls` calls from now on (0 to ODL_SAMPLE_LOG_LIMIT; a reset brings
// the limit back): a host that reads no log keeps no memory for it.
ODLKRN_API void OdScript_SetSampleLogLimit(int32_t calls);

// Audio streams. The block size applies to streams opened afterwards (at least 1).
ODLKRN_API void OdScript_SetStreamBlockFrames(int32_t frames);
// Every OdAudioStream_OpenBuffers answers `code` and opens nothing; 0 ends it.
ODLKRN_API void OdScript_FailStreamOpen(int32_t code);
// The nth read or write (counted from 1 since the reset, over all streams) answers `code` and
// moves nothing, or (Short) succeeds with at most `frames` frames. One staged fault per kind;
// nth 0 or code 0 ends it.
ODLKRN_API void OdScript_FailStreamRead(int32_t nth, int32_t code);
ODLKRN_API void OdScript_ShortStreamRead(int32_t nth, int32_t frames);
ODLKRN_API void OdScript_FailStreamWrite(int32_t nth, int32_t code);
ODLKRN_API void OdScript_ShortStreamWrite(int32_t nth, int32_t frames);
ODLKRN_API int32_t OdScript_StreamsOpened(void);
ODLKRN_API int32_t OdScript_StreamsClosed(void);
ODLKRN_API int32_t OdScript_StreamCallCount(void);
ODLKRN_API int32_t OdScript_StreamCallAt(int32_t index, OdStreamCall* call);

#ifdef __cplusplus
}
#endif
