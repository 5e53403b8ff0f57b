// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/port_lamp.h"

#include <QPainter>
#include <algorithm>

namespace toolbox {

PortLamp::PortLamp(QWidget* parent) : QWidget(parent) {}

void PortLamp::setPortOpen(bool open)
{
    m_color = open ? OpenColor : ClosedColor;
    update();
}

void PortLamp::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(m_color);
    // A circle centred in the control, however tall or wide it is placed;
    // inset by half the pen so the outline is not clipped.
    const qreal diameter = std::min(width(), height()) - 1.0;
    painter.drawEllipse(QRectF(QPointF(0, 0), QSizeF(diameter, diameter)).translated(
        (width() - diameter) / 2.0, (height() - diameter) / 2.0));
}

}  // namespace toolbox
