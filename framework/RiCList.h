// A singly linked list of pointers.
#pragma once

struct RiCListNode {
    RiCListNode* next;
    void* item;
};

struct RiCList {
    RiCListNode* first;
    RiCListNode* last;
    int count;
};

void RiCList_init(RiCList* me);
void RiCList_cleanup(RiCList* me);
RiCList* RiCList_create();
void RiCList_destroy(RiCList* me);
bool RiCList_addFirst(RiCList* me, void* item);
bool RiCList_addLast(RiCList* me, void* item);
// index <= 0 adds first, index < count inserts so that the item gets that index, else adds last.
// Yields the item's index, -1 when no node could be allocated.
int RiCList_insertAt(RiCList* me, int index, void* item);
void* RiCList_removeFirst(RiCList* me);
void* RiCList_removeLast(RiCList* me);
void* RiCList_removeAt(RiCList* me, int index);
bool RiCList_remove(RiCList* me, void* item); // its first occurrence
void RiCList_removeAll(RiCList* me);
bool RiCList_contains(const RiCList* me, const void* item);
bool RiCList_isEmpty(const RiCList* me);
int RiCList_getCount(const RiCList* me);
void* RiCList_getAt(const RiCList* me, int index); // null when out of range
void* RiCList_getFirst(const RiCList* me);
void* RiCList_getLast(const RiCList* me);
// Iteration: getFirstItem sets *position to the first node; getNextItem advances it; null at the end.
void* RiCList_getFirstItem(const RiCList* me, RiCListNode** position);
void* RiCList_getNextItem(const RiCList* me, RiCListNode** position);
