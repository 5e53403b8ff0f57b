// SPDX-License-Identifier: GPL-3.0-or-later
// download_bench: a full meter download (479 blocks) through the Qt serial line
// to devsim at 38400 baud 8N1, a whole "Start" (load a plan file, build the
// image, download), and "Start" and "Restore" clicked in the meter's window
// (offscreen, its line on a thread of its own, the window drawing its
// progress), each against the floor that the line and the protocol's own
// waits set. Prints wall time, floor, their ratio and the CPU time this
// process used (all its threads).
//
// The handshake answer starts with 6, so block 1 goes out without the resend
// pause and the floor holds only what every download must spend.
#include <sys/resource.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "messages/problem_message.h"
#include "devsim/devsim_process.h"
#include "link/qt/qt_serial_line.h"
#include "meter/download_image.h"
#include "meter/factory_image_file.h"
#include "meter/meter_download.h"
#include "meter/meter_plan.h"
#include "meter/plan_image.h"
#include "meter/window/meter_window.h"
#include "ui/qt_line_platform.h"
#include "ui/user_dialogs.h"

using namespace toolbox::meter;

using namespace toolbox;

namespace {

constexpr int DownloadBlocks = 479;
constexpr int RestoreBlocks = 453;
constexpr int FrameBytes = 133;
constexpr double ByteSeconds = 10.0 / 38400.0;  // 8N1: 10 bits a byte
constexpr double WallTarget = 1.03;             // within 3% of the floor
constexpr double CpuTarget = 0.02;              // under 2% of the wall time

// Keeps the last message for the outcome line; shows nothing.
class QuietView : public TransferView {
public:
    std::string message;
    void setLamp(bool) override {}
    void showMessage(const std::string& text) override { message = text; }
    void showProgress(int, int) override {}
    void setProgress(int) override {}
};

// The window's dialogs, answered as a user in a hurry would: the plan file
// for "Open plan", Yes to every question.
class AnsweringDialogs : public UserDialogs {
public:
    explicit AnsweringDialogs(QString planFile) : m_planFile(std::move(planFile)) {}
    QString openFileName(QWidget*, const QString&, const QString&) override { return m_planFile; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    bool askYesNo(QWidget*, const QString&, const QString&) override { return true; }
    bool askAboutValues(QWidget*, const QString&, const QString&, const QList<QuestionedValue>&,
                        const std::function<void(int)>&) override
    {
        return true;
    }
    void tell(QWidget*, const QString&, const QString&) override {}

private:
    QString m_planFile;
};

struct WakeLateness {
    double p50 = 0, p99 = 0, mean = 0;  // seconds
};

// How late this machine wakes a sleeping thread. Every block waits through
// three wake-ups on its critical path (devsim on the frame's first byte, the
// tool on the answer, the tool's 5 ms delay), so this lateness lands on the
// wall time whatever the code does; a sample of it is printed beside the
// figures.
WakeLateness measureWakeLateness()
{
    constexpr int Samples = 200;
    std::vector<double> late;
    for (int i = 0; i < Samples; ++i) {
        const auto before = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        late.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count() - 0.005);
    }
    std::sort(late.begin(), late.end());
    return {late[Samples / 2], late[Samples * 99 / 100], std::accumulate(late.begin(), late.end(), 0.0) / Samples};
}

// devsim's own share: the "answers late" line of its report.
std::string answerLateness(const QString& reportPath)
{
    std::ifstream report(reportPath.toStdString());
    for (std::string line; std::getline(report, line);)
        if (line.rfind("answers late:", 0) == 0)
            return line;
    return "wrote no report";
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A text plan file of `channels` channels, as the editor writes it.
void writePlanFile(const std::string& path, int channels)
{
    std::ofstream file(path, std::ios::binary);
    file << "NO.,Longitude,W/E,Name,Freq,H/V,22K,SR,LO ";
    for (int c = 1; c <= channels; ++c)
        file << "\r\n" << c << "," << (c % 360) << ".5,E,CHANNEL " << c << "," << 10700 + c << ",H,OFF,27500,9750 ";
}

struct Run {
    bool completed = false;
    std::string message;
    double wall = 0;     // seconds, the whole operation
    double prepare = 0;  // seconds before the first byte: load and build
    double cpu = 0;      // seconds of this process
    double cpuPrepare = 0;  // of which before the first byte
};

// One operation against a fresh devsim; `operation` gets the device's path and
// returns whether it completed, after marking (through `prepared`) when the
// bytes start and leaving its last message in `message`.
Run runAgainstDevsim(const QTemporaryDir& dir,
                     const std::function<bool(const std::string& device, std::string& message,
                                              std::function<void()> prepared)>& operation)
{
    const QString linkPath = dir.filePath("ttyDEVSIM");
    const QString replyPath = dir.filePath("reply.bin");
    const QString reportPath = dir.filePath("report.txt");
    {
        std::ofstream reply(replyPath.toStdString(), std::ios::binary);
        for (int k = 0; k < HandshakeAnswerLength; ++k)
            reply.put(static_cast<char>(k == 0 ? Acknowledge : (k * 7 + 3) & 0xFF));
    }
    devsim::DevsimProcess device(
        QStringList{"--link", linkPath, "--once", "--reply", replyPath, "--report", reportPath});

    Run run;
    const double cpuBefore = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const auto seconds = [&start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    run.completed = operation(linkPath.toStdString(), run.message, [&] {
        run.prepare = seconds();
        run.cpuPrepare = cpuSeconds() - cpuBefore;
    });
    run.wall = seconds();
    run.cpu = cpuSeconds() - cpuBefore;
    device.waitForExit(5000);
    std::printf("devsim %s\n", answerLateness(reportPath).c_str());
    return run;
}

// A transfer of `profile` straight on a Qt serial line, on this thread.
bool sendOnLine(const std::string& device, std::string& message, const TransferProfile& profile,
                const std::function<TransferReport(SerialLine&, const PortChoice&, TransferEvents&)>& send)
{
    QtSerialLine line;
    const PortChoice port{"COM1", device, ""};
    QuietView view;
    TransferDisplay display(view, profile.texts, port, profile.settings.blockCount);
    const TransferReport report = send(line, port, display);
    display.finish(report);
    message = view.message;
    return !report.problem;
}

// A click on the meter's window, shown offscreen, until its transfer has
// ended; the window's events run meanwhile as in the program.
bool clickInWindow(const QTemporaryDir& dir, const std::string& device, std::string& message, const char* buttonName,
                   const std::function<void()>& prepared)
{
    QtLinePlatform platform({{1, device}});
    AnsweringDialogs dialogs(dir.filePath("plan.txt"));
    meter::MeterWindow window(platform.platform(), dialogs, {dir.path().toStdString(), dir.filePath("user").toStdString()});
    window.show();
    prepared();
    window.findChild<QPushButton*>(buttonName)->click();
    while (window.transferRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    message = window.findChild<QLineEdit*>("Txt_Name")->text().toStdString();
    return message == "Download Complete              " || message == " Restore Complete                  ";
}

void printRun(const char* title, int blocks, const Run& run)
{
    const int toolBytes = 1 + blocks * FrameBytes + 1;
    const int deviceBytes = HandshakeAnswerLength + blocks;
    const double lineTime = (toolBytes + deviceBytes) * ByteSeconds;
    const double waits = static_cast<double>(PauseAfterHandshake + blocks * PauseAfterAnswer) / 1e6;
    const double floor = lineTime + waits;

    std::printf("== %s\n", title);
    std::printf("outcome:        %s (\"%s\")\n",
                run.completed ? "completed" : "FAILED", run.message.c_str());
    std::printf("wall time:      %.3f s (of which before the click or the first byte %.2f ms)\n", run.wall,
                run.prepare * 1000);
    std::printf("floor:          %.3f s = line %.3f s (%d tool + %d device bytes at 38400 8N1) + waits %.3f s\n",
                floor, lineTime, toolBytes, deviceBytes, waits);
    std::printf("wall / floor:   %.4f (target <= %.2f)\n", run.wall / floor, WallTarget);
    std::printf("over floor:     %.3f s, %.3f ms per block\n", run.wall - floor, (run.wall - floor) * 1000 / blocks);
    std::printf("tool CPU:       %.3f s = %.2f%% of wall (target < %.0f%%); from the click or the first byte on "
                "%.3f s = %.2f%%\n",
                run.cpu, 100 * run.cpu / run.wall, 100 * CpuTarget, run.cpu - run.cpuPrepare,
                100 * (run.cpu - run.cpuPrepare) / (run.wall - run.prepare));
}

}  // namespace

// The window closed two seconds into a "Start": how long the close takes to
// cancel the transfer, close the port and end the line's thread.
double closeDuringStart(const QTemporaryDir& dir, const std::string& device)
{
    QtLinePlatform platform({{1, device}});
    AnsweringDialogs dialogs(dir.filePath("plan.txt"));
    meter::MeterWindow window(platform.platform(), dialogs, {dir.path().toStdString(), dir.filePath("user").toStdString()});
    window.show();
    window.findChild<QPushButton*>("Cmd_Down")->click();
    const auto clicked = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - clicked < std::chrono::seconds(2))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    const auto closing = std::chrono::steady_clock::now();
    window.close();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - closing).count();
}

int main(int argc, char** argv)
{
    // The window is measured as it runs, without a display to show it on.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const WakeLateness wake = measureWakeLateness();
    std::printf("machine wakes:  late by p50 %.0f us, p99 %.2f ms, mean %.0f us (200 sleeps of 5 ms before the runs)\n",
                wake.p50 * 1e6, wake.p99 * 1e3, wake.mean * 1e6);
    QTemporaryDir dir;
    try {
        // The download alone, of an image already in memory.
        const Run download = runAgainstDevsim(dir, [](const std::string& device, std::string& message,
                                                      std::function<void()> prepared) {
            auto image = std::make_unique<Image>();
            for (int o = 0; o < ImageSize; ++o)
                (*image)[o] = static_cast<std::uint8_t>(o * 31 + o / 256);
            prepared();
            const TransferProfile profile = meterDownloadProfile();
            return sendOnLine(device, message, profile, [&](SerialLine& line, const PortChoice& port, TransferEvents& events) {
                return runTransfer(line, port, *image, profile.settings, events);
            });
        });
        printRun("download of an image in memory (479 blocks)", DownloadBlocks, download);

        // "Start" as a whole: load a 229-channel plan file, build the image
        // from the factory file, download it and dump it.
        const std::string factoryPath = dir.filePath("Tv3ovl.dll").toStdString();
        {
            std::ofstream factory(factoryPath, std::ios::binary);
            for (int o = 0; o < FactoryImageFile::FileSize; ++o)
                factory.put(static_cast<char>(o * 17 + o / 128));
        }
        writePlanFile(dir.filePath("plan.txt").toStdString(), ChannelSlots);
        const Run start = runAgainstDevsim(dir, [&](const std::string& device, std::string& message,
                                                    std::function<void()> prepared) {
            MeterPlan plan;
            auto image = std::make_unique<Image>();
            if (const Result<> built = prepareMeterImage(plan, dir.filePath("plan.txt").toStdString(),
                                                         FactoryImageFile(factoryPath), *image);
                !built)
                throw std::runtime_error(problemMessage(built.problem()));
            prepared();
            return sendOnLine(device, message, meterDownloadProfile(),
                              [&](SerialLine& line, const PortChoice& port, TransferEvents& events) {
                                  return sendMeterImage(line, port, *image, dir.path().toStdString(), events).report;
                              });
        });
        printRun("Start: load a 229-channel plan file, build, download", DownloadBlocks, start);

        // The same clicked in the window: the line on its own thread, the
        // window showing the blocks as they go.
        const auto inWindow = [&](const char* buttonName) {
            return [&dir, buttonName](const std::string& device, std::string& message, std::function<void()> prepared) {
                return clickInWindow(dir, device, message, buttonName, prepared);
            };
        };
        const Run windowStart = runAgainstDevsim(dir, inWindow("Cmd_Down"));
        printRun("the window's Start (229 channels, load and build included)", DownloadBlocks, windowStart);
        const Run windowRestore = runAgainstDevsim(dir, inWindow("Command1"));
        printRun("the window's Restore (453 blocks)", RestoreBlocks, windowRestore);
        runAgainstDevsim(dir, [&dir](const std::string& device, std::string&, std::function<void()>) {
            std::printf("== the window closed 2 s into a Start\nclose took:     %.3f ms (cancel, close the port, "
                        "end the line's thread)\n",
                        closeDuringStart(dir, device) * 1000);
            return true;
        });
        return download.completed && start.completed && windowStart.completed && windowRestore.completed ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "download_bench: %s\n", error.what());
        return 1;
    }
}
