// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter_window.h"

#include "ui/port_chooser.h"
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <algorithm>

#include "app/data_file_copy.h"
#include "messages/meter_problem_message.h"
#include "messages/problem_message.h"
#include "meter/device_image_plan.h"
#include "meter/download_image.h"
#include "meter/factory_restore.h"
#include "meter/meter_download.h"
#include "meter/window/plan_editor.h"
#include "meter/plan_judgement.h"
#include "meter/plan_grid_channels.h"
#include "meter/plan_image.h"
#include "ui/user_dialogs.h"
#include "ui/port_lamp.h"
#include "ui/send_anyway_question.h"
#include "ui/twips.h"
#include "ui/working_folder.h"

namespace toolbox::meter {

namespace {

// Text plans, and the images whose plan "Load File" reads back (shown by Qt
// as "Device images (*.dll *.bin *.dat)").
constexpr const char* PlanFileFilter = "Data Files(*.txt)|*.txt|Device images (*.dll;*.bin;*.dat)|*.dll;*.bin;*.dat|";

}  // namespace

MeterWindow::MeterWindow(LinePlatform platform, UserDialogs& dialogs, DataFolders folders, QWidget* parent)
    : LinkWindow(platform, parent), m_dialogs(dialogs), m_folders(std::move(folders))
{
    designWindow("ToolBox", Caption, 3855, 4125);
    createControls();
    arrangeTabOrder();
    connectControls();

    showFactoryFile();
    if (!m_folders.holding(FactoryImageFile::FileName))
        showMessage(std::string(FactoryImageFile::FileName) + " is missing: copy it to " + m_folders.user.string() +
                    "/ (or beside the program)");
}

void MeterWindow::showFactoryFile()
{
    // Read once: the file ships with the meter and does not change while the
    // program runs, unless it is copied in through the status bar's button.
    const auto folder = m_folders.holding(FactoryImageFile::FileName);
    m_versionPanel->setText(QString::fromStdString(
        FactoryImageFile(folder.value_or(m_folders.program) / FactoryImageFile::FileName).versionReadout()));
    m_copyFactoryFileButton->setVisible(!folder);
}

void MeterWindow::copyFactoryFile()
{
    const QString name = m_dialogs.openFileName(this, m_copyFactoryFileButton->text(),
                                                QString("%1|%1|All files|*").arg(FactoryImageFile::FileName));
    if (name.isEmpty())
        return;
    const std::filesystem::path target = m_folders.user / FactoryImageFile::FileName;
    if (const Result<> copied = copyDataFile(filePath(name), target, FactoryImageFile::FileSize, MaxFactoryFileSize);
        !copied) {
        showMessage(problemMessage(copied.problem()));
        return;
    }
    showFactoryFile();
    showMessage("Copied " + filePath(name).string() + " to " + target.string());
}

MeterWindow::~MeterWindow() = default;

void MeterWindow::createControls()
{
    // "Save bin" and "Save as" stand beyond the right edge of the client area:
    // out of sight, yet reachable with the keyboard.
    m_saveImageButton = button(this, "Command3", "Save bin", twipsRect(4440, 2280, 975, 495));
    m_saveCSourceButton = button(this, "Command2", "Save as", twipsRect(4440, 1440, 975, 495));

    m_restoreBox = groupBox(this, "Frame2", "Restore factory state >>", twipsRect(120, 2040, 3615, 735));
    m_restoreButton = button(m_restoreBox, "Command1", "Restore", twipsRect(2160, 240, 1095, 375));

    m_downloadBox = groupBox(this, "Frame", "Download channel plan to meter >>", twipsRect(120, 1080, 3615, 945));
    m_loadFileButton = button(m_downloadBox, "Cmd_Import", "Load File", twipsRect(1200, 360, 1005, 375));
    m_newFileButton = button(m_downloadBox, "cmd_Newplan", "New File", twipsRect(120, 360, 1035, 375));
    m_startButton = button(m_downloadBox, "Cmd_Down", "Start", twipsRect(2280, 360, 1035, 380));

    m_portBox = groupBox(this, "Frame1", "Select Com Port", twipsRect(120, 120, 3615, 855));
    m_closeButton = button(m_portBox, "Cmd_Close", "Close", twipsRect(2520, 240, 735, 375));
    m_openButton = button(m_portBox, "Cmd_Open", "Open", twipsRect(1560, 240, 735, 375));
    m_portChooser = portChooser(m_portBox, "Combo1", twipsRect(480, 240, 975, 345));
    m_portLamp = place<PortLamp>(m_portBox, "Shape1", twipsRect(120, 240, 255, 255));

    m_messageLine = place<QLineEdit>(this, "Txt_Name", twipsRect(120, 2880, 3615, 375));

    m_statusBar = place<QStatusBar>(this, "StatusBar1", twipsRect(0, 3720, 3855, 405));
    m_statusBar->setSizeGripEnabled(false);
    m_versionPanel = new QLabel(m_statusBar);
    m_versionPanel->setObjectName("Panel1");
    m_statusBar->addWidget(m_versionPanel, 1);
    m_copyFactoryFileButton = new QPushButton(QString("Copy %1...").arg(FactoryImageFile::FileName), m_statusBar);
    m_copyFactoryFileButton->setObjectName("CopyFactoryFile");
    m_statusBar->addPermanentWidget(m_copyFactoryFileButton);

    m_progressBar = place<QProgressBar>(this, "ProgressBar1", twipsRect(120, 3360, 3615, 255));

    attachPortControls(m_portChooser, m_portLamp, m_openButton, m_closeButton);
    attachMessageLine(m_messageLine);
    attachProgressBar(m_progressBar);
}

void MeterWindow::arrangeTabOrder()
{
    // The design's tab indexes 0..14; the status bar (0), the progress bar (2)
    // and the group boxes (3, 7, 11) take no focus.
    QWidget* const order[] = {m_messageLine,   m_portChooser,   m_openButton,        m_closeButton,
                              m_startButton,   m_newFileButton, m_loadFileButton,    m_restoreButton,
                              m_saveCSourceButton, m_saveImageButton};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void MeterWindow::connectControls()
{
    onPortClick(m_restoreButton, [this] { restoreFactoryState(); });
    onClick(m_loadFileButton, [this] {
        // Typed rows are not replaced unasked.
        if (m_editor && m_editor->hasUnsavedEdits() &&
            !m_dialogs.askYesNo(this, "Load File",
                                "The plan has changes that are not saved. Replace it with another file?"))
            return;
        loadPlanFile();
    });
    onClick(m_newFileButton, [this] { newPlan(); });
    onClick(m_copyFactoryFileButton, [this] { copyFactoryFile(); });
    onPortClick(m_startButton, [this] { downloadPlan(); });
    onClick(m_saveCSourceButton, [this] { saveCSource(); });
    onClick(m_saveImageButton, [this] { saveImageFile(); });
}

PlanEditor& MeterWindow::editor()
{
    if (!m_editor) {
        m_editor = std::make_unique<PlanEditor>(m_plan.grid, m_dialogs);
        connect(m_editor.get(), &PlanEditor::saved, this,
                [this](const QString& name) { showMessage("Saved " + filePath(name).string()); });
        // What the message line said of the plan may no longer hold.
        connect(m_editor.get(), &PlanEditor::edited, this, [this] { showMessage(""); });
    }
    return *m_editor;
}

bool MeterWindow::holdsPlan() const
{
    for (int row = 1; row < m_plan.grid.rowCount(); ++row)
        if (rowHoldsText(m_plan.grid, row))
            return true;
    return false;
}

MeterWindow::LoadOutcome MeterWindow::loadPlanFile()
{
    const QString name = m_dialogs.openFileName(this, "Open plan", PlanFileFilter);
    showMessage(name.toStdString());
    if (name.isEmpty())
        return LoadOutcome::Cancelled;
    // The editor exists before its grid is replaced: creating it numbers
    // the rows, and the file's own numbers must stay.
    PlanEditor& planEditor = editor();
    const PlanGrid before = m_plan.grid;
    if (hasDeviceImageExtension(filePath(name)))
        return loadDeviceImage(filePath(name), before);
    const Result<> loaded = m_plan.loadTextFile(filePath(name), [this](int value) { setProgress(value); });
    setProgress(0);
    if (!loaded) {
        showMessage(problemMessage(loaded.problem()));
        return LoadOutcome::Refused;
    }
    planEditor.gridLoaded(before);
    planEditor.show();
    showMessage(std::to_string(m_plan.channelCount));
    return LoadOutcome::Loaded;
}

MeterWindow::LoadOutcome MeterWindow::loadDeviceImage(const std::filesystem::path& path, const PlanGrid& before)
{
    const MeterImagePlan image = readMeterImagePlan(path);
    if (image.problem) {
        showMessage(problemMessage(*image.problem));
        return LoadOutcome::Refused;
    }
    m_plan.grid = planGridOf(image.channels);
    m_plan.channelCount = static_cast<int>(image.channels.size());
    PlanEditor& planEditor = editor();
    planEditor.gridLoaded(before);
    planEditor.show();
    showMessage(std::to_string(m_plan.channelCount) + (m_plan.channelCount == 1 ? " channel" : " channels") + " from " +
                path.string());
    return LoadOutcome::Loaded;
}

void MeterWindow::newPlan()
{
    PlanEditor& planEditor = editor();
    planEditor.show();
    planEditor.newPlan();
}

std::optional<FactoryImageFile> MeterWindow::factoryFile()
{
    if (const auto folder = m_folders.holding(FactoryImageFile::FileName))
        return FactoryImageFile(*folder / FactoryImageFile::FileName);
    showMessage(problemMessage(m_folders.missing(FactoryImageFile::FileName)));
    return std::nullopt;
}

bool MeterWindow::sendDespiteQuestions()
{
    const std::vector<PlanFinding> questions = judgePlan(m_plan.grid).questions;
    if (questions.empty())
        return true;
    QList<QuestionedValue> values;
    for (const PlanFinding& question : questions) {
        values.append({question.row, PlanColumns::Titles[question.column],
                       QString::fromLatin1(question.value.data(), static_cast<qsizetype>(question.value.size())),
                       QString::fromStdString(meterFindingReason(question.problem))});
    }
    // A listed value clicked opens its cell in the editor.
    if (m_dialogs.askAboutValues(this, "Start", sendAnywayQuestion(values.size()), values,
                                 [&](int index) { showCell(questions[static_cast<std::size_t>(index)]); }))
        return true;
    showCell(questions.front());
    showMessage(NotSentForQuestionsText);
    return false;
}

void MeterWindow::showCell(const PlanFinding& cell)
{
    PlanEditor& planEditor = editor();
    planEditor.show();
    planEditor.raise();
    planEditor.activateWindow();
    planEditor.selectCell(cell.row, std::max(cell.column, 1));
}

void MeterWindow::restoreFactoryState()
{
    const auto file = factoryFile();
    if (!file)
        return;
    if (const Result<> prepared = prepareRestoreImage(*file, m_image); !prepared) {
        showMessage(problemMessage(prepared.problem()));
        return;
    }
    // The image stays the window's: "Save bin" keeps it as it was sent. The
    // buttons that touch it are disabled until the transfer has ended.
    startTransfer(factoryRestoreProfile(), [this](SerialLine& line, const PortChoice& port, TransferEvents& events) {
        return DownloadResult{sendRestoreImage(line, port, m_image, events), std::nullopt};
    });
}

void MeterWindow::downloadPlan()
{
    // A plan file is asked for only when the editor holds nothing to send;
    // a cancelled dialog or a refused file sends nothing.
    if (!holdsPlan()) {
        const LoadOutcome loaded = loadPlanFile();
        if (loaded == LoadOutcome::Cancelled)
            showMessage(NothingSentText);
        if (loaded != LoadOutcome::Loaded)
            return;
    }
    const auto file = factoryFile();
    if (!file)
        return;
    const Result<> prepared = prepareMeterImage(m_plan, std::nullopt, *file, m_image);
    setProgress(0);
    if (!prepared) {
        showMessage(problemMessage(prepared.problem()));
        // The editor stays, open at the cell to mend.
        if (const auto refused = judgePlan(m_plan.grid).refusals; !refused.empty() && refused.front().row > 0)
            showCell(refused.front());
        return;
    }
    if (const Result<> writable = dumpFileWritable(file->folder()); !writable) {
        showMessage(problemMessage(writable.problem()));
        return;
    }
    if (!sendDespiteQuestions())
        return;
    if (m_editor)
        m_editor->hide();
    startTransfer(
        meterDownloadProfile(),
        [this, folder = file->folder()](SerialLine& line, const PortChoice& port, TransferEvents& events) {
            return sendMeterImage(line, port, m_image, folder, events);
        },
        [this](const DownloadResult& result) {
            if (result.afterTransfer)
                showMessage(problemMessage(*result.afterTransfer));
        });
}

void MeterWindow::saveCSource()
{
    const auto file = factoryFile();
    if (!file)
        return;
    const WorkingFolder folder = workingFolderFor(CSourceFileName);
    if (folder.problem) {
        showMessage(problemMessage(*folder.problem));
        return;
    }
    const Result<> saved = m_plan.saveCSource(*file, m_image, folder.path);
    setProgress(0);
    showMessage(saved ? "Wrote " + (folder.path / CSourceFileName).string() : problemMessage(saved.problem()));
}

void MeterWindow::saveImageFile()
{
    const WorkingFolder folder = workingFolderFor(SavedImageFileName);
    if (folder.problem) {
        showMessage(problemMessage(*folder.problem));
        return;
    }
    const Result<> saved = meter::saveImageFile(m_image, folder.path);
    showMessage(saved ? "Wrote " + (folder.path / SavedImageFileName).string() : problemMessage(saved.problem()));
}

}  // namespace toolbox::meter
