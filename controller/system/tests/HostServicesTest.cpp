// The controller's host services as an installed table: a whole controller on a recorder table (this test
// program links no host code), missing entries, and the nesting guard of the services that re-enter.
#include "controller/system/HostServices.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "controller/system/ElevatorSystem.h"
#include "testsupport/ManualFramework.h"

namespace {

// What the controller asked of its host.
struct CRecorder {
    std::vector<std::pair<uint32_t, int32_t>> outputs;
    std::vector<std::string> displayRows;
    std::vector<std::string> debugLines;
    int setInputs = 0;
    int deepest = 0;  // nesting seen by setInput
    int reenter = 0;  // setInput calls GuiSetInput again until this depth
};

CRecorder* g_recorder = nullptr;
int g_depth = 0;

const HostServices kRecorderServices = {
    .setInput =
        [](uint32_t point, int32_t value) {
            ++g_recorder->setInputs;
            ++g_depth;
            g_recorder->deepest = std::max(g_recorder->deepest, g_depth);
            if (g_depth < g_recorder->reenter) GuiSetInput(point + 1, value);
            --g_depth;
        },
    .getInput = [](uint32_t point) { return static_cast<int32_t>(point); },
    .setOutput = [](uint32_t point, int32_t value) { g_recorder->outputs.emplace_back(point, value); },
    .displayText =
        [](uint8_t row, uint8_t column, const char* text) {
            g_recorder->displayRows.push_back(std::to_string(row) + "," + std::to_string(column) + ":" + text);
        },
    .debugLog = [](const char* text) { g_recorder->debugLines.emplace_back(text); },
    .readDriveLong = [](uint32_t index) { return static_cast<int32_t>(index) * 2; },
};

class HostServicesTable : public ::testing::Test {
protected:
    void SetUp() override {
        g_recorder = &recorder;
        HostServices_install(&kRecorderServices);
    }
    void TearDown() override {
        HostServices_install(nullptr);
        g_recorder = nullptr;
    }

    CRecorder recorder;
};

}  // namespace

TEST_F(HostServicesTable, AControllerRunsOnARecorderTable) {
    ManualFramework fw;
    ElevatorSystem* system = ElevatorSystem_create(fw.mainTask());
    ASSERT_NE(system, nullptr);
    ElevatorSystem_startBehavior(system);
    fw.tick(20);
    ElevatorSystem_destroy(system);
    // The display's first lines and the start-up outputs reached the recorder.
    EXPECT_FALSE(recorder.displayRows.empty());
    EXPECT_FALSE(recorder.outputs.empty());
}

TEST_F(HostServicesTable, MissingEntriesAndAMissingTableAnswerNeutrally) {
    EXPECT_EQ(GuiGetInput(7), 7);
    EXPECT_EQ(PlatformReadDriveLong(33), 66);
    // Entries the recorder leaves null.
    EXPECT_EQ(GuiGetOutput(7), 0);
    EXPECT_EQ(GuiGetPeerInput(2, 7), 0);
    EXPECT_FALSE(PlatformWriteDriveParam(1, 1.0f));
    EXPECT_FLOAT_EQ(PlatformReadDriveFloat(1), 0.0f);
    GuiSetStatus(1, 3, 1);
    EXPECT_FALSE(GuiSendAlarmRecord(nullptr));
    GuiBroadcastGroupMessage(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    HostServices_install(nullptr);
    GuiSetOutput(1, 1);
    GuiDebugLog("lost");
    EXPECT_EQ(GuiGetInput(7), 0);
    EXPECT_EQ(PlatformReadDriveLong(33), 0);
    EXPECT_TRUE(recorder.outputs.empty());
    EXPECT_TRUE(recorder.debugLines.empty());
}

TEST_F(HostServicesTable, NestedCallsBackIntoTheHostAreBounded) {
    // The safety chain's nine nested calls pass.
    recorder.reenter = 9;
    GuiSetInput(1, 1);
    EXPECT_EQ(recorder.deepest, 9);
    EXPECT_TRUE(recorder.debugLines.empty());

    // A loop that never ends by itself is refused beyond the bound, with one trace line.
    recorder = {};
    recorder.reenter = 1000;
    GuiSetInput(1, 1);
    EXPECT_EQ(recorder.deepest, kHostServicesMaxNesting);
    ASSERT_EQ(recorder.debugLines.size(), 1u);
    EXPECT_EQ(recorder.debugLines[0],
              "GuiSetInput(33, 1) refused: host calls nested deeper than " + std::to_string(kHostServicesMaxNesting));

    // The count is back at zero: the next call goes through.
    recorder = {};
    GuiSetInput(1, 1);
    EXPECT_EQ(recorder.setInputs, 1);
}
