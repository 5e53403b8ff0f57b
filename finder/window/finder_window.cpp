// SPDX-License-Identifier: GPL-3.0-or-later
#include "finder_window.h"

#include "ui/port_chooser.h"
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTextCursor>
#include <memory>

#include "messages/finder_problem_message.h"
#include "messages/problem_message.h"
#include "finder/device_image_plan.h"
#include "finder/finder_c_listing.h"
#include "finder/download_image.h"
#include "finder/download_workbook.h"
#include "finder/finder_download.h"
#include "finder/plan_records.h"
#include "finder/plan_text_listing.h"
#include "ui/port_lamp.h"
#include "ui/send_anyway_question.h"
#include "ui/twips.h"
#include "ui/user_dialogs.h"
#include "ui/working_folder.h"

namespace toolbox::finder {

namespace {

// The workbooks, and the images whose plan "ImportPlan" reads back.
const std::string PlanFileFilter = std::string(PlanWorkbookFilter) + "|Device images (*.dat;*.bin)|*.dat;*.bin|";

}  // namespace

FinderWindow::FinderWindow(LinePlatform platform, UserDialogs& dialogs, DataFolders folders, WorkbookReader reader,
                           QWidget* parent)
    : LinkWindow(platform, parent), m_dialogs(dialogs), m_folders(std::move(folders)), m_reader(std::move(reader))
{
    // The reader may take seconds: the window goes on drawing itself
    // meanwhile, and the user's clicks and keys wait until it has answered.
    m_reader.whileWaiting = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    designWindow("ToolBox", Caption, 4800, 4020);
    createControls();
    arrangeTabOrder();
    connectControls();
}

void FinderWindow::createControls()
{
    m_portBox = groupBox(this, "Frame1", "Download Firmware", twipsRect(120, 240, 4575, 855));
    m_portLamp = place<PortLamp>(m_portBox, "Shape1", twipsRect(120, 240, 255, 375));
    m_portChooser = portChooser(m_portBox, "Combo1", twipsRect(480, 240, 975, 300));
    m_openButton = button(m_portBox, "Command10", "Open", twipsRect(1680, 240, 1095, 375));
    m_closeButton = button(m_portBox, "Command9", "Close", twipsRect(2880, 240, 1095, 375));

    // "Satelliter" as the window has always spelt it.
    m_planBox = groupBox(this, "Frame", "Satelliter Finder Plan", twipsRect(120, 1200, 4545, 945));
    m_importButton = button(m_planBox, "Command6", "ImportPlan", twipsRect(120, 360, 1365, 380));
    m_saveTextButton = button(m_planBox, "Command1", "Save as Text", twipsRect(1560, 360, 1365, 380));
    m_downloadButton = button(m_planBox, "Command4", "Download", twipsRect(3000, 360, 1365, 380));

    m_messageLine = place<QLineEdit>(this, "Text1", twipsRect(120, 2280, 4575, 375));
    m_progressBar = place<QProgressBar>(this, "ProgressBar1", twipsRect(120, 2760, 4575, 255));

    // "Save as C" and "Save as bin" in a row of their own above the status
    // bar, in the window, where the mouse reaches them too.
    m_saveCButton = button(this, "Command7", "Save as C", twipsRect(2280, 3120, 975, 375));
    m_saveRecordsButton = button(this, "Command2", "Save as bin", twipsRect(3360, 3120, 1335, 375));

    m_statusBar = place<QStatusBar>(this, "StatusBar1", twipsRect(0, 3615, 4800, 405));
    m_statusBar->setSizeGripEnabled(false);
    for (const char* panel : {"Panel1", "Panel2"}) {
        auto* label = new QLabel(m_statusBar);
        label->setObjectName(panel);
        m_statusBar->addWidget(label, 1);
    }

    // To the right of the client area: out of sight at the window's size, yet
    // reachable with the keyboard.
    m_answerLog = place<QPlainTextEdit>(this, "Text3", twipsRect(5280, 360, 3495, 2175));
    // Tab moves on to "CLR", as in every other box of the window.
    m_answerLog->setTabChangesFocus(true);
    m_clearLogButton = button(this, "Command3", "CLR", twipsRect(6000, 2640, 855, 375));

    attachPortControls(m_portChooser, m_portLamp, m_openButton, m_closeButton);
    attachMessageLine(m_messageLine);
    attachProgressBar(m_progressBar);
}

void FinderWindow::arrangeTabOrder()
{
    // The design's order; the status bar, the frames and the progress bar
    // take no focus.
    QWidget* const order[] = {m_importButton, m_saveTextButton,    m_downloadButton, m_saveCButton,
                              m_closeButton,  m_openButton,        m_portChooser,    m_messageLine,
                              m_saveRecordsButton, m_answerLog,    m_clearLogButton};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void FinderWindow::connectControls()
{
    onClick(m_importButton, [this] { importChosenWorkbook(); });
    onClick(m_saveTextButton, [this] { exportToWorkingFolder(PlanTextFileName, writePlanTextListing); });
    onPortClick(m_downloadButton, [this] { download(); });
    onClick(m_saveCButton, [this] { exportToWorkingFolder(PlanCFileName, writePlanCListing); });
    onClick(m_saveRecordsButton, [this] {
        exportPlan(filesFolder() / PlanBinFileName, [](const std::filesystem::path& path, const FinderPlan& plan) {
            return savePlanRecords(plan, path);
        });
    });
    // Clearing the log touches neither the port nor the plan, so it also
    // works while a download waits for the device.
    connect(m_clearLogButton, &QPushButton::clicked, m_answerLog, &QPlainTextEdit::clear);
}

std::filesystem::path FinderWindow::filesFolder() const
{
    return m_folders.holding(DeviceImageFileName).value_or(m_folders.program);
}

void FinderWindow::exportToWorkingFolder(const char* fileName, const PlanExport& write)
{
    const WorkingFolder folder = workingFolderFor(fileName);
    if (folder.problem)
        showMessage(problemMessage(*folder.problem));
    else
        exportPlan(folder.path / fileName, write);
}

bool FinderWindow::succeeded(const Result<>& result)
{
    if (!result)
        showMessage(problemMessage(result.problem()));
    return result.ok();
}

void FinderWindow::exportPlan(const std::filesystem::path& path, const PlanExport& write)
{
    // The rows read before a fault are not the workbook's plan.
    if (m_importRefused) {
        showMessage(path.filename().string() + " not written: the last import was refused");
        return;
    }
    if (succeeded(write(path, m_plan)))
        showMessage("Wrote " + path.string());
}

void FinderWindow::importChosenWorkbook()
{
    m_plan.channels.clear();
    const QString name = m_dialogs.openFileName(this, "Open Plan", QString::fromStdString(PlanFileFilter));
    if (name.isEmpty())
        return;
    if (hasDeviceImageExtension(filePath(name))) {
        importDeviceImage(filePath(name));
        return;
    }
    m_importedImage.reset();
    m_importedWorkbook = filePath(name);
    showMessage(" " + name.toStdString());
    m_importRefused = !succeeded(
        importPlanWorkbook(m_reader, *m_importedWorkbook, m_plan, [this](int value) { setProgress(value); }));
}

void FinderWindow::importDeviceImage(const std::filesystem::path& path)
{
    m_importedWorkbook.reset();
    m_importedImage = path;
    const FinderImagePlan image = readFinderImagePlan(path);
    m_importRefused = image.problem.has_value();
    if (image.problem) {
        showMessage(problemMessage(*image.problem));
        return;
    }
    m_plan = image.plan;
    const std::size_t count = m_plan.channels.size();
    showMessage(std::to_string(count) + (count == 1 ? " entry" : " entries") + " from " + path.string());
}

void FinderWindow::download()
{
    // Download imports its workbook again; an image's plan is for the exports.
    if (m_importedImage) {
        showMessage("Nothing was sent: Download sends a workbook, and the plan comes from " +
                    m_importedImage->string() + "; import a workbook first");
        return;
    }
    const auto folder = m_folders.holding(DeviceImageFileName);
    if (!folder) {
        showMessage(problemMessage(m_folders.missing(DeviceImageFileName)));
        return;
    }
    // The workbook imported last in this run; the one beside the program
    // when none was.
    Result<std::filesystem::path> choice =
        m_importedWorkbook ? Result<std::filesystem::path>(*m_importedWorkbook) : chooseDownloadWorkbook(*folder);
    if (!choice) {
        m_plan.channels.clear();  // as an import that failed to open its workbook
        showMessage(problemMessage(choice.problem()));
        return;
    }
    const std::filesystem::path& workbook = *choice;
    showMessage(" " + fileNameText(workbook).toStdString());
    // Read once: the questions, Plan.bin and the image all come from this plan.
    FinderPlan plan;
    if (const auto imported = importPlanWorkbook(m_reader, workbook, plan, [this](int value) { setProgress(value); });
        !imported) {
        m_plan = std::move(plan);  // as an import that was refused
        m_importRefused = true;
        showMessage(problemMessage(imported.problem()));
        return;
    }
    if (!sendDespiteQuestions(plan)) {
        showMessage("Nothing was sent: " + fileNameText(workbook).toStdString() +
                    " holds values that look wrong");
        return;
    }
    m_plan = std::move(plan);
    auto image = std::make_unique<Image>();
    const auto prepared = prepareFinderImage(m_plan, *folder / DeviceImageFileName, *image);
    m_importRefused = !prepared;
    if (!prepared) {
        showMessage(problemMessage(prepared.problem()));
        return;
    }
    startTransfer(finderDownloadProfile(), [image = std::shared_ptr<Image>(std::move(image))](
                                               SerialLine& line, const PortChoice& port, TransferEvents& events) {
        return DownloadResult{sendFinderImage(line, port, *image, events), std::nullopt};
    });
}

bool FinderWindow::sendDespiteQuestions(const FinderPlan& plan)
{
    QList<QuestionedValue> values;
    for (const Problem& question : planQuestions(plan)) {
        values.append({question.row, "E (frequency)", QString::number(question.count),
                       QString::fromStdString(finderQuestionReason(question))});
    }
    // The workbook is edited elsewhere: a listed value has nothing to show.
    return values.isEmpty() ||
           m_dialogs.askAboutValues(this, "Download", sendAnywayQuestion(values.size()), values, [](int) {});
}

void FinderWindow::logReplyByte(std::uint8_t byte)
{
    // Appended at the end, never rebuilt: the log grows over a long day.
    QTextCursor end(m_answerLog->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QString::number(byte, 16).toUpper() + " ");
}

}  // namespace toolbox::finder
