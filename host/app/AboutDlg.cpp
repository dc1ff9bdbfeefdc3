/*
 * Builds a fixed two-column grid: the icon spans both text rows on the left, the button box spans
 * both columns below, and OK closes the dialog through accept; the dialog, as parent, owns every
 * widget.
 */
#include "host/app/AboutDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

#include "host/app/Icons.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("About VellomarinGUI");
    auto* layout = new QGridLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(Icons::AppIcon().pixmap(32, 32));
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(new QLabel("VelloMarinGUI Version 2.0 M", this), 0, 1);
    layout->addWidget(new QLabel("Simulator of a hydraulic passenger elevator", this), 1, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    layout->addWidget(buttons, 2, 0, 1, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}
