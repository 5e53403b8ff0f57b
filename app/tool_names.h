// SPDX-License-Identifier: GPL-3.0-or-later
// The tools' names: their window programs, and the folders of the user's data
// they keep their device files in (~/.local/share/<name>).
#pragma once

namespace toolbox {

inline constexpr const char* MeterToolName = "Tv3ToolBox";
inline constexpr const char* FinderToolName = "Kp7ToolBox";

}  // namespace toolbox
