/*
 * Drives the containers through their public functions and compares the outcome with a known
 * sequence or with a simpler model run beside them: a vector, a std::map or a plain binary heap.
 * Queue, collection, list and heap elements are integers cast to pointers, so a test reads an
 * element back as a number and no storage stands behind it. The random tests use fixed seeds, so a
 * failing step comes back on the next run. Structure is checked as well as content: ring growth,
 * red-black balance, and the slot each heap element sits in.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "framework/RiCCollection.h"
#include "framework/RiCHeap.h"
#include "framework/RiCList.h"
#include "framework/RiCMap.h"
#include "framework/RiCOxf.h"
#include "framework/RiCPackedQueue.h"
#include "framework/RiCQueue.h"

namespace {

// The numbers passed in start at 1: 0 would become a null pointer, which get, getAt and getLast
// also return when there is nothing to give.
void* item(uintptr_t n) { return reinterpret_cast<void*>(n); }

uintptr_t value(void* p) { return reinterpret_cast<uintptr_t>(p); }

// Empties the queue as it reads. It asks isEmpty instead of waiting for a null, so a stored null
// would not end the loop early.
std::vector<uintptr_t> drain(RiCQueue* queue)
{
    std::vector<uintptr_t> out;
    while (!RiCQueue_isEmpty(queue)) {
        out.push_back(value(RiCQueue_get(queue)));
    }
    return out;
}

// Reads by index and leaves the collection unchanged. The result is in storage order, which a
// removal may alter.
std::vector<uintptr_t> contents(const RiCCollection* c)
{
    std::vector<uintptr_t> out;
    for (int i = 0; i < RiCCollection_getCount(c); ++i) {
        out.push_back(value(RiCCollection_getAt(c, i)));
    }
    return out;
}

// The cursor in position carries the walk from one call to the next. A null item ends it, so a
// list holding one would come out cut short.
std::vector<uintptr_t> contents(const RiCList* list)
{
    std::vector<uintptr_t> out;
    RiCListNode* position = nullptr;
    for (void* p = RiCList_getFirstItem(list, &position); p != nullptr; p = RiCList_getNextItem(list, &position)) {
        out.push_back(value(p));
    }
    return out;
}

// Black height of a subtree; -1 when a red node has a red child or the heights differ.
int blackHeight(const RiCMap* map, const RiCMapNode* node)
{
    // The sentinel stands for every missing child and counts as one black node, so an empty map
    // has height 1 and not an error value.
    if (node == map->sentinel) {
        return 1;
    }
    // The children's colours are read without a test for the sentinel, so the sentinel must be a
    // real node that is not red.
    if (node->colour == RiCMap_RED && (node->left->colour == RiCMap_RED || node->right->colour == RiCMap_RED)) {
        return -1;
    }
    const int left = blackHeight(map, node->left);
    const int right = blackHeight(map, node->right);
    // A failure on the right needs no test of its own: if left is valid, -1 on the right already
    // differs from it.
    if (left < 0 || left != right) {
        return -1;
    }
    // Red nodes add nothing. A black root with two red leaves gets 1 from each side and returns 2.
    return left + (node->colour == RiCMap_BLACK ? 1 : 0);
}

} // namespace

TEST(RiCQueue, GrowsByTwentyAndKeepsOrder)
{
    RiCQueue queue;
    RiCQueue_init(&queue, 100);
    // Start off the storage's first slot, so the growth has to unwrap the ring.
    RiCQueue_put(&queue, item(999));
    // Taking the element out again leaves the queue empty with its read position one slot on, so
    // the hundredth put below wraps round to the first slot.
    RiCQueue_get(&queue);
    std::vector<uintptr_t> expected;
    for (uintptr_t n = 1; n <= 100; ++n) {
        ASSERT_TRUE(RiCQueue_put(&queue, item(n)));
        expected.push_back(n);
    }
    // Exactly full is not yet a reason to grow; the put that finds no room is what adds the 20
    // slots.
    EXPECT_EQ(100, RiCQueue_getCapacity(&queue));
    ASSERT_TRUE(RiCQueue_put(&queue, item(101)));
    expected.push_back(101);
    EXPECT_EQ(120, RiCQueue_getCapacity(&queue));
    EXPECT_EQ(expected, drain(&queue));
    RiCQueue_cleanup(&queue);
}

TEST(RiCQueue, FixedQueueRefusesWhenFull)
{
    RiCQueue queue;
    RiCQueue_init(&queue, 3);
    RiCQueue_setFixed(&queue, 1);
    for (uintptr_t n = 1; n <= 3; ++n) {
        ASSERT_TRUE(RiCQueue_put(&queue, item(n)));
    }
    EXPECT_TRUE(RiCQueue_isFixedAndFull(&queue));
    EXPECT_FALSE(RiCQueue_put(&queue, item(4)));
    EXPECT_EQ((std::vector<uintptr_t>{1, 2, 3}), drain(&queue));
    RiCQueue_cleanup(&queue);
}

TEST(RiCQueue, WithoutStorageIsEmptyAndFull)
{
    RiCQueue queue;
    RiCQueue_init(&queue, 0);
    EXPECT_TRUE(RiCQueue_isEmpty(&queue));
    EXPECT_TRUE(RiCQueue_isFull(&queue));
    EXPECT_EQ(nullptr, RiCQueue_get(&queue));
    RiCQueue_cleanup(&queue);
}

TEST(RiCCollection, RemovalMovesTheLastElementIntoTheGap)
{
    RiCCollection c;
    RiCCollection_init(&c, 2);
    for (uintptr_t n : {1, 2, 3}) { // a, b, c: the third add grows the storage
        RiCCollection_add(&c, item(n));
    }
    // Element 1 leaves index 0 and the last one, 3, fills the gap. Order is not kept, so an index
    // held across a removal may name another element.
    RiCCollection_remove(&c, item(1));
    EXPECT_EQ((std::vector<uintptr_t>{3, 2}), contents(&c));
    RiCCollection_cleanup(&c);
}

TEST(RiCCollection, RemoveTakesEveryEqualElement)
{
    RiCCollection c;
    RiCCollection_init(&c, 4);
    for (uintptr_t n : {7, 1, 7, 7}) {
        RiCCollection_add(&c, item(n));
    }
    // The first 7 is replaced by the last element, itself a 7, so the removal must look at the
    // refilled slot again before moving on.
    RiCCollection_remove(&c, item(7));
    EXPECT_EQ((std::vector<uintptr_t>{1}), contents(&c));
    RiCCollection_setFixed(&c, 1);
    // One element is left in a storage of four, so three adds fill it and the next is refused with
    // -1.
    for (int i = 0; i < 3; ++i) {
        RiCCollection_add(&c, item(9));
    }
    EXPECT_EQ(-1, RiCCollection_add(&c, item(9)));
    RiCCollection_cleanup(&c);
}

TEST(RiCList, InsertAtPlacesTheItemAtItsIndex)
{
    struct Row {
        int index;
        std::vector<uintptr_t> expected;
    };
    // An index below 0 inserts at the front and one beyond the count appends. Index 3 equals the
    // count and is the ordinary append.
    const Row rows[] = {
        {-5, {9, 1, 2, 3}}, {0, {9, 1, 2, 3}}, {1, {1, 9, 2, 3}},
        {2, {1, 2, 9, 3}},  {3, {1, 2, 3, 9}}, {7, {1, 2, 3, 9}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("index " + std::to_string(row.index));
        RiCList list;
        RiCList_init(&list);
        for (uintptr_t n : {1, 2, 3}) {
            RiCList_addLast(&list, item(n));
        }
        RiCList_insertAt(&list, row.index, item(9));
        EXPECT_EQ(row.expected, contents(&list));
        // The walk in contents follows the links from the front, so a stale last pointer would
        // show only here.
        EXPECT_EQ(row.expected.back(), value(RiCList_getLast(&list)));
        RiCList_cleanup(&list);
    }
}

TEST(RiCList, RemovalKeepsFirstAndLastRight)
{
    RiCList list;
    RiCList_init(&list);
    for (uintptr_t n : {1, 2, 3, 2}) {
        RiCList_addLast(&list, item(n));
    }
    // Only the first equal item goes; the second 2 stays at the end.
    EXPECT_TRUE(RiCList_remove(&list, item(2)));
    EXPECT_EQ((std::vector<uintptr_t>{1, 3, 2}), contents(&list));
    EXPECT_EQ(2u, value(RiCList_removeLast(&list)));
    EXPECT_EQ(3u, value(RiCList_getLast(&list)));
    EXPECT_EQ(1u, value(RiCList_removeFirst(&list)));
    EXPECT_EQ(3u, value(RiCList_removeAt(&list, 0)));
    EXPECT_TRUE(RiCList_isEmpty(&list));
    EXPECT_EQ(nullptr, RiCList_getLast(&list));
    // Adding after the list has run empty shows that both ends were reset: a leftover last pointer
    // would link the new item behind a removed node.
    RiCList_addLast(&list, item(5));
    EXPECT_EQ((std::vector<uintptr_t>{5}), contents(&list));
    RiCList_cleanup(&list);
}

TEST(RiCHeap, PopsNeverYieldALaterElementThanARemainingOne)
{
    RiCHeap heap;
    // Without a comparison function the elements are ordered by address, here the smallest number
    // first.
    RiCHeap_init(&heap, 4, nullptr); // grows several times
    std::mt19937 random(7);
    std::vector<void*> items;
    for (int i = 0; i < 200; ++i) {
        // Two hundred elements over 50 values, so the heap holds many duplicates.
        items.push_back(item(1 + random() % 50));
        RiCHeap_insert(&heap, items.back());
    }
    // Removing from the middle keeps the order too.
    for (int i = 0; i < 40; ++i) {
        // Each index is used once, so a copy of the value is still there to be found. Which of
        // several equal copies goes does not matter, as the pops compare values only.
        EXPECT_NE(nullptr, RiCHeap_remove(&heap, items[static_cast<size_t>(i) * 5]));
    }
    uintptr_t previous = 0;
    int popped = 0;
    while (!RiCHeap_isEmpty(&heap)) {
        const uintptr_t top = value(RiCHeap_pop(&heap));
        EXPECT_LE(previous, top);
        previous = top;
        ++popped;
    }
    EXPECT_EQ(160, popped);
    RiCHeap_cleanup(&heap);
}

TEST(RiCMap, InsertOfAPresentKeyKeepsTheOldValue)
{
    RiCMap map;
    RiCMap_init(&map, nullptr);
    EXPECT_TRUE(RiCMap_insert(&map, 5, 50));
    EXPECT_FALSE(RiCMap_insert(&map, 5, 99));
    EXPECT_EQ(50u, RiCMap_getValue(&map, 5));
    EXPECT_EQ(1, RiCMap_getCount(&map));
    // A missing key reads as 0, so getValue alone cannot tell it from a stored 0.
    EXPECT_EQ(0u, RiCMap_getValue(&map, 6));
    RiCMap_cleanup(&map);
}

TEST(RiCMap, StaysBalancedAndOrderedUnderRandomChanges)
{
    RiCMap map;
    RiCMap_init(&map, nullptr);
    std::map<RiCMapKey, RiCMapValue> model;
    std::mt19937 random(11);
    for (int i = 0; i < 3000; ++i) {
        const RiCMapKey key = random() % 300;
        if (random() % 3 == 0) {
            // The model and the map must agree on whether the key was present, so removing an
            // absent key is covered too.
            EXPECT_EQ(model.erase(key) == 1, RiCMap_remove(&map, key));
        } else {
            // The value follows from the key and is different for each one, which the removal by
            // value at the end relies on.
            EXPECT_EQ(model.emplace(key, key * 10).second, RiCMap_insert(&map, key, key * 10));
        }
    }
    // Zero or less means a broken tree: -1 for a red node with a red child or for unequal heights.
    ASSERT_GT(blackHeight(&map, map.root), 0);
    EXPECT_EQ(RiCMap_BLACK, map.root->colour);
    std::vector<RiCMapKey> keys;
    for (RiCMapNode* node = RiCMap_getFirst(&map); !RiCMap_isAtEnd(&map, node); node = RiCMap_getNext(&map, node)) {
        keys.push_back(node->key);
    }
    std::vector<RiCMapKey> expected;
    for (const auto& entry : model) {
        expected.push_back(entry.first);
    }
    EXPECT_EQ(expected, keys);
    // The lines below read the model's first entry, which an empty model does not have.
    ASSERT_FALSE(model.empty());
    EXPECT_EQ(model.begin()->second, RiCMap_getAt(&map, 0));
    EXPECT_TRUE(RiCMap_removeByValue(&map, model.begin()->second));
    // The model still holds the entry just removed from the map. No other key has its value, so
    // the map must no longer contain it.
    EXPECT_FALSE(RiCMap_containsValue(&map, model.begin()->second));
    RiCMap_cleanup(&map);
}

TEST(Containers, NullContainerDoesNothing)
{
    EXPECT_FALSE(RiCQueue_put(nullptr, item(1)));
    EXPECT_EQ(nullptr, RiCQueue_get(nullptr));
    EXPECT_EQ(-1, RiCCollection_add(nullptr, item(1)));
    EXPECT_EQ(nullptr, RiCCollection_getAt(nullptr, 0));
    EXPECT_EQ(-1, RiCList_insertAt(nullptr, 0, item(1)));
    EXPECT_EQ(nullptr, RiCList_getAt(nullptr, 0));
    EXPECT_FALSE(RiCHeap_insert(nullptr, item(1)));
    EXPECT_EQ(nullptr, RiCHeap_top(nullptr));
    EXPECT_FALSE(RiCMap_insert(nullptr, 1, 1));
    EXPECT_EQ(0u, RiCMap_getValue(nullptr, 1));
}

TEST(RiCQueue, DoublingQueueDoublesAndKeepsOrder)
{
    // From the storage's first slot the storage grows in place; off it the ring is unwrapped.
    for (int offset : {0, 1, 60}) {
        SCOPED_TRACE("offset " + std::to_string(offset));
        RiCQueue queue;
        RiCQueue_init(&queue, 100);
        RiCQueue_setDoubling(&queue, 1);
        for (int i = 0; i < offset; ++i) {
            RiCQueue_put(&queue, item(999));
            RiCQueue_get(&queue);
        }
        std::vector<uintptr_t> expected;
        for (uintptr_t n = 1; n <= 101; ++n) {
            ASSERT_TRUE(RiCQueue_put(&queue, item(n)));
            expected.push_back(n);
        }
        // Growth goes to twice the old capacity plus one: 2 * 100 + 1.
        EXPECT_EQ(201, RiCQueue_getCapacity(&queue));
        EXPECT_EQ(expected, drain(&queue));
        RiCQueue_cleanup(&queue);
    }
}

TEST(RiCHeap, EveryElementIsToldItsPosition)
{
    // Static, so that the lambda below can use it without a capture. It outlives the test body,
    // hence the clear before use.
    static std::map<uintptr_t, int> positions;
    positions.clear();
    RiCHeap heap;
    RiCHeap_init(&heap, 0, nullptr);
    RiCHeap_setMoved(&heap, [](void* element, int position) { positions[value(element)] = position; });
    std::mt19937 random(7);
    for (uintptr_t step = 1; step <= 2000; ++step) {
        const unsigned choice = random() % 4;
        // An empty heap gets an insert whatever was drawn; the removal below would otherwise take
        // a remainder by zero.
        if (choice < 2 || RiCHeap_isEmpty(&heap)) {
            // Distinct elements: a random key, the step below it.
            RiCHeap_insert(&heap, item((1 + random() % 500) * 10'000 + step));
        } else if (choice == 2) {
            RiCHeap_pop(&heap);
        } else {
            // Heap positions count from 1 to the count.
            RiCHeap_removeAt(&heap, 1 + static_cast<int>(random() % static_cast<unsigned>(RiCHeap_getCount(&heap))));
        }
        for (int pos = 1; pos <= RiCHeap_getCount(&heap); ++pos) {
            // Entries of removed elements stay in the map but are not looked up. An element never
            // told its position reads as 0, which no valid position equals.
            ASSERT_EQ(pos, positions[value(RiCHeap_getAt(&heap, pos))]) << "step " << step;
        }
    }
    RiCHeap_cleanup(&heap);
}

TEST(RiCPackedQueue, KeepsOrderOfSmallBlocksAndOtherPointersThroughWrapAndGrowth)
{
    // Small blocks go by number, everything else (a heap block, a static, an unaligned address inside a
    // small block) through the side queue; the order is the order of the puts.
    static int other = 0;
    auto* small = static_cast<unsigned char*>(RiCOxf_malloc(32));
    void* large = RiCOxf_malloc(4096);
    // The same pointers are queued again and again; the queue holds only the pointers, and the two
    // blocks are freed once at the end. Null is a valid element here.
    std::vector<void*> kinds{small, large, &other, small + 8, nullptr};
    for (int offset : {0, 3}) {
        SCOPED_TRACE("offset " + std::to_string(offset));
        RiCPackedQueue queue;
        RiCPackedQueue_init(&queue, 4, 0);
        // Three puts and gets move the start to the last of the four slots, so the second element
        // already wraps.
        for (int i = 0; i < offset; ++i) {
            RiCPackedQueue_put(&queue, small);
            RiCPackedQueue_get(&queue);
        }
        std::vector<void*> expected;
        // 23 puts into room for four force growth while the kinds are mixed.
        for (int n = 0; n < 23; ++n) {
            expected.push_back(kinds[static_cast<size_t>(n) % kinds.size()]);
            ASSERT_TRUE(RiCPackedQueue_put(&queue, expected.back()));
        }
        std::vector<void*> visited;
        // The visit must show the elements in queue order and leave them in place, since the same
        // sequence is taken out below.
        RiCPackedQueue_forEach(
            &queue, [](void* p, void* list) { static_cast<std::vector<void*>*>(list)->push_back(p); }, &visited);
        EXPECT_EQ(expected, visited);
        std::vector<void*> got;
        // A null result may be a stored element, so only isEmpty can end this loop.
        while (!RiCPackedQueue_isEmpty(&queue)) {
            got.push_back(RiCPackedQueue_get(&queue));
        }
        EXPECT_EQ(expected, got);
        EXPECT_EQ(nullptr, RiCPackedQueue_get(&queue));
        RiCPackedQueue_cleanup(&queue);
    }
    RiCOxf_free(small);
    RiCOxf_free(large);
}

TEST(RiCPackedQueue, FixedQueueRefusesBeyondItsCapacity)
{
    RiCPackedQueue queue;
    RiCPackedQueue_init(&queue, 2, 1);
    static int a = 0;
    EXPECT_TRUE(RiCPackedQueue_put(&queue, &a));
    EXPECT_TRUE(RiCPackedQueue_put(&queue, &a));
    EXPECT_TRUE(RiCPackedQueue_isFixedAndFull(&queue));
    EXPECT_FALSE(RiCPackedQueue_put(&queue, &a));
    EXPECT_EQ(2, RiCPackedQueue_getCount(&queue));
    // One get frees one place, and the refused queue accepts again.
    RiCPackedQueue_get(&queue);
    EXPECT_TRUE(RiCPackedQueue_put(&queue, &a));
    RiCPackedQueue_cleanup(&queue);
}

namespace {

// Elements of the tie test: the key above the serial number.
constexpr uintptr_t TIE_SERIALS = 10'000;

bool laterKey(const void* a, const void* b)
{
    // The division drops the serial number: 20001 and 20005 both give key 2, so neither is later
    // than the other.
    return value(const_cast<void*>(a)) / TIE_SERIALS > value(const_cast<void*>(b)) / TIE_SERIALS;
}

// The textbook binary heap over keys, slot 0 unused: where each equal element has to end up.
struct ReferenceHeap {
    // The unused slot keeps the index arithmetic simple: position 5 has its parent at 2 and its
    // children at 10 and 11.
    std::vector<uintptr_t> slots{0};

    static bool later(uintptr_t a, uintptr_t b) { return a / TIE_SERIALS > b / TIE_SERIALS; }
    int count() const { return static_cast<int>(slots.size()) - 1; }

    void rise(int pos)
    {
        // Strictly later, so an element stops below an equal parent and does not overtake it.
        while (pos > 1 && later(slots[pos / 2], slots[pos])) {
            std::swap(slots[pos / 2], slots[pos]);
            pos /= 2;
        }
    }
    void sink(int pos)
    {
        for (int child = 2 * pos; child <= count(); child = 2 * pos) {
            // The right child is chosen only when it is strictly earlier; on a tie the left one
            // is.
            if (child + 1 <= count() && later(slots[child], slots[child + 1])) {
                ++child;
            }
            // An equal child does not move up; the sinking element stays above it.
            if (!later(slots[pos], slots[child])) {
                return;
            }
            std::swap(slots[pos], slots[child]);
            pos = child;
        }
    }
    void insert(uintptr_t element)
    {
        slots.push_back(element);
        rise(count());
    }
    void removeAt(int pos)
    {
        slots[pos] = slots.back();
        slots.pop_back();
        // The removed element was the last one, so nothing was moved and position pos no longer
        // exists.
        if (pos > count()) {
            return;
        }
        // The element moved in may come from another branch and be earlier than its new parent.
        // With keys 1, 10, 2, 11, 12, 3, removing position 4 puts 3 below 10, and it has to rise.
        if (pos > 1 && later(slots[pos / 2], slots[pos])) {
            rise(pos);
        } else {
            sink(pos);
        }
    }
};

} // namespace

TEST(RiCHeap, EqualElementsLandWhereTheTextbookSiftPutsThem)
{
    // Few keys, so most comparisons meet equal elements: the order in which equal elements leave (the timer
    // manager's equal due times) depends on exactly where each one sits.
    for (const uintptr_t keys : {uintptr_t{1}, uintptr_t{3}, uintptr_t{40}}) {
        RiCHeap heap;
        RiCHeap_init(&heap, 0, laterKey);
        ReferenceHeap reference;
        std::mt19937 random(static_cast<unsigned>(keys));
        for (uintptr_t step = 1; step <= 3000; ++step) {
            const unsigned choice = random() % 5;
            if (choice < 2 || reference.count() == 0) {
                // The step stays below TIE_SERIALS, so it never spills into the key, and it makes
                // each element unique: a swap of two equal keys becomes visible.
                const uintptr_t element = (1 + random() % keys) * TIE_SERIALS + step;
                RiCHeap_insert(&heap, item(element));
                reference.insert(element);
            } else if (choice < 4) {
                RiCHeap_pop(&heap);
                // A pop is a removal at the root, so the model needs no separate operation for it.
                reference.removeAt(1);
            } else {
                const int pos = 1 + static_cast<int>(random() % static_cast<unsigned>(reference.count()));
                RiCHeap_removeAt(&heap, pos);
                reference.removeAt(pos);
            }
            // Compared after each step, so the first operation that places an element differently
            // is the one reported. The count comes first because the loop reads that many
            // positions from both heaps.
            ASSERT_EQ(reference.count(), RiCHeap_getCount(&heap));
            for (int pos = 1; pos <= reference.count(); ++pos) {
                ASSERT_EQ(reference.slots[static_cast<size_t>(pos)], value(RiCHeap_getAt(&heap, pos)))
                    << "keys " << keys << ", step " << step << ", position " << pos;
            }
        }
        RiCHeap_cleanup(&heap);
    }
}
