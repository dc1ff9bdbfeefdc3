// Where the host's problems go: one clear line each. By default the program's log on standard error;
// tests collect the lines instead.
#pragma once

#include <functional>
#include <string>

using CReport = std::function<void(const std::string& text)>;

// The program's log (HostLog).
CReport LogReport();
