// SPDX-License-Identifier: GPL-3.0-or-later
// The file dialogs and message boxes the windows ask the user through. The
// programs use QtUserDialogs; window tests answer with a scripted stand-in.
#pragma once

#include <QList>
#include <QString>
#include <filesystem>
#include <functional>

class QWidget;

namespace toolbox {

// A file name as a dialog gives it, as a path, and back.
inline std::filesystem::path filePath(const QString& name)
{
    return std::filesystem::path(name.toStdU16String());
}

inline QString fileNameText(const std::filesystem::path& path)
{
    return QString::fromStdU16String(path.u16string());
}

// One value a question lists: where it stands, what it holds and why it is
// asked about.
struct QuestionedValue {
    int row = 0;
    QString column;
    QString value;
    QString reason;
};

class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // Filters are written as pairs "description|pattern|...". The chosen
    // file's name, or an empty text when the user cancelled.
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& filter,
                                 const QString& initialName) = 0;
    // A question with the buttons Yes and No; true for Yes.
    virtual bool askYesNo(QWidget* parent, const QString& title, const QString& question) = 0;
    // A question about values that look wrong: the question, the values in a
    // list, and Yes and No (the default); true for Yes. A click on a listed
    // value calls `showValue` with its index, the question staying open.
    virtual bool askAboutValues(QWidget* parent, const QString& title, const QString& question,
                                const QList<QuestionedValue>& values,
                                const std::function<void(int index)>& showValue) = 0;
    // A message the user acknowledges with OK.
    virtual void tell(QWidget* parent, const QString& title, const QString& message) = 0;
};

}  // namespace toolbox
