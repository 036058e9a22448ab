// The stand-in host around one of the FIR processes: the real plug-in module (for its templates
// and strings), a sound, and readbacks of what the process told the user and the host.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fir/fir_outcome.h"
#include "host_fixture.h"
#include "loaded_plugin.h"
#include "abi/plugin_descriptor.h"
#include "glue/plugin_module.h"
#include "abi/preset_dialog_request.h"
#if !defined(_WIN32)
#include "headless_script.h"
#endif

class FirProcessFixture : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        ASSERT_TRUE(plugin.Loaded()) << plugin.Error();
        PluginAttach(static_cast<HINSTANCE>(plugin.Handle()));
    }
    void TearDown() override
    {
        PluginDetach();
        HostFixture::TearDown();
    }

    // A fresh sound for the next case of a table; every script back to its defaults.
    EditContext* Remake(int32_t channels, int32_t frames, uint32_t rate = 44100)
    {
        if (sound_)
            OdHostSound_Destroy(sound_);
        sound_ = nullptr;
        OdScript_Reset();
        OdScript_SetMessageEcho(0);
        OdUiScript_Reset();
        return MakeSound(channels, frames, rate);
    }

    static std::vector<int16_t> SamplesOf(OdHostSound* sound)
    {
        const int16_t* data = OdHostSound_Data(sound);
        return std::vector<int16_t>(data, data + OdHostSound_Frames(sound) * OdHostSound_Channels(sound));
    }
    std::vector<int16_t> Samples() const { return SamplesOf(sound_); }

    // The texts of every OdMsgBox since the reset; low-memory notices appear as "<low memory>".
    static std::vector<std::string> Messages()
    {
        std::vector<std::string> texts;
        for (int32_t i = 0; i < OdScript_MessageCount(); ++i) {
            OdMessage message{};
            OdScript_MessageAt(i, &message);
            if (message.kind == ODL_MESSAGE_LOW_MEMORY) {
                texts.push_back("<low memory>");
                continue;
            }
            EXPECT_EQ(message.flags, 0x30u) << "a refusal is a warning box";
            EXPECT_EQ(message.owner, nullptr);
            texts.push_back(message.text);
        }
        return texts;
    }

    // The host's answer to the last page message `message` of the last preset dialog.
    static LONG_PTR PageAnswer(UINT message)
    {
        LONG_PTR answer = -1;
        for (int32_t i = 0; i < OdUiScript_PageMessageCount(); ++i) {
            OdUiPageMessage m{};
            OdUiScript_GetPageMessage(i, &m);
            if (m.message == message)
                answer = m.answer;
        }
        return answer;
    }

    // Host sample reads at frame 0, channel 0 of `ctx`: the end-of-run calls (the cache serves
    // every other read of a process while it covers the whole sound).
    static int32_t ClosingReads(const EditContext* ctx) { return OdScript_SampleCallsAt(ODL_SAMPLE_GET, ctx, 0, 0); }

    static uint64_t LiveHeapBlocks()
    {
#if defined(_WIN32)
        return 0;  // the real heap keeps no count: leaks are checked natively
#else
        return HeadlessHeapLiveBlocks();
#endif
    }

    // What cancelling at each progress update in turn led to.
    struct CancelOutcomes {
        int abandoned = 0;                // -21 during design: nothing changed, flags untouched
        int withoutUndo = 0;              // the undo copy stopped: filtered without undo data
        int cancelledWhileFiltering = 0;  // 1: part filtered, flags set
    };

    // Runs `process` once per progress update, cancelling at that update, until a run makes fewer
    // updates; `prepare` makes the sound and scripts the dialog for each run. Every outcome is
    // checked on the way: its code, flags, samples, the closing call, no message and no leak.
    CancelOutcomes CancelAtEachUpdate(EditContext* (*prepare)(FirProcessFixture&), ProcessFunction process)
    {
        CancelOutcomes outcomes;
        for (int32_t k = 1; k < 1000; ++k) {
            EditContext* ctx = prepare(*this);
            const std::vector<int16_t> before = Samples();
            const uint64_t live = LiveHeapBlocks();
            OdUiScript_CancelProgressAt(k);
            const int32_t result = process(ctx);
            const std::string what = "cancel at update " + std::to_string(k);
            if (OdUiScript_ProgressUpdateCount() < k) {
                EXPECT_EQ(result, 0) << what << ", past the last update";
                EXPECT_EQ(OdScript_UndoEntryCount(), 1) << what;
                return outcomes;
            }
            switch (result) {
            case -21:
                ++outcomes.abandoned;
                EXPECT_EQ(ctx->resultFlags, 0u) << what;
                EXPECT_EQ(Samples(), before) << what;
                break;
            case 0:
                ++outcomes.withoutUndo;
                EXPECT_EQ(OdScript_UndoEntryCount(), 0) << what;
                EXPECT_EQ(ctx->resultFlags, 7u) << what;
                EXPECT_GE(ClosingReads(ctx), 1) << what << ": the FFT path closes its own run too";
                break;
            case 1:
                ++outcomes.cancelledWhileFiltering;
                EXPECT_EQ(ctx->resultFlags, 7u) << what;
                break;
            default:
                ADD_FAILURE() << what << ": " << result;
            }
            if (result != 0) {
                EXPECT_EQ(ClosingReads(ctx), 1) << what;
            }
            EXPECT_TRUE(Messages().empty()) << what;
            EXPECT_EQ(LiveHeapBlocks(), live) << what;
        }
        ADD_FAILURE() << "the run never ended";
        return outcomes;
    }

    // Runs `process` once per answer the host may give to the undo questions, each on a sound
    // from `prepare`: abandoned with nothing changed, or filtered without undo data; never an
    // undo text or a message. `noUndoEntries`: also no undo entry after any of them.
    void ExpectUndoAnswersDecideCodeFlagsAndSamples(EditContext* (*prepare)(FirProcessFixture&),
                                                    ProcessFunction process, bool noUndoEntries)
    {
        struct Case {
            int32_t checkAnswer, failCopy, handleAnswer;
            int32_t result;
            bool filtered;
        } cases[] = {
            {2, 0, 0, PROCESS_NOTHING_CHANGED, false},
            {1, 0, 0, 0, true},
            {0, ODL_UNDO_NO_MEMORY, 2, PROCESS_NOTHING_CHANGED, false},
            {0, ODL_UNDO_NO_MEMORY, 0, 0, true},
        };
        for (const Case& c : cases) {
            EditContext* ctx = prepare(*this);
            const std::vector<int16_t> before = Samples();
            OdScript_SetCheckUndoAnswer(c.checkAnswer);
            OdScript_FailUndoCopy(c.failCopy);
            OdScript_SetHandleUndoErrorAnswer(c.handleAnswer);
            const std::string what =
                "check " + std::to_string(c.checkAnswer) + ", handle " + std::to_string(c.handleAnswer);
            EXPECT_EQ(process(ctx), c.result) << what;
            EXPECT_EQ(ctx->resultFlags, c.filtered ? FIR_RESULT_FLAGS : 0u) << what;
            EXPECT_EQ(Samples() != before, c.filtered) << what;
            if (noUndoEntries) {
                EXPECT_EQ(OdScript_UndoEntryCount(), 0) << what;
            }
            EXPECT_EQ(OdScript_UndoTextCount(), 0) << what;
            EXPECT_TRUE(Messages().empty()) << what;
        }
    }

#if !defined(_WIN32)
    struct RefusalOutcomes {
        int design = 0;  // 8, with its message
        int filter = 0;  // -1 after the host's low-memory notice
    };

    // Refuses every heap request of a run in turn, until a run makes fewer requests. A design
    // step answers 8 with its message and leaves `flagsAfterDesignRefusal`; the convolver -1
    // after the low-memory notice, with flags 7. No sample changes and no block is left behind.
    RefusalOutcomes RefuseEachAllocation(EditContext* (*prepare)(FirProcessFixture&), ProcessFunction process,
                                         uint32_t flagsAfterDesignRefusal)
    {
        RefusalOutcomes outcomes;
        for (uint64_t k = 1; k < 1000; ++k) {
            EditContext* ctx = prepare(*this);
            const std::vector<int16_t> before = Samples();
            const uint64_t live = HeadlessHeapLiveBlocks();
            const uint64_t requestsBefore = HeadlessHeapRequests();
            HeadlessHeapFailRequest(k);
            const int32_t result = process(ctx);
            HeadlessHeapFailRequest(0);
            const std::string what = "refusing request " + std::to_string(k);
            EXPECT_EQ(HeadlessHeapLiveBlocks(), live) << what;
            if (HeadlessHeapRequests() - requestsBefore < k) {
                EXPECT_EQ(result, 0) << what << ", past the last request";
                return outcomes;
            }
            const std::vector<std::string> messages = Messages();
            if (result == 8) {
                ++outcomes.design;
                EXPECT_EQ(messages,
                          std::vector<std::string>{"There is not enough memory available to filter the selection."})
                    << what;
                EXPECT_EQ(ctx->resultFlags, flagsAfterDesignRefusal) << what;
            } else if (result == -1) {
                ++outcomes.filter;
                EXPECT_EQ(messages, std::vector<std::string>{"<low memory>"}) << what;
                EXPECT_EQ(ctx->resultFlags, 7u) << what;
            } else {
                ADD_FAILURE() << what << ": " << result;
            }
            EXPECT_EQ(Samples(), before) << what;
        }
        ADD_FAILURE() << "the run never ended";
        return outcomes;
    }
#endif

    LoadedPlugin plugin;
};

// The request the host's preset dialog received, copied while the page was up.
struct CapturedRequest {
    bool seen = false;
    PresetDialogRequest request{};
    std::string payloadFormat, storeKey, title;
};

inline void ODLAPI CaptureRequest(HWND page, void* context)
{
    auto* captured = static_cast<CapturedRequest*>(context);
    auto* request = reinterpret_cast<const PresetDialogRequest*>(GetWindowLongPtrA(page, DWLP_USER));
    if (!request)
        return;
    captured->seen = true;
    captured->request = *request;
    captured->payloadFormat = request->payloadFormat ? request->payloadFormat : "";
    captured->storeKey = request->storeKey ? request->storeKey : "";
    captured->title = request->title ? request->title : "";
}
