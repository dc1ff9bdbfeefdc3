// Test support: offers the null event to one region of a controller at a time, as the root would, and tells
// what the region did with it. While the probe lives, the object's current event is a null event.
#pragma once

#include <cstring>
#include <vector>

#include "framework/RiCEvent.h"
#include "framework/RiCReactive.h"

template <class Me>
class NullStepProbe {
public:
    struct Answer {
        int taken;     // the region's dispatch result
        bool changed;  // any byte of the object differed afterwards
    };

    explicit NullStepProbe(Me* me) : m_me(me), m_saved(me->ric_reactive.currentEvent), m_before(sizeof *me) {
        RiCEvent_init(&m_null, RiC_NULL_EVENT_ID, &me->ric_reactive);
        m_null.deleteAfterUse = 0;
        me->ric_reactive.currentEvent = &m_null;
    }
    ~NullStepProbe() { m_me->ric_reactive.currentEvent = m_saved; }
    NullStepProbe(const NullStepProbe&) = delete;
    NullStepProbe& operator=(const NullStepProbe&) = delete;

    // The region's answer to the null event; the object is put back as it was before.
    Answer offer(int (*dispatch)(Me*, int16_t)) {
        std::memcpy(m_before.data(), m_me, m_before.size());
        const int taken = dispatch(m_me, RiC_NULL_EVENT_ID);
        const bool changed = std::memcmp(m_before.data(), m_me, m_before.size()) != 0;
        std::memcpy(static_cast<void*>(m_me), m_before.data(), m_before.size());
        return {taken, changed};
    }

private:
    Me* m_me;
    RiCEvent* m_saved;
    RiCEvent m_null{};
    std::vector<unsigned char> m_before;
};
