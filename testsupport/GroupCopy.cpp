/*
 * Runs one controller inside a forked process and answers the harness's requests until it is told
 * to quit. GroupCopy_serve builds the controller and passes each step request to Step, which feeds
 * clicks and records into the headless host, runs one tick and returns what Reply gathers. Reply
 * reads outputs and controller state after that tick and turns the records sent to other copies
 * into bytes for the harness to route. Describe is a separate request that reads state for a
 * failure text and runs no tick. Requests are handled strictly one at a time, with one answer for
 * each.
 */
#include "testsupport/GroupCopy.h"

#include <unistd.h>

#include <cstdio>
#include <deque>
#include <memory>
#include <sstream>

#include "controller/car/CarState.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControl.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/ElevatorSystem.h"
#include "controller/system/IoPoints.h"
#include "controller/system/params/ParameterRecords.h"
#include "framework/RiCOxf.h"
#include "testsupport/SystemFixture.h"

namespace {

// Debug lines kept for Describe; older ones are dropped in Reply.
constexpr size_t kKeptDebugLines = 80;

// A plain global, as the handler gets no context argument; one process holds one copy, so the
// count belongs to that copy. It is never reset, and every view carries the total so far.
uint32_t frameworkErrors = 0;
void CountError(const char* /*module*/, int /*id*/) { ++frameworkErrors; }

class CCopy {
public:
    // The handler is set before Build so that errors raised while building and starting are
    // counted too.
    explicit CCopy(int8_t instance) : m_sys(instance) {
        RiCOxf_setErrorHandler(CountError);
        m_sys.Build();
        m_sys.Start();
    }

    // Unpacks a request in the order CGroupHarness::Request writes it: command, click count, point
    // and value pairs, then the encoded records. All input goes in before the tick, so this tick
    // already works with it.
    std::vector<uint8_t> Step(const std::vector<uint8_t>& request) {
        CFrameCursor cursor(request);
        // The command byte, which GroupCopy_serve has already looked at.
        cursor.Take<uint8_t>();
        const auto clicks = cursor.Take<uint32_t>();
        for (uint32_t i = 0; i < clicks; ++i) {
            const auto point = cursor.Take<uint32_t>();
            const auto value = cursor.Take<uint32_t>();
            // A contact of the safety chain is set as the window's I/O tree sets it: the chain is evaluated
            // again.
            if (point == group_copy::kInCarEmergencyStop)
                m_sys.host.SetInput(point, static_cast<int32_t>(value));
            else
                m_sys.host.Click(point, value);
        }
        // The records this copy sent itself go first, as the listener of a copy takes its own records before
        // it reads the other copies' connections: a record sent before a stall is not handled after those
        // its peers sent during it.
        m_sys.host.DeliverLoopback();
        const std::vector<uint8_t> records = cursor.TakeBytes();
        // A problem found in the records is printed and the step still ticks and replies, as the
        // harness waits for an answer.
        m_reader.Feed(
            records.data(), records.size(), [this](const CWireRecord& r) { m_sys.host.InjectRecord(r); },
            [](const std::string& problem) { std::fprintf(stderr, "group copy: %s\n", problem.c_str()); });
        m_sys.fw.tick();
        return Reply();
    }

    // Each pair joined by a slash is main then secondary for calls and requests, right then left
    // for car calls, left then right for the door status, and peer 2 then peer 3 for the peers'
    // values.
    std::string Describe() {
        const ElevatorControl* ec = ElevatorSystem_getElevatorControl(m_sys.system);
        const GroupControl* gc = ElevatorSystem_getGroupControl(m_sys.system);
        std::ostringstream out;
        out << "car floor " << int{carFloor} << " direction " << carDirection << " zone " << carZone << " set floor "
            << int{ElevatorControl_getSetFloor(ec)} << " travel reason " << ec->travelReason << " next direction "
            << ElevatorControl_getNextD(ec) << " prio " << int{gc->ownPrioNo} << " sent " << int{gc->sentPrioNo}
            << " peers' status " << gc->elevator2Status << "/" << gc->elevator3Status << " links " << gc->elevator2Link
            << "/" << gc->elevator3Link << " peers' floor " << int{gc->elevator2Floor} << "/" << int{gc->elevator3Floor}
            << " prio " << int{gc->elevator2PrioNo} << "/" << int{gc->elevator3PrioNo} << " main door "
            << gc->elevator2DoorStR << "/" << gc->elevator3DoorStR << " in group service " << GroupControl_isInElevatorEnable(gc) << " door status "
            << ElevatorControl_getDoorStatusL(ec) << "/" << ElevatorControl_getDoorStatusR(ec) << " travel relay "
            << m_sys.host.Output(static_cast<uint32_t>(OUT_TRAVEL_RELAY)) << "\n";
        for (int8_t f = 1; f <= GroupControl_lastStoreFloor(); ++f) {
            out << "  floor " << int{f} << ": calls up " << int{gc->callStateUpMain[f]} << "/"
                << int{gc->callStateUpSecondary[f]} << " down " << int{gc->callStateDownMain[f]} << "/"
                << int{gc->callStateDownSecondary[f]} << ", requests up " << int{gc->groupRequestUpMain[f]} << "/"
                << int{gc->groupRequestUpSecondary[f]} << " down " << int{gc->groupRequestDownMain[f]} << "/"
                << int{gc->groupRequestDownSecondary[f]} << ", car calls " << int{ec->carCallR[f]} << "/"
                << int{ec->carCallL[f]} << ", taken by peers " << int{gc->elevator2Taken[f]} << "/"
                << int{gc->elevator3Taken[f]} << ", group lamps lit " << int{gc->groupLampsLit[f]}
                << ", handed own lamps " << int{gc->handedOwnLamps[f]} << "\n";
        }
        out << "  last traces:\n";
        for (const std::string& line : m_debugLines) out << "    " << line << "\n";
        return out.str();
    }

private:
    // Answers with the view as raw bytes, then the targets, then the records; CGroupHarness::Step
    // takes them in the same order. Raw bytes do for the view because it holds only plain values
    // and both processes run the same program.
    std::vector<uint8_t> Reply() {
        const ElevatorControl* ec = ElevatorSystem_getElevatorControl(m_sys.system);
        CGroupCopyView view;
        view.carFloor = static_cast<int8_t>(carFloor);
        view.carDirection = static_cast<uint8_t>(carDirection);
        view.carZone = static_cast<uint8_t>(carZone);
        view.nextDirection = ElevatorControl_getNextD(ec);
        // Index 0 is the secondary side and 1 the main side, so left goes first here and in
        // carCall below.
        view.doorStatus = {ElevatorControl_getDoorStatusL(ec), ElevatorControl_getDoorStatusR(ec)};
        // Nodes, like floors, count from 1; entry 0 of these arrays stays at its default.
        for (int node = 1; node <= group_copy::kNodes; ++node) {
            const auto n = static_cast<size_t>(node);
            view.nodeFloor[n] = storeParam.floorNodeTable[node].flrNo;
            view.nodeSide[n] = storeParam.floorNodeTable[node].flrSi;
            // The up and down lamps are spaced two outputs apart per node: node 3 reads
            // OUT_ACK_UP_NODE + 6 and OUT_ACK_DOWN_NODE + 6.
            view.ackUp[n] = m_sys.host.Output(static_cast<uint32_t>(OUT_ACK_UP_NODE + 2 * node)) == 1;
            view.ackDown[n] = m_sys.host.Output(static_cast<uint32_t>(OUT_ACK_DOWN_NODE + 2 * node)) == 1;
        }
        for (int floor = 1; floor <= group_copy::kCarFloors; ++floor) {
            for (int side = 0; side < group_copy::kSides; ++side) {
                view.carCallLamp[static_cast<size_t>(floor)][static_cast<size_t>(side)] =
                    m_sys.host.Output(group_copy::CarCallLamp(floor, side)) == 1;
            }
        }
        const GroupControl* gc = ElevatorSystem_getGroupControl(m_sys.system);
        for (int floor = 1; floor <= group_copy::kCarFloors; ++floor) {
            const auto f = static_cast<size_t>(floor);
            // The order must match CallKind: up main 0, up secondary 1, down main 2, down
            // secondary 3. For example, CallKind(1, true) is 2 + 0 = 2, the main side's down call.
            view.callState[f] = {gc->callStateUpMain[f], gc->callStateUpSecondary[f], gc->callStateDownMain[f],
                                 gc->callStateDownSecondary[f]};
            view.groupRequest[f] = {gc->groupRequestUpMain[f], gc->groupRequestUpSecondary[f],
                                    gc->groupRequestDownMain[f], gc->groupRequestDownSecondary[f]};
            // Reduced to 0 or 1, whatever nonzero value the controller stores.
            view.carCall[f] = {static_cast<uint8_t>(ec->carCallL[f] != 0), static_cast<uint8_t>(ec->carCallR[f] != 0)};
        }
        view.frameworkErrors = frameworkErrors;
        view.inService = GroupControl_isInElevatorEnable(gc);
        view.travelRelay = m_sys.host.Output(static_cast<uint32_t>(OUT_TRAVEL_RELAY)) == 1;
        view.orderGivenUp =
            Supervision_getStartAttempts(ElevatorSystem_getSupervision(m_sys.system)) >= START_ATTEMPTS_GIVE_UP;

        // One target byte per record in the same order; the harness pairs them by position, so
        // both lists must grow together.
        std::vector<uint8_t> targets;
        std::vector<uint8_t> records;
        for (const CHeadlessHost::CSentRecord& sent : m_sys.host.SentRecords()) {
            // Records to this copy itself come back through the loopback.
            if (sent.instance == m_sys.host.Core().InstanceNo()) continue;
            targets.push_back(static_cast<uint8_t>(sent.instance));
            const std::vector<uint8_t> bytes = EncodeRecord(sent.record);
            records.insert(records.end(), bytes.begin(), bytes.end());
        }
        for (std::string& line : m_sys.host.DebugLines()) {
            m_debugLines.push_back(std::move(line));
            if (m_debugLines.size() > kKeptDebugLines) m_debugLines.pop_front();
        }
        // Comes after the sent records are encoded, so that the next reply carries only what was
        // sent since this one.
        m_sys.host.ClearRecords();

        CFrameWriter reply;
        reply.Put(view);
        reply.PutBytes(targets);
        reply.PutBytes(records);
        return std::move(reply.Bytes());
    }

    SystemHarness m_sys;
    CFrameReader m_reader;
    std::deque<std::string> m_debugLines;
};

}  // namespace

// An empty request counts as quit, and a command other than quit or step is answered as a
// describe. The inner block destroys the controller before the empty farewell frame goes out, so
// the parent's destructor, which waits for that frame, knows the teardown is over.
void GroupCopy_serve(int8_t instance, CGroupChannel channel) {
    {
        auto copy = std::make_unique<CCopy>(instance);
        for (;;) {
            const std::vector<uint8_t> request = channel.Receive();
            const uint8_t command = request.empty() ? group_copy::kQuit : request[0];
            if (command == group_copy::kQuit) break;
            if (command == group_copy::kStep) {
                channel.Send(copy->Step(request));
            } else {
                const std::string text = copy->Describe();
                channel.Send(std::vector<uint8_t>(text.begin(), text.end()));
            }
        }
    }
    channel.Send({});
    // The copy ends here: the test program's own exit belongs to the parent.
    _exit(0);
}
