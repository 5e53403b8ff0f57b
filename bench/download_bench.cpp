// download_bench: one full meter download (479 blocks) through the Qt platform
// to devsim at 38400 baud 8N1, against the floor that the line and the
// protocol's own waits set. Prints wall time, floor, their ratio and the CPU
// time this process used during the transfer.
//
// The handshake answer starts with 6, so block 1 goes out without the resend
// pause and the floor holds only what every download must spend.
#include <sys/resource.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "devsim/devsim_process.h"
#include "link/block_transfer.h"
#include "link/qt/qt_platform.h"
#include "meter/meter_download.h"

using namespace toolbox;

namespace {

constexpr int Blocks = 479;
constexpr int FrameBytes = 133;
constexpr double ByteSeconds = 10.0 / 38400.0;  // 8N1: 10 bits a byte
constexpr double WallTarget = 1.03;             // within 3% of the floor
constexpr double CpuTarget = 0.02;              // under 2% of the wall time

// Keeps the last message for the outcome line; shows nothing.
class QuietView : public LinkView {
public:
    std::string message;
    std::string portChooserText() const override { return "COM1"; }
    void setLamp(bool) override {}
    void showMessage(const std::string& text) override { message = text; }
    void showProgress(int) override {}
    void setProgress(int) override {}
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
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const WakeLateness wake = measureWakeLateness();
    QTemporaryDir dir;
    const QString linkPath = dir.filePath("ttyDEVSIM");
    const QString replyPath = dir.filePath("reply.bin");
    const QString reportPath = dir.filePath("report.txt");
    {
        std::ofstream reply(replyPath.toStdString(), std::ios::binary);
        for (int k = 0; k < ReplyLength; ++k)
            reply.put(static_cast<char>(k == 0 ? Acknowledge : (k * 7 + 3) & 0xFF));
    }
    std::unique_ptr<devsim::DevsimProcess> device;
    try {
        device = std::make_unique<devsim::DevsimProcess>(
            QStringList{"--link", linkPath, "--once", "--reply", replyPath, "--report", reportPath});
    } catch (const std::exception& error) {
        std::fprintf(stderr, "download_bench: %s\n", error.what());
        return 1;
    }
    ::setenv("TOOLBOX_COM1", linkPath.toLocal8Bit().constData(), 1);

    QtPlatform qt;
    QuietView view;
    SerialLink link(qt.platform(), view);
    BlockTransfer transfer(link);
    Image image{};
    for (int o = 0; o < ImageSize; ++o)
        image[o] = static_cast<std::uint8_t>(o * 31 + o / 256);

    const double cpuBefore = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const TransferResult result = transfer.run(image, meterDownloadProfile());
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = cpuSeconds() - cpuBefore;
    device->waitForExit(5000);

    const int toolBytes = 1 + Blocks * FrameBytes + 1;
    const int deviceBytes = ReplyLength + Blocks;
    const double lineTime = (toolBytes + deviceBytes) * ByteSeconds;
    const double waits = AfterHandshakeDelayMs / 1000.0 + Blocks * AfterAnswerDelayMs / 1000.0;
    const double floor = lineTime + waits;

    std::printf("outcome:        %s (\"%s\")\n", result.outcome == TransferOutcome::Completed ? "completed" : "FAILED",
                view.message.c_str());
    std::printf("wall time:      %.3f s\n", wall);
    std::printf("floor:          %.3f s = line %.3f s (%d tool + %d device bytes at 38400 8N1) + waits %.3f s\n",
                floor, lineTime, toolBytes, deviceBytes, waits);
    std::printf("wall / floor:   %.4f (target <= %.2f)\n", wall / floor, WallTarget);
    std::printf("over floor:     %.3f s, %.3f ms per block\n", wall - floor, (wall - floor) * 1000 / Blocks);
    std::printf("machine wakes:  late by p50 %.0f us, p99 %.2f ms, mean %.0f us (200 sleeps of 5 ms before the run)\n",
                wake.p50 * 1e6, wake.p99 * 1e3, wake.mean * 1e6);
    std::printf("devsim %s\n", answerLateness(reportPath).c_str());
    std::printf("tool CPU:       %.3f s = %.2f%% of wall (target < %.0f%%)\n", cpu, 100 * cpu / wall,
                100 * CpuTarget);
    return result.outcome == TransferOutcome::Completed ? 0 : 1;
}
