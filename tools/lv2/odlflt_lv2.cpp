// The LV2 plug-ins: the six EQs of eq_ports.h behind LV2's C interface, with the host's worker
// (where it offers one) designing new filters off the audio thread.
#include <lv2/core/lv2.h>
#include <lv2/worker/worker.h>
#include <string.h>

#include <atomic>
#include <new>
#include <string>

#include "eq_instance.h"

namespace {

// What passes between the audio thread and the worker: a design to make, a filter designed, or
// a filter to destroy.
struct WorkMessage {
    enum class Kind : int32_t { Design, Designed, Release } kind;
    EqSettings settings;
    EqFilter* filter;
};

// Messages handed to the host, kept in the instance rather than on the stack of the call that
// hands them over. A host should copy a message when it is scheduled, but Audacity 3.2 keeps the
// pointer and reads it on another thread later, after that call has returned: a message stays
// where it was until as many later ones have been sent.
class MessageSlots {
public:
    const WorkMessage* Keep(const WorkMessage& message)
    {
        WorkMessage& slot = slots_[next_++ % kSlots];
        slot = message;
        return &slot;
    }

private:
    // Far more than are ever on their way at once: one design at a time, and the filters it
    // replaces.
    static constexpr uint32_t kSlots = 16;
    WorkMessage slots_[kSlots] = {};
    std::atomic<uint32_t> next_{0};
};

class Lv2Instance : public EqInstance, public EqDesignRequester {
public:
    Lv2Instance(EqPluginKind kind, uint32_t rate) : EqInstance(kind, rate) {}

    void UseWorker(const LV2_Worker_Schedule* schedule)
    {
        schedule_ = schedule;
        Effect().UseRequester(schedule ? this : nullptr);
    }

    void RunFrames(uint32_t frames)
    {
        if (responseLost_.exchange(false))
            Effect().Offer(nullptr, EqSettings{});  // lets this run ask again
        Run(frames);
    }

    // The worker's side.
    LV2_Worker_Status Work(LV2_Worker_Respond_Function respond, LV2_Worker_Respond_Handle handle, uint32_t size,
                           const void* data)
    {
        if (size != sizeof(WorkMessage))
            return LV2_WORKER_ERR_UNKNOWN;
        WorkMessage message;
        memcpy(&message, data, sizeof message);
        if (message.kind == WorkMessage::Kind::Release) {
            DestroyEqFilter(message.filter);
            return LV2_WORKER_SUCCESS;
        }
        message.kind = WorkMessage::Kind::Designed;
        message.filter = Effect().Design(message.settings);
        if (respond(handle, sizeof message, responses_.Keep(message)) != LV2_WORKER_SUCCESS) {
            DestroyEqFilter(message.filter);
            responseLost_ = true;
        }
        return LV2_WORKER_SUCCESS;
    }

    LV2_Worker_Status Response(uint32_t size, const void* data)
    {
        if (size != sizeof(WorkMessage))
            return LV2_WORKER_ERR_UNKNOWN;
        WorkMessage message;
        memcpy(&message, data, sizeof message);
        Effect().Offer(message.filter, message.settings);
        Report();
        return LV2_WORKER_SUCCESS;
    }

private:
    bool RequestDesign(const EqSettings& settings) override
    {
        return Schedule({WorkMessage::Kind::Design, settings, nullptr});
    }

    bool RequestRelease(EqFilter* filter) override
    {
        return Schedule({WorkMessage::Kind::Release, EqSettings{}, filter});
    }

    bool Schedule(const WorkMessage& message)
    {
        return schedule_->schedule_work(schedule_->handle, sizeof message, requests_.Keep(message)) ==
               LV2_WORKER_SUCCESS;
    }

    const LV2_Worker_Schedule* schedule_ = nullptr;
    MessageSlots requests_;   // written on the audio thread
    MessageSlots responses_;  // written on the worker
    std::atomic<bool> responseLost_{false};
};

Lv2Instance* Of(LV2_Handle handle)
{
    return static_cast<Lv2Instance*>(handle);
}

const LV2_Worker_Schedule* FindWorker(const LV2_Feature* const* features)
{
    // Some hosts end the list with a feature whose URI is null rather than with a null feature.
    for (; features && *features && (*features)->URI; ++features)
        if (strcmp((*features)->URI, LV2_WORKER__schedule) == 0)
            return static_cast<const LV2_Worker_Schedule*>((*features)->data);
    return nullptr;
}

template <int32_t Index>
LV2_Handle Instantiate(const LV2_Descriptor*, double rate, const char*, const LV2_Feature* const* features)
{
    if (!(rate >= 1.0 && rate <= 4294967295.0))
        return nullptr;
    Lv2Instance* instance = new (std::nothrow) Lv2Instance(EqPluginAt(Index), static_cast<uint32_t>(rate));
    if (instance)
        instance->UseWorker(FindWorker(features));
    return instance;
}

void ConnectPort(LV2_Handle handle, uint32_t port, void* data)
{
    Of(handle)->Connect(port, data);
}

void Activate(LV2_Handle handle)
{
    Of(handle)->Activate();
}

void Run(LV2_Handle handle, uint32_t frames)
{
    Of(handle)->RunFrames(frames);
}

void Cleanup(LV2_Handle handle)
{
    delete Of(handle);
}

LV2_Worker_Status Work(LV2_Handle handle, LV2_Worker_Respond_Function respond, LV2_Worker_Respond_Handle respondHandle,
                       uint32_t size, const void* data)
{
    return Of(handle)->Work(respond, respondHandle, size, data);
}

LV2_Worker_Status WorkResponse(LV2_Handle handle, uint32_t size, const void* data)
{
    return Of(handle)->Response(size, data);
}

const LV2_Worker_Interface kWorker = {Work, WorkResponse, nullptr};

const void* ExtensionData(const char* uri)
{
    return strcmp(uri, LV2_WORKER__interface) == 0 ? &kWorker : nullptr;
}

// The URIs live as long as the library.
const std::string kUris[kEqPluginCount] = {EqPluginUri(EqPluginAt(0)), EqPluginUri(EqPluginAt(1)),
                                           EqPluginUri(EqPluginAt(2)), EqPluginUri(EqPluginAt(3)),
                                           EqPluginUri(EqPluginAt(4)), EqPluginUri(EqPluginAt(5))};

template <int32_t Index>
constexpr LV2_Descriptor DescriptorAt()
{
    return {nullptr, Instantiate<Index>, ConnectPort, Activate, Run, nullptr, Cleanup, ExtensionData};
}

LV2_Descriptor gDescriptors[kEqPluginCount] = {DescriptorAt<0>(), DescriptorAt<1>(), DescriptorAt<2>(),
                                               DescriptorAt<3>(), DescriptorAt<4>(), DescriptorAt<5>()};

}  // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index)
{
    if (index >= static_cast<uint32_t>(kEqPluginCount))
        return nullptr;
    gDescriptors[index].URI = kUris[index].c_str();
    return &gDescriptors[index];
}
