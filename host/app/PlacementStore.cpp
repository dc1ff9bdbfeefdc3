#include "host/app/PlacementStore.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QStringList>
#include <QWidget>
#include <utility>

#include "host/core/HostCore.h"
#include "host/core/WindowPlacement.h"

namespace {

CScreenRect ScreenRect(const QRect& rect) {
    return {rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height()};
}

std::vector<CScreenRect> Screens() {
    std::vector<CScreenRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) screens.push_back(ScreenRect(screen->geometry()));
    return screens;
}

// Qt reads an unquoted value with commas as a list.
QString IniText(const QVariant& value) {
    return value.typeId() == QMetaType::QStringList ? value.toStringList().join(',') : value.toString();
}

// A value as a message shows it: no longer than a placement can be.
QString Shown(const QString& value) {
    constexpr auto kShown = static_cast<qsizetype>(WindowPlacement::kMaxValueLength);
    return value.size() > kShown ? value.left(kShown) + "..." : value;
}

void Apply(QWidget& window, const CWindowPlacement& placement) {
    const CScreenRect& r = placement.normal;
    window.setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
    switch (placement.Mode()) {
    case ShowMode::Hidden:
        window.hide();
        break;
    case ShowMode::Normal:
        window.showNormal();
        break;
    case ShowMode::Minimized:
        if (placement.RestoresMaximized()) {
            window.setWindowState(Qt::WindowMinimized | Qt::WindowMaximized);
            window.show();
        } else {
            window.showMinimized();
        }
        break;
    case ShowMode::Maximized:
        window.showMaximized();
        break;
    }
}

// A window that was neither shown nor moved stands at (0, 0) only until it is shown: a new dialog opens centred
// on its screen. It is kept where it will open, not over the screen's corner (and the main window's tool bar).
bool NeverPlaced(const QWidget& window) {
    return !window.testAttribute(Qt::WA_Moved) && !window.testAttribute(Qt::WA_WState_Created);
}

CWindowPlacement Capture(const QWidget& window) {
    // The normal rectangle of a minimised or maximised window is the one it comes back to.
    const bool special = window.isMinimized() || window.isMaximized() || window.isFullScreen();
    CScreenRect normal = ScreenRect(special ? window.normalGeometry() : window.geometry());
    if (const QScreen* screen = window.screen(); screen != nullptr && NeverPlaced(window)) {
        normal = WindowPlacement::CentredOn(ScreenRect(screen->availableGeometry()), window.width(), window.height());
    }
    return CWindowPlacement::Capture(normal, window.isVisible(), window.isMinimized(), window.isMaximized());
}

}  // namespace

CPlacementStore::CPlacementStore(ReportFn report)
    : m_ini(FilePath(), QSettings::IniFormat), m_report(std::move(report)) {}

QString CPlacementStore::FilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/" + WindowPlacement::kIniFile;
}

void CPlacementStore::Report(const QString& text) const {
    HostLog(text.toStdString());
    if (m_report) {
        m_report(text);
    } else {
        QMessageBox::warning(nullptr, QCoreApplication::applicationName(), text);
    }
}

QString CPlacementStore::Where(const char* section, const char* key) const {
    return QString("%1, [%2] %3").arg(WindowPlacement::kIniFile, section, key);
}

void CPlacementStore::LoadPlacement(const char* section, const char* key, QWidget& window) {
    const QString value = IniText(m_ini.value(QString("%1/%2").arg(section, key)));
    if (value.isEmpty()) return;
    std::string problem;
    const auto placement = WindowPlacement::Parse(value.toStdString(), problem);
    if (!placement) {
        Report(QString("%1=\"%2\" is not a window placement (%3): the window keeps its place")
                   .arg(Where(section, key), Shown(value), QString::fromStdString(problem)));
        return;
    }
    if (!WindowPlacement::IsOnScreen(placement->normal, Screens())) {
        HostLog(
            QString("%1 would put the window off every screen: not applied").arg(Where(section, key)).toStdString());
        return;
    }
    Apply(window, *placement);
}

void CPlacementStore::SavePlacement(const char* section, const char* key, const QWidget& window) {
    m_ini.setValue(QString("%1/%2").arg(section, key),
                   QString::fromStdString(WindowPlacement::Format(Capture(window))));
}

void CPlacementStore::Sync() {
    m_ini.sync();
    if (m_ini.status() != QSettings::NoError) {
        Report(QString("%1 cannot be written: the window placements are not saved").arg(m_ini.fileName()));
    }
}

void CPlacementStore::LoadAll(const std::vector<CPlacedWindow>& windows) {
    if (m_ini.status() != QSettings::NoError) {
        Report(QString("%1 cannot be read as an ini file: the windows keep their places").arg(m_ini.fileName()));
        return;
    }
    for (const CPlacedWindow& placed : windows) LoadPlacement(WindowPlacement::kSection, placed.key, *placed.window);
}

void CPlacementStore::SaveAll(const std::vector<CPlacedWindow>& windows) {
    for (const CPlacedWindow& placed : windows) SavePlacement(WindowPlacement::kSection, placed.key, *placed.window);
    Sync();
}
