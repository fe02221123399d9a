/*
 * Shows the table's system and client lines in a list widget, each prefixed with a stamp taken
 * from the clock when the line is added. addSystemMessage wraps fixed text in a function and
 * addClientLine keeps the caller's function, so both go through addLine, which stores the stamp
 * and the function beside the row. A language change calls each stored function again and rewrites
 * its row with the stamp it already had. Scrolling to the newest line waits until the room is
 * shown, and joining or leaving only records the table id.
 */
#include "game/SystemLinesChatRoom.h"

#include "table/GameClock.h"

#include <QEvent>
#include <QListWidget>
#include <QVBoxLayout>

#include <utility>

SystemLinesChatRoom::SystemLinesChatRoom(QWidget* parent)
    : TableChatRoom(parent)
    , m_list(new QListWidget(this))
    , m_clock(&GameClock::server())
{
    m_list->setObjectName(QStringLiteral("chatOutput"));
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
}

SystemLinesChatRoom::~SystemLinesChatRoom() = default;

void SystemLinesChatRoom::addSystemMessage(const QString& text)
{
    // The text is captured by value, so a language change shows it unchanged.
    addLine([text] { return text; });
}

void SystemLinesChatRoom::addClientLine(const std::function<QString()>& text)
{
    addLine(text);
}

void SystemLinesChatRoom::addLine(const std::function<QString()>& text)
{
    // Every client stamps by the server's clock, so that lines agree between players.
    const QString stamp = m_clock->now().toLocalTime().toString(QStringLiteral("HH:mm:ss"));
    // A list item shows plain text: names inside system lines stay as typed.
    m_list->addItem(QStringLiteral("[%1] %2").arg(stamp, text()));
    // m_rows grows in step with the list, so row i of one matches row i of the other; the stamp is
    // kept so that a rewrite keeps the line's time of arrival.
    m_rows.emplace_back(stamp, text);
    // Scrolling lays out every line: a room out of sight does it once, when shown.
    if (m_list->isVisible())
        m_list->scrollToBottom();
    else
        m_scrollOwed = true;
}

void SystemLinesChatRoom::showEvent(QShowEvent* event)
{
    TableChatRoom::showEvent(event);
    // std::exchange clears the flag as it reads it, so a later showing with no new lines does not
    // scroll again.
    if (std::exchange(m_scrollOwed, false))
        m_list->scrollToBottom();
}

void SystemLinesChatRoom::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The loop stops at the shorter of the list and m_rows, so the index never passes the end
        // of either.
        for (int row = 0; row < m_list->count() && row < int(m_rows.size()); ++row) {
            const auto& [stamp, text] = m_rows[std::size_t(row)];
            // text() is called again here, so a function that translates yields the new language's
            // text, while the stamp keeps its earlier time.
            m_list->item(row)->setText(QStringLiteral("[%1] %2").arg(stamp, text()));
        }
    }
    TableChatRoom::changeEvent(event);
}

void SystemLinesChatRoom::joinTableRoom(qint32 tableId)
{
    m_joinedTable = tableId;
}

void SystemLinesChatRoom::leaveRoom()
{
    m_joinedTable = -1;
}

void SystemLinesChatRoom::setClock(const GameClock* clock)
{
    // A null clock falls back to the server clock, so m_clock is never null when addLine
    // dereferences it.
    m_clock = clock ? clock : &GameClock::server();
}

QStringList SystemLinesChatRoom::lines() const
{
    QStringList out;
    // Each line is read as shown, stamp included, in the form "[HH:mm:ss] text".
    for (int row = 0; row < m_list->count(); ++row)
        out << m_list->item(row)->text();
    return out;
}
