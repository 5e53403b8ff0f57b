// SPDX-License-Identifier: GPL-3.0-or-later
// The user dialogs of the programs: Qt's file dialogs and message boxes.
#pragma once

#include "ui/user_dialogs.h"

namespace toolbox {

// "Data Files(*.txt)|*.txt|" as a Qt name filter list: "Data Files(*.txt)".
QString qtNameFilters(const QString& filter);

class QtUserDialogs : public UserDialogs {
public:
    QString openFileName(QWidget* parent, const QString& title, const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& title, const QString& filter,
                         const QString& initialName) override;
    bool askYesNo(QWidget* parent, const QString& title, const QString& question) override;
    bool askAboutValues(QWidget* parent, const QString& title, const QString& question,
                        const QList<QuestionedValue>& values,
                        const std::function<void(int index)>& showValue) override;
    void tell(QWidget* parent, const QString& title, const QString& message) override;
};

}  // namespace toolbox
