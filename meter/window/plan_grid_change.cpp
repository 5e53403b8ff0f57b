// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan_grid_change.h"

namespace toolbox::meter {

namespace {

// Each typing change gets this same id. QUndoStack offers a new command to mergeWith only when the
// command on top has an equal id, and an id of -1 never merges.
constexpr int TypingId = 1;

}  // namespace

PlanGridChange::PlanGridChange(const QString& text, PlanGrid before, PlanGrid after, int row, int column,
                               int typingSession, Apply apply)
    : QUndoCommand(text),
      m_before(std::move(before)),
      m_after(std::move(after)),
      m_row(row),
      m_column(column),
      m_typingSession(typingSession),
      m_apply(std::move(apply))
{
}

void PlanGridChange::undo()
{
    m_apply(m_before, m_row, m_column);
}

void PlanGridChange::redo()
{
    // QUndoStack::push calls redo() at once, but the change is already in the grid when it is
    // recorded. So the first call only clears the flag, and later redos apply m_after.
    if (m_made) {
        m_made = false;
        return;
    }
    m_apply(m_after, m_row, m_column);
}

int PlanGridChange::id() const
{
    return m_typingSession >= 0 ? TypingId : -1;
}

bool PlanGridChange::mergeWith(const QUndoCommand* other)
{
    const auto* typed = static_cast<const PlanGridChange*>(other);
    if (typed->m_typingSession != m_typingSession)
        return false;
    // Only the later grid is taken and m_before stays. One undo then goes back to the grid as it
    // was before the first keystroke of the session.
    m_after = typed->m_after;
    return true;
}

}  // namespace toolbox::meter
