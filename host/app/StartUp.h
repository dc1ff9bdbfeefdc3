// The start-up steps of a copy that follow the controller's start, on the window's thread: the window
// placements from the ini file, the handle panels beside the main window, and the initial inputs.
#pragma once

#include <QStringList>
#include <vector>

#include "host/app/PlacementStore.h"

class CGuiDlg;
class CHostCore;

// The windows whose placements the ini file keeps, in their order.
std::vector<CPlacedWindow> PlacedWindows(CGuiDlg& dlg);

// Runs the steps and returns what the ini file could not apply, to be reported once the copy runs
// (CGuiDlg::ReportProblems): a message box here would hold the start-up while the controller sees none of
// its initial inputs (a power failure and an open safety chain, as far as it can tell).
QStringList FinishStartUp(CGuiDlg& dlg, CHostCore& host);
