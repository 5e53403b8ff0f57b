#include "link_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "ui/guarded_work.h"
#include "ui/port_chooser.h"
#include "ui/port_lamp.h"
#include "ui/twips.h"

namespace toolbox {

LinkWindow::LinkWindow(Platform platform, QWidget* parent)
    : QWidget(parent), m_link(platform, *this), m_transfer(m_link), m_ports(platform.ports)
{
}

void LinkWindow::designWindow(const char* objectName, const char* caption, int widthTwips, int heightTwips)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    // Fixed single-line border: a close button, no minimise or maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(twipsSize(widthTwips, heightTwips));
    // The layouts are designed for captions in 8-point type.
    QFont font = this->font();
    font.setPointSize(8);
    setFont(font);
    // Group box captions sit on the frame line, as the layouts were designed;
    // styles that put them above the frame would let the designed child
    // positions cross the frame.
    setStyleSheet("QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 1ex; }"
                  "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }");
}

PortChooser* LinkWindow::portChooser(QWidget* parent, const char* name, QRect geometry)
{
    return place<PortChooser>(parent, name, geometry);
}

void LinkWindow::attachPortControls(PortChooser* chooser, PortLamp* lamp, QPushButton* open, QPushButton* close)
{
    m_chooser = chooser;
    m_lamp = lamp;
    onPortClick(open, [this] { m_link.OpenUart(); });
    onClick(close, [this] { m_link.CloseUart(); });
    chooser->beforePopup = [this] {
        updatePortItems();
        updatePortToolTip(m_chooser->currentText());
    };
    connect(chooser, &QComboBox::currentTextChanged, this, &LinkWindow::updatePortToolTip);
    updatePortItems();
    updatePortToolTip(chooser->currentText());
}

void LinkWindow::attachProgressBar(QProgressBar* bar)
{
    m_progressBar = bar;
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
}

void LinkWindow::onClick(QAbstractButton* button, std::function<void()> action)
{
    connect(button, &QAbstractButton::clicked, this, [this, action = std::move(action)] {
        if (m_transfer.running())
            return;
        runGuarded(
            [&] {
                try {
                    action();
                } catch (const TransferStopped&) {
                    // A wait outside a transfer, cut short by the window
                    // closing: nothing is left to do.
                }
            },
            [this](const std::string& message) { showMessage(message); });
    });
}

void LinkWindow::onPortClick(QAbstractButton* button, std::function<void()> action)
{
    onClick(button, [this, action = std::move(action)] {
        if (choosePort())
            action();
    });
}

bool LinkWindow::choosePort()
{
    const PortLookup lookup = m_ports.lookUp(m_chooser->currentText().toStdString());
    if (!lookup.port) {
        // Whatever was open before is not the port the user now names.
        m_link.CloseUart();
        showMessage(lookup.refusal);
        return false;
    }
    m_link.choosePort(*lookup.port);
    m_chooser->setToolTip(QString::fromStdString(lookup.port->label()));
    return true;
}

void LinkWindow::updatePortItems()
{
    const std::vector<PortChoice> ports = m_ports.chooserPorts();
    for (int i = 0; i < m_chooser->count() && i < static_cast<int>(ports.size()); ++i)
        m_chooser->setItemData(i, QString::fromStdString(ports[static_cast<std::size_t>(i)].label()), Qt::ToolTipRole);
}

void LinkWindow::updatePortToolTip(const QString& chooserText)
{
    const PortLookup lookup = m_ports.lookUp(chooserText.toStdString());
    m_chooser->setToolTip(QString::fromStdString(lookup.port ? lookup.port->label() : lookup.refusal));
}

void LinkWindow::setLamp(bool portOpen)
{
    m_lamp->setPortOpen(portOpen);
}

void LinkWindow::showMessage(const std::string& text)
{
    const QString message = QString::fromStdString(text);
    m_messageLine->setText(message);
    m_messageLine->setCursorPosition(0);
    m_messageLine->setToolTip(message);
}

void LinkWindow::showProgress(int maximum)
{
    m_progressBar->setVisible(true);
    m_progressBar->setMaximum(maximum);
    m_progressBar->setValue(0);
}

void LinkWindow::setProgress(int value)
{
    m_progressBar->setValue(value);
}

void LinkWindow::closeEvent(QCloseEvent* event)
{
    // A transfer waiting in a nested event loop unwinds at its next wait and
    // sends nothing more; the port is released here.
    m_link.shutdown();
    event->accept();
    QCoreApplication::exit(0);
}

}  // namespace toolbox
