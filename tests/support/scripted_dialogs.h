// SPDX-License-Identifier: GPL-3.0-or-later
// The user dialogs of a window test: each question is answered from a script
// and recorded, so a test sees what the window asked and with which texts.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>

#include "ui/user_dialogs.h"

namespace toolbox::testing {

class ScriptedDialogs : public UserDialogs {
public:
    // Answers, taken in order; an empty file name or a missing answer means
    // the user cancelled (file dialogs) or said No (questions).
    std::deque<QString> fileNames;
    std::deque<bool> answers;
    // The listed values a question about values has clicked, by index,
    // before it is answered.
    std::deque<int> valueClicks;
    // The values the last question about values listed.
    QList<QuestionedValue> listedValues;

    // What was asked: "open|<title>|<filter>", "save|<title>|<filter>|<initial name>",
    // "ask|<title>|<question>", "values|<title>|<question>", "tell|<title>|<message>".
    QStringList asked;

    QString openFileName(QWidget*, const QString& title, const QString& filter) override
    {
        asked << "open|" + title + "|" + filter;
        return nextFileName();
    }
    QString saveFileName(QWidget*, const QString& title, const QString& filter, const QString& initialName) override
    {
        asked << "save|" + title + "|" + filter + "|" + initialName;
        return nextFileName();
    }
    bool askYesNo(QWidget*, const QString& title, const QString& question) override
    {
        asked << "ask|" + title + "|" + question;
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool askAboutValues(QWidget*, const QString& title, const QString& question, const QList<QuestionedValue>& values,
                        const std::function<void(int index)>& showValue) override
    {
        asked << "values|" + title + "|" + question;
        listedValues = values;
        for (; !valueClicks.empty(); valueClicks.pop_front())
            showValue(valueClicks.front());
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void tell(QWidget*, const QString& title, const QString& message) override
    {
        asked << "tell|" + title + "|" + message;
    }

private:
    QString nextFileName()
    {
        if (fileNames.empty())
            return QString();
        QString name = fileNames.front();
        fileNames.pop_front();
        return name;
    }
};

}  // namespace toolbox::testing
