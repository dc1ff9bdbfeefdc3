// The floor of the timer rows' growth with the timeouts armed: a binary heap of pointers to records keyed by
// due time, each record knowing its position (so a removal finds it at once), and nothing else: no lock, no
// pool, no index, no clock.
#pragma once

#include <cstdint>
#include <vector>

namespace bench {

struct HeapItem {
    uint32_t due;
    int position; // in the heap, from 1; 0 when not in it
};

class BareHeap {
public:
    BareHeap() : m_items(1, nullptr) {}

    void insert(HeapItem* item)
    {
        m_items.push_back(item);
        rise(static_cast<int>(m_items.size()) - 1, item);
    }

    // The last element takes the removed one's place and rises or sinks from there.
    void remove(HeapItem* item)
    {
        const int pos = item->position;
        HeapItem* last = m_items.back();
        m_items.pop_back();
        item->position = 0;
        if (last == item) {
            return;
        }
        if (pos > 1 && m_items[pos / 2]->due > last->due) {
            rise(pos, last);
        } else {
            sink(pos, last);
        }
    }

private:
    void place(int pos, HeapItem* item)
    {
        m_items[pos] = item;
        item->position = pos;
    }

    void rise(int pos, HeapItem* item)
    {
        for (; pos > 1 && m_items[pos / 2]->due > item->due; pos /= 2) {
            place(pos, m_items[pos / 2]);
        }
        place(pos, item);
    }

    void sink(int pos, HeapItem* item)
    {
        const int count = static_cast<int>(m_items.size()) - 1;
        for (int child = 2 * pos; child <= count; child = 2 * pos) {
            if (child < count && m_items[child]->due > m_items[child + 1]->due) {
                ++child;
            }
            if (item->due <= m_items[child]->due) {
                break;
            }
            place(pos, m_items[child]);
            pos = child;
        }
        place(pos, item);
    }

    std::vector<HeapItem*> m_items; // position 0 holds nothing
};

} // namespace bench
