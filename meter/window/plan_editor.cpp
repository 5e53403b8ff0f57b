// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan_editor.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QUndoStack>
#include <algorithm>
#include <filesystem>

#include "messages/problem_message.h"
#include "meter/plan_grid.h"
#include "meter/plan_grid_channels.h"
#include "meter/plan_image.h"
#include "meter/plan_judgement.h"
#include "meter/window/plan_grid_change.h"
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

// Room beside a cell's text for the cell's margins and the edit box's frame.
constexpr int CellPadding = 14;

bool isRedo(const QKeyEvent& key)
{
    const QKeyCombination combination = key.keyCombination();
    return key.matches(QKeySequence::Redo) || combination == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) ||
           combination == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
}

// A spreadsheet's cells: lines of tab-separated values, the last line break
// not starting another row.
QList<QStringList> tabSeparatedCells(QString text)
{
    text.remove('\r');
    if (text.endsWith('\n'))
        text.chop(1);
    QList<QStringList> rows;
    for (const QString& line : text.split('\n'))
        rows.append(line.split('\t'));
    return rows;
}

}  // namespace

PlanEditor::PlanEditor(PlanGrid& grid, UserDialogs& dialogs, std::filesystem::path satelliteTables)
    : QWidget(nullptr, Qt::Window),
      m_model(new PlanGridModel(grid, this)),
      m_dialogs(dialogs),
      m_undo(new QUndoStack(this)),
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
    m_gridView = place<QTableView>(this, "MSFlexGrid1", twipsRect(0, 0, 8415, 6855));
    m_gridView->setModel(m_model);
    m_gridView->setFont(designedFont("Microsoft Sans Serif"));
    m_gridView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_gridView->horizontalHeader()->setHighlightSections(false);
    m_gridView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One line of the grid's font a row, as a plan is read down the rows;
    // tall enough for the framed edit box.
    m_gridView->verticalHeader()->setDefaultSectionSize(m_gridView->fontMetrics().height() + 8);
    m_gridView->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Hidden until a cell is opened: just below the visible client area.
    m_cellEdit = place<QLineEdit>(this, "Txt_Cell", QRect(0, height(), 60, 20));
    m_cellEdit->setFont(designedFont("Arial"));
    m_cellEdit->hide();

    m_insertRowButton = place<QPushButton>(this, "Cmd_Add", twipsRect(1200, 6960, 1200, 495));
    m_deleteRowButton = place<QPushButton>(this, "Cmd_Del", twipsRect(3360, 6960, 1200, 495));
    m_saveButton = place<QPushButton>(this, "Cmd_save", twipsRect(5520, 6960, 1200, 495));
    // Despite their captions, "Add Cols" and "Delete Col" act on rows.
    m_insertRowButton->setText("Add Cols");
    m_deleteRowButton->setText("Delete Col");
    m_saveButton->setText("Save");
    m_satellitesButton = button(this, "Cmd_Satellites", "Satellites...", twipsRect(6840, 6960, 1560, 495));
    for (QPushButton* button : {m_insertRowButton, m_deleteRowButton, m_saveButton, m_satellitesButton})
        button->setFont(designedFont("Verdana", true));

    m_gridView->setCurrentIndex(m_model->index(0, 0));
}

void PlanEditor::connectControls()
{
    // A single click opens the cell, also the one that is current already.
    connect(m_gridView, &QTableView::clicked, this, &PlanEditor::openCell);
    connect(m_gridView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    openCell();
            });
    connect(m_cellEdit, &QLineEdit::textChanged, this, &PlanEditor::cellTextEdited);
    connect(m_gridView->verticalScrollBar(), &QScrollBar::valueChanged, m_cellEdit, &QWidget::hide);
    connect(m_gridView->horizontalScrollBar(), &QScrollBar::valueChanged, m_cellEdit, &QWidget::hide);
    connect(m_insertRowButton, &QPushButton::clicked, this, &PlanEditor::insertRow);
    connect(m_deleteRowButton, &QPushButton::clicked, this, &PlanEditor::deleteRow);
    connect(m_saveButton, &QPushButton::clicked, this, &PlanEditor::save);
    m_cellEdit->installEventFilter(this);
    m_gridView->installEventFilter(this);
    connect(m_satellitesButton, &QPushButton::clicked, this, &PlanEditor::openSatellites);
}

void PlanEditor::newPlan()
{
    m_model->writeGridHeaders();
    setColumnWidths();
}

void PlanEditor::gridLoaded(const PlanGrid& before)
{
    m_cellEdit->hide();
    m_model->gridReplaced();
    setColumnWidths();
    recordChange("Load File", before);
    // The grid is now what the file holds.
    m_undo->setClean();
}

bool PlanEditor::hasUnsavedEdits() const
{
    return !m_undo->isClean();
}

void PlanEditor::selectCell(int row, int column)
{
    const QModelIndex cell = m_model->index(std::clamp(row - 1, 0, std::max(m_model->rowCount() - 1, 0)),
                                            std::clamp(column - 1, 0, std::max(m_model->columnCount() - 1, 0)));
    m_gridView->scrollTo(cell);
    m_gridView->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    openCell();
}

void PlanEditor::layoutGrid()
{
    m_model->numberGridRows();
    m_gridView->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    setColumnWidths();
    // Columns 1, 2 and 5 are centred by the model.
}

void PlanEditor::setColumnWidths()
{
    m_gridView->verticalHeader()->setFixedWidth(pixels(PlanColumns::WidthsTwips[0]));
    for (int column = 1; column < PlanColumns::Count && column < m_model->grid().columnCount(); ++column) {
        m_gridView->setColumnWidth(column - 1, pixels(PlanColumns::WidthsTwips[column]));
        fitColumnWidth(column - 1);
    }
    // The designed widths leave no room for the scroll bar: the last column,
    // LO, would be cut. Name, the widest, gives up what is missing, as far as
    // its own text allows.
    const int room = m_gridView->width() - 2 * m_gridView->frameWidth() - m_gridView->verticalHeader()->width() -
                     m_gridView->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int used = m_gridView->horizontalHeader()->length();
    const int name = PlanColumns::Name - 1;
    if (used > room && name < m_model->columnCount()) {
        const int widest = m_gridView->columnWidth(name);
        m_gridView->setColumnWidth(name, std::max(widest - (used - room), neededWidth(name)));
    }
}

int PlanEditor::neededWidth(int modelColumn) const
{
    const QFontMetrics metrics(m_gridView->font());
    int needed = metrics.horizontalAdvance(m_model->headerData(modelColumn, Qt::Horizontal, Qt::DisplayRole).toString());
    for (int row = 0; row < m_model->rowCount(); ++row)
        needed = std::max(needed, metrics.horizontalAdvance(m_model->index(row, modelColumn).data().toString()));
    return needed + CellPadding;
}

void PlanEditor::fitColumnWidth(int modelColumn)
{
    const int needed = neededWidth(modelColumn);
    if (needed > m_gridView->columnWidth(modelColumn))
        m_gridView->setColumnWidth(modelColumn, needed);
}

void PlanEditor::openCell()
{
    const QModelIndex current = m_gridView->currentIndex();
    if (!current.isValid())
        return;
    ++m_typingSession;
    m_applying = true;
    m_cellEdit->setText(current.data(Qt::EditRole).toString());
    m_applying = false;
    const QRect cell = m_gridView->visualRect(current);
    const QPoint topLeft = m_gridView->viewport()->mapTo(this, cell.topLeft());
    m_cellEdit->setGeometry(QRect(topLeft, cell.size()));
    m_cellEdit->selectAll();
    markEditBox();
    m_cellEdit->show();
    m_cellEdit->raise();
    // A single click opens the cell for typing.
    if (isVisible())
        m_cellEdit->setFocus();
}

void PlanEditor::cellTextEdited(const QString& text)
{
    const QModelIndex current = m_gridView->currentIndex();
    if (m_applying || !current.isValid() || current.data(Qt::EditRole).toString() == text)
        return;
    const PlanGrid before = m_model->grid();
    m_model->setData(current, text, Qt::EditRole);
    recordChange("Typing", before, m_typingSession);
    fitColumnWidth(current.column());
    markEditBox();
}

void PlanEditor::markEditBox()
{
    const QModelIndex current = m_gridView->currentIndex();
    const QVariant mark = current.data(Qt::BackgroundRole);
    QPalette palette = m_cellEdit->palette();
    palette.setColor(QPalette::Base, mark.isValid() ? mark.value<QColor>() : m_gridView->palette().color(QPalette::Base));
    m_cellEdit->setPalette(palette);
    m_cellEdit->setToolTip(current.data(Qt::ToolTipRole).toString());
}

int PlanEditor::selectionEndRow() const
{
    // The view's current index is the moving end of a selection: it follows
    // the mouse while dragging, the shift-click and the shift-arrow keys,
    // while the selection's start stays where it began.
    const QModelIndex current = m_gridView->currentIndex();
    return current.isValid() ? PlanGridModel::gridRow(current) : 1;
}

void PlanEditor::insertRow()
{
    const PlanGrid before = m_model->grid();
    m_model->insertGridRowAfter(selectionEndRow());
    layoutGrid();
    m_cellEdit->hide();
    recordChange(m_insertRowButton->text(), before);
}

void PlanEditor::deleteRow()
{
    const PlanGrid before = m_model->grid();
    m_model->removeGridRow(selectionEndRow());
    layoutGrid();
    m_cellEdit->hide();
    recordChange(m_deleteRowButton->text(), before);
}

void PlanEditor::recordChange(const QString& text, const PlanGrid& before, int typingSession)
{
    if (before == m_model->grid())
        return;
    const QModelIndex current = m_gridView->currentIndex();
    const int row = current.isValid() ? PlanGridModel::gridRow(current) : 1;
    const int column = current.isValid() ? PlanGridModel::gridColumn(current) : 1;
    m_undo->push(new PlanGridChange(text, before, m_model->grid(), row, column, typingSession,
                                    [this](const PlanGrid& grid, int r, int c) { applyGrid(grid, r, c); }));
    emit edited();
}

void PlanEditor::applyGrid(const PlanGrid& grid, int row, int column)
{
    m_model->replaceGrid(grid);
    setColumnWidths();
    selectCell(row, column);
    emit edited();
}

void PlanEditor::moveAlongRows(int step)
{
    const QModelIndex current = m_gridView->currentIndex();
    const int columns = m_model->columnCount();
    const int position = current.row() * columns + current.column() + step;
    if (!current.isValid() || position < 0 || position >= m_model->rowCount() * columns)
        return;
    m_gridView->selectionModel()->setCurrentIndex(m_model->index(position / columns, position % columns),
                                                   QItemSelectionModel::ClearAndSelect);
}

void PlanEditor::moveDown()
{
    const QModelIndex below = m_gridView->currentIndex().siblingAtRow(m_gridView->currentIndex().row() + 1);
    if (below.isValid())
        m_gridView->selectionModel()->setCurrentIndex(below, QItemSelectionModel::ClearAndSelect);
}

void PlanEditor::copyCells()
{
    QModelIndexList cells = m_gridView->selectionModel()->selectedIndexes();
    if (cells.isEmpty() && m_gridView->currentIndex().isValid())
        cells.append(m_gridView->currentIndex());
    if (cells.isEmpty())
        return;
    int top = cells[0].row(), bottom = top, left = cells[0].column(), right = left;
    for (const QModelIndex& cell : cells) {
        top = std::min(top, cell.row());
        bottom = std::max(bottom, cell.row());
        left = std::min(left, cell.column());
        right = std::max(right, cell.column());
    }
    QStringList lines;
    for (int row = top; row <= bottom; ++row) {
        QStringList values;
        for (int column = left; column <= right; ++column)
            values.append(m_model->index(row, column).data().toString());
        lines.append(values.join('\t'));
    }
    QApplication::clipboard()->setText(lines.join('\n') + '\n');
}

bool PlanEditor::pasteCells()
{
    const QString text = QApplication::clipboard()->text();
    const QString withoutLastBreak = text.endsWith('\n') ? text.chopped(1) : text;
    if (!withoutLastBreak.contains('\t') && !withoutLastBreak.contains('\n'))
        return false;
    const QModelIndex current = m_gridView->currentIndex();
    const bool wholeRows = !m_gridView->selectionModel()->selectedRows().isEmpty();
    const int top = current.isValid() ? PlanGridModel::gridRow(current) : 1;
    const int left = current.isValid() && !wholeRows ? PlanGridModel::gridColumn(current) : 1;

    const PlanGrid before = m_model->grid();
    PlanGrid after = before;
    const QList<QStringList> rows = tabSeparatedCells(text);
    for (int r = 0; r < rows.size(); ++r) {
        const int row = top + r;
        while (after.rowCount() <= row)
            after.appendRow();
        for (int c = 0; c < rows[r].size(); ++c) {
            // The plan is single-byte text, as typed cells are.
            const QByteArray latin1 = rows[r][c].toLatin1();
            after.setCell(row, left + c, std::string(latin1.constData(), static_cast<std::size_t>(latin1.size())));
        }
    }
    after.numberRows();
    m_model->replaceGrid(after);
    setColumnWidths();
    selectCell(top, left);
    recordChange("Paste", before);
    return true;
}

bool PlanEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || (watched != m_cellEdit && watched != m_gridView))
        return QWidget::eventFilter(watched, event);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (key.matches(QKeySequence::Undo)) {
        m_undo->undo();
        return true;
    }
    if (isRedo(key)) {
        m_undo->redo();
        return true;
    }
    // In the edit box, copying one cell copies the text selected in it.
    if (key.matches(QKeySequence::Copy) &&
        (watched == m_gridView || m_gridView->selectionModel()->selectedIndexes().size() > 1)) {
        copyCells();
        return true;
    }
    if (key.matches(QKeySequence::Paste) && pasteCells())
        return true;
    if (watched == m_cellEdit) {
        switch (key.key()) {
        case Qt::Key_Tab:
            moveAlongRows(1);
            return true;
        case Qt::Key_Backtab:
            moveAlongRows(-1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            moveDown();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PlanEditor::save()
{
    QString name = m_dialogs.saveFileName(this, "Save", "Data Files *.txt|*.txt", m_lastSaveName);
    if (name.isEmpty())
        return;
    // The open dialog lists *.txt: a plan saved without it would be hidden.
    if (QFileInfo(name).suffix().isEmpty())
        name += ".txt";
    m_lastSaveName = name;
    if (QFileInfo::exists(name) &&
        !m_dialogs.askYesNo(this, "Prompt box", "Of the original file exists,it covered"))
        return;
    // The old file is replaced only once the new one is written whole.
    if (const Result<> written = writePlanTextFile(filePath(name), m_model->grid()); !written) {
        m_dialogs.tell(this, "Save", QString::fromStdString(problemMessage(written.problem())));
        return;
    }
    m_undo->setClean();
    emit saved(name);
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
    // Below the selected row, yet never below empty rows, where a build stops.
    const bool selected = m_gridView->selectionModel()->hasSelection();
    const int lastFilled = lastFilledRow(m_model->grid());
    const int after = selected ? std::min(selectionEndRow(), lastFilled) : lastFilled;
    const PlanGrid before = m_model->grid();
    PlanGrid added = before;
    insertChannels(added, after, channels);
    if (const int total = judgePlan(added).channels; total > ChannelSlots) {
        const int held = judgePlan(before).channels;
        m_satellites->showMessage(QString("The plan has %1 %2; with the %3 chosen it would have %4, and the meter "
                                          "holds %5: choose fewer satellites or one band (the Band box)")
                                      .arg(held)
                                      .arg(held == 1 ? "channel" : "channels")
                                      .arg(channels.size())
                                      .arg(total)
                                      .arg(ChannelSlots));
        return;
    }
    m_model->insertChannelsAfter(after, channels);
    layoutGrid();
    m_cellEdit->hide();
    recordChange("Add", before);
}

void PlanEditor::closeEvent(QCloseEvent* event)
{
    // Closing only hides the editor: the grid is the plan for the whole run.
    event->ignore();
    hide();
}

}  // namespace toolbox::meter
