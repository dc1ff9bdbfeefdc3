// A scan of many input-function answers that writes no parameter record meanwhile (an operating-mode
// evaluation, the supervision's periodic check, the alarm test of the notices).
#pragma once

#include <cstdint>

namespace controller::io {

// While one lives, the answers of the input functions share one look at the assignment (checked against the
// index once) and one imposing of the simulated installation. Scans may nest.
class InputFunctionScan {
public:
    InputFunctionScan();
    ~InputFunctionScan();
    InputFunctionScan(const InputFunctionScan&) = delete;
    InputFunctionScan& operator=(const InputFunctionScan&) = delete;
};

namespace detail {
extern uint64_t openScanNumber;  // kept by InputFunctionScan
}

// The number of the open outermost scan, 1 for the first; 0 while none is open. What is checked once per scan
// keeps the number it was checked in.
inline uint64_t openScanNumber() { return detail::openScanNumber; }

}  // namespace controller::io
