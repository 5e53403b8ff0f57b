// SPDX-License-Identifier: GPL-3.0-or-later
// The port chooser of a main window: an editable combo box of "COM1".."COM8"
// whose typed text is not added to the list. It tells its owner before its
// list opens, so that the items can show the ports as they are now (an
// adapter may have been plugged in since).
#pragma once

#include <QComboBox>
#include <functional>

namespace toolbox {

class PortChooser : public QComboBox {
public:
    explicit PortChooser(QWidget* parent = nullptr);

    std::function<void()> beforePopup;

    void showPopup() override;
};

}  // namespace toolbox
