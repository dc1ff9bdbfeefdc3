// The node pulse of the running node supervision: every second it writes each floor node's answer (1 for a
// node in the floor table), skipping an answer input that holds its value already only while such a rewrite
// reaches nothing. The tests change what the pulse relies on between pulses: the inputs and the slots.
#include <gtest/gtest.h>

#include <cstdint>

#include "controller/car/GroupControl.h"
#include "controller/car/GroupControlStates.h"
#include "controller/supervision/ErrorCatalogue.h"
#include "controller/supervision/tests/SupervisionFixture.h"
#include "controller/system/IoFunctions.h"
#include "controller/system/IoInterface.h"
#include "controller/system/IoPoints.h"
#include "controller/system/params/ParameterRecords.h"

namespace {

constexpr uint32_t ANSWER_BASE = 181;  // + node 1..16
constexpr int32_t FIRST_ANSWER = ANSWER_BASE + 1;
constexpr int32_t LAST_ANSWER = ANSWER_BASE + 16;
constexpr int PULSE_TICKS = 10;      // one running period and one pulse, 100 ms each tick
constexpr uint32_t IMPULSE_OFF = 2;  // the input type whose latch a 1 flips

class NodePulseTest : public ReadySupervisionFixture {
protected:
    void SetUp() override {
        ReadySupervisionFixture::SetUp();
        ASSERT_GE(fw.ticksUntil([this] { return Supervision_isInNodeCommRunning(sup); }, 600), 0)
            << "the node supervision never ran";
    }
};

TEST_F(NodePulseTest, AnAnswerChangedBehindThePulseIsWrittenBack) {
    struct Case {
        const char* name;
        int node;
        int8_t order;     // the node's place in the floor table, below 1 for none
        int32_t changed;  // what the input is set to between pulses
        int32_t answer;
    };
    constexpr Case CASES[] = {
        {"a node in the table set silent", 2, 1, 0, 1},
        {"a node outside the table set answering", 5, 0, 1, 0},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        storeParam.floorNodeTable[c.node].flrOrdr = c.order;
        fw.tick(PULSE_TICKS);
        const uint32_t point = ANSWER_BASE + static_cast<uint32_t>(c.node);
        EXPECT_EQ(host.Input(point), c.answer);
        host.SetInput(point, c.changed);
        fw.tick(PULSE_TICKS);
        EXPECT_EQ(host.Input(point), c.answer);
    }
}

TEST_F(NodePulseTest, AnImpulseSlotOnAnAnswerFlipsItsLatchAtEveryPulse) {
    // Slot 0 on node 9's answer, which stays 1: each pulse's write of the held 1 is a press.
    storeParam.floorNodeTable[9].flrOrdr = 1;
    fw.tick(PULSE_TICKS);
    storeParam3.StdInp[0] = ANSWER_BASE + 9;
    storeParam3.ExInp[0] = 0;  // no function
    storeParam3.ExInpSt[0] = IMPULSE_OFF;
    uint32_t latch = storeParam3.ExInpSt[0];
    for (int pulse = 1; pulse <= 3; ++pulse) {
        SCOPED_TRACE(pulse);
        fw.tick(PULSE_TICKS);
        EXPECT_EQ(host.Input(ANSWER_BASE + 9), 1);
        EXPECT_NE(storeParam3.ExInpSt[0], latch);
        latch = storeParam3.ExInpSt[0];
    }
}

class InertRewriteTest : public SupervisionFixture {};

TEST_F(InertRewriteTest, ARewriteIsInertOnlyWhereNothingReadsThePoint) {
    struct Case {
        const char* name;
        int32_t first, last;
        void (*slots)();  // the slot assignment written first
        bool inert;
    };
    const Case cases[] = {
        {"the floor node answers", FIRST_ANSWER, LAST_ANSWER, [] {}, true},
        {"a safety contact", 10, 10, [] {}, false},
        {"a point with a dispatch row", 56, 56, [] {}, false},
        {"a board word", IN_MOTOR_TEMP, IN_MOTOR_TEMP, [] {}, false},
        {"no point", 0, 0, [] {}, false},
        {"a slot's terminal among them", FIRST_ANSWER, LAST_ANSWER, [] { storeParam3.StdInp[3] = FIRST_ANSWER + 8; },
         false},
        {"a slot carrying one of them", FIRST_ANSWER, LAST_ANSWER,
         [] {
             storeParam3.StdInp[0] = 260;
             storeParam3.ExInp[0] = INFN_STANDARD_INPUT + LAST_ANSWER;
         },
         false},
        {"a slot elsewhere", FIRST_ANSWER, LAST_ANSWER,
         [] {
             storeParam3.StdInp[0] = 260;
             storeParam3.ExInp[0] = INFN_STANDARD_INPUT + 56;
         },
         true},
    };
    const StoreParam3 saved = storeParam3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.slots();
        EXPECT_EQ(IoInterface_areRewritesInert(c.first, c.last), c.inert);
        storeParam3 = saved;
    }
}

}  // namespace

// While the group link is in its failure, the floor-node error shows the failure by the link's progress; with
// no link word above 0 it shows "No Group com." (the group link registers nothing for that state).
TEST_F(NodePulseTest, AGroupFailureShowsTheErrorOfTheLinkProgress) {
    struct Case {
        int32_t link;
        ErrorNumber shown;
    };
    constexpr Case CASES[] = {{0, ERR_Z10}, {1, ERR_Z11}, {2, ERR_Z12}, {3, ERR_Z10}};
    GroupControl* group = sup->itsGroupControl;
    group->linkStatus_subState = GroupControl_GroupFailure;
    group->elevator3Link = 0;
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.link);
        group->elevator2Link = c.link;
        fw.tick(PULSE_TICKS);
        EXPECT_EQ(sup->pendingErrors[PENDING_FLOOR_NODE], c.shown);
    }
}
