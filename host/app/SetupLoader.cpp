/*
 * Lets the user pick a file and passes its path to SetupFile::Load, whose messages come back
 * through two callbacks. Each message box blocks until it is closed, which holds up the loading
 * meanwhile.
 */
#include "host/app/SetupLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

#include "host/app/Cp1252.h"
#include "host/core/SetupFile.h"

namespace SetupLoader {

CMessages MessageBoxes(QWidget* parent) {
    return {[parent](const QString& text) {
                QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text, QMessageBox::Ok,
                                parent);
                box.exec();
            },
            [parent](const QString& text) { QMessageBox::critical(parent, kErrorCaption, text); }};
}

QString ChooseFile(QWidget* parent) {
    QFileDialog dialog(parent, QString(), QDir::currentPath(), kFilters);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted) return {};
    // value(0) gives an empty path for an empty list, which Run treats like a cancel.
    return dialog.selectedFiles().value(0);
}

void Run(QWidget* parent, CHostCore& host) {
    const QString path = ChooseFile(parent);
    if (path.isEmpty()) return;
    Load(path, host, MessageBoxes(parent));
}

void Load(const QString& path, CHostCore& host, const CMessages& messages) {
    std::string error;
    const bool read = SetupFile::Load(
        QFile::encodeName(path).toStdString(), host,
        [&messages](const std::string& message) {
            // Either callback may be left empty, and calling an empty std::function would throw.
            if (messages.invalidLine) messages.invalidLine(Cp1252ToQString(message));
        },
        error);
    // The error is decoded in the locale's encoding, unlike the line messages, which are Cp1252.
    if (!read && messages.readError) messages.readError(QString::fromLocal8Bit(error.c_str()));
}

}  // namespace SetupLoader
