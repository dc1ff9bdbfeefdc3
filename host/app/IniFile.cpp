/*
 * Locates the ini file, turns its values into text and checks what the disk really holds. The
 * snapshot's constructor does all the reading, and it counts as readable in just two cases: there
 * is no file, or the copy was parsed without error.
 */
#include "host/app/IniFile.h"

#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>

#include "host/core/WindowPlacement.h"

namespace IniFile {

QString Path() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/" + WindowPlacement::kIniFile;
}

QString Text(const QVariant& value) {
    return value.typeId() == QMetaType::QStringList ? value.toStringList().join(',') : value.toString();
}

}  // namespace IniFile

CIniSnapshot::CIniSnapshot() {
    QFile file(IniFile::Path());
    if (!file.exists()) {
        m_readable = true;
        return;
    }
    QTemporaryFile copy(QStandardPaths::writableLocation(QStandardPaths::TempLocation) + "/VelloMarinGui-XXXXXX.ini");
    if (!file.open(QIODevice::ReadOnly) || !copy.open()) return;
    const QByteArray bytes = file.readAll();
    // The flush matters: QSettings opens the copy by name and would miss bytes still in this
    // object's buffer.
    if (file.error() != QFileDevice::NoError || copy.write(bytes) != bytes.size() || !copy.flush()) return;
    m_settings = std::make_unique<QSettings>(copy.fileName(), QSettings::IniFormat);
    m_settings->allKeys();  // reads the copy, which goes with `copy`
    m_readable = m_settings->status() == QSettings::NoError;
}

bool CIniSnapshot::Holds(const std::vector<std::pair<QString, QString>>& values) const {
    // With no settings loaded, only an empty list counts as held.
    if (!m_settings) return values.empty();
    for (const auto& [key, value] : values) {
        if (IniFile::Text(m_settings->value(key)) != value) return false;
    }
    return true;
}
