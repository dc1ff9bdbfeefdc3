#include "host/app/GuiView.h"

#include "host/app/GuiDlg.h"

CGuiView::CGuiView(CGuiDlg& dlg)
    : m_dlg(dlg), m_calls(&dlg), m_debugLines([this] { Queue([](CGuiDlg& window) { window.TakeDebugLines(); }); }) {}

template <class Call>
void CGuiView::Queue(Call call) {
    CGuiDlg* dlg = &m_dlg;
    m_calls.Post([dlg, call] { call(*dlg); });
}

void CGuiView::OnOutputChanged(uint32_t point, int32_t value) {
    Queue([point, value](CGuiDlg& dlg) { dlg.SetOutput(point, value); });
}

void CGuiView::OnIoItemChanged(int item, const CIoItemState& state) {
    Queue([item, state](CGuiDlg& dlg) { dlg.SetIoItem(item, state); });
}

void CGuiView::OnDisplayChanged(const CDisplaySnapshot& display) {
    Queue([display](CGuiDlg& dlg) { dlg.DrawDisplayText(display); });
}

void CGuiView::OnStatus(uint8_t floor, uint8_t direction, uint8_t zone) {
    Queue([floor, direction, zone](CGuiDlg& dlg) { dlg.SetStatus(floor, direction, zone); });
}

void CGuiView::OnCarPosition(int32_t height) {
    Queue([height](CGuiDlg& dlg) { dlg.SetCarPosition(height); });
}

void CGuiView::OnDoorPosition(uint8_t side, int32_t opening) {
    Queue([side, opening](CGuiDlg& dlg) { dlg.SetDoorPosition(side, opening); });
}

void CGuiView::OnFloorNodes(const CFloorNodeMap& nodes) {
    Queue([nodes](CGuiDlg& dlg) { dlg.LoadFloorNodes(nodes); });
}

void CGuiView::OnDebugLine(const std::string& text) { m_debugLines.Add(text); }

void CGuiView::OnTerminalText(const std::string& text) {
    Queue([text](CGuiDlg& dlg) { dlg.WriteTerminal(text); });
}

// NOTE: the window's alarm device runs on the GUI thread, which the controller must not wait for: the record
// counts as delivered once it is handed on, and a failed port is reported by the window's alarm dispatch.
bool CGuiView::OnAlarmRecord(const CAlarmRecord& record) {
    Queue([record](CGuiDlg& dlg) { dlg.HandleAlarmRecord(record); });
    return true;
}
