// A controller entry that records what the host hands to the controller, and a group of host copies over
// one image whose records are delivered when the test says so.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "host/core/HostCore.h"

class CFakeEntry : public CControllerEntry {
public:
    struct CInput {
        uint8_t source;
        uint32_t point;
        uint32_t value;
        bool operator==(const CInput&) const = default;
    };

    void Lock() override { m_mutex.lock(); }
    void Unlock() override { m_mutex.unlock(); }
    void GuiInput(uint8_t source, uint32_t point, uint32_t value) override;
    void ReceiveGroupMessage(const CGroupMessage& message) override { groupMessages.push_back(message); }
    void SetElevatorNumber(uint8_t number) override { elevatorNumber = number; }
    bool SetParameter(const char*, const char*) override { return false; }
    bool ForwardsExtraInputs() override { return extraInputs; }
    CFloorNodeTable FloorNodes() override { return floorNodes; }

    std::vector<CInput> inputs;
    std::vector<CGroupMessage> groupMessages;
    uint8_t elevatorNumber = 0;
    bool extraInputs = false;
    CFloorNodeTable floorNodes{};
    std::function<void(const CInput&)> onInput;  // the controller's reaction, if any

private:
    std::recursive_mutex m_mutex;
};

// Copies of a group sharing one image; Deliver() hands every sent record to its receiver, in order.
class CFakeGroup {
public:
    CFakeGroup();
    CHostCore& Add(int8_t instance);
    CHostCore& Host(int8_t instance) { return *m_copies.at(instance).host; }
    CFakeEntry& Entry(int8_t instance) { return *m_copies.at(instance).entry; }
    CSharedIoImage& Image() { return *m_image; }
    void Deliver();

private:
    class CTransport : public CPeerTransport {
    public:
        explicit CTransport(CFakeGroup& group) : m_group(group) {}
        void Send(int8_t instance, const CWireRecord& record) override;

    private:
        CFakeGroup& m_group;
    };
    struct CCopy {
        std::unique_ptr<CFakeEntry> entry;
        std::unique_ptr<CHostCore> host;
    };

    std::unique_ptr<CSharedIoImage> m_image;
    CTransport m_transport;
    std::map<int8_t, CCopy> m_copies;
    std::vector<std::pair<int8_t, CWireRecord>> m_queue;
};
