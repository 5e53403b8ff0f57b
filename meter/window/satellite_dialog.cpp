// SPDX-License-Identifier: GPL-3.0-or-later
#include "satellite_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "messages/problem_message.h"
#include "plan/satellites/satellite_channels.h"
#include "ui/user_dialogs.h"

namespace toolbox::meter {

using namespace satellites;

namespace {

// The order matches the header labels set in createControls.
enum TableColumn { SatelliteColumn, PositionColumn, TranspondersColumn };
// The file path is stored on the satellite column of each item, and add reads it back from there.
constexpr int PathRole = Qt::UserRole;

QString text(const std::string& latin1)
{
    return QString::fromLatin1(latin1.data(), static_cast<qsizetype>(latin1.size()));
}

}  // namespace

SatelliteDialog::SatelliteDialog(std::filesystem::path tables, UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent), m_folder(std::move(tables)), m_dialogs(dialogs)
{
    setObjectName("SatelliteDialog");
    setWindowTitle(Caption);
    createControls();
    connectControls();
    // Filling runs after createControls, since it needs m_tables and m_message to exist.
    listTables();
}

void SatelliteDialog::createControls()
{
    m_search = new QLineEdit(this);
    m_search->setObjectName("Search");
    m_search->setPlaceholderText("Search");
    m_search->setClearButtonEnabled(true);

    m_tables = new QTreeWidget(this);
    m_tables->setObjectName("Tables");
    m_tables->setHeaderLabels({"Satellite", "Position", "Transponders"});
    m_tables->setRootIsDecorated(false);
    m_tables->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Only the satellite column stretches. The last section stops stretching so the transponder
    // count keeps a narrow column.
    m_tables->header()->setSectionResizeMode(SatelliteColumn, QHeaderView::Stretch);
    m_tables->header()->setStretchLastSection(false);

    m_lnb = new QComboBox(this);
    m_lnb->setObjectName("Lnb");
    // "auto" is not an LNB type. add leaves choice.lnb unset for index 0, and every later entry is
    // looked up by its alias text.
    m_lnb->addItem("auto");
    m_lnb->setItemData(0, "EXTENDED for a Ku-band transponder, C-BAND for a C-band one", Qt::ToolTipRole);
    for (const LnbType& lnb : offeredLnbTypes()) {
        m_lnb->addItem(text(lnb.alias));
        m_lnb->setItemData(m_lnb->count() - 1, text(lnb.description), Qt::ToolTipRole);
    }
    m_band = new QComboBox(this);
    m_band->setObjectName("Band");
    // add reads these by index: 0 both, 1 low, 2 high. Reordering them would change the bands
    // chosen.
    m_band->addItems({"both", "low (22K off)", "high (22K on)"});
    m_position = new QLineEdit(this);
    m_position->setObjectName("Position");
    m_position->setPlaceholderText("for a scan without one, such as 13.0E");
    m_scan = new QPushButton("Scan file...", this);
    m_scan->setObjectName("Scan");

    m_message = new QLabel(this);
    m_message->setObjectName("Message");
    m_message->setWordWrap(true);
    m_add = new QPushButton("Add", this);
    m_add->setObjectName("Add");
    // Enter pressed in the dialog triggers Add.
    m_add->setDefault(true);
    m_close = new QPushButton("Close", this);
    m_close->setObjectName("Close");

    auto* choices = new QFormLayout;
    choices->addRow("LNB type", m_lnb);
    choices->addRow("Band", m_band);
    auto* position = new QHBoxLayout;
    position->addWidget(m_position);
    position->addWidget(m_scan);
    choices->addRow("Position", position);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_add);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_search);
    layout->addWidget(m_tables, 1);
    layout->addLayout(choices);
    layout->addWidget(m_message);
    layout->addLayout(buttons);
    resize(460, 520);
}

void SatelliteDialog::connectControls()
{
    connect(m_search, &QLineEdit::textChanged, this, &SatelliteDialog::filterTables);
    connect(m_tables, &QTreeWidget::itemDoubleClicked, this, &SatelliteDialog::add);
    connect(m_scan, &QPushButton::clicked, this, &SatelliteDialog::addScanFile);
    connect(m_add, &QPushButton::clicked, this, &SatelliteDialog::add);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
}

void SatelliteDialog::listTables()
{
    const TableListing listing = satellites::listTables(m_folder);
    // A listing problem is shown, but whatever tables were listed are still added below it.
    if (listing.problem)
        showMessage(QString::fromStdString(problemMessage(*listing.problem)));
    for (const TableSummary& table : listing.tables) {
        auto* item = new QTreeWidgetItem(m_tables, {QString::fromStdString(table.name),
                                                    table.position ? QString::fromStdString(table.position->text())
                                                                   : QString(),
                                                    QString::number(table.transponders)});
        // Listed tables store folder / name as the path. A scan file stores the name the user
        // chose, exactly as chosen.
        item->setData(SatelliteColumn, PathRole, QString::fromStdString((m_folder / table.name).string()));
        item->setTextAlignment(TranspondersColumn, Qt::AlignRight | Qt::AlignVCenter);
    }
}

void SatelliteDialog::filterTables(const QString& search)
{
    for (int i = 0; i < m_tables->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_tables->topLevelItem(i);
        // An empty search is contained in every name, so clearing the box shows all rows again.
        // Rows hidden here are skipped by add even when selected.
        item->setHidden(!item->text(SatelliteColumn).contains(search, Qt::CaseInsensitive));
    }
}

// A scan of one's own dish joins the list, chosen.
void SatelliteDialog::addScanFile()
{
    const QString name = m_dialogs.openFileName(this, "Scan file", "DVB v5 channel files (*)|*");
    // An empty name means the file dialog was cancelled.
    if (name.isEmpty())
        return;
    // The file is read here only for its name and transponder count; add reads it again through
    // tableChannels.
    const TableRead read = readTransponderTable(filePath(name));
    if (!read.table) {
        showMessage(QString::fromStdString(problemMessage(*read.problem)));
        return;
    }
    // The position comes from the table's name and can be absent. add then needs the Position
    // field, or it asks for it.
    const auto position = splitTableName(read.table->name).position;
    auto* item = new QTreeWidgetItem(m_tables, {QString::fromStdString(read.table->name),
                                                position ? QString::fromStdString(position->text()) : QString(),
                                                QString::number(read.table->transponders.size())});
    item->setData(SatelliteColumn, PathRole, name);
    item->setTextAlignment(TranspondersColumn, Qt::AlignRight | Qt::AlignVCenter);
    // The selection is cleared so the next Add takes just this scan. The new row is not checked
    // against the current search.
    m_tables->clearSelection();
    item->setSelected(true);
    m_tables->scrollToItem(item);
}

void SatelliteDialog::add()
{
    ChannelChoice choice;
    // Any entry but "auto" is looked up by the alias shown in the combo box.
    if (m_lnb->currentIndex() > 0)
        choice.lnb = findLnbType(m_lnb->currentText().toStdString());
    choice.band = m_band->currentIndex() == 1 ? Band::Low : m_band->currentIndex() == 2 ? Band::High : Band::Both;

    std::vector<PlanChannel> channels;
    QStringList summary;
    for (int i = 0; i < m_tables->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_tables->topLevelItem(i);
        if (!item->isSelected() || item->isHidden())
            continue;
        // The typed position is parsed for each table and is used by a table whose name carries
        // none.
        const TableChannels table = tableChannels(filePath(item->data(SatelliteColumn, PathRole).toString()),
                                                  parseOrbitalPosition(m_position->text().toStdString()), choice);
        // One failing table stops the whole add, so no channels are emitted, not even those of
        // earlier tables.
        if (table.problem) {
            showMessage(QString::fromStdString(problemMessage(*table.problem)));
            return;
        }
        if (table.needsPosition) {
            showMessage(QString::fromStdString(table.table) +
                        " carries no position in its name: type it into Position, such as 13.0E");
            return;
        }
        summary << QString::fromStdString(channelSummary(table.table, table.channels));
        // Channels are collected in list order, not in the order the rows were selected.
        channels.insert(channels.end(), table.channels.channels.begin(), table.channels.channels.end());
    }
    // Nothing selected, or only hidden rows selected.
    if (summary.isEmpty()) {
        showMessage("Choose the satellites in the list");
        return;
    }
    showMessage(summary.join('\n'));
    // The dialog stays open after emitting, with one summary line per table shown, so more can be
    // added.
    emit channelsChosen(channels);
}

void SatelliteDialog::showMessage(const QString& message)
{
    m_message->setText(message);
}

}  // namespace toolbox::meter
