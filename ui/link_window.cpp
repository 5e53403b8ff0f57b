// SPDX-License-Identifier: GPL-3.0-or-later
#include "link_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "app/port_problem_message.h"
#include "plan/printable_text.h"
#include "ui/guarded_work.h"
#include "ui/port_chooser.h"
#include "ui/port_lamp.h"
#include "ui/twips.h"

namespace toolbox {

LinkWindow::LinkWindow(LinePlatform platform, QWidget* parent)
    : QWidget(parent), m_worker(platform.worker), m_ports(platform.ports), m_chosen(m_ports.lookUp("COM1").value())
{
}

LinkWindow::~LinkWindow()
{
    m_worker.stop();
}

namespace {

// The window redraws the block count at most this often (and for the last
// block): a bar moving ten times a second looks no different from one moving
// at every block, and costs a fraction of the drawing.
constexpr Micros ProgressInterval = millis(100);

// Tells the window, on its thread, what a transfer on the line's worker tells.
class EventsToWindow : public TransferEvents {
public:
    EventsToWindow(LineWorker& worker, std::shared_ptr<TransferDisplay> display, const SerialLine& line,
                   int blockCount)
        : m_worker(worker), m_display(std::move(display)), m_line(line), m_blockCount(blockCount)
    {
    }

    void portOpened() override { m_worker.toWindow([display = m_display] { display->portOpened(); }); }
    void handshakeAnswered() override
    {
        m_worker.toWindow([display = m_display] { display->handshakeAnswered(); });
    }
    void blockDone(int n) override
    {
        if (n != m_blockCount && m_line.now() < m_nextProgressAt)
            return;
        m_nextProgressAt = m_line.now() + ProgressInterval;
        m_worker.toWindow([display = m_display, n] { display->blockDone(n); });
    }
    void received(std::span<const std::uint8_t> bytes) override
    {
        m_worker.toWindow([display = m_display, bytes = Bytes(bytes.begin(), bytes.end())] {
            display->received(bytes);
        });
    }
    void portClosed() override { m_worker.toWindow([display = m_display] { display->portClosed(); }); }

private:
    LineWorker& m_worker;
    std::shared_ptr<TransferDisplay> m_display;
    const SerialLine& m_line;
    int m_blockCount;
    Micros m_nextProgressAt = 0;
};

}  // namespace

void LinkWindow::startTransfer(const TransferProfile& profile, Send send,
                               std::function<void(const DownloadResult&)> finished)
{
    m_transferRunning = true;
    enableControls(false);
    auto display = std::make_shared<TransferDisplay>(*this, profile.texts, m_chosen, profile.settings.blockCount);
    auto result = std::make_shared<DownloadResult>();
    m_worker.run(
        [this, display, result, send = std::move(send), port = m_chosen,
         blockCount = profile.settings.blockCount](SerialLine& line) {
            EventsToWindow events(m_worker, display, line, blockCount);
            *result = send(line, port, events);
        },
        [this, display, result, finished = std::move(finished)] {
            display->finish(result->report);
            m_transferRunning = false;
            enableControls(true);
            if (finished)
                finished(*result);
        });
}

void LinkWindow::openPort()
{
    auto opened = std::make_shared<Result<>>(done());
    m_worker.run([port = m_chosen, opened](SerialLine& line) { *opened = line.open(port); },
                 [this, opened] {
                     setLamp(opened->ok());
                     // The design leaves this unreported; a silent red lamp helps nobody.
                     if (!opened->ok())
                         showMessage(portProblemMessage(opened->problem()));
                 });
}

void LinkWindow::closePort()
{
    m_worker.run([](SerialLine& line) { line.close(); }, [this] { setLamp(false); });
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
    onPortClick(open, [this] { openPort(); });
    onClick(close, [this] { closePort(); });
    chooser->beforePopup = [this] {
        updatePortItems();
        updatePortToolTip(m_chooser->currentText());
    };
    connect(chooser, &QComboBox::currentTextChanged, this, &LinkWindow::updatePortToolTip);
    updatePortItems();
    updatePortToolTip(chooser->currentText());
}

void LinkWindow::attachMessageLine(QLineEdit* line)
{
    m_messageLine = line;
    m_designedLine = line->geometry();
    m_designedSize = size();
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child != line && child->y() >= m_designedLine.bottom())
            m_belowLine.emplace_back(child, child->pos());
    }
    // Inside the line's frame, over its one row of text.
    m_wrappedMessage = new QLabel(line);
    m_wrappedMessage->setObjectName(line->objectName() + "Wrapped");
    m_wrappedMessage->setWordWrap(true);
    m_wrappedMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_wrappedMessage->setAutoFillBackground(true);
    m_wrappedMessage->setBackgroundRole(QPalette::Base);
    m_wrappedMessage->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_wrappedMessage->hide();
    // Text the user types is one line again.
    connect(line, &QLineEdit::textEdited, this, [this](const QString& text) { fitMessageLine(text); });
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
    m_guarded.push_back(button);
    connect(button, &QAbstractButton::clicked, this, [this, action = std::move(action)] {
        if (m_transferRunning)
            return;
        runGuarded(action, [this](const std::string& message) { showMessage(message); });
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
    const Result<PortChoice> lookup = m_ports.lookUp(m_chooser->currentText().toStdString());
    if (!lookup) {
        // Whatever was open before is not the port the user now names.
        closePort();
        showMessage(portProblemMessage(lookup.problem()));
        return false;
    }
    m_chosen = *lookup;
    m_chooser->setToolTip(QString::fromStdString(lookup->label()));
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
    const Result<PortChoice> lookup = m_ports.lookUp(chooserText.toStdString());
    m_chooser->setToolTip(QString::fromStdString(lookup ? lookup->label() : portProblemMessage(lookup.problem())));
}

void LinkWindow::setLamp(bool portOpen)
{
    m_lamp->setPortOpen(portOpen);
}

void LinkWindow::showMessage(const std::string& text)
{
    // Messages quote cells and names from the user's files.
    const QString message = QString::fromStdString(printableText(text));
    m_messageLine->setText(message);
    m_messageLine->setCursorPosition(0);
    m_messageLine->setToolTip(message);
    fitMessageLine(message);
}

void LinkWindow::fitMessageLine(const QString& text)
{
    constexpr int Frame = 2;  // the line's frame and margin around its text
    const QRect inside = QRect(QPoint(0, 0), m_designedLine.size()).adjusted(Frame + 1, Frame, -Frame - 1, -Frame);
    const QFontMetrics metrics(m_messageLine->font());
    int grown = 0;
    if (metrics.horizontalAdvance(text) > inside.width()) {
        m_wrappedMessage->setFont(m_messageLine->font());
        m_wrappedMessage->setText(text);
        const int needed = m_wrappedMessage->heightForWidth(inside.width());
        grown = std::max(needed - inside.height(), 0);
        m_wrappedMessage->setGeometry(inside.adjusted(0, 0, 0, grown));
        m_wrappedMessage->show();
    } else {
        m_wrappedMessage->hide();
    }
    m_messageLine->setGeometry(m_designedLine.adjusted(0, 0, 0, grown));
    for (const auto& [control, designed] : m_belowLine)
        control->move(designed + QPoint(0, grown));
    setFixedSize(m_designedSize + QSize(0, grown));
}

void LinkWindow::showProgress(int maximum, int blocks)
{
    m_progressBar->setVisible(true);
    m_progressBar->setMaximum(maximum);
    m_progressBar->setValue(0);
    m_progressBar->setFormat(QString("block %v of %1").arg(blocks));
    m_progressBar->setTextVisible(true);
}

void LinkWindow::enableControls(bool enabled)
{
    for (QWidget* control : m_guarded)
        control->setEnabled(enabled);
    m_chooser->setEnabled(enabled);
    // The count belongs to the transfer; loading a file uses the bar too.
    if (enabled)
        m_progressBar->setTextVisible(false);
}

void LinkWindow::setProgress(int value)
{
    m_progressBar->setValue(value);
}

void LinkWindow::closeEvent(QCloseEvent* event)
{
    // A transfer waiting for the device ends at once and sends nothing more;
    // the port is released.
    m_worker.stop();
    event->accept();
    QCoreApplication::exit(0);
}

}  // namespace toolbox
