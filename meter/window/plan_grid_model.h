// The plan grid as the editor's table view shows it: the header row (row 0)
// becomes the view's column headers and the number column (column 0) its row
// headers, so neither can become the current cell; the model's cell (i, j) is
// the grid's cell (i + 1, j + 1). Cells hold Latin-1 text.
#pragma once

#include <QAbstractTableModel>

#include <span>

#include "meter/plan_grid.h"
#include "plan/plan_channel.h"

namespace toolbox::meter {

class PlanGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PlanGridModel(PlanGrid& grid, QObject* parent = nullptr);

    PlanGrid& grid() { return m_grid; }
    // The grid row and column of a model index.
    static int gridRow(const QModelIndex& index) { return index.row() + 1; }
    static int gridColumn(const QModelIndex& index) { return index.column() + 1; }

    // Call after the grid changed behind the model's back (an import).
    void gridReplaced();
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
    PlanGrid& m_grid;
};

}  // namespace toolbox::meter
