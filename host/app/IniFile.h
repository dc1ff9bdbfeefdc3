// "VelloMarinGui.ini" among the user's configuration ($XDG_CONFIG_HOME, where Qt's ini settings put it): the
// window placements and the serial devices.
#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

namespace IniFile {

QString Path();
// A value's text: Qt reads an unquoted value with commas as a list.
QString Text(const QVariant& value);

}  // namespace IniFile

// The file as it stands now, read afresh. QSettings reads a file once in a process and gives every later
// object of the same file what it read, so that only the first one sees that the file is no ini file: the
// snapshot reads a copy of the file's bytes under a name of its own.
class CIniSnapshot {
public:
    CIniSnapshot();

    // A missing file reads as an empty one; one that cannot be opened or is not in the ini format does not.
    bool Readable() const { return m_readable; }
    // True when the file holds each key ("section/key") with its value.
    bool Holds(const std::vector<std::pair<QString, QString>>& values) const;

private:
    std::unique_ptr<QSettings> m_settings;
    bool m_readable = false;
};
