// Settings page 5.7 Drive: the three-level item tree, the drive and parameter stores with their flags, the
// installation-travel speed list, the blocked stop distances, a refused drive value and the out-of-service
// rule.
#include <string>
#include <vector>

#include "controller/menu/tests/SettingsEditorFixture.h"
#include "controller/system/HostServices.h"

namespace {

class DriveSettings : public SettingsEditorTest {
protected:
    void TearDown() override {
        if (saved) HostServices_install(saved);
        SettingsEditorTest::TearDown();
    }
    // From now on the drive answers each write as `write` does.
    void driveWrites(bool (*write)(uint32_t index, float value)) {
        saved = HostServices_installed();
        drive = *saved;
        drive.writeDriveParam = write;
        HostServices_install(&drive);
    }
    // The drive refuses every value from now on.
    void driveRefuses() {
        driveWrites([](uint32_t, float) { return false; });
    }
    // The drive takes the first of every two writes and refuses the second.
    void driveTakesEveryOtherWrite() {
        driveWrites([](uint32_t, float) {
            static int writes = 0;
            return ++writes % 2 == 1;
        });
    }
    const HostServices* saved = nullptr;
    HostServices drive{};
};

TEST_F(DriveSettings, TheTreeIsWalkedDownToAValueAndBackOut) {
    expectSteps(LcdMenu_driveSettingsEditor,
                {
                    {"F", {"Settings       5.7.1", "Drive", "Up params"}},
                    {"O", {"Drive        5.7.1.1", "Up params", "Trv curve"}},
                    {"O", {"Up params  5.7.1.1.1", "Trv curve", "Acceleration"}},
                    {"O", {"Acceleration", "Act=2.50", "New=2.50"}},  // the simulated drive reads 2.5
                    {"U", {nullptr, nullptr, "New=0.10"}},            // above the bound: the lower bound
                    {"EE", {"Up params  5.7.1.1.1", "Trv curve", "Acceleration"}},
                    {"E", {"Drive        5.7.1.1", "Up params", "Trv curve"}},
                    {"E", {"Settings       5.7.1", "Drive", "Up params"}},
                    {"UO", {"Drive", "Relevel", "See 6.1.4.3.2"}},
                    {"DO", {"Drive", "Relevel", "See 6.1.4.3.2"}},
                    {"E", {"Settings       5.7.5", "Drive", "Relevel"}},
                    {"DDDO", {"Drive        5.7.3.1", "Motor parameters", "Longest run time"}},
                });
    keys(LcdMenu_driveSettingsEditor, "EE");
    EXPECT_EQ(doneCount(), 1u);
}

TEST_F(DriveSettings, StoresSetTheFlagOfTheirTarget) {
    storeParam.NEvlUp = 50;
    storeParam.NEvlDw = 25;
    storeParam.spdispup = 0.25f;
    expectSteps(LcdMenu_driveSettingsEditor, {
                                                 {"FOOUO", {"0=No   1=Yes", "Act=0", "New=0"}},
                                                 {"UO", {"0=No   1=Yes", "Act=1", "Value is changed"}},
                                             });
    EXPECT_EQ(storeParam.rgUpSpd, 1);
    EXPECT_EQ(me().paramsChanged, 1);
    EXPECT_EQ(me().driveParamsChanged, 0);
    me().paramsChanged = 0;
    expectSteps(LcdMenu_driveSettingsEditor, {
                                                 {"EEUUO", {"Acceleration", "Act=2.50", "New=2.50"}},
                                                 {"UUO", {"Acceleration", "Act=0.20", "Value is changed"}},
                                             });
    EXPECT_EQ(me().paramsChanged, 0);
    EXPECT_EQ(me().driveParamsChanged, 1);
    // The installation-travel speed up walks its list; a speed off the list goes to its first or last.
    expectSteps(LcdMenu_driveSettingsEditor, {
                                                 {"EEEDO", {"Installation travel", "Act=50", "New=50"}},
                                                 {"U", {nullptr, nullptr, "New=75"}},
                                                 {"UU", {nullptr, nullptr, "New=5"}},
                                                 {"D", {nullptr, nullptr, "New=100"}},
                                                 {"DO", {nullptr, "Act=75", "Value is changed"}},
                                             });
    EXPECT_EQ(storeParam.NEvlUp, 75);
    storeParam.NEvlUp = 30;
    expectSteps(LcdMenu_driveSettingsEditor, {
                                                 {"EEO", {nullptr, "Act=30", "New=30"}},
                                                 {"U", {nullptr, nullptr, "New=5"}},
                                                 {"EEEDO", {"Drive        5.7.2.1", nullptr, nullptr}},
                                                 {"DO", {"Installation travel", "Act=25", "New=25"}},
                                                 {"D", {nullptr, nullptr, "New=100"}},
                                             });
    // The inspection speed goes to the drive twice and leaves the speed settings of the record alone.
    me().paramsChanged = me().driveParamsChanged = 0;
    expectSteps(LcdMenu_driveSettingsEditor, {
                                                 {"EEUUOO", {"Speed", "Act=2.50", "New=2.50"}},
                                                 {"UO", {"Speed", "Act=0.10", "Value is changed"}},
                                             });
    EXPECT_EQ(me().paramsChanged, 1);
    EXPECT_EQ(me().driveParamsChanged, 1);
    EXPECT_EQ(storeParam.spdispup, 0.25f);
    EXPECT_EQ(storeParam.spdispdw, 0.0f);
    keys(LcdMenu_driveSettingsEditor, "EEEEE");
    EXPECT_EQ(doneCount(), 1u);
}

TEST_F(DriveSettings, BlockedDistancesAndRefusedValuesStayAsTheyAre) {
    storeParam.blckDist = 1;
    storeParam.insDstUp = 1.2f;
    expectSteps(LcdMenu_driveSettingsEditor, {
                                                 {"FOUOUO", {"Dist Top floor->stop", "Act=1.20", "New=1.20"}},
                                                 {"U", {nullptr, "Act=1.20", "Value is not changed"}},
                                                 {"D", {nullptr, "Act=1.20", "Value is not changed"}},
                                             });
    storeParam.blckDist = 0;
    expectSteps(LcdMenu_driveSettingsEditor, {
                                                 {"U", {nullptr, nullptr, "New=1.30"}},
                                                 {"O", {nullptr, "Act=1.30", "Value is changed"}},
                                             });
    EXPECT_EQ(storeParam.insDstUp, 1.3f);
    // A value the drive refuses: nothing is stored, no flag is set and the value falls to the minimum.
    driveRefuses();
    me().paramsChanged = me().driveParamsChanged = 0;
    expectSteps(LcdMenu_driveSettingsEditor, {
                                                 {"EEEEDDDO", {"Servo frequency", "Act=60", "New=60"}},
                                                 {"UO", {"Servo frequency", "Act=60", "Value isn't accepted"}},
                                                 {"U", {nullptr, nullptr, "New=55"}},
                                             });
    EXPECT_EQ(me().driveParamsChanged, 0);
    keys(LcdMenu_driveSettingsEditor, "EEE");
    EXPECT_EQ(doneCount(), 1u);
}

// The block holds the top stop distance only: the one at the lowest floor is set as usual.
TEST_F(DriveSettings, TheBlockLeavesTheLowStopDistanceFree) {
    storeParam.blckDist = 1;
    storeParam.insDstDw = 1.2f;
    expectSteps(LcdMenu_driveSettingsEditor, {
                                                 {"FDOUOUO", {"Dist Low floor->stop", "Act=1.20", "New=1.20"}},
                                                 {"U", {nullptr, "Act=1.20", "New=1.30"}},
                                                 {"O", {nullptr, "Act=1.30", "Value is changed"}},
                                             });
    EXPECT_EQ(storeParam.insDstDw, 1.3f);
    storeParam.blckDist = 0;
    keys(LcdMenu_driveSettingsEditor, "EEEEE");
    EXPECT_EQ(doneCount(), 1u);
}

// The inspection speed's second write is the drive's: when only the first is taken, only the parameters
// count as changed.
TEST_F(DriveSettings, AnInspectionSpeedWhoseSecondWriteIsRefusedLeavesTheDriveUnchanged) {
    driveTakesEveryOtherWrite();
    me().paramsChanged = me().driveParamsChanged = 0;
    expectSteps(LcdMenu_driveSettingsEditor, {
                                                 {"FOUOO", {"Speed", "Act=2.50", "New=2.50"}},
                                                 {"UO", {"Speed", "Act=0.10", "Value is changed"}},
                                             });
    EXPECT_EQ(me().paramsChanged, 1);
    EXPECT_EQ(me().driveParamsChanged, 0);
    keys(LcdMenu_driveSettingsEditor, "EEEEE");
    EXPECT_EQ(doneCount(), 1u);
}

TEST_F(DriveSettings, TheElevatorIsOutOfServiceUntilTheEditorIsLeft) {
    keys(LcdMenu_driveSettingsEditor, "F");
    EXPECT_EQ(actualError, ERR_SP);
    EXPECT_EQ(group.ids, std::vector<int16_t>{evElevatorDisable_id});
    keys(LcdMenu_driveSettingsEditor, "OE");
    EXPECT_EQ(actualError, ERR_SP);
    keys(LcdMenu_driveSettingsEditor, "E");
    EXPECT_EQ(actualError, ERR_NONE);
    EXPECT_EQ(doneCount(), 1u);
}

}  // namespace
