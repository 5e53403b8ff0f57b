#include "port_chooser.h"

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
}

void PortChooser::showPopup()
{
    if (beforePopup)
        beforePopup();
    QComboBox::showPopup();
}

}  // namespace toolbox
