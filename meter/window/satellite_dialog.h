// SPDX-License-Identifier: GPL-3.0-or-later
// "Satellites": the plan editor's dialog that makes plan rows from the
// satellites' transponder tables: a searchable list of the tables with their
// transponder counts, the LNB type and the band, and a scan of one's own
// dish (a file whose name carries no position takes the one typed here).
// "Add" hands the chosen satellites' channels to the editor.
#pragma once

#include <QDialog>
#include <filesystem>
#include <vector>

#include "plan/plan_channel.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace toolbox {
class UserDialogs;
}

namespace toolbox::meter {

class SatelliteDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* Caption = "Satellites";

    SatelliteDialog(std::filesystem::path tables, UserDialogs& dialogs, QWidget* parent);

    // A line under the list: what was added, left out or refused.
    void showMessage(const QString& text);

signals:
    // "Add": the chosen satellites' channels, in the order of the list.
    void channelsChosen(const std::vector<toolbox::PlanChannel>& channels);

private:
    void createControls();
    void connectControls();
    void listTables();
    void filterTables(const QString& text);
    void addScanFile();
    void add();

    QLineEdit* m_search;
    QTreeWidget* m_tables;
    QComboBox* m_lnb;
    QComboBox* m_band;
    QLineEdit* m_position;
    QPushButton* m_scan;
    QLabel* m_message;
    QPushButton* m_add;
    QPushButton* m_close;

    std::filesystem::path m_folder;
    UserDialogs& m_dialogs;
};

}  // namespace toolbox::meter
