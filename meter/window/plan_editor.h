// The plan editor "Plan" (DataPlan): the meter's plan grid in a table, an
// edit box that follows the current cell and writes every keystroke into it,
// row insert and delete, saving the grid as a text plan file, and rows made
// from the satellites' transponder tables. Closing it only hides it; the grid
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
    // The grid was replaced or grew behind the editor's back (an import).
    void gridChanged();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void connectControls();
    // Numbers the entry rows, sets the widths and the centred columns.
    void layoutGrid();
    void setColumnWidths();
    void openCell();
    void cellTextEdited(const QString& text);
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

    QTableView* MSFlexGrid1;
    QLineEdit* Txt_Cell;
    QPushButton* Cmd_Add;
    QPushButton* Cmd_Del;
    QPushButton* Cmd_save;
    QPushButton* Cmd_Satellites;

    PlanGridModel* m_model;
    UserDialogs& m_dialogs;
    QString m_lastSaveName;
    std::filesystem::path m_satelliteTables;
    SatelliteDialog* m_satellites = nullptr;
};

}  // namespace toolbox::meter
