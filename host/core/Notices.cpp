/*
 * Keeps one text per kind of failure and finds the newest by a counter stamped on each change of
 * text.
 */
#include "host/core/Notices.h"

void CNotices::Set(Kind kind, const std::string& text) {
    // Repeating a text keeps its age.
    if (m_texts[kind] == text) return;
    m_texts[kind] = text;
    m_since[kind] = ++m_sets;
}

const std::string& CNotices::Current() const {
    static const std::string kNone;
    const std::string* newest = &kNone;
    uint64_t since = 0;
    for (size_t kind = 0; kind < kKinds; ++kind) {
        if (m_texts[kind].empty() || m_since[kind] < since) continue;
        newest = &m_texts[kind];
        since = m_since[kind];
    }
    return *newest;
}
