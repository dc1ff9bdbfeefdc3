/*
 * Implements an ordered map as a red-black tree with unique keys. Lookups and inserts descend by
 * the map's compare function; an insert or removal then recolours and rotates so that no red node
 * has a red child and every path down to a leaf passes equally many black nodes. The sentinel
 * stands in for each missing child and for the root's parent, so the repair code can read a colour
 * without null checks. A map without a sentinel, after a failed init or a cleanup, is treated as
 * empty and takes no entries. Iteration climbs the parent links and needs no extra storage.
 */
#include "framework/RiCMap.h"

#include "framework/RiCObjectAlloc.h"
#include "framework/RiCOxf.h"

// A red-black tree with one black sentinel leaf (its parent is scratch space during removal).
namespace {

int ascending(RiCMapKey a, RiCMapKey b) { return a < b ? -1 : a > b ? 1 : 0; }

// The node must not be the sentinel, whose left link leads to itself: the result would be the
// sentinel, not a null.
RiCMapNode* minimum(const RiCMap* me, RiCMapNode* node)
{
    while (node->left != me->sentinel) {
        node = node->left;
    }
    return node;
}

RiCMapNode* findNode(const RiCMap* me, RiCMapKey key)
{
    RiCMapNode* node = me->root;
    while (node != me->sentinel) {
        const int order = me->compare(key, node->key);
        if (order == 0) {
            return node;
        }
        node = order < 0 ? node->left : node->right;
    }
    return nullptr;
}

// Replaces `node` in its parent's child slot (or as the root) by `child`.
void replaceChild(RiCMap* me, RiCMapNode* node, RiCMapNode* child)
{
    if (node->parent == me->sentinel) {
        me->root = child;
    } else if (node == node->parent->left) {
        node->parent->left = child;
    } else {
        node->parent->right = child;
    }
    // Done even when child is the sentinel: fixRemove may start from it and finds its way up
    // through this parent. The links of node itself stay intact for the caller.
    child->parent = node->parent;
}

// Rotates `node` down to the side `left` says; its child on the other side takes its place.
void rotate(RiCMap* me, RiCMapNode* node, bool left)
{
    RiCMapNode* up = left ? node->right : node->left;
    // A reference to the slot, not a copy: the subtree in it is first handed to node, then the
    // slot is overwritten with node itself.
    RiCMapNode*& inner = left ? up->left : up->right;
    (left ? node->right : node->left) = inner;
    if (inner != me->sentinel) {
        inner->parent = node;
    }
    // Must run before node->parent is changed, since it looks up the old parent there.
    replaceChild(me, node, up);
    inner = node;
    node->parent = up;
}

void fixInsert(RiCMap* me, RiCMapNode* node)
{
    // A red parent is never the root, which is kept black, so grand is a real node. At the root
    // the loop ends because the sentinel is black.
    while (node->parent->colour == RiCMap_RED) {
        RiCMapNode* parent = node->parent;
        RiCMapNode* grand = parent->parent;
        const bool parentIsLeft = parent == grand->left;
        RiCMapNode* uncle = parentIsLeft ? grand->right : grand->left;
        // With a red uncle recolouring is enough, but the red grandparent may now clash with its
        // own parent. Adding 4 to black 2 with red children 1 and 3 blackens 1 and 3, reddens 2
        // and moves on to it; the last line blackens 2 again as the root.
        if (uncle->colour == RiCMap_RED) {
            parent->colour = RiCMap_BLACK;
            uncle->colour = RiCMap_BLACK;
            grand->colour = RiCMap_RED;
            node = grand;
            continue;
        }
        // An inner grandchild is first rotated to the outside, because the rotation of grand only
        // repairs a straight line. The two nodes swap roles, so parent is read again.
        if (node == (parentIsLeft ? parent->right : parent->left)) {
            node = parent;
            rotate(me, node, parentIsLeft);
            parent = node->parent;
        }
        parent->colour = RiCMap_BLACK;
        grand->colour = RiCMap_RED;
        rotate(me, grand, !parentIsLeft);
    }
    me->root->colour = RiCMap_BLACK;
}

// Repairs a tree in which the paths through node, possibly the sentinel, are one black short. A
// red node, or the root, ends the loop, and colouring it black settles the shortage.
void fixRemove(RiCMap* me, RiCMapNode* node)
{
    while (node != me->root && node->colour == RiCMap_BLACK) {
        RiCMapNode* parent = node->parent;
        const bool isLeft = node == parent->left;
        RiCMapNode* sibling = isLeft ? parent->right : parent->left;
        // Rotating a red sibling up gives node a black sibling under a red parent, with the black
        // counts unchanged, so that the cases below apply.
        if (sibling->colour == RiCMap_RED) {
            sibling->colour = RiCMap_BLACK;
            parent->colour = RiCMap_RED;
            rotate(me, parent, isLeft);
            sibling = isLeft ? parent->right : parent->left;
        }
        RiCMapNode* nearChild = isLeft ? sibling->left : sibling->right;
        RiCMapNode* farChild = isLeft ? sibling->right : sibling->left;
        // Reddening the sibling makes its side equally short, which moves the shortage up to the
        // parent.
        if (nearChild->colour == RiCMap_BLACK && farChild->colour == RiCMap_BLACK) {
            sibling->colour = RiCMap_RED;
            node = parent;
            continue;
        }
        // Only the near child is red here: this turns it into the black sibling with a red far
        // child, as the final rotation needs.
        if (farChild->colour == RiCMap_BLACK) {
            nearChild->colour = RiCMap_BLACK;
            sibling->colour = RiCMap_RED;
            rotate(me, sibling, !isLeft);
            sibling = isLeft ? parent->right : parent->left;
            farChild = isLeft ? sibling->right : sibling->left;
        }
        // The rotation adds one black on node's side, and blackening farChild makes up for the
        // black its side loses. Setting node to the root then ends the loop.
        sibling->colour = parent->colour;
        parent->colour = RiCMap_BLACK;
        farChild->colour = RiCMap_BLACK;
        rotate(me, parent, isLeft);
        node = me->root;
    }
    node->colour = RiCMap_BLACK;
}

void removeNode(RiCMap* me, RiCMapNode* node)
{
    RiCMapNode* moved = node;
    // The colour that disappears from the tree. With two children the successor takes over node's
    // place and colour, so what is lost is the successor's old colour; losing a red needs no
    // repair.
    uint8_t movedColour = moved->colour;
    RiCMapNode* fill = nullptr;
    if (node->left == me->sentinel) {
        fill = node->right;
        replaceChild(me, node, fill);
    } else if (node->right == me->sentinel) {
        fill = node->left;
        replaceChild(me, node, fill);
    } else {
        moved = minimum(me, node->right);
        movedColour = moved->colour;
        fill = moved->right;
        if (moved->parent == node) {
            // Looks redundant but matters when fill is the sentinel, whose parent does not yet
            // point to moved.
            fill->parent = moved;
        } else {
            replaceChild(me, moved, fill);
            moved->right = node->right;
            moved->right->parent = moved;
        }
        replaceChild(me, node, moved);
        moved->left = node->left;
        moved->left->parent = moved;
        moved->colour = node->colour;
    }
    if (movedColour == RiCMap_BLACK) {
        fixRemove(me, fill);
    }
    // Leaves no pointer to a tree node in the shared sentinel once the removal is over.
    me->sentinel->parent = me->sentinel;
    RiCOxf_free(node);
    --me->count;
}

void freeSubtree(RiCMap* me, RiCMapNode* node)
{
    if (node == me->sentinel) {
        return;
    }
    // Children go first, as their links are in the node about to be freed.
    freeSubtree(me, node->left);
    freeSubtree(me, node->right);
    RiCOxf_free(node);
}

// Visits the nodes in key order, so among equal values the one with the first key is found; the
// cost is linear.
RiCMapNode* findByValue(const RiCMap* me, RiCMapValue value)
{
    for (RiCMapNode* node = RiCMap_getFirst(me); node != nullptr; node = RiCMap_getNext(me, node)) {
        if (node->value == value) {
            return node;
        }
    }
    return nullptr;
}

} // namespace

bool RiCMap_init(RiCMap* me, RiCMapCompare compare)
{
    if (me == nullptr) {
        return false;
    }
    me->compare = compare == nullptr ? ascending : compare;
    me->count = 0;
    me->sentinel = static_cast<RiCMapNode*>(RiCOxf_malloc(sizeof(RiCMapNode)));
    me->root = me->sentinel;
    if (me->sentinel == nullptr) {
        return false;
    }
    *me->sentinel = RiCMapNode{me->sentinel, me->sentinel, me->sentinel, RiCMap_BLACK, 0, 0};
    return true;
}

void RiCMap_cleanup(RiCMap* me)
{
    if (me == nullptr || me->sentinel == nullptr) {
        return;
    }
    RiCMap_removeAll(me);
    RiCOxf_free(me->sentinel);
    me->sentinel = nullptr;
    me->root = nullptr;
}

RiCMap* RiCMap_create(RiCMapCompare compare) { return ric_detail::createObject<RiCMap>(RiCMap_init, compare); }

void RiCMap_destroy(RiCMap* me) { ric_detail::destroyObject(me, RiCMap_cleanup); }

bool RiCMap_insert(RiCMap* me, RiCMapKey key, RiCMapValue value)
{
    if (me == nullptr || me->sentinel == nullptr) {
        return false;
    }
    RiCMapNode* parent = me->sentinel;
    RiCMapNode* node = me->root;
    int order = 0;
    while (node != me->sentinel) {
        order = me->compare(key, node->key);
        // An existing key is refused and keeps its old value.
        if (order == 0) {
            return false;
        }
        parent = node;
        node = order < 0 ? node->left : node->right;
    }
    // The new node starts red, which leaves the black counts unchanged; only a red parent can then
    // need repair. After the descent, order still tells on which side of parent it belongs.
    auto* fresh = static_cast<RiCMapNode*>(RiCOxf_malloc(sizeof(RiCMapNode)));
    if (fresh == nullptr) {
        return false;
    }
    *fresh = RiCMapNode{parent, me->sentinel, me->sentinel, RiCMap_RED, key, value};
    if (parent == me->sentinel) {
        me->root = fresh;
    } else {
        (order < 0 ? parent->left : parent->right) = fresh;
    }
    ++me->count;
    fixInsert(me, fresh);
    return true;
}

bool RiCMap_remove(RiCMap* me, RiCMapKey key)
{
    if (me == nullptr || me->sentinel == nullptr) {
        return false;
    }
    RiCMapNode* node = findNode(me, key);
    if (node == nullptr) {
        return false;
    }
    removeNode(me, node);
    return true;
}

bool RiCMap_removeByValue(RiCMap* me, RiCMapValue value)
{
    if (me == nullptr || me->sentinel == nullptr) {
        return false;
    }
    RiCMapNode* node = findByValue(me, value);
    if (node == nullptr) {
        return false;
    }
    removeNode(me, node);
    return true;
}

void RiCMap_removeAll(RiCMap* me)
{
    if (me == nullptr || me->sentinel == nullptr) {
        return;
    }
    freeSubtree(me, me->root);
    me->root = me->sentinel;
    me->count = 0;
}

RiCMapValue RiCMap_getValue(const RiCMap* me, RiCMapKey key)
{
    // RiCMap_find leaves this 0 when the key is absent, so a stored 0 looks the same; use
    // RiCMap_find to tell them apart.
    RiCMapValue value = 0;
    RiCMap_find(me, key, &value);
    return value;
}

bool RiCMap_find(const RiCMap* me, RiCMapKey key, RiCMapValue* value)
{
    if (me == nullptr || me->sentinel == nullptr) {
        return false;
    }
    const RiCMapNode* node = findNode(me, key);
    if (node != nullptr && value != nullptr) {
        *value = node->value;
    }
    return node != nullptr;
}

RiCMapValue RiCMap_getAt(const RiCMap* me, int position)
{
    if (me == nullptr || position < 0 || position >= me->count) {
        return 0;
    }
    // Positions count from 0 in key order, and each call walks from the first node, so
    // RiCMap_getNext is cheaper for a full pass.
    RiCMapNode* node = RiCMap_getFirst(me);
    for (int i = 0; i < position; ++i) {
        node = RiCMap_getNext(me, node);
    }
    return node->value;
}

bool RiCMap_containsValue(const RiCMap* me, RiCMapValue value)
{
    return me != nullptr && me->sentinel != nullptr && findByValue(me, value) != nullptr;
}

int RiCMap_getCount(const RiCMap* me) { return me == nullptr ? 0 : me->count; }

RiCMapNode* RiCMap_getFirst(const RiCMap* me)
{
    if (me == nullptr || me->sentinel == nullptr || me->root == me->sentinel) {
        return nullptr;
    }
    return minimum(me, me->root);
}

// The next key is the smallest on the right or, without a right subtree, the first ancestor
// reached from its left side. With 2 above 1 and 3, 1 leads to 2, while 3 climbs past 2 to the
// sentinel and yields null. The node must still be in the map, so advance before removing it.
RiCMapNode* RiCMap_getNext(const RiCMap* me, RiCMapNode* node)
{
    if (me == nullptr || node == nullptr || node == me->sentinel) {
        return nullptr;
    }
    if (node->right != me->sentinel) {
        return minimum(me, node->right);
    }
    RiCMapNode* parent = node->parent;
    while (parent != me->sentinel && node == parent->right) {
        node = parent;
        parent = parent->parent;
    }
    return parent == me->sentinel ? nullptr : parent;
}

RiCMapValue RiCMap_getCurrentValue(const RiCMap* me, const RiCMapNode* node)
{
    return me == nullptr || node == nullptr || node == me->sentinel ? 0 : node->value;
}

bool RiCMap_isAtEnd(const RiCMap* me, const RiCMapNode* node)
{
    return me == nullptr || node == nullptr || node == me->sentinel;
}
