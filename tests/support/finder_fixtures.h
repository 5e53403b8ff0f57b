// SPDX-License-Identifier: GPL-3.0-or-later
// The finder's workbook fixtures (made by fixtures/finder/make_workbooks.sh)
// and the plan they give, written as the text listing's lines so that a
// test can spell out what it expects.
#pragma once

#include <filesystem>
#include <string>

#include "finder/finder_plan.h"
#include "finder/plan_text_listing.h"
#include "finder/workbook_reader.h"

namespace toolbox::testing {

using namespace toolbox::finder;

const std::filesystem::path Fixtures = FINDER_FIXTURES_DIR;

// The reader program of this build.
inline const WorkbookReader BuiltReader{WORKBOOK_READER_PATH};

inline std::string listing(const FinderPlan& plan)
{
    std::string lines;
    for (const StoredChannel& channel : plan.channels)
        lines += planTextLine(channel);
    return lines;
}

}  // namespace toolbox::testing
