// The fixture of the command and commissioning pages: a started system past its welcome screen, the keys
// pressed by hand, the parts the pages send to replaceable by recording spies, and the drive's answers set by
// the test.
#pragma once

#include <string>
#include <vector>

#include "controller/car/CarState.h"
#include "controller/car/ElevatorControl.h"
#include "controller/car/GroupControl.h"
#include "controller/menu/tests/MenuSystemFixture.h"
#include "controller/supervision/Battery.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/HostServices.h"

class MenuProcedureTest : public MenuSystemTest {
protected:
    void SetUp() override {
        MenuSystemTest::SetUp();
        previousServices = HostServices_installed();
        services = *previousServices;
        services.readDriveFloat = [](uint32_t) { return driveFloat; };
        services.writeFloorAdjust = [](int32_t floor, int32_t mm) {
            floorAdjusts.push_back({floor, mm});
            return floorAdjustAccepted;
        };
        HostServices_install(&services);
        driveFloat = 2.5f;
        floorAdjustAccepted = true;
        floorAdjusts.clear();
        passWelcome();
    }
    void TearDown() override {
        LcdMenu_storeElevatorControl(&menu(), &sys.system->elevatorControl);
        LcdMenu_storeSupervision(&menu(), &sys.system->supervision);
        LcdMenu_storeGroupControl(&menu(), &sys.system->groupControl);
        LcdMenu_storeBattery(&menu(), &sys.system->battery);
        HostServices_install(previousServices);
    }

    // The menu sends to spies in place of the parts.
    void spyOnCar() { LcdMenu_storeElevatorControl(&menu(), &car.object); }
    void spyOnGroup() { LcdMenu_storeGroupControl(&menu(), &group.object); }
    // The supervision spy is a copy of the real one (its values and links) that records what it is sent.
    void spyOnSupervision() {
        const RiCReactive header = supervision.object.ric_reactive;
        supervision.object = sys.system->supervision;
        supervision.object.ric_reactive = header;
        supervision.object.inspTravelMode = 4;
        LcdMenu_storeSupervision(&menu(), &supervision.object);
    }
    void spyOnBattery() { LcdMenu_storeBattery(&menu(), &battery.object); }

    // The car node answers (or not): Supervision's node poll reports it within a second or so.
    void setCarNode(int32_t answering) {
        host.SetInput(IN_CAR_NODE_ACTIVE, answering);
        ASSERT_GE(fw.ticksUntil([&] { return carNodeActive == static_cast<uint32_t>(answering); }, 30), 0);
    }
    // An event to the menu as another part would send it.
    void toMenu(void* event) {
        {
            const CEntryLock lock(sys.entry);
            controller::send(&menu(), event);
        }
        fw.runUntilIdle();
    }
    // The travel-key signals the supervision spy received: {point, value}.
    std::vector<std::vector<int32_t>> keySignals() {
        std::vector<std::vector<int32_t>> result;
        for (const auto& r : supervision.received) {
            if (r.id == evInputSignal_id) result.push_back({r.first, r.second});
        }
        return result;
    }
    // The drive unit's operating mode (3 normal) and ready flag.
    void setDrive(int32_t mode, int32_t ready) {
        sys.system->carSimulator.mode = mode;
        sys.system->carSimulator.ready = ready;
    }
    // Presses the keys one at a time: O OK, U Up, D Down, E ESC.
    void keys(const std::string& sequence) {
        for (char key : sequence) {
            if (key == 'O') tap(IN_KEY_OK);
            if (key == 'U') tap(IN_KEY_UP);
            if (key == 'D') tap(IN_KEY_DOWN);
            if (key == 'E') tap(IN_KEY_ESC);
        }
    }
    // ESC until row 1 reads `heading` (at most four presses).
    void escapeTo(const std::string& heading) {
        for (int i = 0; i < 4 && trimmed(row(1)) != heading; ++i) keys("E");
    }
    // Rows 1 to 3 as one text, trailing blanks cut per row.
    std::string rows() { return trimmed(trimmed(row(1)) + " | " + trimmed(row(2)) + " | " + trimmed(row(3))); }
    static std::string trimmed(std::string text) {
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
    int32_t pageWord(int word) { return menu().MenuPageRegion_pageWords[word]; }

    static inline float driveFloat = 2.5f;
    static inline bool floorAdjustAccepted = true;
    static inline std::vector<std::pair<int32_t, int32_t>> floorAdjusts;

    EventSpy<ElevatorControl> car{fw.mainTask()};
    EventSpy<GroupControl> group{fw.mainTask()};
    EventSpy<Supervision> supervision{fw.mainTask()};
    EventSpy<Battery> battery{fw.mainTask()};

private:
    const HostServices* previousServices = nullptr;
    HostServices services{};
};

// Keys from the operating screen to the pages of the Commands and Commissioning menus (logged in).
inline constexpr const char* TO_COMMANDS = "ODO";        // page 2.1
inline constexpr const char* TO_COMMISSIONING = "ODDO";  // page 4.1
