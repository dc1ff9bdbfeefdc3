// A scan of many input-function answers that writes no parameter record meanwhile (an operating-mode
// evaluation, the supervision's periodic check, the alarm test of the notices).
#pragma once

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

}  // namespace controller::io
