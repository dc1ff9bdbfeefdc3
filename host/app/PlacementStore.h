// The window placements in "VelloMarinGui.ini" among the user's configuration ($XDG_CONFIG_HOME, where Qt's
// ini settings put it), section "Window", one key per window and the same keys for every copy: the copy that
// ends last decides where all copies open next time.
#pragma once

#include <QSettings>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QWidget;

struct CPlacedWindow {
    const char* key;
    QWidget* window;
};

// For a window that hides: from then on it opens where it was last shown. A dialog otherwise opens centred
// each time it shows, and a closed window loses the native window that tells the store it was ever shown.
void KeepPlace(QWidget& window);

class CPlacementStore {
public:
    // Problems of the file and of its values; the default is a message box.
    using ReportFn = std::function<void(const QString& text)>;

    explicit CPlacementStore(ReportFn report = {});

    static QString FilePath();

    // Applies the window's placement. A missing or empty value leaves the window as it is; so does a broken
    // one and one that would put the window off every screen, which are reported.
    void LoadPlacement(const char* section, const char* key, QWidget& window);
    void SavePlacement(const char* section, const char* key, const QWidget& window);
    // Writes the saved placements to the file; a failure is reported, and so is a file that was no ini file
    // and is written anew.
    void Sync();

    // Start-up and shutdown: every window in its order, in section "Window".
    void LoadAll(const std::vector<CPlacedWindow>& windows);
    void SaveAll(const std::vector<CPlacedWindow>& windows);

private:
    void Report(const QString& text) const;
    QString Where(const char* section, const char* key) const;

    QSettings m_ini;
    ReportFn m_report;
    std::vector<std::pair<QString, QString>> m_saved;  // "section/key" and value, as set since the start
};
