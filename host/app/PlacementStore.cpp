/*
 * Carries window geometry between widgets and an ini file held by QSettings. Loading runs from the
 * stored text through a parse and a check against the present screens to the widget, and stops
 * before the widget is touched if either fails. Saving captures the widget, formats it and hands
 * the text to QSettings, with a copy in m_saved. Sync then forces the write and may compare the
 * file with that copy, so it has to come after the saves.
 */
#include "host/app/PlacementStore.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>
#include <utility>

#include "host/app/IniFile.h"
#include "host/core/HostCore.h"
#include "host/core/WindowPlacement.h"

namespace {

CScreenRect ScreenRect(const QRect& rect) {
    // Right and bottom are exclusive edges: x 100 and width 300 give 400, where QRect::right()
    // would give 399. Apply subtracts them again and gets the same width back.
    return {rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height()};
}

std::vector<CScreenRect> Screens() {
    std::vector<CScreenRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) screens.push_back(ScreenRect(screen->geometry()));
    return screens;
}

// A value as a message shows it: no longer than a placement can be.
QString Shown(const QString& value) {
    constexpr auto kShown = static_cast<qsizetype>(WindowPlacement::kMaxValueLength);
    return value.size() > kShown ? value.left(kShown) + "..." : value;
}

void Apply(QWidget& window, const CWindowPlacement& placement) {
    const CScreenRect& r = placement.normal;
    // The rectangle goes in before the window state, so that it is the one a maximised or
    // minimised window comes back to.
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
            // Both flags are set together, so the window starts minimised and comes back
            // maximised. Setting the state does not show a hidden window, hence the show() after
            // it.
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
    // Qt sets WA_Moved when a window is given a position, and WA_WState_Created while it has a
    // native window. Either one means that the widget's own geometry counts.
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

// QDialog centres itself on showing unless this attribute is set. NeverPlaced reads it too, so
// Capture then saves the window's real position even when its native window is gone.
void KeepPlace(QWidget& window) { window.setAttribute(Qt::WA_Moved); }

CPlacementStore::CPlacementStore(ReportFn report)
    : m_ini(FilePath(), QSettings::IniFormat), m_report(std::move(report)) {}

QString CPlacementStore::FilePath() { return IniFile::Path(); }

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
    const QString value = IniFile::Text(m_ini.value(QString("%1/%2").arg(section, key)));
    if (value.isEmpty()) return;
    std::string problem;
    const auto placement = WindowPlacement::Parse(value.toStdString(), problem);
    if (!placement) {
        Report(QString("%1=\"%2\" is not a window placement (%3): the window keeps its place")
                   .arg(Where(section, key), Shown(value), QString::fromStdString(problem)));
        return;
    }
    // The screens may have changed since the placement was saved, for instance by an unplugged
    // monitor. The normal rectangle is tested even for a maximised window, since that is where it
    // would be restored to.
    if (!WindowPlacement::IsOnScreen(placement->normal, Screens())) {
        Report(QString("%1=\"%2\" would put the window off every screen: the window keeps its place")
                   .arg(Where(section, key), value));
        return;
    }
    Apply(window, *placement);
}

void CPlacementStore::SavePlacement(const char* section, const char* key, const QWidget& window) {
    const QString path = QString("%1/%2").arg(section, key);
    const QString value = QString::fromStdString(WindowPlacement::Format(Capture(window)));
    m_ini.setValue(path, value);
    // Kept beside QSettings so that Sync can look for the same text in the file itself.
    m_saved.emplace_back(path, value);
}

void CPlacementStore::Sync() {
    // Asked before sync(), which may write the file anew and so hide that it was unreadable.
    const bool readable = CIniSnapshot().Readable();
    m_ini.sync();
    // Qt's status keeps the first failure, a read's included: after a file that was no ini file it cannot
    // tell whether the write failed, and the file itself is asked.
    const bool saved = (readable && m_ini.status() == QSettings::NoError) || CIniSnapshot().Holds(m_saved);
    if (!saved) {
        Report(QString("%1 cannot be written: the window placements are not saved").arg(m_ini.fileName()));
    } else if (!readable) {
        Report(QString("%1 could not be read as an ini file: it is written anew with the window placements, "
                       "and what could not be read in it is lost")
                   .arg(m_ini.fileName()));
    }
}

void CPlacementStore::LoadAll(const std::vector<CPlacedWindow>& windows) {
    // Checked once for the whole list, so a broken file gives one message and no window is
    // touched.
    if (!CIniSnapshot().Readable()) {
        Report(QString("%1 cannot be read as an ini file: the windows keep their places").arg(m_ini.fileName()));
        return;
    }
    for (const CPlacedWindow& placed : windows) LoadPlacement(WindowPlacement::kSection, placed.key, *placed.window);
}

// Capture records whether a window is visible, minimised or maximised, so this has to run before
// shutdown hides the windows. The file is synced once, after the last window.
void CPlacementStore::SaveAll(const std::vector<CPlacedWindow>& windows) {
    for (const CPlacedWindow& placed : windows) SavePlacement(WindowPlacement::kSection, placed.key, *placed.window);
    Sync();
}
