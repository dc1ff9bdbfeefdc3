/*
 * Implements a singly linked list with one allocated node per item; the items themselves are not
 * freed here. Insertions go through RiCList_insertAt and removals through unlinkAfter, and these
 * two keep first, last and count in step: an empty list has null ends and count 0. As a node knows
 * only its successor, both work from the node before the affected place, with null standing for
 * the head.
 */
#include "framework/RiCList.h"

#include "framework/RiCObjectAlloc.h"
#include "framework/RiCOxf.h"

namespace {

RiCListNode* newNode(void* item, RiCListNode* next)
{
    auto* node = static_cast<RiCListNode*>(RiCOxf_malloc(sizeof(RiCListNode)));
    if (node != nullptr) {
        node->next = next;
        node->item = item;
    }
    return node;
}

// The node before `index` (null for index 0); index must be in range.
RiCListNode* nodeBefore(const RiCList* me, int index)
{
    // For index 2 the loop runs twice and prev ends on the node at index 1.
    RiCListNode* prev = nullptr;
    RiCListNode* node = me->first;
    for (int i = 0; i < index; ++i) {
        prev = node;
        node = node->next;
    }
    return prev;
}

// Unlinks the node that follows `prev` (the first node when prev is null) and yields its item.
void* unlinkAfter(RiCList* me, RiCListNode* prev)
{
    RiCListNode* node = prev == nullptr ? me->first : prev->next;
    if (node == nullptr) {
        return nullptr;
    }
    (prev == nullptr ? me->first : prev->next) = node->next;
    // When the tail goes, its predecessor becomes the tail; in a list of one that is null,
    // matching what first has just received.
    if (me->last == node) {
        me->last = prev;
    }
    --me->count;
    void* item = node->item;
    RiCOxf_free(node);
    return item;
}

} // namespace

void RiCList_init(RiCList* me)
{
    if (me == nullptr) {
        return;
    }
    me->first = nullptr;
    me->last = nullptr;
    me->count = 0;
}

void RiCList_cleanup(RiCList* me) { RiCList_removeAll(me); }

RiCList* RiCList_create() { return ric_detail::createObject<RiCList>(RiCList_init); }

void RiCList_destroy(RiCList* me) { ric_detail::destroyObject(me, RiCList_cleanup); }

bool RiCList_addFirst(RiCList* me, void* item) { return RiCList_insertAt(me, 0, item) >= 0; }

bool RiCList_addLast(RiCList* me, void* item) { return me != nullptr && RiCList_insertAt(me, me->count, item) >= 0; }

int RiCList_insertAt(RiCList* me, int index, void* item)
{
    if (me == nullptr) {
        return -1;
    }
    if (index < 0 || index > me->count) {
        index = index < 0 ? 0 : me->count;
    }
    // Appending takes prev from last and so needs no walk; only an index strictly inside the list
    // costs one. In an empty list index 0 is also the count, and the null prev makes the node the
    // head.
    RiCListNode* prev = index == 0 ? nullptr : index == me->count ? me->last : nodeBefore(me, index);
    RiCListNode* node = newNode(item, prev == nullptr ? me->first : prev->next);
    if (node == nullptr) {
        return -1;
    }
    (prev == nullptr ? me->first : prev->next) = node;
    // A node without a successor is the new tail, which covers appending as well as the first
    // insert.
    if (node->next == nullptr) {
        me->last = node;
    }
    ++me->count;
    return index;
}

void* RiCList_removeFirst(RiCList* me) { return me == nullptr ? nullptr : unlinkAfter(me, nullptr); }

void* RiCList_removeLast(RiCList* me)
{
    // Unlike removeFirst this walks the list, since the node before the tail can only be reached
    // from the head.
    return me == nullptr || me->count == 0 ? nullptr : RiCList_removeAt(me, me->count - 1);
}

void* RiCList_removeAt(RiCList* me, int index)
{
    if (me == nullptr || index < 0 || index >= me->count) {
        return nullptr;
    }
    return unlinkAfter(me, nodeBefore(me, index));
}

bool RiCList_remove(RiCList* me, void* item)
{
    if (me == nullptr) {
        return false;
    }
    RiCListNode* prev = nullptr;
    for (RiCListNode* node = me->first; node != nullptr; prev = node, node = node->next) {
        if (node->item == item) {
            // The return must follow at once: node has been freed, so the loop may not advance
            // through it.
            unlinkAfter(me, prev);
            return true;
        }
    }
    return false;
}

void RiCList_removeAll(RiCList* me)
{
    if (me == nullptr) {
        return;
    }
    while (me->first != nullptr) {
        unlinkAfter(me, nullptr);
    }
}

bool RiCList_contains(const RiCList* me, const void* item)
{
    if (me == nullptr) {
        return false;
    }
    for (RiCListNode* node = me->first; node != nullptr; node = node->next) {
        if (node->item == item) {
            return true;
        }
    }
    return false;
}

bool RiCList_isEmpty(const RiCList* me) { return me == nullptr || me->count == 0; }

int RiCList_getCount(const RiCList* me) { return me == nullptr ? 0 : me->count; }

void* RiCList_getAt(const RiCList* me, int index)
{
    if (me == nullptr || index < 0 || index >= me->count) {
        return nullptr;
    }
    RiCListNode* prev = nodeBefore(me, index);
    return (prev == nullptr ? me->first : prev->next)->item;
}

void* RiCList_getFirst(const RiCList* me) { return me == nullptr || me->first == nullptr ? nullptr : me->first->item; }

void* RiCList_getLast(const RiCList* me) { return me == nullptr || me->last == nullptr ? nullptr : me->last->item; }

// A null result can mean the end or a stored null item; *position tells them apart, as it is null
// once no node is left.
void* RiCList_getFirstItem(const RiCList* me, RiCListNode** position)
{
    if (position == nullptr) {
        return nullptr;
    }
    *position = me == nullptr ? nullptr : me->first;
    return *position == nullptr ? nullptr : (*position)->item;
}

// The node at *position must still be in the list, because its next link is read here. To remove
// items while iterating, advance before removing the current one.
void* RiCList_getNextItem(const RiCList* me, RiCListNode** position)
{
    if (me == nullptr || position == nullptr || *position == nullptr) {
        return nullptr;
    }
    *position = (*position)->next;
    return *position == nullptr ? nullptr : (*position)->item;
}
