// The reference design for the timer rows: the framework's timer contract (arm with a delay, cancel by owner
// and number, fire in due order on the tick) written the textbook way, with a mutex, an ordered multimap of
// deadlines and an index by owner and number for cancel.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <unordered_map>

namespace bench {

class PlainTimer {
public:
    using Owner = const void*;

    explicit PlainTimer(uint32_t tickPeriodMs = 100) : m_period(tickPeriodMs) {}

    void arm(Owner owner, int16_t id, uint32_t delayMs)
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        const auto due = m_byDue.emplace(m_now + delayMs, Entry{owner, id});
        m_index.emplace(Key{owner, id}, due);
    }

    // The first armed timeout of the owner with this number, if any.
    void cancel(Owner owner, int16_t id)
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        const auto found = m_index.find(Key{owner, id});
        if (found != m_index.end()) {
            m_byDue.erase(found->second);
            m_index.erase(found);
        }
    }

    // One tick: the clock moves on and every timeout due by then fires, earliest first.
    template <class Fire>
    void tick(Fire fire)
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        m_now += m_period;
        while (!m_byDue.empty() && m_byDue.begin()->first <= m_now) {
            const auto first = m_byDue.begin();
            const Entry entry = first->second;
            eraseIndexed(first);
            m_byDue.erase(first);
            fire(entry.owner, entry.id);
        }
    }

private:
    struct Entry {
        Owner owner;
        int16_t id;
    };
    struct Key {
        Owner owner;
        int16_t id;
        bool operator==(const Key& other) const { return owner == other.owner && id == other.id; }
    };
    struct KeyHash {
        size_t operator()(const Key& key) const
        {
            return std::hash<Owner>{}(key.owner) * 31u + static_cast<uint16_t>(key.id);
        }
    };
    using ByDue = std::multimap<uint64_t, Entry>;

    void eraseIndexed(ByDue::iterator due)
    {
        auto [at, end] = m_index.equal_range(Key{due->second.owner, due->second.id});
        for (; at != end; ++at) {
            if (at->second == due) {
                m_index.erase(at);
                return;
            }
        }
    }

    std::mutex m_mutex;
    const uint32_t m_period;
    uint64_t m_now = 0;
    ByDue m_byDue;
    std::unordered_multimap<Key, ByDue::iterator, KeyHash> m_index;
};

} // namespace bench
