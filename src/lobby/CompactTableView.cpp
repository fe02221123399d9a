/*
 * Shows the lobby model's tables as a vertical stack of cards, one CompactTableItem per table id,
 * each with name, rules, speed, buy-in, max win and a drawing of the seats. CompactTableView
 * follows the model's row signals: inserted rows add cards, rows about to be removed drop them,
 * and changed rows refresh them, with m_cards mapping each table id to its card. At most one card
 * is current and drawn selected; a click makes a card current, and a double click does so too and
 * also emits the card's table id.
 */
#include "lobby/CompactTableView.h"

#include "lobby/LobbyLog.h"
#include "lobby/LobbyModel.h"
#include "lobby/LocalizationDb.h"
#include "lobby/TableCapacityPainter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <exception>
#include <optional>

TableCapacityWidget::TableCapacityWidget(QWidget* parent)
    : QWidget(parent)
{
}

void TableCapacityWidget::setCapacity(int seats, int seated, int bots)
{
    // Stores the new capacity, repaints, and tells the layout, since the size hint follows the
    // capacity.
    m_capacity = TableCapacity(seats, seated, bots);
    update();
    updateGeometry();
}

QSize TableCapacityWidget::sizeHint() const
{
    return m_capacity.sizeHint();
}

void TableCapacityWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Drawn left-aligned and vertically centred in the widget's whole rectangle.
    paintTableCapacity(&painter, m_capacity, rect(), QPalette(), Qt::AlignLeft | Qt::AlignVCenter);
}

namespace {

QLabel* plainLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // Table names and rules come from the server: never rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

}

CompactTableItem::CompactTableItem(int tableId, LocalizationDb* db, QWidget* parent)
    : QFrame(parent)
    , m_tableId(tableId)
    , m_db(db)
{
    buildForm();
    retranslateUi();
    if (db)
        connect(db, &LocalizationDb::tableNamesUpdated, this, &CompactTableItem::onTableNamesUpdated);
}

CompactTableItem::~CompactTableItem() = default;

void CompactTableItem::buildForm()
{
    setObjectName(QStringLiteral("CompactTableItem"));
    // Only a starting size; the parent's layout sets the real one.
    resize(257, 80);
    setLineWidth(0);
    setWindowTitle(QStringLiteral("Frame"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(4);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tableName = plainLabel(this, "tableName");
    m_tableName->setLineWidth(0);
    layout->addWidget(m_tableName);

    auto* info = new QWidget(this);
    info->setObjectName(QStringLiteral("info"));
    auto* form = new QFormLayout(info);
    form->setObjectName(QStringLiteral("formLayout"));
    form->setContentsMargins(0, 0, 0, 0);
    form->setVerticalSpacing(2);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Makes the caption label into the given member and adds it with its field as one form row;
    // the field is made before the call, in its argument.
    const auto row = [&](QLabel*& label, const char* labelName, QWidget* field) {
        label = plainLabel(info, labelName);
        form->addRow(label, field);
    };
    row(m_rulesLabel, "rulesLabel", m_tableRulesGametype = plainLabel(info, "tableRulesGametype"));
    row(m_speedLabel, "speedLabel", m_tableSpeed = plainLabel(info, "tableSpeed"));
    row(m_buyInLabel, "buyInLabel", m_buyIn = plainLabel(info, "buyIn"));
    row(m_maxWinLabel, "maxWinLabel", m_maxWin = plainLabel(info, "maxWin"));
    // The players row shows a drawing, not text.
    m_players = new TableCapacityWidget(info);
    m_players->setObjectName(QStringLiteral("playersWidget"));
    row(m_playersLabel, "playersLabel", m_players);
    layout->addWidget(info);
}

void CompactTableItem::retranslateUi()
{
    m_rulesLabel->setText(QCoreApplication::translate("CompactTableItem", "Rules:"));
    m_speedLabel->setText(QCoreApplication::translate("CompactTableItem", "Speed:"));
    m_buyInLabel->setText(QCoreApplication::translate("CompactTableItem", "Buy-in:"));
    m_maxWinLabel->setText(QCoreApplication::translate("CompactTableItem", "Max win:"));
    m_playersLabel->setText(QCoreApplication::translate("CompactTableItem", "Players:"));
    // Value fields are emptied here; fill must follow to show the table again, as changeEvent
    // does.
    m_tableRulesGametype->clear();
    m_tableSpeed->clear();
    m_buyIn->clear();
    m_maxWin->clear();
}

void CompactTableItem::setTableInfo(const TableInfo& info)
{
    m_info = info;
    fill();
}

void CompactTableItem::fill()
{
    // Without a names store the server's own name stands in.
    m_tableName->setText(m_db ? m_db->tableName(m_info) : m_info.name);
    m_tableRulesGametype->setText(m_info.description());
    m_tableSpeed->setText(TableInfo::speedText(m_info.speed));
    m_buyIn->setText(m_info.value.buyInDetailText());
    m_maxWin->setText(m_info.value.winText());
    // The capacity widget repaints and asks the layout for a new size.
    m_players->setCapacity(m_info.capacity.seats, m_info.capacity.seated, m_info.capacity.bots);
}

void CompactTableItem::setSelected(bool selected)
{
    // A repeated call changes nothing, so the style sheet is not set again.
    if (selected == m_selected)
        return;
    m_selected = selected;
    // A style sheet of its own makes the application's rules on "selected" apply again.
    setStyleSheet(selected ? QStringLiteral("/* */") : QString());
}

void CompactTableItem::onTableNamesUpdated()
{
    // Refills the whole card from the stored table record, with the store's current name.
    fill();
}

void CompactTableItem::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        // fill comes after retranslateUi, which empties the value fields.
        fill();
    }
    QFrame::changeEvent(event);
}

void CompactTableItem::mouseReleaseEvent(QMouseEvent*)
{
    // Emitted for any mouse button; the view makes this card current.
    emit clicked();
}

void CompactTableItem::mouseDoubleClickEvent(QMouseEvent*)
{
    // Qt delivers a release before the double click, so the card has already been made current
    // through clicked.
    emit doubleClicked();
}

CompactTableView::CompactTableView(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The stretch stays below the cards, which are always inserted at the top, and keeps them
    // packed upward.
    m_layout->addStretch();
}

CompactTableView::~CompactTableView() = default;

void CompactTableView::setModel(LobbyModel* model)
{
    // Old cards go before the old model is disconnected; with no model the view stays empty.
    dropCards();
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (!model)
        return;
    connect(model, &QAbstractItemModel::rowsInserted, this, &CompactTableView::onRowsInserted);
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &CompactTableView::onRowsAboutToBeRemoved);
    connect(model, &QAbstractItemModel::dataChanged, this, &CompactTableView::onDataChanged);
    // Each card is inserted at the top, so the stack shows rows in reverse: rows 0, 1, 2 appear as
    // 2, 1, 0 from the top.
    for (int row = 0; row < model->rowCount(); ++row)
        addCard(row);
}

int CompactTableView::currentTableId() const
{
    // -1 stands for no current card.
    return m_current ? m_current->tableId() : -1;
}

QList<CompactTableItem*> CompactTableView::cards() const
{
    QList<CompactTableItem*> list;
    // Walks the layout in order, top to bottom; the stretch has no widget and is skipped.
    for (int i = 0; i < m_layout->count(); ++i) {
        if (auto* card = qobject_cast<CompactTableItem*>(m_layout->itemAt(i)->widget()))
            list << card;
    }
    return list;
}

int CompactTableView::tableIdOfRow(int row) const
{
    bool ok = false;
    // The table id is read from the first column's user role; a value that does not convert to an
    // int gives -1.
    const int id = m_model->index(row, 0).data(Qt::UserRole).toInt(&ok);
    return ok ? id : -1;
}

namespace {

// The model's record of a table; nothing (and a warning) when the model cannot give it.
std::optional<TableInfo> tableInfoOf(LobbyModel* model, int tableId)
{
    // The model's lookup may throw; a table it cannot give gets no card.
    try {
        return model->tableInfo(tableId);
    } catch (const std::exception& e) {
        qCWarning(lcLobby) << "no table card for table" << tableId << ":" << e.what();
        return std::nullopt;
    }
}

}

void CompactTableView::addCard(int row)
{
    const int id = tableIdOfRow(row);
    // A table that already has a card is refreshed, never given a second card.
    if (m_cards.contains(id)) {
        updateCard(row);
        return;
    }
    const std::optional<TableInfo> info = tableInfoOf(m_model, id);
    // No card now; a later change of the row retries through updateCard.
    if (!info)
        return;
    auto* card = new CompactTableItem(id, m_db, this);
    connect(card, &CompactTableItem::clicked, this, &CompactTableView::onTableClicked);
    connect(card, &CompactTableItem::doubleClicked, this, &CompactTableView::onTableDoubleClicked);
    m_cards.insert(id, card);
    m_layout->insertWidget(0, card);
    // The first card added when none is current becomes current, before its texts are filled.
    if (!m_current)
        makeCurrent(card);
    card->setTableInfo(*info);
}

void CompactTableView::updateCard(int row)
{
    const int id = tableIdOfRow(row);
    CompactTableItem* card = m_cards.value(id);
    // A null result means the id has no card.
    if (!card) {
        // A row the view has no card for yet (its table was unknown when it came).
        addCard(row);
        return;
    }
    if (const std::optional<TableInfo> info = tableInfoOf(m_model, id))
        card->setTableInfo(*info);
}

void CompactTableView::removeCard(int row)
{
    const int id = tableIdOfRow(row);
    // Removes the id from the map in the same step.
    CompactTableItem* card = m_cards.take(id);
    if (!card) {
        qCWarning(lcLobby) << "no table card to remove for table" << id;
        return;
    }
    // The current pointer is cleared before the card is deleted; no other card becomes current, so
    // the next added card takes that place.
    if (card == m_current) {
        card->setSelected(false);
        m_current = nullptr;
    }
    // Deleting the card also takes it out of the layout.
    delete card;
}

void CompactTableView::dropCards()
{
    if (m_current)
        m_current->setSelected(false);
    m_current = nullptr;
    // Deletes every card; the layout keeps only its stretch.
    qDeleteAll(m_cards);
    m_cards.clear();
}

void CompactTableView::makeCurrent(CompactTableItem* card)
{
    if (card == m_current)
        return;
    if (m_current)
        m_current->setSelected(false);
    m_current = card;
    // The card must not be null; callers pass the sending card or a new one.
    card->setSelected(true);
}

void CompactTableView::onRowsInserted(const QModelIndex&, int start, int end)
{
    for (int row = start; row <= end; ++row)
        addCard(row);
}

void CompactTableView::onRowsAboutToBeRemoved(const QModelIndex&, int start, int end)
{
    // Done before the rows go, while tableIdOfRow can still read their ids from the model.
    for (int row = start; row <= end; ++row)
        removeCard(row);
}

void CompactTableView::onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    // Invalid indexes carry no rows and are ignored.
    if (!topLeft.isValid() || !bottomRight.isValid())
        return;
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
        updateCard(row);
}

void CompactTableView::onTableClicked()
{
    // sender is the card that emitted the click; anything else is ignored.
    if (auto* card = qobject_cast<CompactTableItem*>(sender()))
        makeCurrent(card);
}

void CompactTableView::onTableDoubleClicked()
{
    auto* card = qobject_cast<CompactTableItem*>(sender());
    if (!card)
        return;
    makeCurrent(card);
    // The card is made current before the signal, so receivers already see it as current.
    emit tableDoubleClicked(card->tableId());
}
