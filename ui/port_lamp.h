// SPDX-License-Identifier: GPL-3.0-or-later
// The port lamp of a main window: a filled circle, red while the serial port
// is closed and cyan while it is open. Both tools show their port state on it.
#pragma once

#include <QColor>
#include <QWidget>

namespace toolbox {

class PortLamp : public QWidget {
    Q_OBJECT
public:
    static inline const QColor ClosedColor{255, 0, 0};
    static inline const QColor OpenColor{0, 255, 255};

    explicit PortLamp(QWidget* parent = nullptr);

    void setPortOpen(bool open);
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color = ClosedColor;
};

}  // namespace toolbox
