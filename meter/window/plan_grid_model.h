// SPDX-License-Identifier: GPL-3.0-or-later
// The plan grid as the editor's table view shows it: the header row (row 0)
// becomes the view's column headers and the number column (column 0) its row
// headers, so neither can become the current cell; the model's cell (i, j) is
// the grid's cell (i + 1, j + 1). Cells hold Latin-1 text.
//
// Every row that holds text is judged whenever the grid changes: a cell the
// build would refuse shows red, a cell it would take but that looks wrong
// amber, each with the reason as its tool tip.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <map>
#include <utility>

#include <span>

#include "meter/plan_grid.h"
#include "plan/plan_channel.h"

namespace toolbox::meter {

class PlanGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PlanGridModel(PlanGrid& grid, QObject* parent = nullptr);

    static inline const QColor RefusedColour{255, 150, 150};
    static inline const QColor QuestionColour{255, 205, 110};

    PlanGrid& grid() { return m_grid; }
    const PlanGrid& grid() const { return m_grid; }
    // The grid row and column of a model index.
    static int gridRow(const QModelIndex& index) { return index.row() + 1; }
    static int gridColumn(const QModelIndex& index) { return index.column() + 1; }

    // Call after the grid changed behind the model's back (an import).
    void gridReplaced();
    // The grid becomes `grid` (undo, redo, paste).
    void replaceGrid(const PlanGrid& grid);
    void insertGridRowAfter(int s);
    void removeGridRow(int s);
    // The channels as rows below grid row s (appended when s is the last row).
    void insertChannelsAfter(int s, std::span<const PlanChannel> channels);
    void numberGridRows();
    void writeGridHeaders();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Mark {
        bool refused = false;
        QString reason;
    };
    // Judges every row that holds text; the marks of the others are gone.
    void judge();
    const Mark* markAt(const QModelIndex& index) const;

    PlanGrid& m_grid;
    std::map<std::pair<int, int>, Mark> m_marks;  // by grid row and column
};

}  // namespace toolbox::meter
