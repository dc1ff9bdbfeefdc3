// Test support for the plant simulators: runs ticks and lists every change of a set of named values, with
// the tick at which it appeared, so that a test states a whole travel or door movement as one table.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "testsupport/ManualFramework.h"

struct ValueChange {
    int tick;
    std::string name;
    int32_t value;
    bool operator==(const ValueChange&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const ValueChange& change) {
    return out << "{tick " << change.tick << ", " << change.name << " = " << change.value << "}";
}

class ChangeRecorder {
public:
    using Probe = std::pair<std::string, std::function<int32_t()>>;

    explicit ChangeRecorder(std::vector<Probe> probes) : m_probes(std::move(probes)) { m_last = read(); }

    // Advances `ticks` ticks and returns the changes since construction (or the last call), in tick order
    // and, within a tick, in probe order. Changes seen before the first tick count as tick 0.
    std::vector<ValueChange> run(ManualFramework& fw, int ticks) {
        std::vector<ValueChange> changes;
        collect(0, changes);
        for (int tick = 1; tick <= ticks; ++tick) {
            fw.tick();
            collect(tick, changes);
        }
        return changes;
    }

private:
    std::vector<int32_t> read() const {
        std::vector<int32_t> values;
        for (const Probe& probe : m_probes) values.push_back(probe.second());
        return values;
    }

    void collect(int tick, std::vector<ValueChange>& changes) {
        const std::vector<int32_t> now = read();
        for (size_t i = 0; i < now.size(); ++i) {
            if (now[i] != m_last[i]) changes.push_back({tick, m_probes[i].first, now[i]});
        }
        m_last = now;
    }

    std::vector<Probe> m_probes;
    std::vector<int32_t> m_last;
};
