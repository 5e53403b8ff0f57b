// SPDX-License-Identifier: GPL-3.0-or-later
#include "start_up_settings.h"

namespace toolbox {

PortOverrides portOverrides(const QProcessEnvironment& environment)
{
    PortOverrides overrides;
    // Reads TOOLBOX_COM1 up to TOOLBOX_COMn for n = ChooserPorts; an unset or empty variable
    // leaves that port without an override.
    for (int n = 1; n <= PortDirectory::ChooserPorts; ++n) {
        const QString device = environment.value(QStringLiteral("TOOLBOX_COM%1").arg(n));
        if (!device.isEmpty())
            overrides[n] = device.toStdString();
    }
    return overrides;
}

std::filesystem::path traceFile(const QProcessEnvironment& environment)
{
    // The value is taken as given, with no check that the file can be written.
    return environment.value(QStringLiteral("TOOLBOX_TRACE")).toStdString();
}

}  // namespace toolbox
