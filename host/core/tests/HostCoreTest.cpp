/*
 * Runs several copies of the host core on one shared image, each with a fake entry that logs what
 * its controller would receive. An input change is stored in the copy's own block, enters its own
 * controller and goes out as records, which wait until Deliver. Tests use that delay to let the
 * presses of two copies cross. A receiver stores the value in its own block but passes the
 * sender's number to its controller. Other tests hand a single copy records built by hand.
 */
#include "host/core/HostCore.h"

#include <gtest/gtest.h>

#include "host/core/IoPoints.h"
#include "host/core/tests/FakeEntry.h"

namespace {

using CInput = CFakeEntry::CInput;
using Inputs = std::vector<CInput>;

class HostGroup : public ::testing::Test {
protected:
    void SetUp() override {
        // Number 4 is left out on purpose, so that tests have a valid copy that does not run.
        for (const int8_t instance : {1, 2, 3}) group.Add(instance);
    }
    CFakeGroup group;
};

// Byte 0 carries the sender and bytes 1 to 16 their own index, so a shifted or mixed message would
// not compare equal.
CGroupMessage Message(uint8_t sender) {
    CGroupMessage message{};
    message[0] = sender;
    for (size_t i = 1; i < message.size(); ++i) message[i] = static_cast<uint8_t>(i);
    return message;
}

}  // namespace

TEST_F(HostGroup, LandingCallReachesTheOtherCopiesWithTheSendersNumber) {
    group.Host(2).ChangeInput(120, 1);
    EXPECT_EQ(group.Image().Input(2, 120), 1);
    EXPECT_EQ(group.Entry(2).inputs, (Inputs{{2, 120, 1}}));
    EXPECT_TRUE(group.Entry(1).inputs.empty());  // nothing before the records arrive
    group.Deliver();
    for (const int8_t receiver : {1, 3}) {
        SCOPED_TRACE(receiver);
        EXPECT_EQ(group.Image().Input(receiver, 120), 1);
        // The first number is the sender, 2, even though the cell just checked is in the
        // receiver's block.
        EXPECT_EQ(group.Entry(receiver).inputs, (Inputs{{2, 120, 1}}));
    }
    EXPECT_EQ(group.Image().Input(4, 120), 0);  // copy 4 does not run
}

TEST_F(HostGroup, OnlyLandingCallsAndWithGrpExin1ExtraNodeInputsAreForwarded) {
    struct Case {
        uint32_t point;
        bool extraInputs;
        bool forwarded;
    };
    // Points 117 to 148 are forwarded in any case and 149 to 180 only with the extra inputs; the
    // cases sit on both sides of these limits. With the extra inputs on, 116, 181 and 56 still
    // stay at home.
    const Case cases[] = {
        {117, false, true}, {148, false, true}, {149, false, false}, {149, true, true},
        {180, true, true},  {181, true, false}, {116, true, false},  {56, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("input " + std::to_string(c.point) + (c.extraInputs ? " with grpEXIN1" : ""));
        // A new group for each case, so that no cell or record left by an earlier case can change
        // the result.
        CFakeGroup g;
        g.Add(1);
        g.Add(2);
        // Set on the sender alone: its own entry decides whether the input goes out.
        g.Entry(1).extraInputs = c.extraInputs;
        g.Host(1).ChangeInput(c.point, 1);
        g.Deliver();
        EXPECT_EQ(g.Entry(2).inputs.size(), c.forwarded ? 1u : 0u);
        EXPECT_EQ(g.Image().Input(2, c.point), c.forwarded ? 1 : 0);
    }
}

TEST_F(HostGroup, ChangeInputDropsAnEqualValueWhileSetInputAlwaysCallsTheController) {
    CHostCore& host = group.Host(1);
    host.ChangeInput(56, 1);
    host.ChangeInput(56, 1);
    host.ChangeInput(56, 0x101);  // only the low byte counts
    EXPECT_EQ(group.Entry(1).inputs, (Inputs{{1, 56, 1}}));
    // The cell is 0 already, and still both calls enter the controller.
    host.SetInput(57, 0);
    host.SetInput(57, 0);
    // Cut to the low byte, 0x102 becomes 2.
    host.SetInput(57, 0x102);
    EXPECT_EQ(group.Entry(1).inputs, (Inputs{{1, 56, 1}, {1, 57, 0}, {1, 57, 0}, {1, 57, 2}}));
    EXPECT_EQ(host.GetInput(57), 2);
}

TEST_F(HostGroup, CopiesForwardingTheSameChangeToEachOtherDoNotLoop) {
    // Each press reaches every copy once, the crossing one too (a landing button's cell does not swallow it);
    // a receiver passes nothing on.
    group.Host(1).ChangeInput(130, 1);
    // Pressed before anything is delivered, so the two presses cross on their way.
    group.Host(2).ChangeInput(130, 1);
    group.Deliver();
    EXPECT_EQ(group.Entry(1).inputs, (Inputs{{1, 130, 1}, {2, 130, 1}}));
    EXPECT_EQ(group.Entry(2).inputs, (Inputs{{2, 130, 1}, {1, 130, 1}}));
    EXPECT_EQ(group.Entry(3).inputs, (Inputs{{1, 130, 1}, {2, 130, 1}}));
    // If a receiver had passed a press on, it would arrive in this second round and the count
    // would be more than 2.
    group.Deliver();
    EXPECT_EQ(group.Entry(3).inputs.size(), 2u);
}

TEST_F(HostGroup, APeersPressReachesTheOthersAfterItsCopyDiedWithTheButtonHeld) {
    // Copy 2 dies with its button pressed: its release never goes out, and the others' cells stay pressed.
    group.Host(2).ChangeInput(118, 1);
    group.Deliver();
    // Started again, its panel's next press of that button must still reach the copies that serve it.
    group.Image().SetInput(2, 118, 0);
    group.Host(2).ChangeInput(118, 1);
    group.Deliver();
    for (const int8_t receiver : {1, 3}) {
        SCOPED_TRACE(receiver);
        // The receiver's cell was still 1 from the first press, yet the second one arrives: a
        // landing button's press is not compared with the cell.
        EXPECT_EQ(group.Entry(receiver).inputs, (Inputs{{2, 118, 1}, {2, 118, 1}}));
    }
}

TEST_F(HostGroup, ALandingPressCrossingAPeersPressAndReleaseStillReleasesAtThePeers) {
    // Copy 3's press and release reach copy 1 after copy 1's own press: its cell is 0 again at its release.
    group.Host(3).ChangeInput(130, 1);
    group.Host(3).ChangeInput(130, 0);
    group.Host(1).ChangeInput(130, 1);
    group.Deliver();
    // Copy 1's cell is 0 already, so by comparison this release would look like no change. It has
    // to go out all the same, because copy 3 took copy 1's press after its own release and would
    // otherwise keep the button pressed.
    group.Host(1).ChangeInput(130, 0);
    group.Deliver();
    EXPECT_EQ(group.Entry(1).inputs, (Inputs{{1, 130, 1}, {3, 130, 1}, {3, 130, 0}, {1, 130, 0}}));
    for (const int8_t copy : {1, 2, 3}) EXPECT_EQ(group.Image().Input(copy, 130), 0) << "copy " << int{copy};
    group.Host(2).ChangeInput(130, 1);
    EXPECT_EQ(group.Entry(2).inputs.back(), (CInput{2, 130, 1}));
}

TEST_F(HostGroup, PeerOutputIsStoredInTheReceiversOwnBlock) {
    group.Host(1).PostPeerOutput(3, 50, 1);
    group.Host(1).PostPeerOutput(4, 50, 1);  // not running: dropped
    group.Host(1).PostPeerOutput(5, 50, 1);  // no such copy
    group.Deliver();
    // The number in the call picks the block: copy 3 stores the value, and the sender's own output
    // 50 stays 0.
    EXPECT_EQ(group.Image().Output(3, 50), 1);
    EXPECT_EQ(group.Image().Output(1, 50), 0);
    EXPECT_EQ(group.Image().Output(4, 50), 0);
}

TEST_F(HostGroup, GroupMessageReachesEveryRunningCopyThisOneIncluded) {
    group.Host(2).BroadcastGroupMessage(Message(2));
    group.Deliver();
    // The sender is in the list too, unlike with forwarded inputs, which skip the copy they come
    // from.
    for (const int8_t receiver : {1, 2, 3}) {
        SCOPED_TRACE(receiver);
        EXPECT_EQ(group.Entry(receiver).groupMessages, std::vector<CGroupMessage>{Message(2)});
    }
}

TEST_F(HostGroup, GroupMessageOfOtherThan17BytesIsCutOrDropped) {
    const CGroupMessage message = Message(3);
    CWireRecord longer{HostWire::WM_COPYDATA, 3, 0, std::vector<uint8_t>(message.begin(), message.end())};
    // Now 18 bytes long; the extra one is cut off and the first 17 are received as a normal
    // message.
    longer.data.push_back(0xee);
    group.Host(1).OnRecord(longer);
    // With 16 bytes it is one short, so it is dropped and not filled up.
    CWireRecord shorter{HostWire::WM_COPYDATA, 3, 0, std::vector<uint8_t>(16, 0xdd)};
    group.Host(1).OnRecord(shorter);
    // The short one never mixes its bytes into the previous message.
    EXPECT_EQ(group.Entry(1).groupMessages, std::vector<CGroupMessage>{message});
}

TEST_F(HostGroup, ABadRecordChangesNothing) {
    // Reads the inputs and outputs of every block, so that a write that lands in another copy's
    // block shows up too.
    const auto snapshot = [&] {
        std::vector<int32_t> all;
        for (int block = 0; block < HostIo::kBlockCount; ++block) {
            for (uint32_t p = 0; p <= HostIo::kLastPoint; ++p) {
                all.push_back(group.Image().Input(block, p));
                all.push_back(group.Image().Output(block, p));
            }
        }
        return all;
    };
    const std::vector<int32_t> cells = snapshot();
    // Each record breaks one rule: a point past the last one, 304; a value over 255; a sender that
    // is no copy, such as the 9 in the low four bits of 120 << 4 | 9; or an unknown message
    // number.
    const CWireRecord bad[] = {
        {HostWire::WM_PEER_SET_OUTPUT, 400, 1, {}},
        {HostWire::WM_PEER_SET_OUTPUT, 10, 256, {}},
        {HostWire::WM_PEER_SET_INPUT, 305, 1, {}},
        {HostWire::WM_PEER_INPUT_CHANGED, 0xffffffffu, 1, {}},
        {HostWire::WM_PEER_INPUT_CHANGED, 120u << 4 | 9, 1, {}},
        {HostWire::WM_COPYDATA, 7, 0, std::vector<uint8_t>(17, 1)},
        {12345, 1, 1, {}},
    };
    for (const CWireRecord& record : bad) group.Host(1).OnRecord(record);
    EXPECT_EQ(snapshot(), cells);
    EXPECT_TRUE(group.Entry(1).groupMessages.empty());
    EXPECT_TRUE(group.Entry(1).inputs.empty());
}

TEST_F(HostGroup, ForwardedInputEqualToTheReceiversCellIsDropped) {
    // Set straight in the image, so the entry has logged nothing before the record comes.
    group.Image().SetInput(1, 150, 1);
    // The point sits above the low four bits, which hold the sender: 150 << 4 | 3 is 2403, input
    // 150 from copy 3. Its value equals the cell, so it is dropped.
    group.Host(1).OnRecord({HostWire::WM_PEER_INPUT_CHANGED, 150u << 4 | 3, 1, {}});
    EXPECT_TRUE(group.Entry(1).inputs.empty());
    group.Host(1).OnRecord({HostWire::WM_PEER_INPUT_CHANGED, 150u << 4 | 3, 0, {}});
    EXPECT_EQ(group.Entry(1).inputs, (Inputs{{3, 150, 0}}));
    EXPECT_EQ(group.Image().Input(1, 150), 0);
    // So is a landing button's release (its press always passes: the test below).
    group.Host(1).OnRecord({HostWire::WM_PEER_INPUT_CHANGED, 140u << 4 | 3, 0, {}});
    // Cell 140 is 0 already, so the release adds nothing to the one input logged above.
    EXPECT_EQ(group.Entry(1).inputs.size(), 1u);
}

TEST_F(HostGroup, OutputOutsideTheImageReachesNoBlock) {
    // Each half of a block has 305 cells, 0 to 304, so 400 would run 95 cells past the outputs of
    // block 1.
    group.Host(1).SetOutput(400, 1);  // would be input 95 of block 2
    // By the same count, input 305 would be output 0 of this block, which is checked below.
    group.Host(1).SetInput(305, 1);
    EXPECT_EQ(group.Image().Input(2, 95), 0);
    EXPECT_EQ(group.Image().Output(1, 0), 0);
    EXPECT_EQ(group.Host(1).GetOutput(400), 0);
    EXPECT_TRUE(group.Entry(1).inputs.empty());
}

TEST_F(HostGroup, StartUpInputsEnterTheControllerInTheirOrderAndStayInTheOwnBlock) {
    group.Image().SetInput(2, 276, 7);  // left by an earlier copy 2: not cleared, not set
    group.Host(2).SetInitialInputs();
    // The list is compared in full, so order and repeats count as well as values.
    Inputs expected;
    // Points 1 to 17 come first, in ascending order, all set to 1.
    for (uint32_t point = 1; point <= 17; ++point) expected.push_back({2, point, 1});
    for (const auto& [point, value] : std::vector<std::pair<uint32_t, uint32_t>>{{34, 1},
                                                                                 {277, 0},
                                                                                 {35, 1},
                                                                                 {35, 0},
                                                                                 {36, 1},
                                                                                 {36, 0},
                                                                                 {53, 0},
                                                                                 {274, 1},
                                                                                 {98, 1},
                                                                                 {1, 1},
                                                                                 {245, 1},
                                                                                 {55, 1}}) {
        expected.push_back({2, point, value});
    }
    // Input 1 twice; the locks 35 and 36 follow the chain model at once, which has the travel relay off.
    EXPECT_EQ(group.Entry(2).inputs, expected);
    // The cells hold the last value entered for each point, so 35 and 36 end at 0 although both
    // were first set to 1.
    for (uint32_t point = 1; point <= 17; ++point) EXPECT_EQ(group.Image().Input(2, point), 1) << point;
    for (const uint32_t point : {34, 55, 98, 245, 274}) EXPECT_EQ(group.Image().Input(2, point), 1) << point;
    for (const uint32_t point : {35, 36, 53, 277}) EXPECT_EQ(group.Image().Input(2, point), 0) << point;
    EXPECT_EQ(group.Image().Input(2, 276), 7);
    EXPECT_TRUE(group.Entry(1).inputs.empty());  // nothing is forwarded
    // A forwarded input would reach copy 3 only now, so its log is checked after the delivery.
    group.Deliver();
    EXPECT_TRUE(group.Entry(3).inputs.empty());
}
