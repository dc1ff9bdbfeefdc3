/*
 * Keeps the inputs a host hands over and carries records between the copies of a group through one
 * queue, which is emptied only when a test calls Deliver.
 */
#include "host/core/tests/FakeEntry.h"

#include <utility>

void CFakeEntry::GuiInput(uint8_t source, uint32_t point, uint32_t value) {
    inputs.push_back({source, point, value});
    if (onInput) onInput(inputs.back());
}

CFakeGroup::CFakeGroup() : m_image(CSharedIoImage::CreateLocal()), m_transport(*this) {}

CHostCore& CFakeGroup::Add(int8_t instance) {
    CCopy& copy = m_copies[instance];
    copy.entry = std::make_unique<CFakeEntry>();
    copy.host = std::make_unique<CHostCore>(*m_image, instance, *copy.entry, &m_transport, nullptr);
    return *copy.host;
}

void CFakeGroup::CTransport::Send(int8_t instance, const CWireRecord& record) {
    m_group.m_queue.emplace_back(instance, record);
}

void CFakeGroup::Deliver() {
    while (!m_queue.empty()) {
        // The record is copied and taken off the queue before it is handed over, because OnRecord
        // may send and so add to the queue; such answers are delivered in the same loop.
        auto [instance, record] = m_queue.front();
        m_queue.erase(m_queue.begin());
        // A copy that is not running gets nothing.
        if (auto copy = m_copies.find(instance); copy != m_copies.end()) copy->second.host->OnRecord(record);
    }
}
