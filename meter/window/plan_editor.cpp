#include "plan_editor.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <filesystem>

#include "meter/plan_grid.h"
#include "meter/plan_grid_channels.h"
#include "meter/plan_image.h"
#include "meter/window/plan_grid_model.h"
#include "meter/plan_text_file.h"
#include "meter/window/satellite_dialog.h"
#include "plan/satellites/satellite_channels.h"
#include "ui/twips.h"
#include "ui/user_dialogs.h"

namespace toolbox::meter {

namespace {

QFont designedFont(const char* family, bool bold = false)
{
    QFont font(family, 9);
    font.setBold(bold);
    return font;
}

}  // namespace

PlanEditor::PlanEditor(PlanGrid& grid, UserDialogs& dialogs, std::filesystem::path satelliteTables)
    : QWidget(nullptr, Qt::Window),
      m_model(new PlanGridModel(grid, this)),
      m_dialogs(dialogs),
      m_satelliteTables(std::move(satelliteTables))
{
    setObjectName("DataPlan");
    setWindowTitle(Caption);
    setFixedSize(twipsSize(8520, 7560));
    createControls();
    connectControls();
    layoutGrid();
}

void PlanEditor::createControls()
{
    MSFlexGrid1 = place<QTableView>(this, "MSFlexGrid1", twipsRect(0, 0, 8415, 6855));
    MSFlexGrid1->setModel(m_model);
    MSFlexGrid1->setFont(designedFont("Microsoft Sans Serif"));
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->horizontalHeader()->setHighlightSections(false);
    MSFlexGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One line of the grid's font a row, as a plan is read down the rows.
    MSFlexGrid1->verticalHeader()->setDefaultSectionSize(MSFlexGrid1->fontMetrics().height() + 4);
    MSFlexGrid1->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Hidden until a cell is opened: just below the visible client area.
    Txt_Cell = place<QLineEdit>(this, "Txt_Cell", QRect(0, height(), 60, 20));
    Txt_Cell->setFont(designedFont("Arial"));
    Txt_Cell->setFrame(false);
    Txt_Cell->hide();

    Cmd_Add = place<QPushButton>(this, "Cmd_Add", twipsRect(1200, 6960, 1200, 495));
    Cmd_Del = place<QPushButton>(this, "Cmd_Del", twipsRect(3360, 6960, 1200, 495));
    Cmd_save = place<QPushButton>(this, "Cmd_save", twipsRect(5520, 6960, 1200, 495));
    // Despite their captions, "Add Cols" and "Delete Col" act on rows.
    Cmd_Add->setText("Add Cols");
    Cmd_Del->setText("Delete Col");
    Cmd_save->setText("Save");
    Cmd_Satellites = button(this, "Cmd_Satellites", "Satellites...", twipsRect(6840, 6960, 1560, 495));
    for (QPushButton* button : {Cmd_Add, Cmd_Del, Cmd_save, Cmd_Satellites})
        button->setFont(designedFont("Verdana", true));

    MSFlexGrid1->setCurrentIndex(m_model->index(0, 0));
}

void PlanEditor::connectControls()
{
    connect(MSFlexGrid1, &QTableView::doubleClicked, this, &PlanEditor::openCell);
    connect(MSFlexGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    openCell();
            });
    connect(Txt_Cell, &QLineEdit::textChanged, this, &PlanEditor::cellTextEdited);
    connect(MSFlexGrid1->verticalScrollBar(), &QScrollBar::valueChanged, Txt_Cell, &QWidget::hide);
    connect(MSFlexGrid1->horizontalScrollBar(), &QScrollBar::valueChanged, Txt_Cell, &QWidget::hide);
    connect(Cmd_Add, &QPushButton::clicked, this, &PlanEditor::insertRow);
    connect(Cmd_Del, &QPushButton::clicked, this, &PlanEditor::deleteRow);
    connect(Cmd_save, &QPushButton::clicked, this, &PlanEditor::save);
    connect(Cmd_Satellites, &QPushButton::clicked, this, &PlanEditor::openSatellites);
}

void PlanEditor::newPlan()
{
    m_model->writeGridHeaders();
    setColumnWidths();
}

void PlanEditor::gridChanged()
{
    Txt_Cell->hide();
    m_model->gridReplaced();
    setColumnWidths();
}

void PlanEditor::layoutGrid()
{
    m_model->numberGridRows();
    MSFlexGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    setColumnWidths();
    // Columns 1, 2 and 5 are centred by the model.
}

void PlanEditor::setColumnWidths()
{
    MSFlexGrid1->verticalHeader()->setFixedWidth(pixels(PlanColumns::WidthsTwips[0]));
    for (int column = 1; column < PlanColumns::Count && column < m_model->grid().columnCount(); ++column)
        MSFlexGrid1->setColumnWidth(column - 1, pixels(PlanColumns::WidthsTwips[column]));
}

void PlanEditor::openCell()
{
    const QModelIndex current = MSFlexGrid1->currentIndex();
    if (!current.isValid())
        return;
    // Setting the text writes the same text back into the cell.
    Txt_Cell->setText(current.data(Qt::EditRole).toString());
    const QRect cell = MSFlexGrid1->visualRect(current);
    const QPoint topLeft = MSFlexGrid1->viewport()->mapTo(this, cell.topLeft());
    Txt_Cell->setGeometry(QRect(topLeft, cell.size()));
    Txt_Cell->selectAll();
    Txt_Cell->show();
    Txt_Cell->raise();
}

void PlanEditor::cellTextEdited(const QString& text)
{
    const QModelIndex current = MSFlexGrid1->currentIndex();
    if (current.isValid())
        m_model->setData(current, text, Qt::EditRole);
}

int PlanEditor::selectionEndRow() const
{
    // The view's current index is the moving end of a selection: it follows
    // the mouse while dragging, the shift-click and the shift-arrow keys,
    // while the selection's start stays where it began.
    const QModelIndex current = MSFlexGrid1->currentIndex();
    return current.isValid() ? PlanGridModel::gridRow(current) : 1;
}

void PlanEditor::insertRow()
{
    m_model->insertGridRowAfter(selectionEndRow());
    layoutGrid();
    Txt_Cell->hide();
}

void PlanEditor::deleteRow()
{
    m_model->removeGridRow(selectionEndRow());
    layoutGrid();
    Txt_Cell->hide();
}

void PlanEditor::save()
{
    const QString name = m_dialogs.saveFileName(this, "Save", "Data Files *.txt|*.txt", m_lastSaveName);
    if (name.isEmpty())
        return;
    m_lastSaveName = name;
    if (QFileInfo::exists(name) &&
        !m_dialogs.askYesNo(this, "Prompt box", "Of the original file exists,it covered"))
        return;
    // The old file is replaced only once the new one is written whole.
    if (const auto problem = writePlanTextFile(filePath(name), m_model->grid()))
        m_dialogs.tell(this, "Save", QString::fromStdString(*problem));
}

void PlanEditor::openSatellites()
{
    if (!m_satellites) {
        m_satellites = new SatelliteDialog(m_satelliteTables, m_dialogs, this);
        connect(m_satellites, &SatelliteDialog::channelsChosen, this, &PlanEditor::addChannels);
    }
    m_satellites->show();
    m_satellites->raise();
}

void PlanEditor::addChannels(const std::vector<PlanChannel>& channels)
{
    const std::size_t total = static_cast<std::size_t>(filledRows(m_model->grid())) + channels.size();
    if (const auto refusal = satellites::channelLimitRefusal(total, ChannelSlots)) {
        m_satellites->showMessage(QString::fromStdString(*refusal + " (the Band box)"));
        return;
    }
    // Below the selected row, yet never below empty rows, where a build stops.
    const bool selected = MSFlexGrid1->selectionModel()->hasSelection();
    const int lastFilled = lastFilledRow(m_model->grid());
    m_model->insertChannelsAfter(selected ? std::min(selectionEndRow(), lastFilled) : lastFilled, channels);
    layoutGrid();
    Txt_Cell->hide();
}

void PlanEditor::closeEvent(QCloseEvent* event)
{
    // Closing only hides the editor: the grid is the plan for the whole run.
    event->ignore();
    hide();
}

}  // namespace toolbox::meter
