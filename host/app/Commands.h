// The main window's command numbers.
#pragma once

namespace Command {
constexpr int kCancel = 2;     // also the Escape key
constexpr int kSysAbout = 16;  // the About entry of the window menu
constexpr int kExit = 32771;
constexpr int kShowIo = 32772;
constexpr int kShowDebug = 32773;
constexpr int kShowRh = 32776;
constexpr int kShowIh = 32778;
constexpr int kShowSettings = 32779;
constexpr int kAbout = 32780;
constexpr int kLoadSetup = 32781;

// The tool bar in its order; 0 is a separator.
constexpr int kToolBar[] = {kExit,         0, kLoadSetup, 0,       kShowIo, kShowDebug, 0,
                            kShowSettings, 0, kShowRh,    kShowIh, 0,       kAbout};
}  // namespace Command
