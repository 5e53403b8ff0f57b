// SPDX-License-Identifier: GPL-3.0-or-later
#include "port_chooser.h"

#include <QLineEdit>

#include "link/port_directory.h"

namespace toolbox {

PortChooser::PortChooser(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // The typed text chooses the port; it is not added to the list.
    setInsertPolicy(QComboBox::NoInsert);
    for (int n = 1; n <= PortDirectory::ChooserPorts; ++n)
        addItem(QStringLiteral("COM%1").arg(n));
    setCurrentIndex(0);
    // A device path is longer than the box: its start ("/dev/ttyUSB") says
    // more than its end, so the box shows the start whenever it is not being
    // typed into (the tool tip holds the whole text).
    QLineEdit* edit = lineEdit();
    connect(edit, &QLineEdit::editingFinished, edit, [edit] { edit->setCursorPosition(0); });
    connect(this, &QComboBox::editTextChanged, edit, [edit] {
        if (!edit->hasFocus())
            edit->setCursorPosition(0);
    });
}

void PortChooser::showPopup()
{
    if (beforePopup)
        beforePopup();
    QComboBox::showPopup();
}

}  // namespace toolbox
