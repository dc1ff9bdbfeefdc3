// The logic of one copy of the simulator host, without widgets: its block of the shared image, the input
// paths (a click, a set input, an input forwarded by another copy), the outputs, the group-message relay,
// the display text, the I/O tree values with the safety chain, and the floor-node map. Install() puts the
// table of host services (host/core/HostCoreServices.h) in place for the controller; its entries reach the
// installed CHostCore.
//
// NOTE: every operation that changes state runs holding the controller entry's lock; reads of the image
// need no lock (its cells are atomics).
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "host/core/ControllerEntry.h"
#include "host/core/DisplayText.h"
#include "host/core/FloorNodeMap.h"
#include "host/core/HostView.h"
#include "host/core/IoTree.h"
#include "host/core/PeerTransport.h"
#include "host/core/SharedIoImage.h"

class CHostCore {
public:
    // `instance` 1..4 is this copy's block and elevator number; transport and view may be null.
    CHostCore(CSharedIoImage& image, int8_t instance, CControllerEntry& entry, CPeerTransport* transport,
              CHostView* view);
    ~CHostCore();
    CHostCore(const CHostCore&) = delete;
    CHostCore& operator=(const CHostCore&) = delete;

    // The host the controller's services reach; one at a time. Uninstalling the installed host removes the
    // table as well.
    void Install();
    void Uninstall();
    // Every service call asks it: in line.
    static CHostCore* Active() { return s_active.load(); }

    int8_t InstanceNo() const { return m_instanceNo; }
    CControllerEntry& Entry() { return m_entry; }

    // Inputs. SetInput stores the low byte, calls the controller every time and shows the value in the I/O
    // tree. ChangeInput (a click) acts only when the value differs, and forwards landing calls (and, with
    // grpEXIN1, extra floor-node inputs) to the other copies.
    void SetInput(uint32_t point, int32_t value);
    void ChangeInput(uint32_t point, uint32_t value);
    int32_t GetInput(uint32_t point) const { return m_image.Input(m_instanceNo, point); }
    int32_t GetPeerInput(int instance, uint32_t point) const;

    // Outputs: stored, then shown on the panels and in the I/O tree.
    void SetOutput(uint32_t point, int32_t value);
    int32_t GetOutput(uint32_t point) const;
    void PostPeerOutput(int instance, uint32_t point, uint8_t value);

    // The group message to every copy 1..4, this one included.
    void BroadcastGroupMessage(const CGroupMessage& message);
    // A record from another copy (or this one); a record that fails its check is dropped and logged.
    void OnRecord(const CWireRecord& record);

    void DrawDisplayText(int row, int column, const char* text);
    void SetStatus(uint8_t floor, uint8_t direction, uint8_t zone);
    void SetCarPosition(int32_t height);
    void SetDoorPosition(uint8_t side, int32_t opening);
    // Reads the floor-node table from the controller's parameters.
    void LoadFloorNodes();
    void AddDebugLine(const char* text);
    void WriteTerminal(const char* text);
    // True when the view's alarm device took the record.
    bool HandleAlarmRecord(const uint8_t* record);

    // Double-click on an I/O tree item.
    void ToggleIoItem(int item);
    // Shows an input's new value in the I/O tree (and evaluates the chain) without setting the input.
    void MarkInputItem(uint32_t point, int32_t value);
    // The start-up inputs, in their order.
    void SetInitialInputs();

    // Copies of the state, taken under the lock.
    std::string DisplayRow(int row);
    CFloorNodeMap FloorNodes();
    CIoItemState IoItem(int item);

private:
    static inline std::atomic<CHostCore*> s_active{nullptr};

    void OnPeerInputChanged(uint32_t wParam, int32_t lParam);
    void OnCopyData(const CWireRecord& record);
    // ChangeInput with the lock held by the caller.
    void ChangeInputLocked(uint32_t point, uint32_t value);
    void Forward(uint32_t point, uint8_t value);
    void ShowIoChanges();
    CIoTreeValues::ChangeInputFn ChangeInputFn();
    void ReportOutOfRange(const char* space, uint32_t point);

    CSharedIoImage& m_image;
    const int8_t m_instanceNo;
    CControllerEntry& m_entry;
    CPeerTransport* m_transport;
    CHostView* m_view;
    CDisplayText m_display;
    std::optional<CDisplaySnapshot> m_shownDisplay;  // the display as the view last showed it
    CDisplaySnapshot m_repaint;                      // the next repaint, kept for the storage of its rows
    CIoTreeValues m_ioTree;
    CFloorNodeMap m_floorNodes;
    std::set<std::pair<char, uint32_t>> m_reported;  // points outside the image already reported
};

// One line on standard error, prefixed with the program's name.
void HostLog(const std::string& text);
