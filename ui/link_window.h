// What both main windows share: the serial link and its block transfer on the
// platform that main() hands in, the port controls (chooser with the devices
// as tool tips, lamp, Open and Close), the message line and progress bar the link reports
// on, the guard that ignores clicks while a transfer runs, and the shutdown
// when the window closes. Each window creates its own controls at their
// designed places and attaches them here.
#pragma once

#include <QWidget>
#include <functional>

#include "link/block_transfer.h"
#include "link/link_view.h"
#include "link/platform.h"
#include "link/serial_link.h"

class QAbstractButton;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace toolbox {

class PortChooser;
class PortLamp;

class LinkWindow : public QWidget, public LinkView {
public:
    SerialLink& link() { return m_link; }
    BlockTransfer& transfer() { return m_transfer; }

    // LinkView
    void setLamp(bool portOpen) override;
    // Shows the message from its start, and its whole text as the tool tip:
    // the line is narrower than most failure messages.
    void showMessage(const std::string& text) override;
    void showProgress(int maximum) override;
    void setProgress(int value) override;

protected:
    LinkWindow(Platform platform, QWidget* parent);

    // Caption, fixed client size in twips, and the look the layouts were
    // designed for.
    void designWindow(const char* objectName, const char* caption, int widthTwips, int heightTwips);

    PortChooser* portChooser(QWidget* parent, const char* name, QRect geometry);
    void attachPortControls(PortChooser* chooser, PortLamp* lamp, QPushButton* open, QPushButton* close);
    void attachMessageLine(QLineEdit* line) { m_messageLine = line; }
    void attachProgressBar(QProgressBar* bar);

    // Runs `action` on every click, unless a transfer is running: a second
    // transfer must not start inside it, and touching its port would break it.
    // An exception from `action` ends in a message on the message line.
    void onClick(QAbstractButton* button, std::function<void()> action);
    // The same for a button that opens the port: the chooser's text is looked
    // up first; a text that names no port closes the port, says why and runs
    // nothing.
    void onPortClick(QAbstractButton* button, std::function<void()> action);

    // Closing ends the program at once, also while a transfer waits.
    void closeEvent(QCloseEvent* event) override;

private:
    // Every item's tool tip shows the device it stands for now.
    void updatePortItems();
    void updatePortToolTip(const QString& chooserText);
    bool choosePort();

    SerialLink m_link;
    BlockTransfer m_transfer;
    const PortDirectory& m_ports;
    PortChooser* m_chooser = nullptr;
    PortLamp* m_lamp = nullptr;
    QLineEdit* m_messageLine = nullptr;
    QProgressBar* m_progressBar = nullptr;
};

}  // namespace toolbox
