#include "meter_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

#include "link/qt/port_lamp.h"
#include "meter/factory_restore.h"

namespace toolbox {

namespace {

// The layout is designed in twips; the window shows 15 twips to a pixel.
constexpr int TwipsPerPixel = 15;

int pixels(int twips)
{
    return (twips + TwipsPerPixel / 2) / TwipsPerPixel;
}

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(pixels(left), pixels(top), pixels(width), pixels(height));
}

template <typename Control>
Control* place(QWidget* parent, const char* name, QRect geometry)
{
    auto* control = new Control(parent);
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption, QRect geometry)
{
    auto* control = place<QPushButton>(parent, name, geometry);
    control->setText(caption);
    return control;
}

QGroupBox* groupBox(QWidget* parent, const char* name, const char* caption, QRect geometry)
{
    auto* control = place<QGroupBox>(parent, name, geometry);
    control->setTitle(caption);
    return control;
}

}  // namespace

MeterWindow::MeterWindow(const std::filesystem::path& programDir, QWidget* parent)
    : QWidget(parent),
      m_factoryFile(programDir / FactoryImageFile::FileName),
      m_link(m_platform.platform(), *this),
      m_transfer(m_link)
{
    setObjectName("ToolBox");
    setWindowTitle(Caption);
    // Fixed single-line border: a close button, no minimise or maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(pixels(3855), pixels(4125));
    // The layout is designed for captions in 8-point type.
    QFont font = this->font();
    font.setPointSize(8);
    setFont(font);
    // Group box captions sit on the frame line, as the layout was designed;
    // styles that put them above the frame would let the designed child
    // positions cross the frame.
    setStyleSheet("QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 1ex; }"
                  "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }");

    createControls();
    arrangeTabOrder();
    connectControls();

    // Read once: the file ships with the program and does not change while it runs.
    m_versionPanel->setText(QString::fromStdString(m_factoryFile.versionReadout()));
}

void MeterWindow::createControls()
{
    // "Save bin" and "Save as" stand beyond the right edge of the client area:
    // out of sight, yet reachable with the keyboard.
    Command3 = button(this, "Command3", "Save bin", twipsRect(4440, 2280, 975, 495));
    Command2 = button(this, "Command2", "Save as", twipsRect(4440, 1440, 975, 495));

    Frame2 = groupBox(this, "Frame2", "Restore factory state >>", twipsRect(120, 2040, 3615, 735));
    Command1 = button(Frame2, "Command1", "Restore", twipsRect(2160, 240, 1095, 375));

    Frame = groupBox(this, "Frame", "Download channel plan to meter >>", twipsRect(120, 1080, 3615, 945));
    Cmd_Import = button(Frame, "Cmd_Import", "Load File", twipsRect(1200, 360, 1005, 375));
    cmd_Newplan = button(Frame, "cmd_Newplan", "New File", twipsRect(120, 360, 1035, 375));
    Cmd_Down = button(Frame, "Cmd_Down", "Start", twipsRect(2280, 360, 1035, 380));

    Frame1 = groupBox(this, "Frame1", "Select Com Port", twipsRect(120, 120, 3615, 855));
    Cmd_Close = button(Frame1, "Cmd_Close", "Close", twipsRect(2520, 240, 735, 375));
    Cmd_Open = button(Frame1, "Cmd_Open", "Open", twipsRect(1560, 240, 735, 375));

    Combo1 = place<QComboBox>(Frame1, "Combo1", twipsRect(480, 240, 975, 345));
    Combo1->setEditable(true);
    // The typed text chooses the port; it is not added to the list.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    for (int n = 1; n <= 8; ++n)
        Combo1->addItem(QStringLiteral("COM%1").arg(n));
    Combo1->setCurrentIndex(0);

    Shape1 = place<PortLamp>(Frame1, "Shape1", twipsRect(120, 240, 255, 255));

    Txt_Name = place<QLineEdit>(this, "Txt_Name", twipsRect(120, 2880, 3615, 375));

    StatusBar1 = place<QStatusBar>(this, "StatusBar1", twipsRect(0, 3720, 3855, 405));
    StatusBar1->setSizeGripEnabled(false);
    m_versionPanel = new QLabel(StatusBar1);
    m_versionPanel->setObjectName("Panel1");
    StatusBar1->addWidget(m_versionPanel, 1);

    ProgressBar1 = place<QProgressBar>(this, "ProgressBar1", twipsRect(120, 3360, 3615, 255));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    updatePortToolTip(Combo1->currentText());
}

void MeterWindow::arrangeTabOrder()
{
    // The design's tab indexes 0..14; the status bar (0), the progress bar (2)
    // and the group boxes (3, 7, 11) take no focus.
    QWidget* const order[] = {Txt_Name, Combo1, Cmd_Open, Cmd_Close, Cmd_Down, cmd_Newplan,
                              Cmd_Import, Command1, Command2, Command3};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void MeterWindow::connectControls()
{
    // Open, Close and Restore are ignored while a transfer runs: a second
    // transfer must not start inside it, and touching its port would break it.
    const auto unlessTransferRunning = [this](auto operation) {
        return [this, operation] {
            if (!m_transfer.running())
                operation();
        };
    };
    connect(Cmd_Open, &QPushButton::clicked, this, unlessTransferRunning([this] { m_link.OpenUart(); }));
    connect(Cmd_Close, &QPushButton::clicked, this, unlessTransferRunning([this] { m_link.CloseUart(); }));
    connect(Command1, &QPushButton::clicked, this,
            unlessTransferRunning([this] { runFactoryRestore(m_transfer, PlanImage, m_factoryFile); }));
    connect(Combo1, &QComboBox::currentTextChanged, this, &MeterWindow::updatePortToolTip);
    // "Start", "Load File", "New File", "Save as" and "Save bin" act on the
    // channel plan; they are wired together with it.
}

void MeterWindow::updatePortToolTip(const QString& chooserText)
{
    const int portNumber = portNumberFromChooser(chooserText.toStdString());
    Combo1->setToolTip(QStringLiteral("COM%1 (%2)").arg(portNumber).arg(deviceForPortNumber(portNumber)));
}

std::string MeterWindow::portChooserText() const
{
    return Combo1->currentText().toStdString();
}

void MeterWindow::setLamp(bool portOpen)
{
    Shape1->setPortOpen(portOpen);
}

void MeterWindow::showMessage(const std::string& text)
{
    Txt_Name->setText(QString::fromStdString(text));
}

void MeterWindow::showProgress(int maximum)
{
    ProgressBar1->setVisible(true);
    ProgressBar1->setMaximum(maximum);
    ProgressBar1->setValue(0);
}

void MeterWindow::setProgress(int value)
{
    ProgressBar1->setValue(value);
}

void MeterWindow::closeEvent(QCloseEvent* event)
{
    // A transfer waiting in a nested event loop unwinds at its next wait and
    // sends nothing more; the port is released here.
    m_link.shutdown();
    event->accept();
    QCoreApplication::exit(0);
}

}  // namespace toolbox
