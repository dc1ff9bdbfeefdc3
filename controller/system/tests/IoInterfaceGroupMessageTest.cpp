// The group message through IoInterface: which records reach GroupControl, as which peer, and the
// record sent to the group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller/system/IoInterface.h"
#include "controller/system/tests/IoInterfaceQueuedEvents.h"

using Events = std::vector<std::string>;

namespace {

// Tests the group message in both directions. Inbound, receive() injects a record at the host and
// sent() lists the resulting GroupControl events as text; outbound, the host's recorded messages
// are read back. A record holds the sender's number in byte 0 and sixteen status bytes after it,
// which travel on as two events of eight bytes. The own elevator number has to be set first, since
// it decides which peer a sender is.
class IoInterfaceGroupMessageTest : public IoInterfaceFixture {
protected:
    // A record of `sender` with the status bytes 1..16, as the host hands it over.
    Events receive(uint8_t sender) {
        CGroupMessage message{};
        message[0] = sender;
        // Byte i holds 10 + i, so 11 to 18 must turn up in the first event and 19 to 26 in the
        // second; a shifted or swapped byte shows in the text.
        for (uint8_t i = 1; i < message.size(); ++i) message[i] = static_cast<uint8_t>(10 + i);
        host.InjectGroupMessage(message);
        return sent();
    }
};

TEST_F(IoInterfaceGroupMessageTest, PassesOnTheRecordsOfTheTwoPeers) {
    const std::string firstHalf = ",11,12,13,14,15,16,17,18)";
    const std::string secondHalf = ",19,20,21,22,23,24,25,26)";
    // The 2 and 3 in the event names are peer places, not elevator numbers. The peer after the own
    // number, counted round 1, 2, 3, takes place 2 and the one after that place 3: for elevator 3,
    // sender 1 is "Elevator2".
    const auto next = [&](int sender) {
        const std::string s = "(" + std::to_string(sender);
        return Events{"Grp evSetElevator2Mess1" + s + firstHalf, "Grp evSetElevator2_Mess2" + s + secondHalf};
    };
    const auto afterNext = [&](int sender) {
        const std::string s = "(" + std::to_string(sender);
        return Events{"Grp evSetElevator3_Mess1" + s + firstHalf, "Grp evSetElevator3_Mess2" + s + secondHalf};
    };
    struct Row {
        uint8_t own;
        uint8_t sender;
        Events expected;
    };
    // An empty list means that the record is dropped: the own number, sender 4, and anything
    // received while the own number is 4.
    const Row rows[] = {
        {1, 2, next(2)},      {1, 3, afterNext(3)}, {1, 1, {}}, {1, 4, {}},      {2, 3, next(3)},
        {2, 1, afterNext(1)}, {2, 2, {}},           {2, 4, {}}, {3, 1, next(1)}, {3, 2, afterNext(2)},
        {3, 3, {}},           {4, 1, {}},           {4, 2, {}}, {4, 3, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("elevator " + std::to_string(row.own) + " from " + std::to_string(row.sender));
        IoInterface_setElevatorNumber(sys.io, row.own);
        EXPECT_EQ(receive(row.sender), row.expected);
    }
}

TEST_F(IoInterfaceGroupMessageTest, HalfEntriesSendOnlyTheirHalf) {
    const uint8_t bytes[GROUP_MESSAGE_HALF] = {1, 2, 3, 4, 5, 6, 7, 8};
    IoInterface_receiveGroupMessageSecondHalf(sys.io, 2, bytes);
    EXPECT_EQ(sent(), Events{"Grp evSetElevator2_Mess2(2,1,2,3,4,5,6,7,8)"});
    IoInterface_receiveGroupMessageFirstHalf(sys.io, 3, bytes);
    EXPECT_EQ(sent(), Events{"Grp evSetElevator3_Mess1(3,1,2,3,4,5,6,7,8)"});
}

TEST_F(IoInterfaceGroupMessageTest, SendsTheRecordToTheGroup) {
    const uint8_t payload[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    host.ClearRecords();
    IoInterface_sendGroupMessage(sys.io, 1, payload);
    const std::vector<CGroupMessage> messages = host.GroupMessages();
    ASSERT_EQ(messages.size(), 1u);
    // The elevator number goes in front of the payload, which makes 17 bytes.
    EXPECT_EQ(messages[0], (CGroupMessage{1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    // Its own record coming back is not passed on.
    host.DeliverLoopback();
    EXPECT_EQ(sent(), Events{});
}

}  // namespace
