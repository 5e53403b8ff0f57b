// SPDX-License-Identifier: GPL-3.0-or-later
// devsim started for one test, in a folder of the test's: the tool reaches it
// through the link there, and it writes the image it received and its report
// of the transfer beside the link. The suites that need a device process all
// start it this way.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "devsim/devsim_process.h"
#include "temp_dir.h"

namespace toolbox::testing {

constexpr int DevsimExitTimeoutMs = 5000;

// devsim's handshake answer when it is given no reply file: (k * 7 + 3) & 0xFF.
inline std::vector<std::uint8_t> devsimReply()
{
    std::vector<std::uint8_t> reply(512);
    for (int k = 0; k < 512; ++k)
        reply[k] = static_cast<std::uint8_t>((k * 7 + 3) & 0xFF);
    return reply;
}

class DevsimRun {
public:
    explicit DevsimRun(const std::filesystem::path& folder)
        : m_link(folder / "ttyDEVSIM"), m_image(folder / "received.bin"), m_report(folder / "report.txt")
    {
    }

    // Starts devsim with `arguments` (its timing and faults), in place of one
    // started before; with `once` it exits after the first transfer.
    void start(QStringList arguments, bool once = true)
    {
        m_process.reset();
        arguments << "--link" << qt(m_link) << "--image-out" << qt(m_image) << "--report" << qt(m_report);
        if (once)
            arguments << "--once";
        m_process = std::make_unique<devsim::DevsimProcess>(arguments);
    }

    // The port to open: a symlink to devsim's pseudo-terminal.
    QString linkPath() const { return qt(m_link); }
    devsim::DevsimProcess& process() { return *m_process; }
    // Everything devsim printed, for failure messages.
    std::string output() { return m_process->output().toStdString(); }

    // devsim ended by itself, cleanly, in time (it does with --once).
    bool exited() { return m_process->waitForExit(DevsimExitTimeoutMs); }
    // The image of the last finished transfer; empty when there was none.
    std::vector<std::uint8_t> received() const { return readFile(m_image); }
    bool receivedNothing() const { return !std::filesystem::exists(m_image); }
    // The report of the last transfer that ended; empty when there is none.
    std::string report() const
    {
        const std::vector<std::uint8_t> bytes = readFile(m_report);
        return std::string(bytes.begin(), bytes.end());
    }

private:
    static QString qt(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

    std::filesystem::path m_link;
    std::filesystem::path m_image;
    std::filesystem::path m_report;
    std::unique_ptr<devsim::DevsimProcess> m_process;
};

}  // namespace toolbox::testing
