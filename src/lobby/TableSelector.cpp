/*
 * Keeps a horizontal strip of checkable buttons, one for the lobby and one for each open table,
 * with exactly one checked through an exclusive button group. The strip is a child of a plain
 * window widget and is moved by hand inside it. Left and right arrows shift it when the strip is
 * wider than the selector. Table records are kept by id; each change to a record, the localization
 * database or the language renames the buttons. Each change to the set of buttons or to the
 * selector's size runs a relayout. A relayout shortens names only when whole names would not fit,
 * resizes the strip and clamps its position.
 */
#include "lobby/TableSelector.h"

#include "lobby/LobbyLog.h"
#include "lobby/LocalizationDb.h"
#include "lobby/SelectorButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>

#include <algorithm>

namespace {

// A table record whose game type is 1 gets a button of kind 2, and every other game type gets kind
// 0.
constexpr int tournamentGameType = 1;
constexpr int tournamentKind = 2;
constexpr int regularKind = 0;

}

TableSelector::TableSelector(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
    , m_scrollArea(new QWidget(this))
    , m_strip(new QWidget(m_scrollArea))
    , m_stripLayout(new QHBoxLayout(m_strip))
    , m_left(new QToolButton(this))
    , m_right(new QToolButton(this))
    , m_group(this)
    , m_lobbyButton(new QPushButton(m_strip))
{
    // Sets a default object name only when the parent has not already given one.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("tableSelector"));
    m_layout->setObjectName(QStringLiteral("hboxLayout"));
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    // The window widget takes the spare width, so the arrow buttons stay at their natural size on
    // the right.
    m_scrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_left->setObjectName(QStringLiteral("selectorLeft"));
    m_left->setArrowType(Qt::LeftArrow);
    m_right->setObjectName(QStringLiteral("selectorRight"));
    m_right->setArrowType(Qt::RightArrow);
    m_layout->addWidget(m_scrollArea);
    m_layout->addWidget(m_left);
    m_layout->addWidget(m_right);
    m_strip->setObjectName(QStringLiteral("buttons"));
    m_stripLayout->setObjectName(QStringLiteral("hboxLayout1"));
    m_stripLayout->setSpacing(0);
    m_stripLayout->setContentsMargins(0, 0, 0, 0);
    // The strip is placed by hand inside its window.
    m_scrollArea->installEventFilter(this);

    m_lobbyButton->setObjectName(QStringLiteral("lobbyButton"));
    m_lobbyButton->setCheckable(true);
    // Called here so the lobby button has its text before the first relayout.
    updateNames();
    setAttribute(Qt::WA_NoSystemBackground);
    m_group.setExclusive(true);
    // The lobby button is registered under lobbyId; the public methods map that id to and from -1.
    m_group.addButton(m_lobbyButton, lobbyId);
    m_stripLayout->addWidget(m_lobbyButton);

    connect(m_left, &QToolButton::clicked, this, &TableSelector::scrollButtonClicked);
    connect(m_right, &QToolButton::clicked, this, &TableSelector::scrollButtonClicked);
    connect(&m_group, &QButtonGroup::idClicked, this, &TableSelector::onTableClicked);
    relayout();
}

void TableSelector::setLocalizationDb(LocalizationDb* names)
{
    // Every connection from the old database is dropped before the new one is wired, and the names
    // are refreshed straight away.
    if (m_names)
        disconnect(m_names, nullptr, this, nullptr);
    m_names = names;
    if (names)
        connect(names, &LocalizationDb::tableNamesUpdated, this, &TableSelector::onTableNamesUpdated);
    updateNames();
}

SelectorButton* TableSelector::button(qint32 tableId) const
{
    if (tableId == lobbyId || !hasTable(tableId))
        return nullptr;
    // The cast holds because every non-lobby button in the group comes from addTable as a
    // SelectorButton.
    return static_cast<SelectorButton*>(m_group.button(tableId));
}

void TableSelector::addTable(const TableInfo& table)
{
    // Adding a known id only replaces its record and renames its button, so no duplicate button
    // appears.
    const bool known = hasTable(table.id);
    m_tables[table.id] = table;
    if (!known) {
        auto* b = new SelectorButton(this);
        m_group.addButton(b, table.id);
        m_stripLayout->addWidget(b);
    }
    updateButton(table.id);
    relayout();
}

void TableSelector::updateButton(qint32 tableId)
{
    SelectorButton* b = button(tableId);
    if (!b)
        return;
    const TableInfo& info = m_tables.at(tableId);
    // With no localization database the button gets an empty text.
    QString name = m_names ? m_names->tableNameForId(tableId) : QString();
    // A table the lobby does not list (a tournament's, one under a path nobody subscribed)
    // is named from its own record.
    if (name.isEmpty() && m_names)
        name = m_names->tableName(info);
    b->setText(name);
    b->setTableKind(info.gameType == tournamentGameType ? tournamentKind : regularKind);
}

void TableSelector::removeTable(qint32 tableId)
{
    SelectorButton* b = button(tableId);
    if (!b) {
        qCWarning(lcLobby) << "missing table when removing from table selector, id:" << tableId;
        return;
    }
    // The button leaves the group before it is deleted, so the group holds no dangling pointer.
    m_group.removeButton(b);
    m_tables.erase(tableId);
    delete b;
    relayout();
}

void TableSelector::onTableActivity(qint32 tableId, bool activity, const TimeSpan& ts)
{
    SelectorButton* b = button(tableId);
    if (!b)
        return;
    b->setTimeSpan(ts);
    // The checked table is the one being viewed, so it never asks for attention; the time span is
    // set in either case.
    if (!b->isChecked())
        b->wantsAttention(activity);
}

void TableSelector::onTableActiveChanged(qint32 tableId, bool active)
{
    if (SelectorButton* b = button(tableId))
        b->setActive(active);
}

void TableSelector::onTableInfo(const TableInfo& ti)
{
    // Only tables already added are updated; a record for an unknown id is logged and not added.
    if (!hasTable(ti.id)) {
        qCWarning(lcLobby) << "missing table on table info, id:" << ti.id;
        return;
    }
    m_tables[ti.id] = ti;
    updateButton(ti.id);
}

void TableSelector::setCurrentTable(int tableId)
{
    // -1 means the lobby, and an unknown id also falls back to the lobby button.
    QAbstractButton* b = tableId == -1 ? m_lobbyButton : button(tableId);
    if (!b) {
        qCWarning(lcLobby) << "set active table for missing id:" << tableId;
        b = m_lobbyButton;
    }
    // The exclusive group unchecks the previously checked button.
    b->setChecked(true);
    relayout();
}

int TableSelector::currentTable() const
{
    // When nothing is checked, QButtonGroup reports -1, the same value as the lobby.
    const int id = m_group.checkedId();
    return id == lobbyId ? -1 : id;
}

void TableSelector::onTableNamesUpdated()
{
    updateNames();
}

void TableSelector::onTableClicked(int tableId)
{
    emit tableClicked(tableId == lobbyId ? -1 : tableId);
}

void TableSelector::updateNames()
{
    m_lobbyButton->setText(tr("Lobby"));
    for (const auto& entry : m_tables)
        updateButton(entry.first);
}

QSize TableSelector::sizeHint() const
{
    // The selector asks for the strip's full width, so it scrolls only when its layout gives it
    // less.
    return m_strip->sizeHint();
}

bool TableSelector::fitNames()
{
    // Shortened names ("Rii...11") only when the whole ones would make the strip scroll.
    const bool before = m_wholeNames;
    const auto setWhole = [this](bool whole) {
        for (const auto& entry : m_tables) {
            if (SelectorButton* b = button(entry.first))
                b->setWholeName(whole);
        }
        // Invalidating makes the next sizeHint reflect the new button texts.
        m_stripLayout->invalidate();
    };
    setWhole(true);
    // Example: whole names need a 600-pixel strip in a 500-pixel selector, so names are shortened.
    m_wholeNames = m_stripLayout->sizeHint().width() <= width();
    if (!m_wholeNames)
        setWhole(false);
    // Reports whether the naming mode flipped, so resizeEvent knows a full relayout is needed.
    return m_wholeNames != before;
}

void TableSelector::relayout()
{
    // Shows each button, including ones newly added to the strip, before the strip is measured.
    for (QAbstractButton* b : m_group.buttons())
        b->show();
    fitNames();
    m_stripLayout->activate();
    // The strip gets its full natural width and the window's height; placeStrip then decides which
    // part shows.
    m_strip->resize(m_stripLayout->sizeHint().width(), m_scrollArea->height());
    updateGeometry();
    updateScrollButtons();
}

void TableSelector::updateScrollButtons()
{
    const bool scrolling = width() < sizeHint().width();
    m_left->setVisible(scrolling);
    m_right->setVisible(scrolling);
    placeStrip(m_strip->x());
}

void TableSelector::placeStrip(int x)
{
    // Never a gap on the right, never a start right of the window's left edge.
    x = std::min(std::max(x, m_scrollArea->width() - m_strip->width()), 0);
    m_strip->move(x, 0);
}

void TableSelector::scrollButtonClicked()
{
    const QObject* arrow = sender();
    if (arrow == m_left)
        placeStrip(m_strip->x() + scrollStep);
    else if (arrow == m_right)
        placeStrip(m_strip->x() - scrollStep);
}

void TableSelector::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A change in naming mode changes button widths, so only a full relayout recomputes the strip.
    if (fitNames()) {
        relayout();
        return;
    }
    updateScrollButtons();
    m_strip->resize(m_strip->width(), m_scrollArea->height());
}

bool TableSelector::eventFilter(QObject* watched, QEvent* event)
{
    // Showing or hiding the arrows resizes the window later, when the layout runs.
    if (watched == m_scrollArea && event->type() == QEvent::Resize) {
        m_strip->resize(m_strip->width(), m_scrollArea->height());
        placeStrip(m_strip->x());
    }
    // The event is passed on, not consumed, so the window still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void TableSelector::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        updateNames();
    QWidget::changeEvent(event);
}
