// vellomarin-gui: one elevator of a group of up to four on this machine.
#include <QApplication>

#include "host/app/GuiApp.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(CGuiApp::kTitle);
    CGuiApp app;
    return app.InitInstance();
}
