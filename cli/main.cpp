// SPDX-License-Identifier: GPL-3.0-or-later
// toolbox: the command line of both tools, for scripted and headless work.
// `toolbox meter download PLAN.txt`, `toolbox finder check WORKBOOK`, ...;
// `toolbox plan from-satellites Hotbird-13.0E --out plan.txt`;
// `toolbox --help` lists the commands and the exit statuses.
#include <QCoreApplication>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "app/helper_programs.h"
#include "app/inherited_signals.h"
#include "app/start_up_settings.h"
#include "cli/command_line.h"
#include "cli/finder_commands.h"
#include "cli/meter_commands.h"
#include "cli/plan_commands.h"
#include "finder/workbook_reader.h"
#include "link/qt/qt_serial_port_list.h"
#include "plan/printable_text.h"

namespace {

// Tried before anything is done: the link would run on without its trace.
std::optional<std::string> traceProblem(const std::filesystem::path& trace)
{
    if (trace.empty())
        return std::nullopt;
    std::ofstream file(trace, std::ios::app);
    if (file)
        return std::nullopt;
    return "cannot write the trace " + trace.string() + ": " + std::strerror(errno);
}

// `toolbox ports`: COM1..COM8 as a window's chooser would open them now.
toolbox::CommandOutcome listPorts(const toolbox::PortOverrides& overrides)
{
    const toolbox::QtSerialPortList list;
    std::string lines;
    for (const toolbox::PortChoice& port : toolbox::PortDirectory(list, overrides).chooserPorts()) {
        // The fallback /dev/ttyS<n-1> is named whether the machine has it or not.
        std::error_code error;
        const bool there = std::filesystem::exists(port.device, error);
        lines += (lines.empty() ? "" : "\n") + port.label() + (there ? "" : ": no such device");
    }
    return {toolbox::Done, lines};
}

toolbox::CommandOutcome run(const toolbox::CommandLine& line)
{
    if (line.tool == "ports")
        return listPorts(line.portOverrides);
    if (const auto problem = traceProblem(line.trace))
        return {toolbox::BadInput, *problem};
    if (line.tool == "plan")
        return toolbox::runPlanCommand(line);
    return line.tool == "meter" ? toolbox::runMeterCommand(line) : toolbox::runFinderCommand(line);
}

}  // namespace

int main(int argc, char* argv[])
{
    toolbox::resetInheritedSignals();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("toolbox");
    QCoreApplication::setApplicationVersion(TOOLBOX_VERSION);

    const toolbox::ParsedCommandLine parsed = toolbox::parseCommandLine(QCoreApplication::arguments());
    if (!parsed.command) {
        (parsed.status == toolbox::Done ? std::cout : std::cerr) << parsed.text << std::flush;
        return parsed.status;
    }

    // The environment says what COMn stands for, and asks for a wire trace
    // where --trace does not.
    toolbox::CommandLine line = *parsed.command;
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    line.portOverrides = toolbox::portOverrides(environment);
    line.workbookReader = toolbox::helperProgram(toolbox::finder::WorkbookReaderProgramName);
    if (line.usesPort && line.trace.empty())
        line.trace = toolbox::traceFile(environment);

    toolbox::CommandOutcome outcome;
    try {
        outcome = run(line);
    } catch (const std::exception& failure) {
        outcome = {toolbox::Failed, std::string("toolbox: ") + failure.what()};
    }
    if (outcome.status != toolbox::Done)
        std::cerr << toolbox::printableText(outcome.message) << '\n' << std::flush;
    else if (!line.quiet && !outcome.message.empty())
        std::cout << toolbox::printableText(outcome.message) << '\n' << std::flush;
    return outcome.status;
}
