/*
 * Exercises the services beneath the reactive objects: hook registration, error output, the
 * allocator, fixed block pools and internal error reports. Where a running framework is needed, a
 * ManualFramework is created first and advanced by hand; probes are declared after it, so they are
 * destroyed before it. Error reports are observed either as captured stderr text or through a
 * scoped recorder that swaps the global handler and later puts the former one back. The pool tests
 * need no framework object and bring their own buffers.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "framework/MemAlloc.h"
#include "framework/RiCOutput.h"
#include "framework/RiCOxf.h"
#include "framework/RiCTask.h"
#include "framework/RiCTimer.h"
#include "framework/tests/Probe.h"
#include "testsupport/ManualFramework.h"

namespace {

// This hook and the two below are only offered to registrations that must be refused, so their
// bodies do no real work.
void* otherTickStart(uint32_t, void (*)(void*), void* manager) { return manager; }

void otherTickStop(void*) {}

RiCTask* otherMainStart(RiCTask* task, uint8_t) { return task; }

// Records the internal errors reported while it lives, in place of the handler it replaces.
struct ErrorRecorder {
    // Static because the handler is a plain function pointer with no context argument. Recorders
    // therefore share one list, and each new recorder empties it.
    static inline std::vector<std::pair<std::string, int>> errors;
    RiCOxfErrorHandler previous;

    ErrorRecorder() : previous(RiCOxf_setErrorHandler(record)) { errors.clear(); }
    ~ErrorRecorder() { RiCOxf_setErrorHandler(previous); }
    // A copy would put the previous handler back a second time, possibly over one installed since.
    ErrorRecorder(const ErrorRecorder&) = delete;
    ErrorRecorder& operator=(const ErrorRecorder&) = delete;

    static void record(const char* module, int id) { errors.emplace_back(module, id); }
};

using Errors = std::vector<std::pair<std::string, int>>;

// A task on the test's thread with a fixed queue of one entry.
struct FixedQueueTask {
    RiCTask task{};
    FixedQueueTask() { RiCTask_init(&task, 1, nullptr, 0, 1, 0, nullptr); }
    ~FixedQueueTask() { RiCTask_cleanup(&task); }
    // A copy would run the cleanup twice on the same task state.
    FixedQueueTask(const FixedQueueTask&) = delete;
    FixedQueueTask& operator=(const FixedQueueTask&) = delete;
};

} // namespace

TEST(RiCOxf, SecondHookRegistrationIsRefused)
{
    ManualFramework fw; // registered the hand-driven tick hooks; init registered empty main-task hooks
    // Read before the attempt, so the later comparison shows that a refused call left the
    // registered hook in place.
    const RiCOxfTickStartFn tickStart = RiCOxf_getTickStartHook();
    ASSERT_NE(nullptr, tickStart);
    EXPECT_FALSE(RiCOxf_setTickTimerHooks(otherTickStart, otherTickStop));
    EXPECT_EQ(tickStart, RiCOxf_getTickStartHook());
    RiCTask other{};
    EXPECT_FALSE(RiCOxf_setMainTaskHooks(&other, otherMainStart));
    // The empty registration made by init already counts as the first one: the second is refused
    // even though both hooks are still null.
    EXPECT_EQ(nullptr, RiCOxf_getMainTaskHook());
    EXPECT_EQ(nullptr, RiCOxf_getMainStartHook());
}

TEST(RiCOutput, PrintErrorWritesOneLineAndNothingForNull)
{
    testing::internal::CaptureStderr();
    RiCOutput_printError(nullptr);
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    testing::internal::CaptureStderr();
    RiCOutput_printError("text");
    EXPECT_EQ("text\n", testing::internal::GetCapturedStderr());
}

TEST(ManualFramework, EveryFrameworkStartsFresh)
{
    {
        ManualFramework fw;
        Probe probe;
        probe.start();
        probe.schedule(100, 1);
        probe.send(3); // left queued
        fw.tick(5);
        // Five ticks give 500 ms, so one tick of this framework is 100 ms.
        EXPECT_EQ(500u, fw.now());
        probe.schedule(1000, 2); // left pending
    }
    ManualFramework fw;
    EXPECT_EQ(0u, fw.now());
    Probe probe;
    probe.start();
    // Twenty ticks reach 2000 ms, beyond the 1500 ms at which the timeout left pending above would
    // have been due (500 + 1000).
    fw.tick(20);
    EXPECT_TRUE(probe.seen.empty());
    // The condition stays false, so the limit of 3 ends the wait and -1 is returned instead of a
    // tick count.
    EXPECT_EQ(-1, fw.ticksUntil([] { return false; }, 3));
}

TEST(RiCOxf, AllocationKeepsContentsAcrossReallocation)
{
    // Each byte depends on its offset, with the pattern repeating every 26 bytes (offset 27 holds
    // 'b'), so lost or overwritten contents show up.
    const auto fill = [](char* block, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            block[i] = static_cast<char>('a' + i % 26);
        }
    };
    const auto intact = [](const char* block, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            if (block[i] != static_cast<char>('a' + i % 26)) {
                return false;
            }
        }
        return true;
    };
    // Through the size classes, into and out of the large blocks.
    const size_t sizes[] = {1, 24, 32, 33, 100, 512, 513, 4000, 100, 16};
    size_t previous = 8;
    char* block = static_cast<char*>(RiCOxf_malloc(previous));
    fill(block, previous);
    for (size_t size : sizes) {
        SCOPED_TRACE("size " + std::to_string(size));
        block = static_cast<char*>(RiCOxf_realloc(block, size));
        ASSERT_NE(nullptr, block);
        // Only the smaller of the two sizes is guaranteed to survive. Going from 1 to 24 bytes,
        // just the first byte is compared, since the other 23 are unspecified.
        EXPECT_TRUE(intact(block, previous < size ? previous : size));
        // Refills the whole block, so the next round starts from a complete pattern at the new
        // size.
        fill(block, size);
        previous = size;
    }
    RiCOxf_free(block);
    RiCOxf_free(nullptr);
}

TEST(MemAlloc, PoolHandsOutItsBlocksAndRefusesOtherSizes)
{
    struct Block {
        Block* next;
        char payload[24];
    };
    Block buffer[3];
    MemAllocPool pool{};
    // The two lambdas read and write the link kept inside the block itself, so a free block's next
    // field belongs to the pool.
    MemAlloc_initPool(
        &pool, buffer, sizeof(Block), 3, 0, 1, [](void* b) -> void* { return static_cast<Block*>(b)->next; },
        [](void* b, void* next) { static_cast<Block*>(b)->next = static_cast<Block*>(next); }, nullptr);
    EXPECT_EQ(nullptr, MemAlloc_alloc(&pool, sizeof(Block) + 1));
    void* a = MemAlloc_alloc(&pool, sizeof(Block));
    // A request for 0 bytes is not refused; it takes a block like any other.
    void* b = MemAlloc_alloc(&pool, 0);
    void* c = MemAlloc_alloc(&pool, sizeof(Block));
    EXPECT_EQ(&buffer[0], a);
    // With a at index 0 and c at index 2, the blocks were handed out in buffer order and b took
    // the middle one.
    EXPECT_EQ(&buffer[2], c);
    // All three blocks are out, so the pool answers null instead of growing.
    EXPECT_EQ(nullptr, MemAlloc_alloc(&pool, sizeof(Block)));
    MemAlloc_free(&pool, b, sizeof(Block));
    // The block just returned is the only free one, so the same address must come back.
    EXPECT_EQ(b, MemAlloc_alloc(&pool, sizeof(Block)));
    MemAlloc_cleanupPool(&pool);
}

TEST(MemAlloc, BlockOfAnotherSizeGoesBackToTheAllocatorThatMadeIt)
{
    struct Block {
        Block* next;
        char payload[24];
    };
    // Blocks of malloc and of the framework's allocator (a small one and a large one), each handed to the
    // pool with its own size; the pool keeps only its own block.
    struct Foreign {
        const char* name;
        void* (*allocate)(size_t);
        size_t size;
    };
    const Foreign blocks[] = {
        {"malloc", std::malloc, 3 * sizeof(Block)},
        {"framework, small", RiCOxf_malloc, 3 * sizeof(Block)},
        {"framework, large", RiCOxf_malloc, 4096},
    };
    Block buffer[1];
    MemAllocPool pool{};
    MemAlloc_initPool(
        &pool, buffer, sizeof(Block), 1, 0, 1, [](void* b) -> void* { return static_cast<Block*>(b)->next; },
        [](void* b, void* next) { static_cast<Block*>(b)->next = static_cast<Block*>(next); }, nullptr);
    for (const Foreign& foreign : blocks) {
        SCOPED_TRACE(foreign.name);
        // The size passed here is the block's own and differs from sizeof(Block); it is what marks
        // the block as foreign to the pool.
        MemAlloc_free(&pool, foreign.allocate(foreign.size), foreign.size);
    }
    // Had a foreign block joined the free list, one of these two requests would return it. The
    // first must give the pool's single block and the second nothing.
    EXPECT_EQ(&buffer[0], MemAlloc_alloc(&pool, sizeof(Block)));
    EXPECT_EQ(nullptr, MemAlloc_alloc(&pool, sizeof(Block)));
    MemAlloc_cleanupPool(&pool);
}

TEST(RiCOxf, FreeAndReallocationTakeBlocksOfMalloc)
{
    RiCOxf_free(std::malloc(24));
    RiCOxf_free(std::malloc(4096));
    // Grown past the small sizes and shrunk into them again, the contents stay.
    auto* block = static_cast<char*>(std::malloc(8));
    // Copies 8 bytes, terminator included. Both new sizes are at least 8, so the string comparison
    // below always finds its end.
    std::memcpy(block, "abcdefg", 8);
    for (size_t size : {4000u, 16u}) {
        SCOPED_TRACE("size " + std::to_string(size));
        block = static_cast<char*>(RiCOxf_realloc(block, size));
        ASSERT_NE(nullptr, block);
        EXPECT_STREQ("abcdefg", block);
    }
    RiCOxf_free(block);
}

TEST(RiCOxf, InternalErrorIsTracedUntilAHandlerIsInstalled)
{
    // A null handler selects the default trace to stderr. The handler returned here is kept so
    // that the end of the test can restore it.
    const RiCOxfErrorHandler installed = RiCOxf_setErrorHandler(nullptr);
    testing::internal::CaptureStderr();
    RiCOxf_onError("RiCTimer", 2);
    EXPECT_EQ("RiCOxf - internal error in RiCTimer: 2\n", testing::internal::GetCapturedStderr());
    {
        // The recorder replaces the trace rather than adding to it, hence the empty stderr;
        // leaving the scope brings the null handler back.
        ErrorRecorder recorder;
        testing::internal::CaptureStderr();
        RiCOxf_onError("RiCTask", 1);
        EXPECT_EQ("", testing::internal::GetCapturedStderr());
        EXPECT_EQ((Errors{{"RiCTask", 1}}), ErrorRecorder::errors);
    }
    RiCOxf_setErrorHandler(installed);
}

TEST(RiCOxf, TimeoutRefusedByAFullFixedQueueIsAnInternalError)
{
    ManualFramework fw(0, 1);
    FixedQueueTask fixed;
    Probe probe(&fixed.task);
    probe.start();
    ASSERT_TRUE(probe.send(5)); // the queue of one is full
    // Nothing takes event 5 out of the queue, so the timeout that falls due on the next tick finds
    // no room.
    probe.schedule(100, 1);
    {
        ErrorRecorder recorder;
        fw.tick();
        EXPECT_EQ((Errors{{"RiCTimer", RiCTimer_ERROR_QUEUE_REFUSED}}), ErrorRecorder::errors);
    }
    testing::internal::CaptureStderr();
    probe.schedule(100, 2); // the dropped timeout gave its block back
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

TEST(RiCOxf, QueuedEventWithoutADestinationIsAnInternalError)
{
    ManualFramework fw;
    // Queued straight on the task, because sending through an object would supply a destination.
    // Queueing accepts the event; the error comes only when the loop takes it out.
    ASSERT_TRUE(RiCTask_queueEvent(fw.mainTask(), RiCEvent_create(5, nullptr), 0));
    // Declared after the framework, so the former handler is back before the framework is torn
    // down.
    ErrorRecorder recorder;
    fw.runUntilIdle();
    EXPECT_EQ((Errors{{"RiCTask", RiCTask_ERROR_NO_DESTINATION}}), ErrorRecorder::errors);
}
