#include "host/core/HostCore.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "host/core/HostCoreServices.h"
#include "host/core/InitialInputs.h"
#include "host/core/IoPoints.h"

namespace {

uint8_t LowByte(int64_t value) { return static_cast<uint8_t>(value & 0xff); }

}  // namespace

void HostLog(const std::string& text) {
    static std::mutex logMutex;
    const std::lock_guard<std::mutex> guard(logMutex);
    std::fprintf(stderr, "vellomarin-gui: %s\n", text.c_str());
}

CHostCore::CHostCore(CSharedIoImage& image, int8_t instance, CControllerEntry& entry, CPeerTransport* transport,
                     CHostView* view)
    : m_image(image), m_instanceNo(instance), m_entry(entry), m_transport(transport), m_view(view) {}

CHostCore::~CHostCore() { Uninstall(); }

void CHostCore::Install() {
    s_active.store(this);
    HostServices_install(&HostCoreServices());
}

void CHostCore::Uninstall() {
    CHostCore* self = this;
    if (s_active.compare_exchange_strong(self, nullptr) && HostServices_installed() == &HostCoreServices()) {
        HostServices_install(nullptr);
    }
}

CIoTreeValues::ChangeInputFn CHostCore::ChangeInputFn() {
    // The tree calls it from operations that hold the lock already.
    return CIoTreeValues::ChangeInputFn::Of<&CHostCore::ChangeInputLocked>(*this);
}

void CHostCore::ShowIoChanges() {
    // Most writes leave every item as it was.
    if (!m_ioTree.HasChanged()) return;
    m_ioTree.TakeChanged([this](int item, const CIoItemState& state) {
        if (m_view != nullptr) m_view->OnIoItemChanged(item, state);
    });
}

void CHostCore::ReportOutOfRange(const char* space, uint32_t point) {
    if (m_reported.insert({space[0], point}).second) {
        HostLog(std::string(space) + " point " + std::to_string(point) + " lies outside the image: ignored");
    }
}

void CHostCore::SetInput(uint32_t point, int32_t value) {
    const CEntryLock lock(m_entry);
    const uint8_t v = LowByte(value);
    if (!m_image.SetInput(m_instanceNo, point, v)) return ReportOutOfRange("input", point);
    m_entry.GuiInput(static_cast<uint8_t>(m_instanceNo), point, v);
    m_ioTree.SetInputItem(point, v, ChangeInputFn());  // the tree shows the stored byte
    ShowIoChanges();
}

void CHostCore::ChangeInput(uint32_t point, uint32_t value) {
    const CEntryLock lock(m_entry);
    ChangeInputLocked(point, value);
}

void CHostCore::ChangeInputLocked(uint32_t point, uint32_t value) {
    const uint8_t v = LowByte(value);
    if (!HostIo::IsPoint(point)) return ReportOutOfRange("input", point);
    // A landing button's cell also takes the changes the other copies forward, so it need not show this panel's
    // button: a peer's press or release crossing this one would swallow this panel's next change (the release
    // never reaches the others, whose cells then stay pressed and swallow their own next press). A landing
    // button's change is therefore always passed on.
    if (m_image.Input(m_instanceNo, point) == v && !HostIo::IsLandingCall(point)) return;
    m_image.SetInput(m_instanceNo, point, v);
    m_entry.GuiInput(static_cast<uint8_t>(m_instanceNo), point, v);
    Forward(point, v);
}

void CHostCore::Forward(uint32_t point, uint8_t value) {
    const bool forwarded =
        HostIo::IsLandingCall(point) || (HostIo::IsExtraNodeInput(point) && m_entry.ForwardsExtraInputs());
    if (!forwarded || m_transport == nullptr) return;
    CWireRecord record;
    record.message = HostWire::WM_PEER_INPUT_CHANGED;
    record.wParam = point << HostWire::kSenderShift | static_cast<uint32_t>(m_instanceNo);
    record.lParam = value;
    for (int8_t instance = HostIo::kFirstInstance; instance <= HostIo::kLastInstance; ++instance) {
        if (instance != m_instanceNo) m_transport->Send(instance, record);
    }
}

int32_t CHostCore::GetPeerInput(int instance, uint32_t point) const { return m_image.Input(instance, point); }

void CHostCore::SetOutput(uint32_t point, int32_t value) {
    const CEntryLock lock(m_entry);
    if (!m_image.SetOutput(m_instanceNo, point, LowByte(value))) return ReportOutOfRange("output", point);
    if (m_view != nullptr) m_view->OnOutputChanged(point, value);
    const bool on = value == 1;
    m_ioTree.SetOutputItem(point, on ? 1 : 0, on ? IoOverlay::kOn : IoOverlay::kNone, ChangeInputFn());
    if (point == HostIo::OUT_BATTERY_TRAVEL) m_ioTree.SetBatteryFeed(on, ChangeInputFn());
    ShowIoChanges();
}

int32_t CHostCore::GetOutput(uint32_t point) const { return m_image.Output(m_instanceNo, point); }

void CHostCore::PostPeerOutput(int instance, uint32_t point, uint8_t value) {
    if (!HostIo::IsInstance(instance) || m_transport == nullptr) return;
    const CEntryLock lock(m_entry);
    m_transport->Send(static_cast<int8_t>(instance), {HostWire::WM_PEER_SET_OUTPUT, point, value, {}});
}

void CHostCore::BroadcastGroupMessage(const CGroupMessage& message) {
    if (m_transport == nullptr) return;
    const CEntryLock lock(m_entry);
    CWireRecord record;
    record.message = HostWire::WM_COPYDATA;
    record.wParam = static_cast<uint32_t>(m_instanceNo);
    record.lParam = HostWire::kGroupMessageKind;
    record.data.assign(message.begin(), message.end());
    for (int8_t instance = HostIo::kFirstInstance; instance <= HostIo::kLastInstance; ++instance) {
        m_transport->Send(instance, record);
    }
}

void CHostCore::OnRecord(const CWireRecord& record) {
    const std::string problem = CheckRecord(record);
    if (!problem.empty()) {
        HostLog("instance " + std::to_string(m_instanceNo) + " dropped a record: " + problem);
        return;
    }
    const CEntryLock lock(m_entry);
    switch (record.message) {
    case HostWire::WM_PEER_SET_OUTPUT:
        SetOutput(record.wParam, record.lParam);
        break;
    case HostWire::WM_PEER_SET_INPUT:
        SetInput(record.wParam, record.lParam);
        break;
    case HostWire::WM_PEER_INPUT_CHANGED:
        OnPeerInputChanged(record.wParam, record.lParam);
        break;
    case HostWire::WM_COPYDATA:
        OnCopyData(record);
        break;
    }
}

void CHostCore::OnPeerInputChanged(uint32_t wParam, int32_t lParam) {
    const uint32_t point = wParam >> HostWire::kSenderShift;
    const auto sender = static_cast<uint8_t>(wParam & HostWire::kSenderMask);
    const uint8_t v = LowByte(lParam);
    if (m_image.Input(m_instanceNo, point) == v) return;
    m_entry.GuiInput(sender, point, v);
    m_image.SetInput(m_instanceNo, point, v);
}

void CHostCore::OnCopyData(const CWireRecord& record) {
    // The check guarantees 17 bytes at least; bytes after them are not part of the message.
    CGroupMessage message{};
    std::copy_n(record.data.begin(), message.size(), message.begin());
    m_entry.ReceiveGroupMessage(message);
}

void CHostCore::DrawDisplayText(int row, int column, const char* text) {
    const CEntryLock lock(m_entry);
    // The controller writes lines again that stand already: only a change is shown.
    if (!m_display.Write(row, column, text) && m_shownDisplay) return;
    m_display.Render(m_repaint);
    if (m_shownDisplay && m_repaint == *m_shownDisplay) return;
    // The repaint becomes the shown display; the one shown before lends its storage to the next repaint.
    if (!m_shownDisplay) m_shownDisplay.emplace();
    std::swap(*m_shownDisplay, m_repaint);
    if (m_view != nullptr) m_view->OnDisplayChanged(*m_shownDisplay);
}

void CHostCore::SetStatus(uint8_t floor, uint8_t direction, uint8_t zone) {
    const CEntryLock lock(m_entry);
    if (m_view != nullptr) m_view->OnStatus(floor, direction, zone);
}

void CHostCore::SetCarPosition(int32_t height) {
    const CEntryLock lock(m_entry);
    if (m_view != nullptr) m_view->OnCarPosition(height);
}

void CHostCore::SetDoorPosition(uint8_t side, int32_t opening) {
    if (side > 1) return;
    const CEntryLock lock(m_entry);
    if (m_view != nullptr) m_view->OnDoorPosition(side, opening);
}

void CHostCore::LoadFloorNodes() {
    const CEntryLock lock(m_entry);
    m_floorNodes.Load(m_entry.FloorNodes());
    if (m_view != nullptr) m_view->OnFloorNodes(m_floorNodes);
}

void CHostCore::AddDebugLine(const char* text) {
    const CEntryLock lock(m_entry);
    if (m_view != nullptr) m_view->OnDebugLine(text != nullptr ? text : "");
}

void CHostCore::WriteTerminal(const char* text) {
    const CEntryLock lock(m_entry);
    if (m_view != nullptr) m_view->OnTerminalText(text != nullptr ? text : "");
}

bool CHostCore::HandleAlarmRecord(const uint8_t* record) {
    if (record == nullptr) return false;
    const CEntryLock lock(m_entry);
    CAlarmRecord copy{};
    std::copy_n(record, copy.size(), copy.begin());
    return m_view != nullptr && m_view->OnAlarmRecord(copy);
}

void CHostCore::ToggleIoItem(int item) {
    const CEntryLock lock(m_entry);
    m_ioTree.Toggle(item, ChangeInputFn());
    ShowIoChanges();
}

void CHostCore::MarkInputItem(uint32_t point, int32_t value) {
    const CEntryLock lock(m_entry);
    m_ioTree.SetInputItem(point, value, ChangeInputFn());
    ShowIoChanges();
}

void CHostCore::SetInitialInputs() {
    const CEntryLock lock(m_entry);
    for (const CInitialInput& input : kInitialInputs) SetInput(input.point, input.value);
    // This copy's landing buttons start released. A copy before it with this number may have ended with one
    // pressed, its release never sent: the others' cells still hold that press and would drop the next press
    // of that button at any panel as no change. They learn the release now.
    for (uint32_t point = HostIo::kFirstLandingCall; point <= HostIo::kLastLandingCall; ++point) Forward(point, 0);
}

std::string CHostCore::DisplayRow(int row) {
    const CEntryLock lock(m_entry);
    return m_display.Row(row);
}

CFloorNodeMap CHostCore::FloorNodes() {
    const CEntryLock lock(m_entry);
    return m_floorNodes;
}

CIoItemState CHostCore::IoItem(int item) {
    const CEntryLock lock(m_entry);
    return IoCatalogue::IsItem(item) ? m_ioTree.Item(item) : CIoItemState{};
}
