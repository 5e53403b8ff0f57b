// SPDX-License-Identifier: GPL-3.0-or-later
// The meter tool's main window "ToolBox": the port chooser, the buttons that
// start every operation, the message line, the progress bar and the status
// bar with the factory image file's version. It owns the window-level state
// of the tool: the serial link and its transfer (through LinkWindow) and
// the image it builds and sends.
#pragma once

#include <filesystem>
#include <memory>

#include "app/data_folders.h"
#include "meter/factory_image_file.h"
#include "meter/meter_plan.h"
#include "meter/plan_judgement.h"
#include "ui/link_window.h"

class QGroupBox;
class QLabel;
class QStatusBar;

namespace toolbox {
class UserDialogs;
}

namespace toolbox::meter {

class PlanEditor;

class MeterWindow : public LinkWindow {
    Q_OBJECT
public:
    static constexpr const char* Caption = "Satellite Meter V2.0";
    // A larger file is no factory image file.
    static constexpr std::uintmax_t MaxFactoryFileSize = 16 * 1024 * 1024;
    // What Start says when its plan file dialog was cancelled.
    static constexpr const char* NothingSentText = "Nothing was sent: no plan file was chosen";
    // What Start says when the user declined to send values that look wrong.
    static constexpr const char* NotSentForQuestionsText = "Nothing was sent: the editor shows the first value asked about";

    // The factory image file is looked for in `folders`; the download dump
    // goes beside it.
    MeterWindow(LinePlatform platform, UserDialogs& dialogs, DataFolders folders, QWidget* parent = nullptr);

    ~MeterWindow() override;

    const Image& image() const { return m_image; }
    const MeterPlan& plan() const { return m_plan; }
    // The plan editor "Plan", created on first use and then only shown and hidden.
    PlanEditor& editor();

private:
    void createControls();
    void arrangeTabOrder();
    void connectControls();

    // "Load File": a text plan file chosen in a dialog replaces the grid. A
    // refused file (the message says why) or a cancelled dialog changes
    // nothing.
    enum class LoadOutcome { Loaded, Cancelled, Refused };
    LoadOutcome loadPlanFile();
    // A meter image's plan into the grid, replacing `before`.
    LoadOutcome loadDeviceImage(const std::filesystem::path& path, const PlanGrid& before);
    // Whether a row of the editor's grid holds text: a plan Start sends
    // without asking for a file.
    bool holdsPlan() const;
    // "New File": the editor on a labelled grid.
    void newPlan();
    // The factory image file's version in the status bar; when the file is
    // nowhere, the button that copies one in.
    void showFactoryFile();
    // The button: a file chosen in a dialog becomes the user's folder's
    // factory image file.
    void copyFactoryFile();
    // "Restore": the factory image, unless its file is missing or short.
    void restoreFactoryState();
    // "Start": loads a file when the editor holds no plan, builds the image
    // and downloads it. A refused file or plan sends nothing.
    void downloadPlan();
    // The factory image file where it is found; when it is nowhere, the
    // message line says where it was looked for.
    std::optional<FactoryImageFile> factoryFile();
    // Values that look wrong are asked about once; false when the user
    // declines to send them (the editor then shows the first).
    bool sendDespiteQuestions();
    // The editor shown with grid cell (row, column) open.
    void showCell(const PlanFinding& cell);
    // "Save as" and "Save bin": their files land in the working directory.
    void saveCSource();
    void saveImageFile();

    // Controls, in the order the window declares them.
    QPushButton* m_saveImageButton;
    QPushButton* m_saveCSourceButton;
    QGroupBox* m_restoreBox;
    QPushButton* m_restoreButton;
    QGroupBox* m_downloadBox;
    QPushButton* m_loadFileButton;
    QPushButton* m_newFileButton;
    QPushButton* m_startButton;
    QGroupBox* m_portBox;
    QPushButton* m_closeButton;
    QPushButton* m_openButton;
    PortChooser* m_portChooser;
    PortLamp* m_portLamp;
    QLineEdit* m_messageLine;
    QStatusBar* m_statusBar;
    QLabel* m_versionPanel;
    QPushButton* m_copyFactoryFileButton;
    QProgressBar* m_progressBar;

    UserDialogs& m_dialogs;
    DataFolders m_folders;
    MeterPlan m_plan;
    std::unique_ptr<PlanEditor> m_editor;
    Image m_image{};
};

}  // namespace toolbox::meter
