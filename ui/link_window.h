// SPDX-License-Identifier: GPL-3.0-or-later
// What both main windows share: the serial line and the worker it runs on,
// as main() hands them in; the port controls (chooser with the devices as
// tool tips, lamp, Open and Close); the message line and progress bar a
// transfer shows on; the guard that disables the buttons while a transfer
// runs; and the line cancelled when the window closes. Each window creates
// its own controls at their designed places and attaches them here.
#pragma once

#include <QRect>
#include <QWidget>
#include <functional>
#include <vector>

#include "app/transfer_display.h"
#include "app/transfer_view.h"
#include "link/port_directory.h"
#include "ui/line_worker.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace toolbox {

class PortChooser;
class PortLamp;

// What main() hands a window: its serial line, where the work on it runs,
// and what the port names stand for.
struct LinePlatform {
    SerialLine& line;
    LineWorker& worker;
    const PortDirectory& ports;
};

class LinkWindow : public QWidget, public TransferView {
public:
    ~LinkWindow() override;

    bool transferRunning() const { return m_transferRunning; }
    // The port the next transfer or Open uses.
    const PortChoice& chosenPort() const { return m_chosen; }

    // TransferView
    void setLamp(bool portOpen) override;
    // Shows the whole message: a message wider than the line wraps, the line
    // grows downward as far as it needs and the controls below it move down
    // with the window's bottom edge; a short message brings the design back.
    // The whole text is also the tool tip.
    void showMessage(const std::string& text) override;
    // During a transfer the bar says "block N of M".
    void showProgress(int maximum, int blocks) override;
    void setProgress(int value) override;

protected:
    using Send = std::function<DownloadResult(SerialLine&, const PortChoice&, TransferEvents&)>;

    LinkWindow(LinePlatform platform, QWidget* parent);

    // Starts a transfer of `profile` through the chosen port: `send` runs on
    // the line's worker (it must touch no widget), the window shows what it
    // tells, and `finished` runs on the window's thread once it has ended.
    // The buttons are disabled meanwhile.
    void startTransfer(const TransferProfile& profile, Send send,
                       std::function<void(const DownloadResult&)> finished = {});

    // Caption, fixed client size in twips, and the look the layouts were
    // designed for.
    void designWindow(const char* objectName, const char* caption, int widthTwips, int heightTwips);

    PortChooser* portChooser(QWidget* parent, const char* name, QRect geometry);
    void attachPortControls(PortChooser* chooser, PortLamp* lamp, QPushButton* open, QPushButton* close);
    // After every control is placed: the controls below the line are the
    // ones that move when it grows.
    void attachMessageLine(QLineEdit* line);
    void attachProgressBar(QProgressBar* bar);

    // Runs `action` on every click, unless a transfer is running: a second
    // transfer must not start inside it, and touching its port would break it.
    // An exception from `action` ends in a message on the message line.
    // The button is disabled while one runs.
    void onClick(QAbstractButton* button, std::function<void()> action);
    // The same for a button that opens the port: the chooser's text is looked
    // up first; a text that names no port closes the port, says why and runs
    // nothing.
    void onPortClick(QAbstractButton* button, std::function<void()> action);

    // Closing ends the program at once, also while a transfer waits: the
    // line is cancelled and closed.
    void closeEvent(QCloseEvent* event) override;

private:
    void openPort();
    void closePort();
    void enableControls(bool enabled);
    // Every item's tool tip shows the device it stands for now.
    void updatePortItems();
    void updatePortToolTip(const QString& chooserText);
    bool choosePort();
    // The message line as tall as `text` needs, and what is below it moved.
    void fitMessageLine(const QString& text);

    LineWorker& m_worker;
    const PortDirectory& m_ports;
    PortChoice m_chosen;  // the port the next transfer or Open uses
    bool m_transferRunning = false;
    PortChooser* m_chooser = nullptr;
    PortLamp* m_lamp = nullptr;
    QLineEdit* m_messageLine = nullptr;
    QLabel* m_wrappedMessage = nullptr;  // over the line while a message needs more than one row
    QRect m_designedLine;
    QSize m_designedSize;
    std::vector<std::pair<QWidget*, QPoint>> m_belowLine;  // with their designed places
    QProgressBar* m_progressBar = nullptr;
    std::vector<QWidget*> m_guarded;  // disabled during a transfer
};

}  // namespace toolbox
