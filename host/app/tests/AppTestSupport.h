// What the window tests share: one application on the offscreen platform, and a window attached to a
// host whose controller entry only records.
#pragma once

#include <QApplication>
#include <memory>

#include "host/app/GuiDlg.h"
#include "host/core/HostCore.h"
#include "host/core/tests/FakeEntry.h"

QApplication& TestApplication();
// Runs the window's queued changes.
void ProcessEvents();

class CWindowFixture {
public:
    CWindowFixture();
    ~CWindowFixture();

    CFakeEntry entry;
    std::unique_ptr<CSharedIoImage> image;
    std::unique_ptr<CGuiDlg> dlg;
    std::unique_ptr<CHostCore> host;
};
