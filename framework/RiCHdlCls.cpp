#include "framework/RiCHdlCls.h"

#include <mutex>

#include "framework/RiCOxf.h"

namespace {

constexpr int CLOSER_STATE = 1;

RiCHdlCls closer;
bool closerCreated = false;
bool closerAccepting = false; // requests are taken; ends when the closer is cleaned up
std::mutex closerMutex;       // guards closerAccepting against the cleanup

int closerDispatch(void* owner, int16_t id)
{
    auto* me = static_cast<RiCHdlCls*>(owner);
    if (me->rootState[1] != CLOSER_STATE || id != RiCHdlCls_CLOSE_REQUEST_ID) {
        return 0;
    }
    const auto* request = reinterpret_cast<const RiCHdlClsRequest*>(me->reactive.currentEvent);
    if (me->closeFn != nullptr) {
        me->closeFn(request->handle);
    }
    return 1;
}

void closerEnter(void* owner)
{
    auto* me = static_cast<RiCHdlCls*>(owner);
    me->rootState[0] = CLOSER_STATE;
    me->rootState[1] = CLOSER_STATE;
}

constexpr RiCReactiveOps CLOSER_OPS{closerDispatch, closerEnter, nullptr, nullptr, nullptr,
                                    nullptr,        nullptr,     nullptr, nullptr};

} // namespace

RiCHdlCls* RiCHdlCls_getInstance(RiCHdlClsCloseFn closeFn)
{
    if (!closerCreated) {
        closerCreated = true;
        closer.closeFn = closeFn;
        RiCHdlCls_init(&closer);
    }
    return &closer;
}

void RiCHdlCls_init(RiCHdlCls* me)
{
    if (me == nullptr) {
        return;
    }
    RiCTask_initWithPriority(&me->task, 0, "_omCloseHandle", 0, 0, RiCTask_DEFAULT_QUEUE_SIZE, 1, nullptr);
    RiCReactive_init(&me->reactive, me, &me->task, &CLOSER_OPS);
    RiCTask_setGuarded(&me->task, 1);
    me->rootState[0] = 0;
    me->rootState[1] = 0;
    if (me == &closer) {
        std::lock_guard<std::mutex> hold(closerMutex);
        closerAccepting = true;
    }
}

void RiCHdlCls_requestClose(RiCOSThread* handle)
{
    if (handle == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> hold(closerMutex);
    auto* request = closerAccepting ? static_cast<RiCHdlClsRequest*>(RiCOxf_malloc(sizeof(RiCHdlClsRequest))) : nullptr;
    if (request != nullptr) {
        RiCEvent_init(&request->ric_event, RiCHdlCls_CLOSE_REQUEST_ID, nullptr);
        request->ric_event.frameworkFlag = 1;
        request->handle = handle;
        if (RiCReactive_sendEvent(&closer.reactive, &request->ric_event, 0)) {
            return;
        }
        RiCOxf_free(request);
    }
    // Without a closer nothing can join the thread later: it is let go instead.
    RiCOSNT_detachThread(handle);
}

void RiCHdlCls_cleanupInstance()
{
    if (!closerCreated) {
        return;
    }
    {
        std::lock_guard<std::mutex> hold(closerMutex);
        closerAccepting = false;
    }
    // The closer's thread may stop before it has taken every request (it may not even have begun), so this
    // thread closes what is left: every handle handed over is closed.
    RiCTask_stop(&closer.task);
    RiCTask_processEvents(&closer.task);
    RiCTask_cleanup(&closer.task);
    closerCreated = false;
    closer = RiCHdlCls{};
}
