#include "qt_platform.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QStringList>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <termios.h>
#endif

namespace toolbox {

QString deviceForPortNumber(int portNumber)
{
    const QByteArray variable = "TOOLBOX_COM" + QByteArray::number(portNumber);
    const QString mapped = qEnvironmentVariable(variable.constData());
    if (!mapped.isEmpty())
        return mapped;
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(portNumber);
#else
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
#endif
}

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

// The reason a port failed, with a hint where one helps.
QString describeFailure(QSerialPort::SerialPortError error, const QString& text)
{
    switch (error) {
    case QSerialPort::PermissionError:
        return text + " (in use, or no permission: add the user to the dialout group)";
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
}

QtSerialPort::~QtSerialPort() = default;

bool QtSerialPort::isOpen() const
{
    return m_port->isOpen();
}

void QtSerialPort::configure(const PortSettings& settings)
{
    m_settings = settings;
    m_port->setPortName(deviceForPortNumber(settings.portNumber));
    applyLineSettings(*m_port, settings.line);
    // The driver keeps its own transmit queue; only the read buffer is ours.
    m_port->setReadBufferSize(settings.receiveBufferSize);
}

bool QtSerialPort::open()
{
    if (!m_port->open(QIODevice::ReadWrite)) {
        m_error = describeFailure(m_port->error(), m_port->errorString());
        return false;
    }
    // Settings given before open() apply at open; set them again in case the
    // driver reset any.
    applyLineSettings(*m_port, m_settings.line);
    m_error.clear();
    return true;
}

void QtSerialPort::close()
{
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

std::string QtSerialPort::deviceName() const
{
    return m_port->portName().toStdString();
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
        // A read that ends the stream: the device hung up. The port's own
        // text is a stale one here.
        m_error = QStringLiteral("the device hung up");
        if (onEvent)
            onEvent(PortEvent::Lost);
        return;
    case QSerialPort::ResourceError:
    case QSerialPort::WriteError:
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

QtPlatform::QtPlatform()
{
    const QString tracePath = qEnvironmentVariable("TOOLBOX_TRACE");
    if (tracePath.isEmpty())
        return;
    m_traceLog.open(tracePath.toStdString(), std::ios::app);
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
