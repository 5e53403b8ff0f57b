// SPDX-License-Identifier: GPL-3.0-or-later
// Checks a window's control against its design: kind, parent, place in
// pixels and the caption or text it shows. Both main windows' tests use it
// with a table of their controls.
#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace toolbox::testing {

// Run from a data-driven test whose data tag is the control's name and whose
// columns are kind, caption, parentName and geometry.
inline void verifyDesignedControl(QWidget& window)
{
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(QString, parentName);
    QFETCH(QRect, geometry);

    auto* control = window.findChild<QWidget*>(QTest::currentDataTag());
    QVERIFY(control);
    QCOMPARE(QString(control->metaObject()->className()), kind);
    QCOMPARE(control->parentWidget()->objectName(), parentName);
    QCOMPARE(control->geometry(), geometry);

    QString shown;
    if (auto* pushButton = qobject_cast<QPushButton*>(control))
        shown = pushButton->text();
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        shown = group->title();
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        shown = combo->currentText();
    else if (auto* line = qobject_cast<QLineEdit*>(control))
        shown = line->text();
    else if (auto* text = qobject_cast<QPlainTextEdit*>(control))
        shown = text->toPlainText();
    QCOMPARE(shown, caption);
}

// A main window as designed: its name and caption, a fixed client size and
// a single border with a close button but no minimise or maximise button.
inline void verifyFixedWindow(const QWidget& window, const char* caption, QSize size)
{
    QCOMPARE(window.objectName(), QString("ToolBox"));
    QCOMPARE(window.windowTitle(), QString(caption));
    QCOMPARE(window.minimumSize(), size);
    QCOMPARE(window.maximumSize(), size);
    QVERIFY(window.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(window.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
}

}  // namespace toolbox::testing
