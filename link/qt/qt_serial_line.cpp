// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt_serial_line.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace toolbox {

namespace {

constexpr char HungUpReason[] = "the device hung up";

void applyLineSettings(QSerialPort& port)
{
    port.setBaudRate(QSerialPort::Baud38400);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
}

// QSerialPort reports a port that another program holds (its lock file, or
// the device's exclusive mode) with the same PermissionError as a device the
// user may not open. Opening the device once more tells the two apart.
bool accessDenied(const QString& device)
{
    const int fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == EACCES || errno == EPERM;
    ::close(fd);
    return false;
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

// The time from now to `deadline`, none when it has passed.
timespec timeLeft(Micros now, Micros deadline)
{
    const Micros left = deadline > now ? deadline - now : 0;
    return {static_cast<time_t>(left / 1'000'000), static_cast<long>(left % 1'000'000 * 1000)};
}

}  // namespace

QtSerialLine::QtSerialLine() : m_cancelEvent(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    if (m_cancelEvent < 0)
        throw std::runtime_error("cannot make the serial line's cancel event");
}

QtSerialLine::~QtSerialLine()
{
    close();
    ::close(m_cancelEvent);
}

Result<> QtSerialLine::open(const PortChoice& port)
{
    close();
    if (m_cancelled)
        return portProblem(ProblemKind::PortNotOpened, port, "cancelled");
    const QString device = QString::fromStdString(port.device);
    auto serial = std::make_unique<QSerialPort>();
    serial->setPortName(device);
    applyLineSettings(*serial);
    if (!serial->open(QIODevice::ReadWrite)) {
        const QSerialPort::SerialPortError error = serial->error();
        if (error == QSerialPort::PermissionError && !accessDenied(device))
            return portProblem(ProblemKind::PortInUse, port, serial->errorString().toStdString());
        return portProblem(ProblemKind::PortNotOpened, port, describeFailure(error, serial->errorString()).toStdString());
    }
    // Settings given before open() apply at open; set them again in case the
    // driver reset any.
    applyLineSettings(*serial);
    m_port = std::move(serial);
    m_lostReason.clear();
    discardInput();
    watchForHangUp();
    return done();
}

void QtSerialLine::close()
{
    stopWatchingForHangUp();
    if (m_port)
        m_port->close();
    m_port.reset();
}

// The watch wakes only in an event loop, between calls. Bytes to read wake it
// too; QSerialPort reads them.
void QtSerialLine::watchForHangUp()
{
    m_watchedLine = ::fcntl(static_cast<int>(m_port->handle()), F_DUPFD_CLOEXEC, 0);
    if (m_watchedLine < 0)
        return;
    m_hangUpWatch = std::make_unique<QSocketNotifier>(m_watchedLine, QSocketNotifier::Read);
    QObject::connect(m_hangUpWatch.get(), &QSocketNotifier::activated, [this] {
        if (!lineHungUp())
            return;
        // The watch and the port go at the next open() or close(), outside
        // this call from the watch.
        m_hangUpWatch->setEnabled(false);
        m_port->close();
        lose(HungUpReason);
    });
}

void QtSerialLine::stopWatchingForHangUp()
{
    m_hangUpWatch.reset();
    if (m_watchedLine >= 0)
        ::close(m_watchedLine);
    m_watchedLine = -1;
}

bool QtSerialLine::isOpen() const
{
    return m_port && m_port->isOpen();
}

Micros QtSerialLine::now() const
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

LineStatus QtSerialLine::write(std::span<const std::uint8_t> bytes)
{
    if (const LineStatus status = standing(); status != LineStatus::Ok)
        return status;
    if (!isOpen())
        return lose("cannot send: port not open");
    if (lineHungUp())
        return lose(HungUpReason);
    m_port->clearError();
    const auto size = static_cast<qint64>(bytes.size());
    if (m_port->write(reinterpret_cast<const char*>(bytes.data()), size) != size)
        return lose("cannot send: " + m_port->errorString().toStdString());
    // Hand the bytes to the driver now, so a block's bytes leave back to
    // back. What the driver has no room for yet goes out during the waits.
    m_port->flush();
    if (m_port->error() == QSerialPort::ResourceError)
        return lose(lineHungUp() ? HungUpReason : "cannot send: " + m_port->errorString().toStdString());
    return LineStatus::Ok;
}

LineStatus QtSerialLine::read(Bytes& into, Micros deadline)
{
    if (const LineStatus status = standing(); status != LineStatus::Ok)
        return status;
    if (!isOpen())
        return lose("port not open");
    for (;;) {
        if (m_port->bytesAvailable() > 0) {
            const QByteArray data = m_port->readAll();
            into.insert(into.end(), data.begin(), data.end());
            return LineStatus::Ok;
        }
        switch (waitUntil(deadline, true)) {
        case Wake::Readable:
            if (const LineStatus status = takeFromDriver(); status != LineStatus::Ok)
                return status;
            break;
        case Wake::Deadline:
            return LineStatus::Ok;
        case Wake::Lost:
            return LineStatus::Lost;
        case Wake::Cancelled:
            return LineStatus::Cancelled;
        }
    }
}

LineStatus QtSerialLine::sleepUntil(Micros time)
{
    if (const LineStatus status = standing(); status != LineStatus::Ok)
        return status;
    if (!isOpen())
        return lose("port not open");
    // Bytes that arrive meanwhile stay with the driver for the next read.
    switch (waitUntil(time, false)) {
    case Wake::Lost:
        return LineStatus::Lost;
    case Wake::Cancelled:
        return LineStatus::Cancelled;
    case Wake::Readable:
    case Wake::Deadline:
        break;
    }
    return LineStatus::Ok;
}

QtSerialLine::Wake QtSerialLine::waitUntil(Micros deadline, bool forInput)
{
    const int line = static_cast<int>(m_port->handle());
    for (;;) {
        const bool toSend = m_port->bytesToWrite() > 0;
        pollfd waits[2] = {
            {m_cancelEvent, POLLIN, 0},
            {line, static_cast<short>((forInput ? POLLIN : 0) | (toSend ? POLLOUT : 0)), 0},
        };
        const timespec left = timeLeft(now(), deadline);
        const int ready = ::ppoll(waits, 2, &left, nullptr);
        if (m_cancelled)
            return Wake::Cancelled;
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            lose(std::string("cannot wait on the line: ") + std::strerror(errno));
            return Wake::Lost;
        }
        // A terminal that was hung up (or whose device went away) polls as
        // such from then on, whether or not input was asked for.
        if (waits[1].revents & (POLLHUP | POLLERR | POLLNVAL)) {
            lose(HungUpReason);
            return Wake::Lost;
        }
        if (waits[1].revents & POLLIN)
            return Wake::Readable;
        if (waits[1].revents & POLLOUT) {
            m_port->clearError();
            m_port->flush();
            if (m_port->error() == QSerialPort::ResourceError) {
                lose("cannot send: " + m_port->errorString().toStdString());
                return Wake::Lost;
            }
        } else if (ready == 0) {
            return Wake::Deadline;
        }
    }
}

LineStatus QtSerialLine::takeFromDriver()
{
    m_port->clearError();
    if (m_port->waitForReadyRead(0))
        return LineStatus::Ok;
    // A read that brought nothing ends the line only when the device is gone.
    // Otherwise it is a passing fault: the answer awaited and its time-out
    // deal with whatever it cost.
    if (lineHungUp())
        return lose(HungUpReason);
    if (m_port->error() == QSerialPort::ResourceError)
        return lose(m_port->errorString().toStdString());
    return LineStatus::Ok;
}

bool QtSerialLine::lineHungUp() const
{
    pollfd line{static_cast<int>(m_port->handle()), POLLIN, 0};
    return ::poll(&line, 1, 0) > 0 && (line.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

LineStatus QtSerialLine::lose(std::string reason)
{
    m_lostReason = std::move(reason);
    return LineStatus::Lost;
}

LineStatus QtSerialLine::standing() const
{
    if (m_cancelled)
        return LineStatus::Cancelled;
    if (!m_lostReason.empty())
        return LineStatus::Lost;
    return LineStatus::Ok;
}

void QtSerialLine::discardInput()
{
    if (isOpen())
        m_port->clear(QSerialPort::Input);
}

void QtSerialLine::discardOutput()
{
    if (isOpen())
        m_port->clear(QSerialPort::Output);
}

void QtSerialLine::drain()
{
    if (!isOpen() || m_cancelled)
        return;
    m_port->clearError();
    while (m_port->bytesToWrite() > 0 && m_port->waitForBytesWritten(500)) {
    }
    // Waits until the driver has put the last byte on the line.
    if (m_port->error() == QSerialPort::NoError && !lineHungUp())
        tcdrain(static_cast<int>(m_port->handle()));
}

void QtSerialLine::cancel()
{
    m_cancelled = true;
    const std::uint64_t one = 1;
    // Only write() here: this may run in a signal handler.
    if (::write(m_cancelEvent, &one, sizeof one) < 0) {
        // The counter is full: a wake is already pending.
    }
}

}  // namespace toolbox
