// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan_grid_model.h"

#include <algorithm>

#include "messages/meter_problem_message.h"
#include "messages/problem_message.h"
#include "meter/plan_grid_channels.h"
#include "meter/plan_judgement.h"

namespace toolbox::meter {

namespace {

// Each byte becomes one character, which mirrors the toLatin1 in setData, so a cell's bytes come
// back unchanged.
QString text(const std::string& latin1)
{
    return QString::fromLatin1(latin1.data(), static_cast<qsizetype>(latin1.size()));
}

}  // namespace

PlanGridModel::PlanGridModel(PlanGrid& grid, QObject* parent) : QAbstractTableModel(parent), m_grid(grid)
{
    // The grid is judged at once, so the first view already shows the marks.
    judge();
}

void PlanGridModel::judge()
{
    // Cleared first, because a cell that is now fine would otherwise keep its old mark.
    m_marks.clear();
    const PlanJudgement judgement = judgePlan(m_grid);
    // What Start refuses or asks about, on the cells it names; a finding of
    // a whole row marks each of its cells, one of the whole plan none.
    const auto mark = [&](const PlanFinding& finding) {
        if (finding.row == 0)
            return;
        // A whole-row finding (column 0) takes its tool tip from problemMessage, and a cell
        // finding takes it from meterFindingReason.
        const QString reason = QString::fromStdString(finding.column == 0 ? problemMessage(finding.problem)
                                                                          : meterFindingReason(finding.problem));
        // A row finding spans grid columns 1 through Count - 1; with Count 8 that is columns 1..7.
        // A cell finding covers only its own column.
        const int first = finding.column == 0 ? 1 : finding.column;
        const int last = finding.column == 0 ? PlanColumns::Count - 1 : finding.column;
        // try_emplace keeps the first mark on a cell. Refusals are marked before questions, so a
        // cell that is both refused and questioned stays red with the refusal's reason.
        for (int column = first; column <= last; ++column)
            m_marks.try_emplace({finding.row, column}, Mark{finding.verdict == Verdict::Refused, reason});
    };
    for (const PlanFinding& refusal : judgement.refusals)
        mark(refusal);
    for (const PlanFinding& question : judgement.questions)
        mark(question);
    // Marks can move anywhere, so the whole model is announced. The guard skips an empty model,
    // where index(rowCount() - 1, …) would be invalid.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole, Qt::ToolTipRole});
}

const PlanGridModel::Mark* PlanGridModel::markAt(const QModelIndex& index) const
{
    // Marks are keyed by grid coordinates, so the model index is shifted by one on both axes.
    const auto found = m_marks.find({gridRow(index), gridColumn(index)});
    return found == m_marks.end() ? nullptr : &found->second;
}

void PlanGridModel::gridReplaced()
{
    // The grid has already changed, so the reset has nothing in between. Views simply ask again
    // for counts and data.
    beginResetModel();
    endResetModel();
    judge();
}

void PlanGridModel::replaceGrid(const PlanGrid& grid)
{
    beginResetModel();
    // The assignment sits between the begin and end of the reset, so no view reads the grid
    // halfway through.
    m_grid = grid;
    endResetModel();
    judge();
}

void PlanGridModel::insertGridRowAfter(int s)
{
    // Appended when s is the last row, as the grid does.
    const int newRow = std::min(s + 1, m_grid.rowCount());
    // newRow is a grid row and the model row is one less. With header plus 4 rows, s = 4 gives
    // min(5, 5) = 5, so model row 4 is appended. s = 2 gives grid row 3, which is model row 2.
    beginInsertRows({}, newRow - 1, newRow - 1);
    m_grid.insertRowAfter(s);
    endInsertRows();
    judge();
}

void PlanGridModel::insertChannelsAfter(int s, std::span<const PlanChannel> channels)
{
    if (channels.empty())
        return;
    // An s below 1, such as 0 or -1, inserts at grid row 1, and an s past the end appends. Three
    // channels with first = 2 occupy model rows 1..3.
    const int first = std::clamp(s + 1, 1, m_grid.rowCount());
    beginInsertRows({}, first - 1, first - 1 + static_cast<int>(channels.size()) - 1);
    insertChannels(m_grid, first - 1, channels);
    endInsertRows();
    judge();
}

void PlanGridModel::removeGridRow(int s)
{
    const int before = m_grid.rowCount();
    // The grid refuses to remove the header or its last entry row.
    if (s < 1 || s >= before || before <= 2)
        return;
    // Grid row s is model row s - 1.
    beginRemoveRows({}, s - 1, s - 1);
    m_grid.removeRow(s);
    endRemoveRows();
    judge();
}

void PlanGridModel::numberGridRows()
{
    m_grid.numberRows();
    // Row headers show column 0 of grid rows 1 and below, which are model rows 0..rowCount-2. The
    // guard avoids an inverted range when only the header row exists.
    if (m_grid.rowCount() > 1)
        emit headerDataChanged(Qt::Vertical, 0, m_grid.rowCount() - 2);
}

void PlanGridModel::writeGridHeaders()
{
    const int columnsBefore = m_grid.columnCount();
    if (columnsBefore < PlanColumns::Count) {
        // New model columns run from columnsBefore - 1 to Count - 2. With 5 grid columns and Count
        // 8, those are model columns 4..6, which are grid columns 5..7. max handles a grid with no
        // columns.
        beginInsertColumns({}, std::max(columnsBefore - 1, 0), PlanColumns::Count - 2);
        m_grid.writeHeaders();
        endInsertColumns();
    } else {
        m_grid.writeHeaders();
    }
    emit headerDataChanged(Qt::Horizontal, 0, m_grid.columnCount() - 2);
    judge();
}

int PlanGridModel::rowCount(const QModelIndex& parent) const
{
    // The header row is not a model row. max keeps an empty grid at zero rows rather than -1.
    return parent.isValid() ? 0 : std::max(m_grid.rowCount() - 1, 0);
}

int PlanGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(m_grid.columnCount() - 1, 0);
}

QVariant PlanGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int column = gridColumn(index);
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return text(m_grid.cell(gridRow(index), column));
    // Centred is indexed by grid column; the bound keeps columns beyond Count from reading past
    // it.
    if (role == Qt::TextAlignmentRole && column < PlanColumns::Count && PlanColumns::Centred[column])
        return int(Qt::AlignCenter);
    // Unmarked cells return an empty variant for these roles, so the view draws its default
    // background and no tool tip.
    if (const Mark* mark = markAt(index)) {
        if (role == Qt::BackgroundRole)
            return mark->refused ? RefusedColour : QuestionColour;
        if (role == Qt::ToolTipRole)
            return mark->reason;
    }
    return {};
}

bool PlanGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // The plan is single-byte text; characters outside Latin-1 cannot be kept.
    const QByteArray latin1 = value.toString().toLatin1();
    m_grid.setCell(gridRow(index), gridColumn(index), std::string(latin1.constData(), latin1.size()));
    // The one cell's text is announced here. judge then announces background and tool tip for the
    // whole grid, because an edit can change the findings of other cells.
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    judge();
    return true;
}

QVariant PlanGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // A header section is a model row or column, and one is added to reach the grid's header row
    // or number column.
    return orientation == Qt::Horizontal ? text(m_grid.cell(0, section + 1)) : text(m_grid.cell(section + 1, 0));
}

Qt::ItemFlags PlanGridModel::flags(const QModelIndex& index) const
{
    // Cells are typed into through the editor's edit box, not in place.
    return QAbstractTableModel::flags(index) & ~Qt::ItemIsEditable;
}

}  // namespace toolbox::meter
