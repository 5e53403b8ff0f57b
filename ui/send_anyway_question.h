// SPDX-License-Identifier: GPL-3.0-or-later
// The one question a download asks before it sends values that look wrong;
// the values themselves are listed below it.
#pragma once

#include <QString>

namespace toolbox {

// "2 values look wrong. Send the plan anyway?"
inline QString sendAnywayQuestion(qsizetype values)
{
    return QString("%1 %2 wrong. Send the plan anyway?").arg(values).arg(values == 1 ? "value looks" : "values look");
}

}  // namespace toolbox
