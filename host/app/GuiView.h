// The main window's side of the host: every change the host reports is copied and queued to the window's
// thread, so the controller's thread never touches a widget and never waits for the window. The changes of
// one burst wake the window's thread once.
#pragma once

#include "host/app/CallQueue.h"
#include "host/core/DebugLineQueue.h"
#include "host/core/HostView.h"

class CGuiDlg;

class CGuiView : public CHostView {
public:
    explicit CGuiView(CGuiDlg& dlg);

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

    // The trace lines for the debug list; they wake the window only while the list is shown.
    CDebugLineQueue& DebugLines() { return m_debugLines; }

private:
    template <class Call>
    void Queue(Call call);

    CGuiDlg& m_dlg;
    CCallQueue m_calls;  // to the window's thread
    CDebugLineQueue m_debugLines;
};
