// SPDX-License-Identifier: GPL-3.0-or-later
// The plan editor "Plan" (DataPlan): the meter's plan grid in a table, an
// edit box that opens over the cell clicked and writes every keystroke into
// it, row insert and delete, copy and paste as tab-separated text, undo and
// redo, saving the grid as a text plan file, and rows made from the
// satellites' transponder tables. Cells the build would refuse or question
// are marked as they change. Closing it only hides it; the grid
// stays the plan for the whole run.
#pragma once

#include <QString>
#include <QWidget>
#include <filesystem>
#include <vector>

#include "plan/plan_channel.h"
#include "plan/satellites/transponder_table.h"

class QLineEdit;
class QPushButton;
class QTableView;
class QUndoStack;

namespace toolbox {
class UserDialogs;
}

namespace toolbox::meter {

class PlanGrid;
class PlanGridModel;
class SatelliteDialog;

class PlanEditor : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* Caption = "Plan";

    // Creating the editor runs its layout step on the grid. "Satellites..."
    // lists the transponder tables in `satelliteTables`.
    PlanEditor(PlanGrid& grid, UserDialogs& dialogs,
               std::filesystem::path satelliteTables = satellites::SystemTablesFolder);

    // "New File": relabels row 0 and resets the column widths; the rows stay.
    void newPlan();
    // The grid was replaced by a loaded file: one undo step back to `before`,
    // and nothing unsaved.
    void gridLoaded(const PlanGrid& before);
    // Whether the grid changed since it was loaded or saved.
    bool hasUnsavedEdits() const;

signals:
    // "Save" wrote the grid to the file `name`.
    void saved(const QString& name);
    // The grid changed: an edit, its undo or redo, or a load.
    void edited();

public:
    // Grid cell (row, column) becomes the current cell, open for typing.
    void selectCell(int row, int column);

protected:
    void closeEvent(QCloseEvent* event) override;
    // The keys of the edit box and the grid: undo, redo, copy, paste, and
    // Tab, Shift+Tab and Enter to move on.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void connectControls();
    // Numbers the entry rows, sets the widths and the centred columns.
    void layoutGrid();
    // The designed widths, wider where a column's text needs it.
    void setColumnWidths();
    void fitColumnWidth(int modelColumn);
    // The width a column's title and texts need.
    int neededWidth(int modelColumn) const;
    void openCell();
    void cellTextEdited(const QString& text);
    // The edit box shows the mark of the cell it lies over.
    void markEditBox();
    void insertRow();
    void deleteRow();
    void save();
    // "Satellites...": the dialog, created on first use.
    void openSatellites();
    // The dialog's channels, after the selected row (after the last channel
    // without one, or when the selected row lies below it).
    void addChannels(const std::vector<PlanChannel>& channels);
    // The selection's end row in grid rows (the row it was dragged or
    // shift-clicked to); the current row when one cell is selected.
    int selectionEndRow() const;

    // The next (+1) or previous (-1) cell along the rows; the cell below.
    void moveAlongRows(int step);
    void moveDown();
    // The selected cells, or the current one, as tab-separated lines.
    void copyCells();
    // Tab-separated cells from the current cell on (from column 1 for whole
    // rows), adding rows as needed; false when the clipboard holds a single
    // value, which the edit box takes as typing.
    bool pasteCells();
    // The grid as it is now is recorded as one undo step after `before`.
    void recordChange(const QString& text, const PlanGrid& before, int typingSession = -1);
    // Undo and redo: the grid as it was, with cell (row, column) current.
    void applyGrid(const PlanGrid& grid, int row, int column);

    QTableView* m_gridView;
    QLineEdit* m_cellEdit;
    QPushButton* m_insertRowButton;
    QPushButton* m_deleteRowButton;
    QPushButton* m_saveButton;
    QPushButton* m_satellitesButton;

    PlanGridModel* m_model;
    UserDialogs& m_dialogs;
    QString m_lastSaveName;
    QUndoStack* m_undo;
    bool m_applying = false;   // the edit box is being set, not typed into
    int m_typingSession = 0;   // counts the openings of the edit box
    std::filesystem::path m_satelliteTables;
    SatelliteDialog* m_satellites = nullptr;
};

}  // namespace toolbox::meter
