// SPDX-License-Identifier: GPL-3.0-or-later
// The finder tool's main window "ToolBox" ("Satellite Finder"): the port
// controls, the plan buttons (import, text, C and record listings, download),
// the message line, the progress bar and the log of the bytes the finder
// answers with. It owns the finder's plan; the plan files live beside the
// program, the listings in the working directory.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/data_folders.h"
#include "finder/finder_plan.h"
#include "finder/workbook_reader.h"
#include "ui/link_window.h"

class QGroupBox;
class QPlainTextEdit;
class QStatusBar;

namespace toolbox {
class UserDialogs;
}

namespace toolbox::finder {


class FinderWindow : public LinkWindow {
    Q_OBJECT
public:
    static constexpr const char* Caption = "Satellite Finder";

    // The finder's files ("qkovl.dat", "Plan.xls", "Plan.bin") live together
    // in the first of `folders` that holds "qkovl.dat". Workbooks are read
    // by `reader`.
    FinderWindow(LinePlatform platform, UserDialogs& dialogs, DataFolders folders, WorkbookReader reader,
                 QWidget* parent = nullptr);

    const FinderPlan& plan() const { return m_plan; }

    // TransferView: each byte of a block's answer goes to the log box.
    void logReplyByte(std::uint8_t byte) override;

private:
    void createControls();
    void arrangeTabOrder();
    void connectControls();

    // "ImportPlan": a workbook chosen in a dialog, shown with its path.
    void importChosenWorkbook();
    // The plan of qkovl.dat or Plan.bin, for the exports.
    void importDeviceImage(const std::filesystem::path& path);
    // "Download": imports again the workbook "ImportPlan" read last ("Plan.xls"
    // beside the program when none was), writes "Plan.bin", patches
    // "qkovl.dat" and downloads it; stops at the first step that fails.
    void download();
    using PlanExport =
        std::function<Result<>(const std::filesystem::path&, const FinderPlan&)>;
    // "Save as Text", "Save as C", "Save as bin": the file written, with its
    // full path on the message line; nothing after a refused import.
    void exportPlan(const std::filesystem::path& path, const PlanExport& write);
    // Entries whose intermediate frequency looks wrong are asked about once,
    // before any file is written; false when the user declines.
    bool sendDespiteQuestions(const FinderPlan& plan);
    // "Save as Text" and "Save as C": the listing goes to the working folder,
    // which may have been removed meanwhile.
    void exportToWorkingFolder(const char* fileName, const PlanExport& write);
    // The folder of the finder's files: where "qkovl.dat" is, else beside the program.
    std::filesystem::path filesFolder() const;
    // Shows the problem's message when there is one; true when there was none.
    bool succeeded(const Result<>& result);

    QGroupBox* m_portBox;
    PortLamp* m_portLamp;
    PortChooser* m_portChooser;
    QPushButton* m_openButton;
    QPushButton* m_closeButton;
    QGroupBox* m_planBox;
    QPushButton* m_importButton;
    QPushButton* m_saveTextButton;
    QPushButton* m_downloadButton;
    QLineEdit* m_messageLine;
    QProgressBar* m_progressBar;
    QStatusBar* m_statusBar;
    QPushButton* m_saveCButton;
    QPushButton* m_saveRecordsButton;
    QPlainTextEdit* m_answerLog;
    QPushButton* m_clearLogButton;

    UserDialogs& m_dialogs;
    DataFolders m_folders;
    WorkbookReader m_reader;
    FinderPlan m_plan;
    std::optional<std::filesystem::path> m_importedWorkbook;  // by "ImportPlan", in this run
    std::optional<std::filesystem::path> m_importedImage;     // by "ImportPlan", instead of a workbook
    bool m_importRefused = false;                             // the plan holds the rows before a fault
};

}  // namespace toolbox::finder
