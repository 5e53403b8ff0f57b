// SPDX-License-Identifier: GPL-3.0-or-later
#include "values_question_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace toolbox {

namespace {

// At most this share of the screen's height and width, and rows enough to
// see several values at once before the list scrolls.
constexpr double ScreenShare = 0.7;
// Caps the rows counted in the list's minimum height; more values scroll.
constexpr int ListedRowsShown = 12;

}  // namespace

ValuesQuestionDialog::ValuesQuestionDialog(const QString& title, const QString& question,
                                           const QList<QuestionedValue>& values, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(question, this);
    text->setObjectName("Question");
    text->setWordWrap(true);
    layout->addWidget(text);

    // Four columns; the header labels and the cells array below must keep the same order.
    m_values = new QTableWidget(static_cast<int>(values.size()), 4, this);
    m_values->setObjectName("Values");
    m_values->setHorizontalHeaderLabels({"Row", "Column", "Value", "Reason"});
    m_values->verticalHeader()->hide();
    m_values->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_values->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_values->setSelectionMode(QAbstractItemView::SingleSelection);
    m_values->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < values.size(); ++i) {
        const QuestionedValue& value = values[i];
        const QString cells[] = {QString::number(value.row), value.column, value.value, value.reason};
        for (int column = 0; column < 4; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            // The tool tip keeps the whole text where a column is too narrow for it.
            item->setToolTip(cells[column]);
            m_values->setItem(i, column, item);
        }
    }
    m_values->resizeColumnsToContents();
    // Columns are first sized to their text, and then Reason takes whatever width is left.
    m_values->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    layout->addWidget(m_values, 1);
    // Rows are filled in the order given and sorting is not turned on, so the clicked row is the
    // value's index.
    connect(m_values, &QTableWidget::cellClicked, this, [this](int row, int) { emit valueChosen(row); });

    auto* buttons = new QDialogButtonBox(this);
    m_yes = buttons->addButton(QDialogButtonBox::Yes);
    m_no = buttons->addButton(QDialogButtonBox::No);
    // Yes is not auto-default and No is the default, so Enter answers No.
    m_yes->setAutoDefault(false);
    m_no->setDefault(true);
    m_no->setFocus();
    connect(m_yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_no, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Tall enough for a dozen values, never taller than the screen allows.
    const QScreen* screen = parent ? parent->screen() : this->screen();
    // With no screen, a 1024 by 768 area is assumed.
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int rowHeight = m_values->verticalHeader()->defaultSectionSize();
    // With a header 25 high, rows 30 high and 20 values: 25 + 30 * 12 + 4 = 389; on an available
    // height of 1000 the cap is 1000 * 0.7 / 2 = 350, so the minimum is 350.
    const int listHeight = m_values->horizontalHeader()->sizeHint().height() +
                           rowHeight * std::min(static_cast<int>(values.size()), ListedRowsShown) + 4;
    m_values->setMinimumHeight(std::min(listHeight, static_cast<int>(available.height() * ScreenShare) / 2));
    // At least 480 or the header length plus 40, but never wider than 70% of the screen.
    const int width = std::min(static_cast<int>(available.width() * ScreenShare),
                               std::max(480, m_values->horizontalHeader()->length() + 40));
    setMaximumSize(static_cast<int>(available.width() * ScreenShare),
                   static_cast<int>(available.height() * ScreenShare));
    // The height is the layout's wish, clipped to 70% of the screen.
    resize(width, std::min(sizeHint().height(), maximumHeight()));
}

}  // namespace toolbox
