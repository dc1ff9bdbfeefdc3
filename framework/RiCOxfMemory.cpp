// The framework's allocation functions: small blocks come from size classes with a cache per thread, so
// that creating and disposing of an event takes no lock; larger blocks come from the heap.
//
// Small blocks carry no header: they are carved from slabs of one size class each, inside one reserved
// range of address space, so an address tells whether a block is small and a table gives its slab's class.
// Every other block (large ones, and small ones once the range is used up) is a plain heap block, so the
// free and the reallocation here also take blocks of malloc.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/mman.h>

#include "framework/RiCOxf.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers see every block only when each one is its own heap allocation.
constexpr size_t CLASS_SIZES[] = {0};
constexpr size_t MAX_SMALL = 0;
#else
// NOTE: every size is a multiple of 16, so blocks carved from a slab keep the heap's 16-byte alignment.
constexpr size_t CLASS_SIZES[] = {32, 48, 64, 96, 128, 192, 256, 384, 512};
constexpr size_t MAX_SMALL = 512;
#endif
constexpr size_t CLASS_COUNT = sizeof(CLASS_SIZES) / sizeof(CLASS_SIZES[0]);
constexpr size_t GRANULE = 16;

// The reserved range: slabs of SLAB_BYTES, committed one at a time as the size classes need them.
constexpr size_t SLAB_BYTES = size_t{1} << 16;
constexpr size_t ARENA_BYTES = size_t{1} << 34;
constexpr size_t SLAB_COUNT = ARENA_BYTES / SLAB_BYTES;

// Blocks moved between a thread's cache and the shared lists at a time.
constexpr int BATCH = 64;

// The size class of each multiple of GRANULE up to MAX_SMALL.
struct ClassTable {
    uint8_t classOf[MAX_SMALL / GRANULE + 1];
};

constexpr ClassTable makeClassTable()
{
    ClassTable table{};
    size_t c = 0;
    for (size_t g = 0; g <= MAX_SMALL / GRANULE; ++g) {
        while (c + 1 < CLASS_COUNT && CLASS_SIZES[c] < g * GRANULE) {
            ++c;
        }
        table.classOf[g] = static_cast<uint8_t>(c);
    }
    return table;
}

constexpr ClassTable CLASS_TABLE = makeClassTable();

// A free small block: a member of a chain; the first block of a chain also carries the chain's length.
struct FreeBlock {
    FreeBlock* next;
    FreeBlock* nextChain;
    int chainLength;
};
static_assert(sizeof(FreeBlock) <= 32);
static_assert(ARENA_BYTES / GRANULE < UINT32_MAX, "every small-block number fits in 4 bytes");

// Chains of free blocks shared by every thread, one stack per size class.
struct SharedClass {
    std::mutex lock;
    FreeBlock* chains = nullptr;
};

SharedClass sharedClasses[CLASS_COUNT == 0 ? 1 : CLASS_COUNT];

struct ThreadCache {
    FreeBlock* head[CLASS_COUNT == 0 ? 1 : CLASS_COUNT];
    int count[CLASS_COUNT == 0 ? 1 : CLASS_COUNT];
    uint8_t state; // CACHE_UNUSED, CACHE_ACTIVE or CACHE_GONE (the thread is ending)
};

constexpr uint8_t CACHE_UNUSED = 0;
constexpr uint8_t CACHE_ACTIVE = 1;
constexpr uint8_t CACHE_GONE = 2;
static_assert(CACHE_UNUSED == 0, "a thread's cache starts unused: thread_local storage starts zeroed");

thread_local ThreadCache cache;

// The reserved range and the class of each slab in it (its untouched pages take no memory).
struct Arena {
    std::mutex lock;
    std::atomic<unsigned char*> base{nullptr}; // set once, before the first small block exists
    size_t slabsUsed = 0;
    bool reserved = false; // tried already: base stays null when the reservation failed
    uint8_t slabClass[SLAB_COUNT];
};

Arena arena;

// The size class of a small block; -1 for a block of the plain heap.
int classOf(const void* pointer)
{
    const auto* bytes = static_cast<const unsigned char*>(pointer);
    const unsigned char* base = arena.base.load(std::memory_order_acquire);
    if (base == nullptr || bytes < base || bytes >= base + ARENA_BYTES) {
        return -1;
    }
    return arena.slabClass[static_cast<size_t>(bytes - base) / SLAB_BYTES];
}

// A fresh slab of class c, committed; null when the range is used up or cannot be had.
unsigned char* newSlab(size_t c)
{
    std::lock_guard<std::mutex> hold(arena.lock);
    if (!arena.reserved) {
        arena.reserved = true;
        void* range = mmap(nullptr, ARENA_BYTES, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        arena.base.store(range == MAP_FAILED ? nullptr : static_cast<unsigned char*>(range), std::memory_order_release);
    }
    unsigned char* base = arena.base.load(std::memory_order_relaxed);
    if (base == nullptr || arena.slabsUsed == SLAB_COUNT) {
        return nullptr;
    }
    unsigned char* slab = base + arena.slabsUsed * SLAB_BYTES;
    if (mprotect(slab, SLAB_BYTES, PROT_READ | PROT_WRITE) != 0) {
        return nullptr;
    }
    arena.slabClass[arena.slabsUsed] = static_cast<uint8_t>(c);
    ++arena.slabsUsed;
    return slab;
}

void pushChain(size_t c, FreeBlock* chain, int length)
{
    chain->chainLength = length;
    std::lock_guard<std::mutex> hold(sharedClasses[c].lock);
    chain->nextChain = sharedClasses[c].chains;
    sharedClasses[c].chains = chain;
}

// Takes a chain from the shared stack, or carves a new slab into chains (null when there is none).
FreeBlock* popChain(size_t c, int* length)
{
    {
        std::lock_guard<std::mutex> hold(sharedClasses[c].lock);
        if (FreeBlock* chain = sharedClasses[c].chains) {
            sharedClasses[c].chains = chain->nextChain;
            *length = chain->chainLength;
            return chain;
        }
    }
    unsigned char* slab = newSlab(c);
    if (slab == nullptr) {
        return nullptr;
    }
    // Chains of BATCH blocks: the first is the caller's, the others go to the shared stack.
    const size_t size = CLASS_SIZES[c];
    const int blocks = static_cast<int>(SLAB_BYTES / size);
    FreeBlock* first = nullptr;
    for (int start = 0; start < blocks; start += BATCH) {
        const int count = blocks - start < BATCH ? blocks - start : BATCH;
        FreeBlock* chain = nullptr;
        for (int i = start + count - 1; i >= start; --i) {
            auto* block = reinterpret_cast<FreeBlock*>(slab + size * static_cast<size_t>(i));
            block->next = chain;
            chain = block;
        }
        if (first == nullptr) {
            first = chain;
            *length = count;
        } else {
            pushChain(c, chain, count);
        }
    }
    return first;
}

// Gives every cached block back to the shared lists when the thread ends.
struct CacheFlusher {
    ~CacheFlusher()
    {
        for (size_t c = 0; c < CLASS_COUNT; ++c) {
            if (cache.head[c] != nullptr) {
                pushChain(c, cache.head[c], cache.count[c]);
            }
            cache.head[c] = nullptr;
            cache.count[c] = 0;
        }
        cache.state = CACHE_GONE;
    }
    bool armed = false;
};

thread_local CacheFlusher flusher;

// The calling thread's cache, or null while the thread is ending.
ThreadCache* threadCache()
{
    if (cache.state == CACHE_ACTIVE) {
        return &cache;
    }
    if (cache.state == CACHE_GONE) {
        return nullptr;
    }
    flusher.armed = true;
    cache.state = CACHE_ACTIVE;
    return &cache;
}

void* allocSmall(size_t c)
{
    ThreadCache* tc = threadCache();
    if (tc == nullptr) {
        int length = 0;
        FreeBlock* chain = popChain(c, &length);
        if (chain != nullptr && chain->next != nullptr) {
            pushChain(c, chain->next, length - 1);
        }
        return chain;
    }
    if (tc->head[c] == nullptr) {
        tc->head[c] = popChain(c, &tc->count[c]);
        if (tc->head[c] == nullptr) {
            return nullptr;
        }
    }
    FreeBlock* block = tc->head[c];
    tc->head[c] = block->next;
    --tc->count[c];
    return block;
}

void freeSmall(size_t c, void* pointer)
{
    auto* block = static_cast<FreeBlock*>(pointer);
    ThreadCache* tc = threadCache();
    if (tc == nullptr) {
        block->next = nullptr;
        pushChain(c, block, 1);
        return;
    }
    block->next = tc->head[c];
    tc->head[c] = block;
    // A thread that frees what others allocate hands a chain back once it holds two.
    if (++tc->count[c] >= 2 * BATCH) {
        FreeBlock* last = block;
        for (int i = 1; i < BATCH; ++i) {
            last = last->next;
        }
        tc->head[c] = last->next;
        last->next = nullptr;
        tc->count[c] -= BATCH;
        pushChain(c, block, BATCH);
    }
}

} // namespace

void* RiCOxf_malloc(size_t size)
{
    if (size <= MAX_SMALL && CLASS_COUNT > 0 && MAX_SMALL > 0) {
        if (void* block = allocSmall(CLASS_TABLE.classOf[(size + GRANULE - 1) / GRANULE])) {
            return block;
        }
    }
    return std::malloc(size);
}

void RiCOxf_free(void* pointer)
{
    if (pointer == nullptr) {
        return;
    }
    const int c = classOf(pointer);
    if (c < 0) {
        std::free(pointer);
    } else {
        freeSmall(static_cast<size_t>(c), pointer);
    }
}

uint32_t RiCOxf_smallNumber(const void* pointer)
{
    const auto* bytes = static_cast<const unsigned char*>(pointer);
    const unsigned char* base = arena.base.load(std::memory_order_acquire);
    if (base == nullptr || bytes < base || bytes >= base + ARENA_BYTES ||
        reinterpret_cast<uintptr_t>(bytes) % GRANULE != 0) {
        return 0;
    }
    return static_cast<uint32_t>(static_cast<size_t>(bytes - base) / GRANULE) + 1;
}

void* RiCOxf_smallAddress(uint32_t number)
{
    return number == 0 ? nullptr : arena.base.load(std::memory_order_relaxed) + size_t{number - 1} * GRANULE;
}

void* RiCOxf_realloc(void* pointer, size_t size)
{
    if (pointer == nullptr) {
        return RiCOxf_malloc(size);
    }
    const int c = classOf(pointer);
    if (c < 0) {
        // A heap block stays one; a size of 0 keeps a block, as RiCOxf_malloc(0) gives one.
        return std::realloc(pointer, size != 0 ? size : 1);
    }
    const size_t old = CLASS_SIZES[c];
    if (size <= old) {
        return pointer;
    }
    void* moved = RiCOxf_malloc(size);
    if (moved == nullptr) {
        return nullptr;
    }
    std::memcpy(moved, pointer, old);
    RiCOxf_free(pointer);
    return moved;
}
