// SPDX-License-Identifier: GPL-3.0-or-later
// liborcus's import interface, implemented to take the cells of the plan
// sheet "Sheet1" of an .xlsx or .ods workbook as the workbook saved them:
// numbers, texts, booleans, and for each formula the result saved with it.
// Every other sheet and everything else (styles, names) is passed over.
#pragma once

#include <orcus/spreadsheet/import_interface.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "finder/workbook/stored_plan_sheet.h"

namespace toolbox::finder {

// A formula cell whose saved result the import did not receive (or not as a
// value): rows and columns from 1.
struct FormulaWithoutResult {
    int row = 0;
    int column = 0;
};

class PlanSheetImport : public orcus::spreadsheet::iface::import_factory {
public:
    PlanSheetImport();
    ~PlanSheetImport() override;

    // Whether the workbook has a sheet "Sheet1"; its cells are in sheet().
    bool foundPlanSheet() const;
    std::unique_ptr<StoredPlanSheet> takeSheet();
    // The plan sheet's formulas without a result, in the order they came.
    const std::vector<FormulaWithoutResult>& formulasWithoutResult() const;

    orcus::spreadsheet::iface::import_shared_strings* get_shared_strings() override;
    orcus::spreadsheet::iface::import_styles* get_styles() override;
    orcus::spreadsheet::iface::import_reference_resolver* get_reference_resolver(
        orcus::spreadsheet::formula_ref_context_t context) override;
    orcus::spreadsheet::iface::import_sheet* append_sheet(orcus::spreadsheet::sheet_t index,
                                                          std::string_view name) override;
    orcus::spreadsheet::iface::import_sheet* get_sheet(std::string_view name) override;
    orcus::spreadsheet::iface::import_sheet* get_sheet(orcus::spreadsheet::sheet_t index) override;
    void finalize() override {}

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

}  // namespace toolbox::finder
