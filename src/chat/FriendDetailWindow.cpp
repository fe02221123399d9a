/*
 * Shows one friend from the roster: avatar, presence icon, screen name, status line and the tables
 * where the friend is seated, with buttons to join or watch a table, message or remove the friend.
 * A player database must be set before setRosterItem, which fills every field from the roster item
 * and the database. The table list is m_tables, a LobbyModel over the table model given to
 * setTableModel, narrowed by m_filter to the tables parsed from the friend's best presence. Button
 * clicks become signals carrying a table id or the friend's address, and picture updates from the
 * database refresh the avatar only for the friend shown.
 */
#include "chat/FriendDetailWindow.h"

#include "account/PlayerDb.h"
#include "chat/FriendsRosterModel.h"
#include "lobby/CompactTableView.h"
#include "lobby/LocalizationDb.h"
#include "lobby/TableModel.h"
#include "xmpp/XMPPRosterModel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <stdexcept>

// The widgets are built in code; afterwards the message button stays hidden until
// showMessageButton, and clear() starts the window with no player and the remove button disabled.
FriendDetailWindow::FriendDetailWindow(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FriendDetailView"));
    resize(283, 290);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setContentsMargins(0, 0, 0, 0);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShadow(QFrame::Plain);
    frame->setLineWidth(0);
    auto* top = new QHBoxLayout(frame);
    top->setObjectName(QStringLiteral("horizontalLayout_3"));
    top->setContentsMargins(0, 0, 0, 0);
    auto* avatarColumn = new QVBoxLayout();
    avatarColumn->setObjectName(QStringLiteral("verticalLayout2"));
    m_avatar = new QLabel(frame);
    m_avatar->setObjectName(QStringLiteral("avatarLabel"));
    m_avatar->setMinimumSize(64, 64);
    avatarColumn->addWidget(m_avatar);
    top->addLayout(avatarColumn);
    auto* textColumn = new QVBoxLayout();
    textColumn->setObjectName(QStringLiteral("vert4"));
    auto* grid = new QGridLayout();
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(1);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(10, 0, 0, 0);
    m_presenceIcon = new QLabel(frame);
    m_presenceIcon->setObjectName(QStringLiteral("presenceIconLabel"));
    m_presenceIcon->hide();
    grid->addWidget(m_presenceIcon, 0, 0);
    // Names and status messages come from other players: shown as plain text.
    m_name = new QLabel(frame);
    m_name->setObjectName(QStringLiteral("nameLabel"));
    m_name->setTextFormat(Qt::PlainText);
    grid->addWidget(m_name, 0, 1);
    auto* statusRow = new QHBoxLayout();
    statusRow->setObjectName(QStringLiteral("horizontalLayout"));
    m_status = new QLabel(frame);
    m_status->setObjectName(QStringLiteral("presenceAndStatusLabel"));
    m_status->setTextFormat(Qt::PlainText);
    statusRow->addWidget(m_status);
    grid->addLayout(statusRow, 1, 1);
    textColumn->addLayout(grid);
    top->addLayout(textColumn);
    outer->addWidget(frame);

    auto* buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("horizontalLayout_4"));
    buttons->addStretch();
    m_message = new QPushButton(this);
    m_message->setObjectName(QStringLiteral("messageButton"));
    buttons->addWidget(m_message);
    m_remove = new QPushButton(this);
    m_remove->setObjectName(QStringLiteral("removeButton"));
    buttons->addWidget(m_remove);
    outer->addLayout(buttons);

    m_seatedLabel = new QLabel(this);
    m_seatedLabel->setObjectName(QStringLiteral("playerIsSeatedLabel"));
    outer->addWidget(m_seatedLabel);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    auto* contents = new QWidget();
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    contents->resize(282, 120);
    auto* contentsLayout = new QVBoxLayout(contents);
    contentsLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    contentsLayout->setSpacing(0);
    contentsLayout->setContentsMargins(0, 0, 0, 0);
    m_tableList = new CompactTableView(contents);
    m_tableList->setObjectName(QStringLiteral("tableListView"));
    contentsLayout->addWidget(m_tableList);
    scroll->setWidget(contents);
    outer->addWidget(scroll);

    auto* actions = new QHBoxLayout();
    actions->setObjectName(QStringLiteral("hboxLayout"));
    m_join = new QPushButton(this);
    m_join->setObjectName(QStringLiteral("joinButton"));
    actions->addWidget(m_join);
    m_watch = new QPushButton(this);
    m_watch->setObjectName(QStringLiteral("watchButton"));
    actions->addWidget(m_watch);
    actions->addStretch();
    outer->addLayout(actions);

    retranslate();
    m_message->hide();
    // The view is bound to the filtered m_tables, never to the source table model, so it only
    // lists what the filter lets through.
    m_tableList->setModel(&m_tables);
    clear();

    // A double-click joins the table directly, the same signal as the join button but without
    // needing a current selection.
    connect(m_tableList, &CompactTableView::tableDoubleClicked, this, &FriendDetailWindow::onTableDoubleClicked);
    connect(m_message, &QPushButton::clicked, this, &FriendDetailWindow::onMessageClicked);
    connect(m_remove, &QPushButton::clicked, this, &FriendDetailWindow::removeClicked);
    connect(m_join, &QPushButton::clicked, this, &FriendDetailWindow::on_joinButton_clicked);
    connect(m_watch, &QPushButton::clicked, this, &FriendDetailWindow::on_watchButton_clicked);
}

FriendDetailWindow::~FriendDetailWindow()
{
    // The filter is a member: the model lets go of it (and its subscriptions) first.
    m_tables.setFilter(nullptr);
}

// With a friend shown, the status line is rebuilt from the stored item, so a change of language
// rewrites it. The title reuses the name label's text rather than asking the database again.
void FriendDetailWindow::retranslate()
{
    m_message->setText(QCoreApplication::translate("FriendDetailView", "Message"));
    m_remove->setText(QCoreApplication::translate("FriendDetailView", "Remove"));
    m_seatedLabel->setText(QCoreApplication::translate("FriendDetailView", "Player is seated at:"));
    m_join->setText(QCoreApplication::translate("FriendDetailView", "Join"));
    m_watch->setText(QCoreApplication::translate("FriendDetailView", "Watch"));
    if (m_item) {
        setWindowTitle(tr("Friend details for %1").arg(m_name->text()));
        m_status->setText(statusText(*m_item));
    } else {
        setWindowTitle(QCoreApplication::translate("FriendDetailView", "Friend Details"));
    }
}

// Labels are rewritten before the base class sees the event.
void FriendDetailWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// Setting the same database again returns early so the picture signal is not connected twice. The
// old database is disconnected first so its picture updates stop reaching this window.
void FriendDetailWindow::setPlayerDb(PlayerDb* db)
{
    if (db == m_db)
        return;
    if (m_db)
        disconnect(m_db, &PlayerDb::playerPictureUpdate, this, &FriendDetailWindow::onPlayerPictureUpdate);
    m_db = db;
    if (m_db)
        connect(m_db, &PlayerDb::playerPictureUpdate, this, &FriendDetailWindow::onPlayerPictureUpdate);
}

void FriendDetailWindow::setTableModel(TableModel* model)
{
    m_tables.setSourceModel(model);
}

void FriendDetailWindow::setLocalizationDb(LocalizationDb* db)
{
    m_tableList->setLocalizationDb(db);
}

void FriendDetailWindow::showMessageButton()
{
    m_message->show();
}

void FriendDetailWindow::displayStatusIcon(bool display)
{
    m_presenceIcon->setVisible(display);
}

// Player id -1 makes onPlayerPictureUpdate and onMessageClicked ignore the window until a new
// friend is set. The remove button stays disabled until setRosterItem enables it.
void FriendDetailWindow::clear()
{
    m_playerId = -1;
    m_item.reset();
    m_tables.setFilter(nullptr);
    m_avatar->clear();
    m_presenceIcon->clear();
    m_name->clear();
    m_status->clear();
    m_remove->setEnabled(false);
    setWindowTitle(QCoreApplication::translate("FriendDetailView", "Friend Details"));
}

// Only a friend subscription gets a status line; any other subscription gives an empty string.
// Without a best presence the friend counts as offline. An empty status message gives the bare
// availability; otherwise the availability and the quoted message go into the translatable
// pattern.
QString FriendDetailWindow::statusText(const XMPPRosterItem& item)
{
    if (!Utils::isFriendSubscription(item.subscribeFlags))
        return QString();
    const XMPPPresence* best = item.bestPresence();
    if (!best)
        return FriendsRosterModel::availabilityText(XMPPPresence::Offline, false);
    const QString status = best->statusText();
    if (status.isEmpty())
        return FriendsRosterModel::availabilityText(best->availability(), false);
    return tr("%1 with status \"%2\"", "%1 is availability type, %2 is user status message")
        .arg(FriendsRosterModel::availabilityText(best->availability(), true), status);
}

// The throw comes before any state changes, so a failed call leaves the previous friend shown. The
// player id is stored before the picture is loaded so onPlayerPictureUpdate's id check passes. The
// item and name are set before retranslate because the title reads the name label and the status
// is built from m_item.
void FriendDetailWindow::setRosterItem(const XMPPRosterItem& item)
{
    if (!m_db)
        throw std::runtime_error("no player db set when setting roster item");
    m_playerId = Utils::playerIdFromJid(item.jid);
    onPlayerPictureUpdate(m_playerId);
    m_presenceIcon->setPixmap(FriendsRosterModel::statusIcon(item).pixmap(64, 64, QIcon::Normal, QIcon::Off));
    m_item = item;
    m_name->setText(m_db->screennameForJid(item.jid));
    retranslate();

    // The old filter's paths are released before the new ones are taken.
    m_tables.setFilter(nullptr);
    m_filter.tableIds.clear();
    m_filter.paths.clear();
    // Each table entry is a path whose last segment is the table id. For example, "a/b/42" has its
    // last slash at index 3, so the id is 42 and "a/b" is added to the paths. An entry with no
    // slash, or with a tail that is not a number such as "a/", leaves ok false and is skipped.
    if (const XMPPPresence* best = item.bestPresence()) {
        for (const QString& path : best->tables()) {
            const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
            bool ok = false;
            const int tableId = slash >= 0 ? path.mid(slash + 1).toInt(&ok) : 0;
            if (!ok)
                continue;
            m_filter.tableIds.insert(tableId);
            m_filter.paths.append(path.left(slash));
        }
    }
    // The filter is installed only when at least one id was parsed; otherwise it stays unset, as
    // it was cleared above.
    if (!m_filter.tableIds.isEmpty())
        m_tables.setFilter(&m_filter);
    m_remove->setEnabled(true);
}

// Updates for other players, or any update while no friend is shown (-1), are ignored. This runs
// once from setRosterItem and again on every database picture update.
void FriendDetailWindow::onPlayerPictureUpdate(qint32 pid)
{
    if (m_db && pid == m_playerId && pid != -1)
        m_avatar->setPixmap(m_db->picture(pid, true));
}

// A current table id of -1 means no row is selected, and no signal is sent.
void FriendDetailWindow::on_joinButton_clicked()
{
    const int id = m_tableList->currentTableId();
    if (id != -1)
        emit joinTable(id);
}

void FriendDetailWindow::on_watchButton_clicked()
{
    const int id = m_tableList->currentTableId();
    if (id != -1)
        emit watchTable(id);
}

void FriendDetailWindow::onTableDoubleClicked(qint32 tableId)
{
    if (tableId != -1)
        emit joinTable(tableId);
}

// The address is taken from the player database by player id, not from the stored roster item.
void FriendDetailWindow::onMessageClicked()
{
    if (m_playerId != -1 && m_db)
        emit reqestChat(XMPPJid::fromString(m_db->jidForPlayer(m_playerId)));
}
