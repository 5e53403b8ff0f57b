// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt_platform.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QStringList>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace toolbox {

namespace {

// "38400,n,8,1": baud, parity letter, data bits, stop bits.
void applyLineSettings(QSerialPort& port, const std::string& line)
{
    const QStringList parts = QString::fromStdString(line).split(',');
    if (parts.size() != 4)
        return;
    port.setBaudRate(parts[0].toInt());
    const QChar parity = parts[1].isEmpty() ? QChar('n') : parts[1].at(0).toLower();
    port.setParity(parity == 'e'   ? QSerialPort::EvenParity
                   : parity == 'o' ? QSerialPort::OddParity
                   : parity == 'm' ? QSerialPort::MarkParity
                   : parity == 's' ? QSerialPort::SpaceParity
                                   : QSerialPort::NoParity);
    port.setDataBits(static_cast<QSerialPort::DataBits>(parts[2].toInt()));
    port.setStopBits(parts[3] == "2" ? QSerialPort::TwoStop : QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
}

// QSerialPort reports a port that another program holds (its lock file, or
// the device's exclusive mode) with the same PermissionError as a device the
// user may not open. Opening the device once more tells the two apart.
bool accessDenied(const QString& device)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == EACCES || errno == EPERM;
    ::close(fd);
    return false;
#else
    // Windows lets one program at a time open a port: a denied port is in use.
    Q_UNUSED(device);
    return false;
#endif
}

// The reason a port failed, with a hint where one helps.
QString describeFailure(QSerialPort::SerialPortError error, const QString& text)
{
    switch (error) {
    case QSerialPort::PermissionError:
        return text + " (add the user to the dialout group)";
    case QSerialPort::DeviceNotFoundError:
        return text + " (no such device: is the adapter plugged in?)";
    default:
        return text;
    }
}

}  // namespace

QtSerialPort::QtSerialPort() : m_port(std::make_unique<QSerialPort>())
{
    QObject::connect(m_port.get(), &QSerialPort::readyRead, [this] {
        if (onEvent)
            onEvent(PortEvent::Received);
    });
    QObject::connect(m_port.get(), &QSerialPort::errorOccurred,
                     [this](QSerialPort::SerialPortError error) { onError(error); });
    QObject::connect(&m_hangUpWatch, &QSocketNotifier::activated, [this] {
        // Bytes to read wake the watch too; QSerialPort reads them.
        if (!lineHungUp())
            return;
        m_hangUpWatch.setEnabled(false);
        m_error = QStringLiteral("the device hung up");
        if (onEvent)
            onEvent(PortEvent::Lost);
    });
}

QtSerialPort::~QtSerialPort()
{
    stopWatchingForHangUp();
}

bool QtSerialPort::isOpen() const
{
    return m_port->isOpen();
}

void QtSerialPort::configure(const PortSettings& settings)
{
    m_settings = settings;
    m_device = QString::fromStdString(settings.device);
    m_port->setPortName(m_device);
    applyLineSettings(*m_port, settings.line);
    // The driver keeps its own transmit queue; only the read buffer is ours.
    m_port->setReadBufferSize(settings.receiveBufferSize);
}

bool QtSerialPort::open()
{
    if (!m_port->open(QIODevice::ReadWrite)) {
        const QSerialPort::SerialPortError error = m_port->error();
        if (error == QSerialPort::PermissionError && !accessDenied(m_device)) {
            m_openFailure = OpenFailure::InUse;
            m_error = m_port->errorString();
        } else {
            m_openFailure = OpenFailure::Other;
            m_error = describeFailure(error, m_port->errorString());
        }
        return false;
    }
    // Settings given before open() apply at open; set them again in case the
    // driver reset any.
    applyLineSettings(*m_port, m_settings.line);
    m_error.clear();
    watchForHangUp();
    return true;
}

void QtSerialPort::close()
{
    stopWatchingForHangUp();
    if (m_port->isOpen())
        m_port->close();
}

void QtSerialPort::discardOutput()
{
    if (m_port->isOpen())
        m_port->clear(QSerialPort::Output);
}

void QtSerialPort::discardInput()
{
    if (m_port->isOpen())
        m_port->clear(QSerialPort::Input);
}

Bytes QtSerialPort::readAll()
{
    if (!m_port->isOpen())
        return {};
    const QByteArray data = m_port->readAll();
    return Bytes(data.begin(), data.end());
}

bool QtSerialPort::write(const Bytes& bytes)
{
    if (!m_port->isOpen()) {
        m_error = QStringLiteral("port not open");
        return false;
    }
    const auto size = static_cast<qint64>(bytes.size());
    if (m_port->write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
        m_error = m_port->errorString();
        return false;
    }
    // Hand the bytes to the driver now rather than at the next event pass, so
    // a block's bytes leave back to back.
    m_port->flush();
    return true;
}

void QtSerialPort::drain()
{
    if (!m_port->isOpen())
        return;
    while (m_port->bytesToWrite() > 0 && m_port->waitForBytesWritten(500)) {
    }
#ifdef Q_OS_UNIX
    // Waits until the driver has put the last byte on the line.
    if (m_port->error() == QSerialPort::NoError)
        tcdrain(m_port->handle());
#endif
}

std::string QtSerialPort::errorString() const
{
    return m_error.toStdString();
}

void QtSerialPort::onError(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::NoError:
    case QSerialPort::OpenError:
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::PermissionError:
    case QSerialPort::NotOpenError:
    case QSerialPort::TimeoutError:
        // Open failures are reported by open(); the others are not events.
        return;
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
        // A read that brought nothing or a write that failed ends the line
        // only when the device has hung up (the port's own text is a stale
        // one then). Otherwise it is a passing fault: the block's answer and
        // its time-out deal with whatever it cost.
        if (!lineHungUp()) {
            if (onEvent)
                onEvent(PortEvent::LineError);
            return;
        }
        m_error = QStringLiteral("the device hung up");
        if (onEvent)
            onEvent(PortEvent::Lost);
        return;
    case QSerialPort::ResourceError:
        // The device is gone (unplugged adapter) or unusable.
        m_error = m_port->errorString();
        if (onEvent)
            onEvent(PortEvent::Lost);
        return;
    default:
        if (onEvent)
            onEvent(PortEvent::LineError);
        return;
    }
}

bool QtSerialPort::lineHungUp() const
{
#ifdef Q_OS_UNIX
    // A terminal that was hung up (or whose device went away) polls as such
    // from then on.
    pollfd line{static_cast<int>(m_port->handle()), POLLIN, 0};
    return ::poll(&line, 1, 0) > 0 && (line.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
#else
    // Windows reports a device that went away as a ResourceError.
    return false;
#endif
}

// Qt 6.4's QSerialPort reports a device that hung up as a read error, Qt 6.8's
// reports nothing (its reads just bring no bytes). A watch of our own on a
// second descriptor of the line sees the hang-up with either.
void QtSerialPort::watchForHangUp()
{
#ifdef Q_OS_UNIX
    m_watchedLine = ::fcntl(static_cast<int>(m_port->handle()), F_DUPFD_CLOEXEC, 0);
    if (m_watchedLine < 0)
        return;
    m_hangUpWatch.setSocket(m_watchedLine);
    m_hangUpWatch.setEnabled(true);
#endif
}

void QtSerialPort::stopWatchingForHangUp()
{
#ifdef Q_OS_UNIX
    m_hangUpWatch.setEnabled(false);
    if (m_watchedLine >= 0)
        ::close(m_watchedLine);
    m_watchedLine = -1;
#endif
}

QtTimer::QtTimer()
{
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        if (onTick)
            onTick();
    });
}

void QtTimer::start(int intervalMs)
{
    m_timer.start(intervalMs);
}

void QtTimer::stop()
{
    m_timer.stop();
}

bool QtTimer::isActive() const
{
    return m_timer.isActive();
}

QtPlatform::QtPlatform(PortOverrides overrides, const std::filesystem::path& trace)
    : ports(portList, std::move(overrides))
{
    if (trace.empty())
        return;
    m_traceLog.open(trace, std::ios::app);
    if (m_traceLog)
        m_traced = std::make_unique<TracedSerialPort>(port, m_traceLog);
}

void QtEventPump::runPending()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtEventPump::waitForNext()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace toolbox
