// SPDX-License-Identifier: GPL-3.0-or-later
// The question a download asks before it sends values that look wrong: the
// question with the count, the values in a list that scrolls (row, column,
// value, reason), and Yes and No below it. However many values there are,
// the dialog fits the screen it opens on, so Yes and No stay in sight; No is
// the default, as sending is what needs a decision.
#pragma once

#include <QDialog>
#include <QList>

#include "ui/user_dialogs.h"

class QPushButton;
class QTableWidget;

namespace toolbox {

class ValuesQuestionDialog : public QDialog {
    Q_OBJECT
public:
    ValuesQuestionDialog(const QString& title, const QString& question, const QList<QuestionedValue>& values,
                         QWidget* parent = nullptr);

    QPushButton* yesButton() const { return m_yes; }
    QPushButton* noButton() const { return m_no; }
    QTableWidget* valueList() const { return m_values; }

signals:
    // A listed value was clicked: the index of it in the list given.
    void valueChosen(int index);

private:
    QTableWidget* m_values;
    QPushButton* m_yes;
    QPushButton* m_no;
};

}  // namespace toolbox
