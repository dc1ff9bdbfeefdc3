// The handle closer: a task to which an ending thread hands its handle; it waits until that thread has
// really ended and closes the handle.
#pragma once

#include "framework/RiCEvent.h"
#include "framework/RiCOSNT.h"
#include "framework/RiCReactive.h"
#include "framework/RiCTask.h"

constexpr int16_t RiCHdlCls_CLOSE_REQUEST_ID = 1;

using RiCHdlClsCloseFn = void (*)(RiCOSThread* handle);

struct RiCHdlClsRequest {
    RiCEvent ric_event;
    RiCOSThread* handle;
};

struct RiCHdlCls {
    RiCTask task;
    RiCReactive reactive;
    RiCHdlClsCloseFn closeFn;
    int rootState[2]; // 1, 1 in its single state
};

RiCHdlCls* RiCHdlCls_getInstance(RiCHdlClsCloseFn closeFn);
void RiCHdlCls_init(RiCHdlCls* me);
void RiCHdlCls_requestClose(RiCOSThread* handle);
// Stops the closer after it has closed every handle handed to it, and frees it (framework teardown).
void RiCHdlCls_cleanupInstance();
