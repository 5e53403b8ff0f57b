// SPDX-License-Identifier: GPL-3.0-or-later
// `toolbox` run as a user runs it: a process without the TOOLBOX_ settings
// of the environment the tests run in, judged by its exit status and output.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <string>

namespace toolbox::testing {

constexpr int ToolboxRunTimeoutMs = 60000;

struct Finished {
    int status = -1;
    std::string out;
    std::string err;
};

inline QProcessEnvironment cleanEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : environment.keys())
        if (name.startsWith("TOOLBOX_"))
            environment.remove(name);
    return environment;
}

inline Finished runToolbox(const QStringList& arguments, const QProcessEnvironment& environment = cleanEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(TOOLBOX_PATH, arguments);
    EXPECT_TRUE(process.waitForFinished(ToolboxRunTimeoutMs)) << "toolbox did not finish";
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

}  // namespace toolbox::testing
