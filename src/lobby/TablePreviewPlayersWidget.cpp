/*
 * Draws the seats of a previewed table as a centred row of picture-over-name widgets and keeps
 * them in step with the table's seating. The row owner fixes the number of seats with
 * setSeatCount, then feeds player ids through onPlayers. Each seat records the player id it shows,
 * -1 when empty. That id is how name and picture updates from the player database find their seat,
 * and how a click becomes a menu request for a seated player. Players already seated keep their
 * place on each update, and new players are added after them.
 */
#include "lobby/TablePreviewPlayersWidget.h"

#include "account/PlayerDb.h"
#include "lobby/LobbyLog.h"
#include "ui/ULabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Builds a row with an expanding spacer on each side, so the widget sits centred however wide the
// row is.
QHBoxLayout* centredRow(const QString& name, QWidget* widget)
{
    auto* row = new QHBoxLayout;
    row->setObjectName(name);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(widget);
    row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return row;
}

}

TablePreviewPlayerWidget::TablePreviewPlayerWidget(QWidget* parent)
    : QFrame(parent)
    , m_avatar(new QLabel(this))
    , m_name(new ULabel(this))
{
    setObjectName(QStringLiteral("TablePreviewPlayerWidget"));
    m_avatar->setObjectName(QStringLiteral("avatarLabel"));
    // A fixed 48 by 48 box with scaled contents stretches any pixmap to the same size, so seats
    // line up.
    m_avatar->setFixedSize(48, 48);
    m_avatar->setScaledContents(true);
    m_avatar->setTextFormat(Qt::PlainText);
    m_name->setObjectName(QStringLiteral("screenNameLabel"));
    // The fixed width with right elision keeps long names from widening the seat.
    m_name->setFixedSize(70, 14);
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setElideMode(Qt::ElideRight);
    // Screen names are the players' own texts.
    m_name->setTextFormat(Qt::PlainText);

    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("vboxLayout"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(centredRow(QStringLiteral("hboxLayout"), m_avatar));
    column->addLayout(centredRow(QStringLiteral("hboxLayout1"), m_name));
}

void TablePreviewPlayerWidget::setAvatar(const QPixmap& picture)
{
    m_avatar->setPixmap(picture);
}

void TablePreviewPlayerWidget::setScreenName(const QString& name)
{
    m_name->setText(name);
}

QString TablePreviewPlayerWidget::screenName() const
{
    return m_name->fullText();
}

void TablePreviewPlayerWidget::mousePressEvent(QMouseEvent* event)
{
    // Taking the press makes the release come here.
    if (event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void TablePreviewPlayerWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the seat counts as a cancelled click, so dragging off the seat emits
    // nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

TablePreviewPlayersWidget::TablePreviewPlayersWidget(QWidget* parent)
    : QFrame(parent)
    , m_emptySeat(QStringLiteral("resources:/empty-seat.png"))
    , m_layout(new QHBoxLayout)
{
    setObjectName(QStringLiteral("TablePreviewPlayersWidget"));
    // A missing picture only logs a warning; empty seats then show a null pixmap with the text.
    if (m_emptySeat.isNull())
        qCWarning(lcLobby) << "no empty-seat picture";

    // Expanding spacers above and below, and left and right of the seat layout, centre the row
    // both ways.
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("vboxLayout"));
    column->setContentsMargins(0, 0, 0, 0);
    column->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("hboxLayout"));
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_layout->setObjectName(QStringLiteral("layout"));
    m_layout->setSpacing(14);
    m_layout->setContentsMargins(0, 0, 0, 0);
    row->addLayout(m_layout);
    row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addLayout(row);
    column->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void TablePreviewPlayersWidget::setPlayerDb(PlayerDb* db)
{
    // Returning early on the same database keeps its signals from being connected twice.
    if (db == m_db)
        return;
    // Drops every connection from the old database to this widget.
    if (m_db)
        disconnect(m_db, nullptr, this, nullptr);
    m_db = db;
    if (db) {
        connect(db, &PlayerDb::playerNameUpdate, this, &TablePreviewPlayersWidget::onPlayerNameUpdate);
        connect(db, &PlayerDb::playerPictureUpdate, this, &TablePreviewPlayersWidget::onPlayerPictureUpdate);
    }
}

void TablePreviewPlayersWidget::setSeatCount(int count)
{
    // A negative count becomes zero seats.
    count = std::max(count, 0);
    // An unchanged count keeps the current seats and their players. Any other count deletes them
    // all, and the new seats stay empty until the next onPlayers.
    if (count == seatCount())
        return;
    for (Seat& seat : m_seats)
        delete seat.widget;
    m_seats.clear();
    m_seats.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        auto* widget = new TablePreviewPlayerWidget(this);
        // The lambda captures the widget so the click handler can find the seat it belongs to.
        connect(widget, &TablePreviewPlayerWidget::clicked, this,
            [this, widget](QPoint globalPos) { onSeatClicked(widget, globalPos); });
        // Starts with id 0; showEmpty sets the proper -1 right after.
        m_seats.push_back({ widget, 0 });
        showEmpty(m_seats.back());
        m_layout->addWidget(widget);
    }
}

std::vector<qint32> TablePreviewPlayersWidget::seatedIds() const
{
    std::vector<qint32> ids;
    ids.reserve(m_seats.size());
    for (const Seat& seat : m_seats)
        ids.push_back(seat.id);
    return ids;
}

TablePreviewPlayerWidget* TablePreviewPlayersWidget::seatWidget(int index) const
{
    // Out-of-range indexes give null rather than failing.
    return index >= 0 && index < seatCount() ? m_seats[std::size_t(index)].widget : nullptr;
}

void TablePreviewPlayersWidget::showEmpty(Seat& seat)
{
    // -1 is the empty mark that onPlayers, onSeatClicked and changeEvent look for.
    seat.id = -1;
    seat.widget->setAvatar(m_emptySeat);
    seat.widget->setScreenName(tr("(empty)"));
    seat.widget->setCursor(Qt::ArrowCursor);
}

void TablePreviewPlayersWidget::onPlayers(const std::vector<qint32>& pids)
{
    // When there are more players than seats, the whole update is dropped and the seats keep what
    // they showed.
    if (pids.size() > m_seats.size()) {
        qCWarning(lcLobby) << "more players than seats in table preview";
        return;
    }
    std::vector<qint32> remaining;
    remaining.reserve(pids.size());
    for (qint32 pid : pids) {
        // An id below 1 is no player and would read as an empty seat.
        if (pid > 0)
            remaining.push_back(pid);
        else
            qCWarning(lcLobby) << "table preview skips the player id" << pid;
    }
    std::sort(remaining.begin(), remaining.end());

    // Players still seated keep their order and close up; newcomers follow by id.
    std::vector<qint32> order;
    order.reserve(remaining.size());
    // Seated players are always packed from the left, so the first empty seat ends the scan.
    // Example: seats 7,3,-1,-1 and ids 9,3,5 give remaining 3,5,9; 7 is gone, 3 stays first, then
    // 5 and 9 follow, so the order is 3,5,9.
    for (const Seat& seat : m_seats) {
        if (seat.id < 0)
            break;
        const auto it = std::find(remaining.begin(), remaining.end(), seat.id);
        if (it != remaining.end()) {
            order.push_back(seat.id);
            remaining.erase(it);
        }
    }
    order.insert(order.end(), remaining.begin(), remaining.end());

    for (std::size_t i = 0; i < m_seats.size(); ++i) {
        Seat& seat = m_seats[i];
        // Seats past the last player turn empty, but seats already empty are left as they are.
        if (i < order.size()) {
            const qint32 pid = order[i];
            seat.id = pid;
            const QPixmap picture = m_db ? m_db->picture(pid, false) : QPixmap();
            // An avatar not cached yet comes with playerPictureUpdate.
            if (!picture.isNull())
                seat.widget->setAvatar(picture);
            // Without a database the seat shows the bare id as its name.
            seat.widget->setScreenName(m_db ? m_db->screenname(pid, true) : QString::number(pid));
            seat.widget->setCursor(Qt::PointingHandCursor);
        } else if (seat.id != -1) {
            showEmpty(seat);
        }
    }
}

void TablePreviewPlayersWidget::onPlayerNameUpdate(qint32 pid, const QString& playerName)
{
    // Only the first seat holding this id is updated.
    const auto it = std::find_if(m_seats.begin(), m_seats.end(), [pid](const Seat& s) { return s.id == pid; });
    if (it != m_seats.end())
        it->widget->setScreenName(playerName);
}

void TablePreviewPlayersWidget::onPlayerPictureUpdate(qint32 pid)
{
    const auto it = std::find_if(m_seats.begin(), m_seats.end(), [pid](const Seat& s) { return s.id == pid; });
    // The picture is read again from the database, since the signal carries only the id.
    if (it != m_seats.end() && m_db)
        it->widget->setAvatar(m_db->picture(pid, true));
}

void TablePreviewPlayersWidget::onSeatClicked(TablePreviewPlayerWidget* widget, QPoint globalPos)
{
    const auto it
        = std::find_if(m_seats.begin(), m_seats.end(), [widget](const Seat& s) { return s.widget == widget; });
    // Clicks on empty seats (id -1) do nothing.
    if (it == m_seats.end() || it->id <= 0)
        return;
    emit userMenuRequested(widget->screenName(), globalPos);
}

void TablePreviewPlayersWidget::changeEvent(QEvent* event)
{
    // Only the "(empty)" text needs translating again; players' names are their own text and are
    // left alone.
    if (event->type() == QEvent::LanguageChange) {
        for (Seat& seat : m_seats) {
            if (seat.id == -1)
                seat.widget->setScreenName(tr("(empty)"));
        }
    }
    QFrame::changeEvent(event);
}
