/*
 * Runs a host core on a local image and serves as both its view and its peer transport. The core's
 * callbacks append to the record lists or update the panel and display, and they run under the
 * entry lock. The accessors take the same lock and hand out copies. Records sent to this instance
 * also wait in a loopback queue until DeliverLoopback passes them to the core.
 */
#include "host/core/HeadlessHost.h"

#include <algorithm>
#include <utility>

CHeadlessHost::CHeadlessHost(CControllerEntry& entry, int8_t instance)
    : m_image(CSharedIoImage::CreateLocal()), m_core(*m_image, instance, entry, this, this) {
    // Done in the body, when all members exist, because from here on the services can reach the
    // record lists.
    m_core.Install();
}

// The core outlives the lists declared after it, so it is uninstalled before any of them is
// destroyed.
CHeadlessHost::~CHeadlessHost() { m_core.Uninstall(); }

void CHeadlessHost::InjectGroupMessage(const CGroupMessage& message) {
    CWireRecord record;
    record.message = HostWire::WM_COPYDATA;
    // A real broadcast puts the sender's number in wParam; here the message's first byte supplies
    // it.
    record.wParam = message[0];
    record.lParam = HostWire::kGroupMessageKind;
    record.data.assign(message.begin(), message.end());
    m_core.OnRecord(record);
}

void CHeadlessHost::InjectPeerInput(int8_t sender, uint32_t point, uint32_t value) {
    m_core.OnRecord({HostWire::WM_PEER_INPUT_CHANGED,
                     point << HostWire::kSenderShift | static_cast<uint32_t>(sender),
                     static_cast<int32_t>(value),
                     {}});
}

void CHeadlessHost::DeliverLoopback() {
    std::vector<CWireRecord> records;
    {
        const CEntryLock lock(m_core.Entry());
        // Takes the whole queue at once. Records that the handling below sends to this copy wait
        // for the next call, so replies cannot keep this loop running.
        records = std::exchange(m_loopback, {});
    }
    for (const CWireRecord& record : records) m_core.OnRecord(record);
}

namespace {

template <class T>
std::vector<T> CopyLocked(CControllerEntry& entry, const std::vector<T>& records) {
    // The list comes in by reference and is first read under this lock; the returned copy is
    // complete before the lock goes.
    const CEntryLock lock(entry);
    return records;
}

}  // namespace

std::vector<CHeadlessHost::COutputWrite> CHeadlessHost::OutputWrites() { return CopyLocked(m_core.Entry(), m_outputs); }

std::vector<std::string> CHeadlessHost::DebugLines() { return CopyLocked(m_core.Entry(), m_debugLines); }

std::vector<std::string> CHeadlessHost::TerminalTexts() { return CopyLocked(m_core.Entry(), m_terminalTexts); }

std::vector<CAlarmRecord> CHeadlessHost::AlarmRecords() { return CopyLocked(m_core.Entry(), m_alarmRecords); }

std::vector<CHeadlessHost::CSentRecord> CHeadlessHost::SentRecords() { return CopyLocked(m_core.Entry(), m_sent); }

std::vector<CGroupMessage> CHeadlessHost::GroupMessages() {
    const CEntryLock lock(m_core.Entry());
    std::vector<CGroupMessage> messages;
    // Every broadcast reaches this copy too; that copy stands for the message sent.
    for (const CSentRecord& sent : m_sent) {
        if (sent.instance != m_core.InstanceNo() || sent.record.message != HostWire::WM_COPYDATA) continue;
        CGroupMessage message{};
        std::copy_n(sent.record.data.begin(), message.size(), message.begin());
        messages.push_back(message);
    }
    return messages;
}

void CHeadlessHost::ClearRecords() {
    // The loopback queue, panel, display and floor nodes are kept, so a cleared record can still
    // be delivered.
    const CEntryLock lock(m_core.Entry());
    m_outputs.clear();
    m_debugLines.clear();
    m_terminalTexts.clear();
    m_alarmRecords.clear();
    m_sent.clear();
}

CDisplaySnapshot CHeadlessHost::Display() {
    const CEntryLock lock(m_core.Entry());
    return m_display;
}

CPanelState CHeadlessHost::Panel() {
    const CEntryLock lock(m_core.Entry());
    return m_panel;
}

void CHeadlessHost::OnOutputChanged(uint32_t point, int32_t value) {
    m_outputs.push_back({point, value});
    // Uses the floor nodes last reported; until OnFloorNodes is called the map is empty.
    m_panel.ApplyOutput(point, value, m_floorNodes);
}

// Item changes are not recorded; the core's IoItem gives the current state.
void CHeadlessHost::OnIoItemChanged(int, const CIoItemState&) {}

void CHeadlessHost::OnDisplayChanged(const CDisplaySnapshot& display) { m_display = display; }

void CHeadlessHost::OnStatus(uint8_t floor, uint8_t direction, uint8_t zone) {
    m_panel.ApplyStatus(floor, direction, zone);
}

void CHeadlessHost::OnCarPosition(int32_t height) { m_panel.SetCarPosition(height); }

void CHeadlessHost::OnDoorPosition(uint8_t side, int32_t opening) { m_panel.SetDoorPosition(side, opening); }

void CHeadlessHost::OnFloorNodes(const CFloorNodeMap& nodes) { m_floorNodes = nodes; }

void CHeadlessHost::OnDebugLine(const std::string& text) { m_debugLines.push_back(text); }

void CHeadlessHost::OnTerminalText(const std::string& text) { m_terminalTexts.push_back(text); }

bool CHeadlessHost::OnAlarmRecord(const CAlarmRecord& record) {
    m_alarmRecords.push_back(record);
    return m_alarmDelivered;
}

void CHeadlessHost::Send(int8_t instance, const CWireRecord& record) {
    m_sent.push_back({instance, record});
    if (instance == m_core.InstanceNo()) m_loopback.push_back(record);
}
