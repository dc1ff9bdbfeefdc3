// The host's table of services: each entry reaches the installed CHostCore, and does nothing (reads 0)
// while none is. The drive-interface entries answer the constants of the simulated installation, which
// has no drive board.
#include "host/core/HostCoreServices.h"

#include "host/core/HostCore.h"

namespace {

constexpr float kDriveFloat = 2.5f;
constexpr uint8_t kDriveByte = 60;
constexpr int32_t kDriveLong = 60;

// Runs `action` on the installed host, if any.
template <class Action>
void OnHost(Action action) {
    // Active() is loaded once into a local, so the null test and the call use the same pointer
    // even if Uninstall() runs between them. The action runs before OnHost returns, which is why
    // the table's inner lambdas may capture their arguments by reference.
    if (CHostCore* host = CHostCore::Active()) action(*host);
}

// The read gets a const host, so it can use only const members. The 0 for "no host" looks the same
// to the caller as a point whose value is 0.
template <class Read>
int32_t ReadHost(Read read) {
    const CHostCore* host = CHostCore::Active();
    return host != nullptr ? read(*host) : 0;
}

// Designated initializers have to follow the order in which HostServices declares its members, so
// a new service goes in at its declared place. With no drive board, writeDriveParam answers true
// but keeps nothing, and a later read still gives the constants above; writeFloorAdjust answers
// false.
const HostServices kHostCoreServices = {
    .setInput = [](uint32_t point, int32_t value) { OnHost([&](CHostCore& h) { h.SetInput(point, value); }); },
    .getInput = [](uint32_t point) { return ReadHost([&](const CHostCore& h) { return h.GetInput(point); }); },
    .getPeerInput =
        [](int8_t instance, uint32_t point) {
            return ReadHost([&](const CHostCore& h) { return h.GetPeerInput(instance, point); });
        },
    .setOutput = [](uint32_t point, int32_t value) { OnHost([&](CHostCore& h) { h.SetOutput(point, value); }); },
    .getOutput = [](uint32_t point) { return ReadHost([&](const CHostCore& h) { return h.GetOutput(point); }); },
    .postPeerOutput = [](int8_t instance, uint32_t point,
                         uint8_t value) { OnHost([&](CHostCore& h) { h.PostPeerOutput(instance, point, value); }); },
    .broadcastGroupMessage =
        [](const uint8_t* bytes) {
            // No length comes with `bytes`: the caller must supply at least message.size() of
            // them. They are copied before the host is looked up, so the pointer has to be valid
            // even while no host is installed.
            CGroupMessage message{};
            std::copy_n(bytes, message.size(), message.begin());
            OnHost([&](CHostCore& h) { h.BroadcastGroupMessage(message); });
        },
    .displayText = [](uint8_t row, uint8_t column,
                      const char* text) { OnHost([&](CHostCore& h) { h.DrawDisplayText(row, column, text); }); },
    .debugLog = [](const char* text) { OnHost([&](CHostCore& h) { h.AddDebugLine(text); }); },
    .terminalWrite = [](const char* text) { OnHost([&](CHostCore& h) { h.WriteTerminal(text); }); },
    .sendAlarmRecord =
        [](const uint8_t* record) {
            CHostCore* host = CHostCore::Active();
            // False has two meanings here: no host is installed, or the host's alarm device did
            // not take the record.
            return host != nullptr && host->HandleAlarmRecord(record);
        },
    .setCarPosition = [](int32_t position) { OnHost([&](CHostCore& h) { h.SetCarPosition(position); }); },
    .setDoorPosition = [](uint8_t side,
                          int32_t opening) { OnHost([&](CHostCore& h) { h.SetDoorPosition(side, opening); }); },
    .setStatus = [](uint8_t floor, uint8_t direction,
                    uint8_t zone) { OnHost([&](CHostCore& h) { h.SetStatus(floor, direction, zone); }); },
    .refreshFloorLabels = [] { OnHost([](CHostCore& h) { h.LoadFloorNodes(); }); },
    .writeFloorAdjust = [](int32_t, int32_t) { return false; },
    .readDriveFloat = [](uint32_t) { return kDriveFloat; },
    .readDriveByte = [](uint32_t) { return kDriveByte; },
    .writeDriveParam = [](uint32_t, float) { return true; },
    .readDriveLong = [](uint32_t) { return kDriveLong; },
    .saveDriveParams = [] {},
    .setDrivePrintout = [](uint8_t) {},
};

}  // namespace

// The table has static storage, so the reference stays good for the whole run and each call gives
// the same table.
const HostServices& HostCoreServices() { return kHostCoreServices; }
