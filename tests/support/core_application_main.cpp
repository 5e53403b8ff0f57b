// SPDX-License-Identifier: GPL-3.0-or-later
// main of the GoogleTest suites that use Qt's event loop, timers or processes
// without windows.
#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
