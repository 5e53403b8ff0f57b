// SPDX-License-Identifier: GPL-3.0-or-later
// toolbox: the command line of both tools, for scripted and headless work.
// `toolbox meter download PLAN.txt`, `toolbox finder check WORKBOOK`, ...;
// `toolbox plan from-satellites Hotbird-13.0E --out plan.txt`;
// `toolbox --help` lists the commands and the exit statuses.
#include <QCoreApplication>
#include <exception>
#include <iostream>
#include <string>

#include "app/helper_programs.h"
#include "app/inherited_signals.h"
#include "app/start_up_settings.h"
#include "cli/command_line.h"
#include "plan/printable_text.h"

int main(int argc, char* argv[])
{
    toolbox::resetInheritedSignals();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("toolbox");
    QCoreApplication::setApplicationVersion(TOOLBOX_VERSION);

    const toolbox::ParsedCommandLine parsed = toolbox::parseCommandLine(QCoreApplication::arguments());
    if (!parsed.run) {
        (parsed.status == toolbox::Done ? std::cout : std::cerr) << parsed.text << std::flush;
        return parsed.status;
    }

    // The environment says what COMn stands for, and asks for a wire trace
    // where --trace does not.
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const toolbox::ProgramContext context{toolbox::portOverrides(environment),
                                          toolbox::workbookReaderProgram(),
                                          toolbox::traceFile(environment)};

    toolbox::CommandOutcome outcome;
    try {
        outcome = parsed.run(context);
    } catch (const std::exception& failure) {
        outcome = {toolbox::Failed, std::string("toolbox: ") + failure.what()};
    }
    if (outcome.status != toolbox::Done)
        std::cerr << toolbox::printableText(outcome.message) << '\n' << std::flush;
    else if (!parsed.quiet && !outcome.message.empty())
        std::cout << toolbox::printableText(outcome.message) << '\n' << std::flush;
    return outcome.status;
}
