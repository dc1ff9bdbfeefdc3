// An ordered map (red-black tree) of word-sized keys and values.
#pragma once

#include <cstdint>

using RiCMapKey = uintptr_t;
using RiCMapValue = uintptr_t;
// Negative, 0 or positive as a orders before, with or after b.
using RiCMapCompare = int (*)(RiCMapKey a, RiCMapKey b);

struct RiCMapNode {
    RiCMapNode* parent;
    RiCMapNode* left;
    RiCMapNode* right;
    uint8_t colour; // RiCMap_RED or RiCMap_BLACK
    RiCMapKey key;
    RiCMapValue value;
};

constexpr uint8_t RiCMap_RED = 0;
constexpr uint8_t RiCMap_BLACK = 1;

struct RiCMap {
    RiCMapNode* root;     // the sentinel when empty
    RiCMapNode* sentinel; // black leaf shared by every node
    int count;
    RiCMapCompare compare;
};

// A null compare orders the keys ascending as unsigned values.
bool RiCMap_init(RiCMap* me, RiCMapCompare compare);
void RiCMap_cleanup(RiCMap* me);
RiCMap* RiCMap_create(RiCMapCompare compare);
void RiCMap_destroy(RiCMap* me);
bool RiCMap_insert(RiCMap* me, RiCMapKey key, RiCMapValue value); // false for a present key
bool RiCMap_remove(RiCMap* me, RiCMapKey key);
bool RiCMap_removeByValue(RiCMap* me, RiCMapValue value); // the first node in key order
void RiCMap_removeAll(RiCMap* me);
RiCMapValue RiCMap_getValue(const RiCMap* me, RiCMapKey key); // 0 when absent
bool RiCMap_find(const RiCMap* me, RiCMapKey key, RiCMapValue* value);
RiCMapValue RiCMap_getAt(const RiCMap* me, int position); // in key order; 0 out of range
bool RiCMap_containsValue(const RiCMap* me, RiCMapValue value);
int RiCMap_getCount(const RiCMap* me);
// Iteration in key order: a null node is the end.
RiCMapNode* RiCMap_getFirst(const RiCMap* me);
RiCMapNode* RiCMap_getNext(const RiCMap* me, RiCMapNode* node);
RiCMapValue RiCMap_getCurrentValue(const RiCMap* me, const RiCMapNode* node);
bool RiCMap_isAtEnd(const RiCMap* me, const RiCMapNode* node);
