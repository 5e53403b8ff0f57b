#include "ui/port_lamp.h"

#include <QPainter>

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
    // Inset by half the pen so the outline is not clipped.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace toolbox
