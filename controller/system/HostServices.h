// The controller's only way to its surroundings: a table of services that the host running it installs
// when it starts (HostServices_install). The controller links against no host code: it calls the services
// by the names below, thin wrappers that call through the installed table. With no table installed, or an
// entry of it left null, a service does nothing and a query answers 0 (false for the drive's yes/no
// answers). The window and the headless host install their tables; a test may install a recorder.
//
// Threads: the services are called on the main task's thread unless noted; none blocks on the GUI thread.
// Installing a table while the controller runs is allowed; the table must live until it is replaced.
//
// NOTE: re-entry. A host service may call back into the controller's input entry (IoInterface_guiInput)
// synchronously, before it returns: setting an input or an output can run the host's safety-chain model,
// which sets the contacts behind it as inputs, and one door contact nests up to nine such calls. The
// services that can re-enter (GuiSetInput, GuiSetOutput) count their nesting on the calling thread and
// refuse a call nested deeper than kHostServicesMaxNesting, with a trace line, so that a feedback loop
// between host and controller ends instead of overflowing the stack.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>

struct HostServices {
    // Input and output points of this instance's block of the shared image.
    void (*setInput)(uint32_t point, int32_t value) = nullptr;  // stores the low byte, then re-enters the input entry
    int32_t (*getInput)(uint32_t point) = nullptr;
    int32_t (*getPeerInput)(int8_t instance, uint32_t point) = nullptr;
    void (*setOutput)(uint32_t point, int32_t value) = nullptr;
    int32_t (*getOutput)(uint32_t point) = nullptr;
    void (*postPeerOutput)(int8_t instance, uint32_t point, uint8_t value) = nullptr;
    // The 17-byte group message (elevator number, then 16 payload bytes) to every running instance.
    void (*broadcastGroupMessage)(const uint8_t* message) = nullptr;

    // Display, trace and alarm device.
    void (*displayText)(uint8_t row, uint8_t column, const char* text) = nullptr;  // row 1..4, column 1..20
    void (*debugLog)(const char* text) = nullptr;
    void (*terminalWrite)(const char* text) = nullptr;
    bool (*sendAlarmRecord)(const uint8_t* record) = nullptr;  // 7 bytes; true when the alarm device took it

    // Car, doors, status bar and floor labels.
    void (*setCarPosition)(int32_t position) = nullptr;                // 0 (lowest floor) .. 315
    void (*setDoorPosition)(uint8_t side, int32_t opening) = nullptr;  // side 0 secondary, 1 main; opening 0..18
    void (*setStatus)(uint8_t floor, uint8_t direction, uint8_t zone) = nullptr;
    void (*refreshFloorLabels)() = nullptr;

    // Drive interface: the drive board's parameter storage, reached by a one-byte parameter index.
    bool (*writeFloorAdjust)(int32_t floorIndex, int32_t millimetres) = nullptr;
    float (*readDriveFloat)(uint32_t index) = nullptr;
    uint8_t (*readDriveByte)(uint32_t index) = nullptr;
    bool (*writeDriveParam)(uint32_t index, float value) = nullptr;
    int32_t (*readDriveLong)(uint32_t index) = nullptr;
    void (*saveDriveParams)() = nullptr;
    void (*setDrivePrintout)(uint8_t flag) = nullptr;
};

constexpr size_t kGroupMessageBytes = 17;
// Well above the nine nested calls of the deepest safety-chain walk.
constexpr int kHostServicesMaxNesting = 32;

namespace host_services_detail {

inline std::atomic<const HostServices*> installed{nullptr};
inline thread_local int nesting = 0;

// Counts one call of a service that can re-enter; refused() when it is nested too deep.
class NestingGuard {
public:
    NestingGuard() { ++nesting; }
    ~NestingGuard() { --nesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
    bool refused() const { return nesting > kHostServicesMaxNesting; }
};

// The entry `member` of the installed table, or null.
template <class Entry>
Entry entry(Entry HostServices::*member) {
    const HostServices* services = installed.load(std::memory_order_acquire);
    return services != nullptr ? services->*member : nullptr;
}

// Calls the entry, or answers `neutral` when it is missing.
template <class Result, class... Params, class... Args>
Result call(Result (*HostServices::*member)(Params...), Result neutral, Args... args) {
    const auto function = entry(member);
    return function != nullptr ? function(args...) : neutral;
}

template <class... Params, class... Args>
void call(void (*HostServices::*member)(Params...), Args... args) {
    if (const auto function = entry(member)) function(args...);
}

inline void traceRefused(const char* service, uint32_t point, int32_t value) {
    char text[120];
    std::snprintf(text, sizeof text, "%s(%u, %d) refused: host calls nested deeper than %d", service,
                  static_cast<unsigned>(point), static_cast<int>(value), kHostServicesMaxNesting);
    std::fprintf(stderr, "%s\n", text);
    call(&HostServices::debugLog, static_cast<const char*>(text));
}

}  // namespace host_services_detail

// Installs the host's table (null: none); the previous table is no longer called once this returns.
inline void HostServices_install(const HostServices* services) {
    host_services_detail::installed.store(services, std::memory_order_release);
}
inline const HostServices* HostServices_installed() {
    return host_services_detail::installed.load(std::memory_order_acquire);
}

// The services as the controller calls them.

inline void GuiSetInput(uint32_t point, int32_t value) {
    const host_services_detail::NestingGuard guard;
    if (guard.refused()) return host_services_detail::traceRefused("GuiSetInput", point, value);
    host_services_detail::call(&HostServices::setInput, point, value);
}
inline int32_t GuiGetInput(uint32_t point) {
    return host_services_detail::call(&HostServices::getInput, int32_t{0}, point);
}
inline int32_t GuiGetPeerInput(int8_t instance, uint32_t point) {
    return host_services_detail::call(&HostServices::getPeerInput, int32_t{0}, instance, point);
}
// The result is not used.
inline int32_t GuiSetOutput(uint32_t point, int32_t value) {
    const host_services_detail::NestingGuard guard;
    if (guard.refused()) {
        host_services_detail::traceRefused("GuiSetOutput", point, value);
        return 0;
    }
    host_services_detail::call(&HostServices::setOutput, point, value);
    return 0;
}
inline int32_t GuiGetOutput(uint32_t point) {
    return host_services_detail::call(&HostServices::getOutput, int32_t{0}, point);
}
inline void GuiPostPeerOutput(int8_t instance, uint32_t point, uint8_t value) {
    host_services_detail::call(&HostServices::postPeerOutput, instance, point, value);
}

inline void GuiBroadcastGroupMessage(uint8_t elevatorNumber, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5,
                                     uint8_t b6, uint8_t b7, uint8_t b8, uint8_t b9, uint8_t b10, uint8_t b11,
                                     uint8_t b12, uint8_t b13, uint8_t b14, uint8_t b15, uint8_t b16) {
    const std::array<uint8_t, kGroupMessageBytes> message = {
        elevatorNumber, b1, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11, b12, b13, b14, b15, b16};
    host_services_detail::call(&HostServices::broadcastGroupMessage, message.data());
}

inline void GuiDisplayText(uint8_t row, uint8_t column, const char* text) {
    host_services_detail::call(&HostServices::displayText, row, column, text);
}
inline void GuiDebugLog(const char* text) { host_services_detail::call(&HostServices::debugLog, text); }
inline void GuiTerminalWrite(const char* text) { host_services_detail::call(&HostServices::terminalWrite, text); }
// False when the record did not reach the alarm device (no host, no device, a failed port).
inline bool GuiSendAlarmRecord(const uint8_t* record) {
    return host_services_detail::call(&HostServices::sendAlarmRecord, false, record);
}

// The results are not used.
inline int32_t GuiSetCarPosition(int32_t position) {
    host_services_detail::call(&HostServices::setCarPosition, position);
    return 0;
}
inline int32_t GuiSetDoorPosition(uint8_t side, int32_t opening) {
    host_services_detail::call(&HostServices::setDoorPosition, side, opening);
    return 0;
}
inline void GuiSetStatus(uint8_t floor, uint8_t direction, uint8_t zone) {
    host_services_detail::call(&HostServices::setStatus, floor, direction, zone);
}
inline void GuiRefreshFloorLabels() { host_services_detail::call(&HostServices::refreshFloorLabels); }

inline bool PlatformWriteFloorAdjust(int32_t floorIndex, int32_t millimetres) {
    return host_services_detail::call(&HostServices::writeFloorAdjust, false, floorIndex, millimetres);
}
inline float PlatformReadDriveFloat(uint32_t index) {
    return host_services_detail::call(&HostServices::readDriveFloat, 0.0f, index);
}
inline uint8_t PlatformReadDriveByte(uint32_t index) {
    return host_services_detail::call(&HostServices::readDriveByte, uint8_t{0}, index);
}
inline bool PlatformWriteDriveParam(uint32_t index, float value) {
    return host_services_detail::call(&HostServices::writeDriveParam, false, index, value);
}
inline int32_t PlatformReadDriveLong(uint32_t index) {
    return host_services_detail::call(&HostServices::readDriveLong, int32_t{0}, index);
}
inline void PlatformSaveDriveParams() { host_services_detail::call(&HostServices::saveDriveParams); }
inline void PlatformSetDrivePrintout(uint8_t flag) {
    host_services_detail::call(&HostServices::setDrivePrintout, flag);
}
