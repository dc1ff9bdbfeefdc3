// A started system whose Supervision tests work on: the error records start empty, the controller clock
// stands still, and the current-error globals are "none" before and after every test.
#pragma once

#include <cstdint>
#include <vector>

#include "controller/supervision/Supervision.h"
#include "testsupport/SystemFixture.h"

// An event waiting in the main task's queue.
struct QueuedEvent {
    int16_t id;
    const RiCEvent* event;
};

class SupervisionFixture : public SystemFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The events queued for Supervision, oldest first.
    std::vector<QueuedEvent> queuedForSupervision() const;

    Supervision* sup = nullptr;
    LcdMenu* menu = nullptr;
};

// A started system in which nothing keeps the elevator from normal service: the drive ready in normal mode,
// the safety contacts closed, no temperature or load contact active, normal travel released, the car node
// answering and no anti-creep device.
class ReadySupervisionFixture : public SupervisionFixture {
protected:
    void SetUp() override;
};

// Empties the logs and counters, resets the recent counts, the flags and their cursors, and sets every
// current-error global to none.
void resetErrorRecords(Supervision* sup);
