// The group of real copies as the lamp tests watch it: landing buttons with their lamps, the copies' travel
// relays and indicators, clicks that wait for an answer and inputs set as the I/O tree sets them.
#pragma once

#include <QLocalSocket>
#include <QString>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "host/app/tests/CopyGroup.h"
#include "host/core/IoPoints.h"
#include "host/core/WireRecord.h"

constexpr int kServeMs = 90000;  // the deadline of a wait for a car: it only guards a hang
constexpr int kAnswerMs = 3000;

// A landing button on a copy's landing panels and its lamp point (the simulated installation's node of that
// floor and side).
struct Call {
    int x, y;
    uint32_t lamp;
    uint32_t floor;
};

// Floor 4 up, main side (node 12): the right landing panel, one column per floor from x = 460, up row y = 223.
constexpr Call kFloor4UpMain = {460 + 30 * 3 + 16, 223 + 16, HostIo::OUT_ACK_UP_NODE + 2 * 12, 4};
// Floor 4 and floor 5 down, main side (nodes 12 and 13): the right landing panel, down row y = 253.
constexpr Call kFloor4DownMain = {460 + 30 * 3 + 16, 253 + 16, HostIo::OUT_ACK_DOWN_NODE + 2 * 12, 4};
constexpr Call kFloor5DownMain = {460 + 30 * 4 + 16, 253 + 16, HostIo::OUT_ACK_DOWN_NODE + 2 * 13, 5};
// The car-call button of floor 3, main side: the right car panel from x = 460 at y = 380.
constexpr uint32_t kCarCallFloor = 3;
constexpr int kCarCallX = 460 + 30 * 2 + 16;
constexpr int kCarCallY = 380 + 16;

class GroupLamps : public CopyGroup {
protected:
    QString Title(int copy) const { return QString("VellomarinGUI - %1").arg(copy); }
    bool Travelling(int copy) const { return m_image->Output(copy, HostIo::OUT_TRAVEL_RELAY) == 1; }
    bool Lit(int copy, const Call& call) const { return m_image->Output(copy, call.lamp) == 1; }
    // The first of `copies` whose car travels, else 0.
    int Mover(const std::vector<int>& copies) const {
        for (const int n : copies) {
            if (Travelling(n)) return n;
        }
        return 0;
    }
    // A car of `cars` stands at the call's floor (the call is cleared as it stops, before its door opens): the
    // car, else 0.
    int StandingAt(const Call& call, const std::vector<int>& cars) const {
        for (const int n : cars) {
            if (Indicator(n) == call.floor && !Travelling(n)) return n;
        }
        return 0;
    }
    // Until the group has taken the cars into service a press is not answered; press again.
    bool Press(CXServer& x, int copy, int px, int py, const std::function<bool()>& answered) {
        return WaitFor([&] { return x.Click(Title(copy), px, py) && WaitFor(answered, kAnswerMs); });
    }
    // Three copies started at floor 1 and the up call at floor 4 (main side) clicked in copy 1 until a car starts
    // for it: that car, 1.5 s after its travel relay came on; 0 with the failure recorded.
    int StartCarForFloorFourUp(CXServer& x, const std::vector<int>& copies) {
        StartGroupAtFloorOne(OnDisplay(x.Display()), static_cast<int>(copies.size()));
        if (HasFatalFailure()) return 0;
        if (!Press(x, 1, kFloor4UpMain.x, kFloor4UpMain.y, [&] { return Mover(copies) != 0; })) {
            ADD_FAILURE() << "no car starts for the call at floor 4";
            return 0;
        }
        const int mover = Mover(copies);
        QThread::msleep(1500);
        return mover;
    }
    // Sets an input of copy n as its I/O tree does (a contact of the safety chain is evaluated again).
    bool SetInput(int copy, uint32_t point, int32_t value) {
        QLocalSocket socket;
        socket.connectToServer(SocketPath(copy));
        if (!socket.waitForConnected(1000)) return false;
        socket.write(Encoded({HostWire::WM_PEER_SET_INPUT, point, value, {}}));
        return socket.waitForBytesWritten(1000) && WaitFor([&] { return m_image->Input(copy, point) == value; }, 5000);
    }
    // The copies of `watched` whose lamp of the call is lit.
    std::vector<int> Showing(const Call& call, const std::vector<int>& watched) const {
        std::vector<int> showing;
        for (const int n : watched) {
            if (Lit(n, call)) showing.push_back(n);
        }
        return showing;
    }
    // Watches the call until a car of `cars` stands there; every lamp of `showing` must stay lit until then.
    // The copies whose lamp went out before, or "" when none did.
    QString LampsOutBeforeServed(const Call& call, const std::vector<int>& showing, const std::vector<int>& cars,
                                 int& server) {
        QString out;
        server = 0;
        WaitFor(
            [&] {
                server = StandingAt(call, cars);
                for (const int n : showing) {
                    if (server == 0 && !Lit(n, call)) out += QString(" %1").arg(n);
                }
                return server != 0 || !out.isEmpty();
            },
            kServeMs);
        return out;
    }
};
