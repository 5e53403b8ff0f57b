// The one question a download asks before it sends values that look wrong.
#pragma once

#include <QString>
#include <QStringList>

namespace toolbox {

// "2 values look wrong: Row 2 W/E "X" is neither E nor W, Row 2 Freq "11l78"
// is read as 11. Send the plan anyway?"
inline QString sendAnywayQuestion(const QStringList& values)
{
    return QString("%1 %2 wrong: %3. Send the plan anyway?")
        .arg(values.size())
        .arg(values.size() == 1 ? "value looks" : "values look")
        .arg(values.join(", "));
}

}  // namespace toolbox
