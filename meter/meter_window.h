// The meter tool's main window "ToolBox": the port chooser, the buttons that
// start every operation, the message line, the progress bar and the status
// bar with the factory image file's version. It owns the window-level state
// of the tool: the serial link with its platform, the transfer and PlanImage.
#pragma once

#include <QWidget>
#include <filesystem>

#include "link/block_transfer.h"
#include "link/link_view.h"
#include "link/qt/qt_platform.h"
#include "link/serial_link.h"
#include "meter/factory_image_file.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace toolbox {

class PortLamp;

class MeterWindow : public QWidget, public LinkView {
    Q_OBJECT
public:
    static constexpr const char* Caption = "Satellite Meter V2.0";

    explicit MeterWindow(const std::filesystem::path& programDir, QWidget* parent = nullptr);

    SerialLink& link() { return m_link; }
    const Image& planImage() const { return PlanImage; }

    // LinkView
    std::string portChooserText() const override;
    void setLamp(bool portOpen) override;
    void showMessage(const std::string& text) override;
    void showProgress(int maximum) override;
    void setProgress(int value) override;

protected:
    // Closing ends the program at once, also while a transfer waits.
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void arrangeTabOrder();
    void connectControls();
    void updatePortToolTip(const QString& chooserText);

    // Controls, in the order the window declares them.
    QPushButton* Command3;
    QPushButton* Command2;
    QGroupBox* Frame2;
    QPushButton* Command1;
    QGroupBox* Frame;
    QPushButton* Cmd_Import;
    QPushButton* cmd_Newplan;
    QPushButton* Cmd_Down;
    QGroupBox* Frame1;
    QPushButton* Cmd_Close;
    QPushButton* Cmd_Open;
    QComboBox* Combo1;
    PortLamp* Shape1;
    QLineEdit* Txt_Name;
    QStatusBar* StatusBar1;
    QLabel* m_versionPanel;
    QProgressBar* ProgressBar1;

    FactoryImageFile m_factoryFile;
    QtPlatform m_platform;
    SerialLink m_link;
    BlockTransfer m_transfer;
    Image PlanImage{};
};

}  // namespace toolbox
