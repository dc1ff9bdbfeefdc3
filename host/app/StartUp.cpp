#include "host/app/StartUp.h"

#include "host/app/GuiDlg.h"
#include "host/core/HostCore.h"
#include "host/core/WindowPlacement.h"

std::vector<CPlacedWindow> PlacedWindows(CGuiDlg& dlg) {
    return {{WindowPlacement::kMainKey, &dlg},
            {WindowPlacement::kDebugKey, &dlg.DebugDlg()},
            {WindowPlacement::kIoKey, &dlg.IoDlg()}};
}

QStringList FinishStartUp(CGuiDlg& dlg, CHostCore& host) {
    QStringList problems;
    CPlacementStore([&problems](const QString& text) { problems << text; }).LoadAll(PlacedWindows(dlg));
    // Beside the main window where it now stands, restored or centred, in the terms of its placement.
    const QPoint main = dlg.geometry().topLeft();
    dlg.RhDlg().PlaceBeside(main);
    dlg.IhDlg().PlaceBeside(main);
    host.SetInitialInputs();
    return problems;
}
