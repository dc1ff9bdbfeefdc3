// The car lines of a standing and of a travelling car are kept between their redraws: a changed input must show
// at the next redraw exactly as lines built afresh show it.
#include <cstddef>
#include <string>

#include "controller/car/CarState.h"
#include "controller/menu/LcdMenuStates.h"
#include "controller/menu/tests/MenuSystemFixture.h"
#include "controller/system/ElevatorSystem.h"
#include "controller/system/events/Events.h"
#include "framework/RiCEvent.h"

namespace {

class KeptCarLine : public MenuSystemTest {
protected:
    // Rows 3 and 4 redrawn at once, without the simulation moving anything meanwhile.
    std::string redrawn() {
        LcdMenu_dispatchEvent(&menu(), evTravelStatusChanged_id);
        return row(3) + "|" + row(4);
    }
    // The same redraw with the kept lines forgotten.
    std::string builtAfresh() {
        menu().standstillLine.built = false;
        menu().travelLine.built = false;
        return redrawn();
    }

    struct Case {
        const char* name;
        void (*change)(ElevatorSystem& system);
    };
    // Each change shows at the next redraw, as lines built afresh show it.
    template <size_t N>
    void expectEachChangeShown(const Case (&cases)[N]) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const std::string before = redrawn();
            ASSERT_EQ(redrawn(), before);
            c.change(*sys.system);
            const std::string after = redrawn();
            EXPECT_NE(after, before);
            EXPECT_EQ(builtAfresh(), after);
        }
    }
};

TEST_F(KeptCarLine, EveryInputChangedBehindItShowsAtTheNextRedraw) {
    const Case cases[] = {
        {"floor", [](ElevatorSystem&) { carFloor = static_cast<int8_t>(carFloor + 1); }},
        {"zone", [](ElevatorSystem&) { carZone = carZone == CAR_ZONE_OVER ? CAR_ZONE_UNDER : CAR_ZONE_OVER; }},
        {"target", [](ElevatorSystem& s) { s.elevatorControl.setFloor = 2; }},
        {"door opens", [](ElevatorSystem& s) { s.elevatorControl.doorStatusR = DOOR_STATUS_OPEN; }},
        {"second door closing", [](ElevatorSystem& s) { s.elevatorControl.doorStatusL = DOOR_STATUS_CLOSE_RELAY; }},
        {"order kind", [](ElevatorSystem& s) { s.elevatorControl.travelReason = TRAVEL_REASON_CAR_CALL; }},
        // outside the zones the distance is not reset from the zone: a zero that changes its sign shows
        {"distance outside the zones",
         [](ElevatorSystem&) {
             carZone = CAR_ZONE_COUNT;
             floorDistance = 0.0f;
         }},
        {"negative zero distance", [](ElevatorSystem&) { floorDistance = -0.0f; }},
    };
    passWelcome();
    expectEachChangeShown(cases);
}

// The same for a travelling car: the line of the redraw each half second.
TEST_F(KeptCarLine, EveryInputOfATravelChangedBehindItShowsAtTheNextRedraw) {
    const Case cases[] = {
        {"speed", [](ElevatorSystem&) { carSpeed += 0.25f; }},
        {"direction", [](ElevatorSystem&) { carDirection = CAR_DIRECTION_DOWN; }},
        {"floor", [](ElevatorSystem&) { carFloor = static_cast<int8_t>(carFloor + 1); }},
        {"zone", [](ElevatorSystem&) { carZone = carZone == CAR_ZONE_OVER ? CAR_ZONE_UNDER : CAR_ZONE_OVER; }},
        {"target", [](ElevatorSystem& s) { s.elevatorControl.setFloor = 3; }},
        {"order kind", [](ElevatorSystem& s) { s.elevatorControl.travelReason = TRAVEL_REASON_LANDING_CALL; }},
    };
    passWelcome();
    carDirection = CAR_DIRECTION_UP;
    carSpeed = 0.5f;
    LcdMenu_dispatchEvent(&menu(), RiC_NULL_EVENT_ID);
    ASSERT_EQ(menu().carLinesRegion_active, LcdMenu_CarTravelling);
    expectEachChangeShown(cases);
}

}  // namespace
