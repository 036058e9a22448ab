// A host's worker that keeps the pointers to the plug-in's messages instead of copying them, as
// Audacity 3.2 does: it hands the audio thread's request to the worker, and the worker's answer
// back to the audio thread, only after the call that made each one has returned. A change of
// preset still plays the new filter, and the old one is destroyed, whatever has become of the
// stacks of those calls since.
#include <gtest/gtest.h>
#include <lv2/worker/worker.h>
#include <string.h>

#include <vector>

#include "lv2_instance.h"

namespace {

struct KeptMessage {
    uint32_t size;
    const void* data;
};

std::vector<KeptMessage>& Kept(void* handle)
{
    return *static_cast<std::vector<KeptMessage>*>(handle);
}

LV2_Worker_Status Keep(void* handle, uint32_t size, const void* data)
{
    Kept(handle).push_back({size, data});
    return LV2_WORKER_SUCCESS;
}

// Writes over the stack that the plug-in's calls used.
__attribute__((noinline)) void OverwriteStack()
{
    volatile unsigned char scribble[64 * 1024];
    memset(const_cast<unsigned char*>(scribble), 0xA5, sizeof scribble);
}

TEST(Lv2Worker, MessagesOutliveTheCallsThatSentThem)
{
    std::string failure;
    const LV2_Descriptor_Function descriptorAt = LoadLv2Library(failure);
    ASSERT_NE(descriptorAt, nullptr) << failure;
    std::vector<KeptMessage> requests, responses;
    LV2_Worker_Schedule schedule{&requests, Keep};
    const LV2_Feature scheduleFeature{LV2_WORKER__schedule, &schedule};
    const LV2_Feature* const features[] = {&scheduleFeature, nullptr};
    // The Graphic EQ's presets 2 and 4: 2000 and 1000 taps, so latencies of 1999 and 999.
    Lv2Instance instance(descriptorAt, {EqProcess::Graphic, 1}, 2, features);
    ASSERT_TRUE(instance.Instantiated());
    const auto* worker = static_cast<const LV2_Worker_Interface*>(instance.ExtensionData(LV2_WORKER__interface));
    ASSERT_NE(worker, nullptr);
    instance.ConnectAll();
    instance.Activate();
    instance.Run(Lv2Instance::kFrames);
    ASSERT_EQ(instance.Latency(), 1999);

    instance.SetPreset(4);
    // The host's worker answers each request once the run that made it is over, and the audio
    // thread takes the answer once the work is over.
    for (int32_t run = 0; run < 40; ++run) {
        instance.Run(Lv2Instance::kFrames);
        OverwriteStack();
        for (const KeptMessage& request : std::exchange(requests, {}))
            worker->work(instance.Handle(), Keep, &responses, request.size, request.data);
        OverwriteStack();
        for (const KeptMessage& response : std::exchange(responses, {}))
            worker->work_response(instance.Handle(), response.size, response.data);
    }
    EXPECT_EQ(instance.Latency(), 999);
    EXPECT_EQ(instance.Status(), 0);
}

}  // namespace
