// SPDX-License-Identifier: GPL-3.0-or-later
// Window layouts are designed in twips (1/1440 inch); the windows show 15
// twips to a pixel, as at 96 dots per inch.
#pragma once

#include <QGroupBox>
#include <QPushButton>
#include <QRect>
#include <QSize>

namespace toolbox {

constexpr int TwipsPerPixel = 15;

constexpr int pixels(int twips)
{
    return (twips + TwipsPerPixel / 2) / TwipsPerPixel;
}

inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(pixels(left), pixels(top), pixels(width), pixels(height));
}

inline QSize twipsSize(int width, int height)
{
    return QSize(pixels(width), pixels(height));
}

// Creates a control of the given kind and name at its designed place.
template <typename Control>
Control* place(QWidget* parent, const char* name, QRect geometry)
{
    auto* control = new Control(parent);
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

inline QPushButton* button(QWidget* parent, const char* name, const char* caption, QRect geometry)
{
    auto* control = place<QPushButton>(parent, name, geometry);
    control->setText(caption);
    return control;
}

inline QGroupBox* groupBox(QWidget* parent, const char* name, const char* caption, QRect geometry)
{
    auto* control = place<QGroupBox>(parent, name, geometry);
    control->setTitle(caption);
    return control;
}

}  // namespace toolbox
