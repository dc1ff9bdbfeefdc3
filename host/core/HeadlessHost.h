// A host without a window, for tests of the controller: it installs itself as the host the services reach,
// keeps its block in process memory, and records what the controller shows and sends. Tests set inputs as
// a click (ChangeInput) or as the host does (SetInput), and inject what other copies would send.
//
// Records sent to this copy's own number (the group message, a peer output to itself) are not handled at
// once, as the window handles them later on its own thread: DeliverLoopback() hands them in.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/core/HostCore.h"
#include "host/core/PanelState.h"

class CHeadlessHost : private CHostView, private CPeerTransport {
public:
    struct COutputWrite {
        uint32_t point;
        int32_t value;
        bool operator==(const COutputWrite&) const = default;
    };
    struct CSentRecord {
        int8_t instance;
        CWireRecord record;
    };

    explicit CHeadlessHost(CControllerEntry& entry, int8_t instance = 1);
    ~CHeadlessHost() override;

    CHostCore& Core() { return m_core; }
    CSharedIoImage& Image() { return *m_image; }

    // Inputs.
    void Click(uint32_t point, uint32_t value) { m_core.ChangeInput(point, value); }
    void SetInput(uint32_t point, int32_t value) { m_core.SetInput(point, value); }
    void SetInitialInputs() { m_core.SetInitialInputs(); }
    int32_t Input(uint32_t point) const { return m_core.GetInput(point); }
    int32_t Output(uint32_t point) const { return m_core.GetOutput(point); }

    // What other copies send.
    void InjectGroupMessage(const CGroupMessage& message);
    void InjectPeerInput(int8_t sender, uint32_t point, uint32_t value);
    void InjectRecord(const CWireRecord& record) { m_core.OnRecord(record); }
    void DeliverLoopback();

    // Records, oldest first.
    std::vector<COutputWrite> OutputWrites();
    std::vector<std::string> DebugLines();
    std::vector<std::string> TerminalTexts();
    std::vector<CAlarmRecord> AlarmRecords();  // every record offered, delivered or not
    // What the simulated alarm device answers to the next records: delivered (the default) or failed.
    void SetAlarmDelivery(bool delivered) { m_alarmDelivered = delivered; }
    std::vector<CSentRecord> SentRecords();      // to every copy, this one included
    std::vector<CGroupMessage> GroupMessages();  // one per broadcast
    void ClearRecords();

    // The display as the window keeps it: a row up to its end mark, and the last repaint.
    std::string DisplayRow(int row) { return m_core.DisplayRow(row); }
    CDisplaySnapshot Display();
    // Lamps, buttons, status panes, car and doors as the window would show them.
    CPanelState Panel();

private:
    void OnOutputChanged(uint32_t point, int32_t value) override;
    void OnIoItemChanged(int item, const CIoItemState& state) override;
    void OnDisplayChanged(const CDisplaySnapshot& display) override;
    void OnStatus(uint8_t floor, uint8_t direction, uint8_t zone) override;
    void OnCarPosition(int32_t height) override;
    void OnDoorPosition(uint8_t side, int32_t opening) override;
    void OnFloorNodes(const CFloorNodeMap& nodes) override;
    void OnDebugLine(const std::string& text) override;
    void OnTerminalText(const std::string& text) override;
    bool OnAlarmRecord(const CAlarmRecord& record) override;
    void Send(int8_t instance, const CWireRecord& record) override;

    std::unique_ptr<CSharedIoImage> m_image;
    CHostCore m_core;
    CPanelState m_panel;
    CFloorNodeMap m_floorNodes;
    CDisplaySnapshot m_display;
    std::vector<COutputWrite> m_outputs;
    std::vector<std::string> m_debugLines;
    std::vector<std::string> m_terminalTexts;
    std::vector<CAlarmRecord> m_alarmRecords;
    bool m_alarmDelivered = true;
    std::vector<CSentRecord> m_sent;
    std::vector<CWireRecord> m_loopback;
};
