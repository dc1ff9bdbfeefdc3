// Command 32781: the user picks a setup file, whose parameter lines go to the controller. Every message
// waits for the user before the next line is read.
#pragma once

#include <QString>
#include <functional>

class CHostCore;
class QWidget;

namespace SetupLoader {

constexpr const char* kErrorCaption = "Error";
constexpr const char* kFilters = "Vellomarin Setup (*.txt);;All files (*)";

// Shows a message; the default ones are message boxes over `parent`.
using MessageFn = std::function<void(const QString& text)>;
struct CMessages {
    MessageFn invalidLine;  // caption the application's name, OK button
    MessageFn readError;    // caption "Error", error icon
};
CMessages MessageBoxes(QWidget* parent);

// The file the user picks, starting in the current directory; empty when the dialog is cancelled.
QString ChooseFile(QWidget* parent);
// Asks for the file and loads it; cancel does nothing.
void Run(QWidget* parent, CHostCore& host);
void Load(const QString& path, CHostCore& host, const CMessages& messages);

}  // namespace SetupLoader
