// The meter tool's main window "ToolBox": the port chooser, the buttons that
// start every operation, the message line, the progress bar and the status
// bar with the factory image file's version. It owns the window-level state
// of the tool: the serial link and its transfer (through LinkWindow) and
// PlanImage.
#pragma once

#include <filesystem>

#include "meter/factory_image_file.h"
#include "ui/link_window.h"

class QGroupBox;
class QLabel;
class QStatusBar;

namespace toolbox {

class UserDialogs;

class MeterWindow : public LinkWindow {
    Q_OBJECT
public:
    static constexpr const char* Caption = "Satellite Meter V2.0";

    MeterWindow(Platform platform, UserDialogs& dialogs, const std::filesystem::path& programDir,
                QWidget* parent = nullptr);

    const Image& planImage() const { return PlanImage; }

private:
    void createControls();
    void arrangeTabOrder();
    void connectControls();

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

    UserDialogs& m_dialogs;
    FactoryImageFile m_factoryFile;
    Image PlanImage{};
};

}  // namespace toolbox
