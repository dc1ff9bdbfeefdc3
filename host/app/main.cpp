// vellomarin-gui: one elevator of a group of up to four on this machine.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <xcb/xcb.h>

#include "host/app/GuiApp.h"

namespace {

constexpr int kNoDisplayExit = 2;
constexpr const char* kNoDisplay =
    "vellomarin-gui: this program opens windows and needs a desktop or a virtual display, and it cannot reach "
    "one%s. Start it from a desktop session, or under a virtual X server, for example: xvfb-run -a %s\n";

[[noreturn]] void NoDisplay(const char* program, const char* why) {
    std::fprintf(stderr, kNoDisplay, why, program);
    std::fflush(stderr);
    std::_Exit(kNoDisplayExit);
}

bool IsSet(const char* variable) { return !qEnvironmentVariableIsEmpty(variable); }

// The platform Qt is asked for needs a display that the environment does not name. Platforms that need
// none (offscreen, for tests) pass.
bool DisplayMissing() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("xcb")) return !IsSet("DISPLAY");
    if (platform.startsWith("wayland")) return !IsSet("WAYLAND_DISPLAY");
    return platform.isEmpty() && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY");
}

// The connection of the display check, held until the application has made its own: an X server whose only
// client leaves resets, and a copy that starts meanwhile (or the application's own connection) finds no
// server. Copies started at once on a virtual display with no other client would fail so.
class CDisplayCheck {
public:
    CDisplayCheck() {
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        const bool x = platform.startsWith("xcb") || (platform.isEmpty() && !IsSet("WAYLAND_DISPLAY"));
        if (x && IsSet("DISPLAY")) m_connection = xcb_connect(nullptr, nullptr);
    }
    ~CDisplayCheck() { Close(); }
    CDisplayCheck(const CDisplayCheck&) = delete;
    CDisplayCheck& operator=(const CDisplayCheck&) = delete;

    // The X server the platform will use does not answer. Qt would say so in lines of its own before it
    // ends; asked first, the program's message is the only one.
    bool Unreachable() const { return m_connection != nullptr && xcb_connection_has_error(m_connection) != 0; }
    void Close() {
        if (m_connection != nullptr) xcb_disconnect(m_connection);
        m_connection = nullptr;
    }

private:
    xcb_connection_t* m_connection = nullptr;
};

const char* g_program = "vellomarin-gui";

// A display that is named but cannot be reached ends Qt's start with a fatal message and an abort: say
// plainly what is missing, and end without a core dump.
void OnStartMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    if (type == QtFatalMsg) NoDisplay(g_program, " (the window system did not answer)");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 0) g_program = argv[0];
    if (DisplayMissing()) NoDisplay(g_program, " (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    CDisplayCheck display;
    if (display.Unreachable()) {
        const std::string why =
            " (no X server answers at DISPLAY=" + qEnvironmentVariable("DISPLAY").toStdString() + ")";
        NoDisplay(g_program, why.c_str());
    }
    const QtMessageHandler previous = qInstallMessageHandler(OnStartMessage);
    QApplication application(argc, argv);
    display.Close();
    qInstallMessageHandler(previous);
    QApplication::setApplicationName(CGuiApp::kTitle);
    CGuiApp app;
    app.InitInstance();
}
