// SPDX-License-Identifier: GPL-3.0-or-later
// What the programs take from their environment at start-up, read once by
// main() and passed on: which device a COM port name stands for
// (TOOLBOX_COM1..TOOLBOX_COM8) and the wire trace file (TOOLBOX_TRACE).
#pragma once

#include <QProcessEnvironment>
#include <filesystem>

#include "link/port_directory.h"

namespace toolbox {

PortOverrides portOverrides(const QProcessEnvironment& environment);

// Empty when no trace is asked for.
std::filesystem::path traceFile(const QProcessEnvironment& environment);

}  // namespace toolbox
