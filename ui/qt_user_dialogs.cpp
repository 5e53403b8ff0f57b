// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt_user_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

#include "ui/values_question_dialog.h"

namespace toolbox {

QString qtNameFilters(const QString& filter)
{
    const QStringList parts = filter.split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString pattern = parts[i + 1].trimmed();
        // Qt separates the patterns of one entry by blanks, the filter here by ";".
        const QString qtPattern = QString(pattern).replace(';', ' ');
        // Qt reads the patterns from the description's parentheses.
        filters << (description.endsWith("(" + pattern + ")")
                        ? description.chopped(pattern.size() + 1) + qtPattern + ")"
                        : description + " (" + qtPattern + ")");
    }
    // ";;" separates entries in a Qt filter string; an empty filter gives an empty string.
    return filters.join(";;");
}

QString QtUserDialogs::openFileName(QWidget* parent, const QString& title, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, QString(), qtNameFilters(filter));
}

QString QtUserDialogs::saveFileName(QWidget* parent, const QString& title, const QString& filter,
                                    const QString& initialName)
{
    // The overwrite question is the caller's: it asks in its own words.
    return QFileDialog::getSaveFileName(parent, title, initialName, qtNameFilters(filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

bool QtUserDialogs::askYesNo(QWidget* parent, const QString& title, const QString& question)
{
    QMessageBox box(QMessageBox::NoIcon, title, question, QMessageBox::Yes | QMessageBox::No, parent);
    // Anything but Yes, including closing the box, counts as No.
    return box.exec() == QMessageBox::Yes;
}

bool QtUserDialogs::askAboutValues(QWidget* parent, const QString& title, const QString& question,
                                  const QList<QuestionedValue>& values,
                                  const std::function<void(int index)>& showValue)
{
    ValuesQuestionDialog dialog(title, question, values, parent);
    // The dialog is the connection's context, so showValue is called only while the dialog exists,
    // and it runs while the question is still open.
    QObject::connect(&dialog, &ValuesQuestionDialog::valueChosen, &dialog, showValue);
    return dialog.exec() == QDialog::Accepted;
}

void QtUserDialogs::tell(QWidget* parent, const QString& title, const QString& message)
{
    // A warning box, whatever the message is.
    QMessageBox::warning(parent, title, message);
}

}  // namespace toolbox
