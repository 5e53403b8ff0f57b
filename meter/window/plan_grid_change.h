// SPDX-License-Identifier: GPL-3.0-or-later
// One undoable change of the plan grid: the grid before and after it, and the
// cell that was current, to return to. The change is already made when it is
// recorded; undo and redo put the grid back as it was or as it became.
// Keystrokes into one cell, while it stays open, are one change.
#pragma once

#include <QUndoCommand>
#include <functional>

#include "meter/plan_grid.h"

namespace toolbox::meter {

class PlanGridChange : public QUndoCommand {
public:
    // Puts `grid` in place and makes grid cell (row, column) current.
    using Apply = std::function<void(const PlanGrid& grid, int row, int column)>;

    // `typingSession` joins the keystrokes typed while a cell stays open; -1
    // for a change that stands alone.
    PlanGridChange(const QString& text, PlanGrid before, PlanGrid after, int row, int column, int typingSession,
                   Apply apply);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    PlanGrid m_before;
    PlanGrid m_after;
    int m_row;
    int m_column;
    int m_typingSession;
    Apply m_apply;
    bool m_made = true;  // the first redo finds the change made
};

}  // namespace toolbox::meter
