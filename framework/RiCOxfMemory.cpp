// The framework's allocation functions: small blocks come from size classes with a cache per thread, so
// that creating and disposing of an event takes no lock; larger blocks come from the heap.
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "framework/RiCOxf.h"

namespace {

// NOTE: every block is preceded by a 16-byte header, so blocks keep the heap's 16-byte alignment.
struct alignas(16) BlockHeader {
    uint32_t sizeClass; // index into CLASS_SIZES, or LARGE
    uint32_t unused;
    size_t size;        // requested size of a large block
};
static_assert(sizeof(BlockHeader) == 16);

constexpr uint32_t LARGE = 0xFFFFFFFFu;

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer sees every block only when each one is its own heap allocation.
constexpr size_t CLASS_SIZES[] = {0};
constexpr size_t MAX_SMALL = 0;
#else
constexpr size_t CLASS_SIZES[] = {32, 48, 64, 96, 128, 192, 256, 384, 512};
constexpr size_t MAX_SMALL = 512;
#endif
constexpr size_t CLASS_COUNT = sizeof(CLASS_SIZES) / sizeof(CLASS_SIZES[0]);
constexpr size_t GRANULE = 16;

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

thread_local ThreadCache cache;

BlockHeader* headerOf(void* pointer) { return static_cast<BlockHeader*>(pointer) - 1; }

void* blockOf(BlockHeader* header) { return header + 1; }

void pushChain(size_t c, FreeBlock* chain, int length)
{
    chain->chainLength = length;
    std::lock_guard<std::mutex> hold(sharedClasses[c].lock);
    chain->nextChain = sharedClasses[c].chains;
    sharedClasses[c].chains = chain;
}

// Takes a chain from the shared stack, or carves a new one from the heap (null when that fails).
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
    // Carved blocks are never returned to the heap: they go on serving later allocations.
    const size_t stride = sizeof(BlockHeader) + CLASS_SIZES[c];
    auto* bytes = static_cast<unsigned char*>(std::malloc(stride * BATCH));
    if (bytes == nullptr) {
        return nullptr;
    }
    FreeBlock* chain = nullptr;
    for (int i = BATCH - 1; i >= 0; --i) {
        auto* header = reinterpret_cast<BlockHeader*>(bytes + stride * static_cast<size_t>(i));
        header->sizeClass = static_cast<uint32_t>(c);
        auto* block = static_cast<FreeBlock*>(blockOf(header));
        block->next = chain;
        chain = block;
    }
    *length = BATCH;
    return chain;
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

size_t usableSize(const BlockHeader* header)
{
    return header->sizeClass == LARGE ? header->size : CLASS_SIZES[header->sizeClass];
}

} // namespace

void* RiCOxf_malloc(size_t size)
{
    if (size <= MAX_SMALL && CLASS_COUNT > 0 && MAX_SMALL > 0) {
        return allocSmall(CLASS_TABLE.classOf[(size + GRANULE - 1) / GRANULE]);
    }
    auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
    if (header == nullptr) {
        return nullptr;
    }
    header->sizeClass = LARGE;
    header->size = size;
    return blockOf(header);
}

void RiCOxf_free(void* pointer)
{
    if (pointer == nullptr) {
        return;
    }
    BlockHeader* header = headerOf(pointer);
    if (header->sizeClass == LARGE) {
        std::free(header);
    } else {
        freeSmall(header->sizeClass, pointer);
    }
}

void* RiCOxf_realloc(void* pointer, size_t size)
{
    if (pointer == nullptr) {
        return RiCOxf_malloc(size);
    }
    BlockHeader* header = headerOf(pointer);
    const size_t old = usableSize(header);
    if (header->sizeClass == LARGE && size > MAX_SMALL) {
        auto* grown = static_cast<BlockHeader*>(std::realloc(header, sizeof(BlockHeader) + size));
        if (grown == nullptr) {
            return nullptr;
        }
        grown->size = size;
        return blockOf(grown);
    }
    if (header->sizeClass != LARGE && size <= old) {
        return pointer;
    }
    void* moved = RiCOxf_malloc(size);
    if (moved == nullptr) {
        return nullptr;
    }
    std::memcpy(moved, pointer, old < size ? old : size);
    RiCOxf_free(pointer);
    return moved;
}
