// SPDX-License-Identifier: GPL-3.0-or-later
// Why the image a download sends could not be prepared: a file missing or
// short, a plan or workbook refused. Nothing was sent; the message says why,
// in the words the windows and the command line show.
#pragma once

#include <string>

namespace toolbox {

struct ImageRefusal {
    std::string message;
};

}  // namespace toolbox
