// What the kernel remembers between calls: the scripted answers and staged failures, and the
// record of every call a process made. One instance; OdScript_Reset replaces it whole.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "odl_host_script.h"
#include "sample_store.h"

namespace odl_kernel {

struct StreamFault {
    int32_t nth = 0;          // 0: none staged
    int32_t code = 0;         // nonzero: fail with this code
    int32_t shortFrames = 0;  // with code 0: succeed with at most this many frames
};

// The copy is a store of its own, on disk once it is long, as the sound's samples are. Undo swaps
// it with the samples it covers, so that after an undo it holds what a redo puts back.
struct UndoEntryRecord {
    OdHostSound* sound;  // null once the copy can no longer be put back (and is released)
    int32_t first;
    std::unique_ptr<SampleStore> samples;
    std::string text;
};

struct MessageRecord {
    int32_t kind;
    HWND owner;
    uint32_t flags;
    std::string text;
};

struct KernelState {
    bool echoMessages = true;
    char decimalSeparator = '.';
    char groupSeparator = ',';

    int32_t checkUndoAnswer = 0;
    int32_t handleUndoErrorAnswer = 0;
    int32_t undoCopyFailure = 0;
    int32_t undoChunkSamples = ODL_DEFAULT_UNDO_CHUNK_SAMPLES;
    int32_t checkUndoCount = 0;
    int32_t lastCheckUndoSamples = 0;
    int32_t handleUndoErrorCount = 0;
    int32_t lastUndoFailure = 0;
    int32_t lastCopySamples = 0;  // of the last copy asked for
    std::vector<OdUndoCall> undoCalls;
    // Deques: records handed out by pointer must not move when more are added.
    std::deque<UndoEntryRecord> undoEntries;
    int32_t undoTextCount = 0;
    std::string undoText;

    std::deque<MessageRecord> messages;
    std::string messageTitle = "odlflt";
    std::string callSoundName;  // of the sound whose window was last placed for a process call

    int64_t sampleGets = 0;
    int64_t sampleSets = 0;
    std::vector<OdSampleCall> sampleLog;
    size_t sampleLogLimit = ODL_SAMPLE_LOG_LIMIT;

    int32_t streamBlockFrames = ODL_DEFAULT_STREAM_BLOCK_FRAMES;
    int32_t streamOpenFailure = 0;
    StreamFault readFault;
    StreamFault writeFault;
    int32_t streamReads = 0;
    int32_t streamWrites = 0;
    int32_t streamsOpened = 0;
    int32_t streamsClosed = 0;
    std::vector<OdStreamCall> streamLog;
};

KernelState& State();

// On Windows a person answers the host's messages in real message boxes, until OdScript_Reset
// hands the kernel to a script (every test starts with it). Headless the script always does.
bool MessagesWaitForPerson();

}  // namespace odl_kernel
