// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter_window_fixture.h"

void MeterWindowFixture::setUp()
{
    // Each test gets its own program and data folders, deleted when the QTemporaryDir is reset.
    m_programDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_programDir->isValid());
    m_dataDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dataDir->isValid());
    m_startDirectory = QDir::currentPath();
    // Clears scripted file names and the record of asked dialogs left by the previous test.
    m_dialogs = ScriptedDialogs();
    m_device = std::make_unique<toolbox::DeviceModel>();
    // The simulated platform keeps a pointer to the device model, so tearDown resets it before the
    // model.
    m_sim = std::make_unique<toolbox::testing::SimLinePlatform>(m_device.get());
    // The meter's file is beside the program unless a test says otherwise.
    writeSampleFactoryFile();
}

void MeterWindowFixture::tearDown()
{
    // The window goes first, before the platforms it was built on.
    m_window.reset();
    m_qt.reset();
    m_pty.reset();
    // The working directory may lie inside the data folder, so it is restored before that folder
    // is removed.
    QDir::setCurrent(m_startDirectory);
    m_programDir.reset();
    m_dataDir.reset();
    m_sim.reset();
    m_device.reset();
}

MeterWindow& MeterWindowFixture::window()
{
    // Built lazily so a test can arrange files, dialog answers or line failures before
    // construction.
    if (!m_window)
        m_window = std::make_unique<MeterWindow>(m_sim->platform(), m_dialogs, folders());
    return *m_window;
}

MeterWindow& MeterWindowFixture::qtWindow()
{
    if (!m_window) {
        toolbox::PortOverrides overrides;
        // Port 1 maps to the pseudo-terminal only if pty() was called before this window is built.
        if (m_pty && m_pty->ready())
            overrides[1] = m_pty->slavePath().toStdString();
        m_qt = std::make_unique<toolbox::QtLinePlatform>(overrides);
        m_window = std::make_unique<MeterWindow>(m_qt->platform(), m_dialogs, folders());
    }
    return *m_window;
}

void MeterWindowFixture::writeSampleFactoryFile(int size)
{
    toolbox::Bytes file = toolbox::testing::sampleFactoryFile();
    // The size lets a test write a copy shorter than the sample.
    file.resize(size);
    toolbox::testing::writeFile(programFile("Tv3ovl.dll").toStdString(), file);
}

QString MeterWindowFixture::writePlanFile(const char* name, const QByteArray& text)
{
    const QString path = m_dataDir->filePath(name);
    QFile file(path);
    // A write failure only warns; the path is returned anyway and the test fails later on the
    // content.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qWarning("cannot write the plan file %s", qPrintable(path));
    return path;
}

QString MeterWindowFixture::enterWorkingDirectory()
{
    const QString directory = m_dataDir->filePath("work");
    QDir().mkpath(directory);
    QDir::setCurrent(directory);
    return QDir::currentPath();
}

// A pseudo-terminal that stands for port 1.
PseudoTerminal& MeterWindowFixture::pty()
{
    if (!m_pty)
        m_pty = std::make_unique<PseudoTerminal>();
    return *m_pty;
}
