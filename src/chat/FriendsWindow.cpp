/*
 * Builds the friends tab and wires it to the XMPP client, the roster and the player database. The
 * roster passes through FriendsRosterModel and then FriendsFilter into the list view, so every
 * list index is mapped through the filter before its roster item is read. The current item is
 * copied into the embedded FriendDetailWindow whenever the current row or its data changes. The
 * search box is enabled on connection only when a search service is set, and only one search
 * dialog is open at a time. Choices from that dialog come back to addFriend, which sends a
 * subscription or explains the refusal.
 */
#include "chat/FriendsWindow.h"

#include "account/PlayerDb.h"
#include "chat/ChatLog.h"
#include "chat/FriendDetailWindow.h"
#include "chat/FriendSearchWindow.h"
#include "chat/FriendsRosterModel.h"
#include "lobby/LocalizationDb.h"
#include "lobby/TableModel.h"
#include "ui/MahjongDialog.h"
#include "ui/ModelessMsgBox.h"
#include "xmpp/IqRoster.h"
#include "xmpp/XMPPClient.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shows the message button of the details when the own user is a manager.
class ManagerCheck : public QueryUserCallback {
public:
    explicit ManagerCheck(FriendDetailWindow* detail)
        : QueryUserCallback(detail)
        , m_detail(detail)
    {
    }
    // A set userFlag makes the detail window show its message button; a cleared flag leaves the
    // window as it was.
    void found(const UserInfo& user) override
    {
        if (user.userFlag)
            m_detail->showMessageButton();
    }
    // A failed query leaves the detail window unchanged.
    void failed(const QString&) override { }

private:
    FriendDetailWindow* m_detail;
};

// The object name given to an open search window; openSearchWindow looks for a child with this
// name so that it refuses to open a second one.
const QString searchViewName = QStringLiteral("FriendSearchView");

}

FriendsWindow::FriendsWindow(
    XMPPClient* client, XMPPRosterModel* roster, PlayerDb* db, LocalizationDb* localization, QWidget* parent)
    : QWidget(parent)
    , m_removeAction(new QAction(this))
    , m_client(client)
    , m_db(db)
    , m_localization(localization)
{
    setObjectName(QStringLiteral("FriendsView"));
    resize(591, 532);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("vboxLayout"));
    outer->setContentsMargins(0, 0, 0, 0);
    auto* topFrame = new QFrame(this);
    topFrame->setObjectName(QStringLiteral("lobbyChatTopFrame"));
    topFrame->setFrameShape(QFrame::NoFrame);
    auto* topRow = new QHBoxLayout(topFrame);
    m_label = new QLabel(topFrame);
    m_label->setObjectName(QStringLiteral("label"));
    topRow->addWidget(m_label);
    topRow->addStretch();
    outer->addWidget(topFrame);

    auto* groups = new QHBoxLayout();
    groups->setObjectName(QStringLiteral("hboxLayout"));
    groups->setContentsMargins(6, 6, 6, 6);
    m_listGroup = new QGroupBox(this);
    m_listGroup->setObjectName(QStringLiteral("friendListGroup"));
    auto* listColumn = new QVBoxLayout(m_listGroup);
    m_list = new QListView(m_listGroup);
    m_list->setObjectName(QStringLiteral("friendList"));
    m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    listColumn->addWidget(m_list);
    m_searchEdit = new QLineEdit(m_listGroup);
    m_searchEdit->setObjectName(QStringLiteral("friendSearchEdit"));
    listColumn->addWidget(m_searchEdit);
    m_searchButton = new QPushButton(m_listGroup);
    m_searchButton->setObjectName(QStringLiteral("searchButton"));
    listColumn->addWidget(m_searchButton);
    groups->addWidget(m_listGroup);
    m_detailGroup = new QGroupBox(this);
    m_detailGroup->setObjectName(QStringLiteral("friendDetailBox"));
    auto* detailColumn = new QVBoxLayout(m_detailGroup);
    m_detail = new FriendDetailWindow(m_detailGroup);
    m_detail->setObjectName(QStringLiteral("friendDetail"));
    detailColumn->addWidget(m_detail);
    groups->addWidget(m_detailGroup);
    outer->addLayout(groups);

    // Search stays off until onXmppConnected finds a service.
    m_searchEdit->setEnabled(false);
    m_searchButton->setEnabled(false);

    connect(client, &XMPPClient::connected, this, &FriendsWindow::onXmppConnected);
    connect(client, &XMPPClient::disconnected, this, &FriendsWindow::onXmppDisconnected);

    // The model chain runs from the roster, to FriendsRosterModel for names, icons and tooltips,
    // to FriendsFilter for friends only in sorted order, and then to the list view.
    m_friends = new FriendsRosterModel(roster, db, this);
    m_filter = new FriendsFilter(this);
    m_filter->setSourceModel(m_friends);
    m_filter->sort(0, Qt::AscendingOrder);
    m_list->setModel(m_filter);

    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, &FriendsWindow::onFriendListContextMenu);

    m_detail->setPlayerDb(db);
    m_detail->setLocalizationDb(localization);

    // The selection model only exists after setModel, so this connect has to follow the setModel
    // call above.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, &FriendsWindow::onCurrentChanged);
    // This listens on the filter, whose rows match the list's indexes, so onDataChanged can
    // compare its range with the current row.
    connect(m_filter, &QAbstractItemModel::dataChanged, this, &FriendsWindow::onDataChanged);

    connect(m_detail, &FriendDetailWindow::joinTable, this, &FriendsWindow::joinTable);
    connect(m_detail, &FriendDetailWindow::watchTable, this, &FriendsWindow::watchTable);
    connect(m_detail, &FriendDetailWindow::reqestChat, this, &FriendsWindow::reqestChat);
    // The detail's remove button acts on the list's current item, just as the context menu does.
    connect(m_detail, &FriendDetailWindow::removeClicked, this, &FriendsWindow::onRemoveAction);

    connect(m_searchButton, &QPushButton::clicked, this, &FriendsWindow::onDoSearch);
    connect(m_searchEdit, &QLineEdit::returnPressed, this, &FriendsWindow::onDoSearch);

    connect(m_removeAction, &QAction::triggered, this, &FriendsWindow::onRemoveAction);
    m_contextMenu.addAction(m_removeAction);
    // The texts are set last, once every widget they name exists.
    retranslate();
}

FriendsWindow::~FriendsWindow() = default;

void FriendsWindow::retranslate()
{
    m_label->setText(QCoreApplication::translate("FriendsView", "Add friends and see when they are online!"));
    m_listGroup->setTitle(QCoreApplication::translate("FriendsView", "Friends"));
    m_detailGroup->setTitle(QCoreApplication::translate("FriendsView", "Friend Details"));
    m_searchButton->setText(QCoreApplication::translate("FriendsView", "Find friend"));
    m_removeAction->setText(tr("Remove"));
    m_removeAction->setToolTip(tr("Remove user from list"));
}

void FriendsWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void FriendsWindow::setTableModel(TableModel* model)
{
    m_tableModel = model;
    m_detail->setTableModel(model);
}

void FriendsWindow::setSearchService(const XMPPJid& service)
{
    if (service == m_searchService)
        return;
    m_searchService = service;
    // A service set while connected takes effect at once; otherwise the next connection applies
    // it.
    if (m_client->state() == XMPPClient::ConnectedState)
        onXmppConnected();
}

void FriendsWindow::onXmppConnected()
{
    // An empty service address means no search can be made.
    const bool searchable = !m_searchService.isEmpty();
    m_searchEdit->setEnabled(searchable);
    m_searchButton->setEnabled(searchable);
    if (m_db)
        m_db->queryUserById(m_db->ownPlayerId(), new ManagerCheck(m_detail));
}

void FriendsWindow::onXmppDisconnected()
{
    m_searchEdit->setEnabled(false);
    m_searchButton->setEnabled(false);
}

const XMPPRosterItem* FriendsWindow::itemAt(const QModelIndex& filterIndex) const
{
    if (!filterIndex.isValid())
        return nullptr;
    // The list shows the filter's indexes, so mapping to a FriendsRosterModel index lets that
    // model map on to the roster.
    return m_friends->itemAt(m_filter->mapToSource(filterIndex));
}

const XMPPRosterItem* FriendsWindow::currentItem() const
{
    return itemAt(m_list->currentIndex());
}

void FriendsWindow::showCurrent()
{
    // Copied before use: the roster's items move when rows come and go.
    const XMPPRosterItem* item = m_db ? currentItem() : nullptr;
    if (item)
        m_detail->setRosterItem(XMPPRosterItem(*item));
    else
        m_detail->clear();
}

void FriendsWindow::onCurrentChanged(const QModelIndex&, const QModelIndex&)
{
    showCurrent();
}

void FriendsWindow::onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    const int row = m_list->currentIndex().row();
    // The details refresh only when the changed range covers the current row; for example, a
    // change to rows 3 to 3 while row 3 is current.
    if (m_list->currentIndex().isValid() && row >= topLeft.row() && row <= bottomRight.row())
        showCurrent();
}

void FriendsWindow::onFriendListContextMenu(const QPoint& pos)
{
    const QModelIndex index = m_list->indexAt(pos);
    if (!index.isValid())
        return;
    const XMPPRosterItem* item = itemAt(index);
    if (!item)
        return;
    const int flags = item->subscribeFlags;
    // Remove is offered when the user follows the contact, or has asked to while the contact does
    // not follow the user; flags of SubscriptionAsked with SubscribedFrom leave it disabled.
    m_removeAction->setEnabled(
        (flags & xmpp::SubscribedTo) || ((flags & xmpp::SubscriptionAsked) && !(flags & xmpp::SubscribedFrom)));
    // The right-clicked row becomes current because onRemoveAction works on the current item.
    m_list->setCurrentIndex(index);
    m_contextMenu.popup(m_list->viewport()->mapToGlobal(pos));
}

void FriendsWindow::onRemoveAction()
{
    const XMPPRosterItem* item = currentItem();
    if (!item)
        return;
    const XMPPJid jid = XMPPJid::fromString(item->jid);
    if (item->subscribeFlags & xmpp::SubscribedFrom) {
        // The contact keeps following the user; only the own following ends.
        qCDebug(lcChat) << "unsubscribing";
        m_client->subscribe(jid, true);
    } else {
        qCDebug(lcChat) << "removing roster item";
        // When the contact does not follow the user, the whole roster entry is removed.
        m_client->updateRosterItem(jid, true, QString(), QString());
    }
}

FriendsWindow::AddResult FriendsWindow::addFriend(const XMPPJid& jid)
{
    // Subscriptions and roster entries are by bare address; a search may give a resource.
    const XMPPJid bare = jid.bare();
    // Comparing bare addresses catches the own account from any resource.
    if (bare == m_client->jid().bare())
        return AddResult::Own;
    const XMPPRosterItem* item = m_friends->itemForJid(bare.toString());
    // An existing entry whose flags Utils::isFriendSubscription rejects still gets a new request.
    if (item && Utils::isFriendSubscription(item->subscribeFlags))
        return AddResult::AlreadyFriend;
    m_client->subscribe(bare, false);
    return AddResult::Requested;
}

void FriendsWindow::onSelectedJid(const XMPPJid& jid)
{
    const AddResult result = addFriend(jid);
    // Only refusals are reported to the user.
    if (result == AddResult::Requested)
        return;
    // Said over the window the choice came from, so the press does not look lost.
    auto* origin = qobject_cast<QWidget*>(sender());
    // sender() is null when this is called directly instead of through a signal, and the tab is
    // then the parent.
    QWidget* parent = origin ? origin : this;
    QString text;
    if (result == AddResult::Own) {
        text = tr("You cannot add yourself to your friends.");
    } else {
        const QString address = jid.bare().toString();
        //: %1 is the friend's screen name
        text = tr("%1 is already in your friends list.").arg(m_db ? m_db->screennameForJid(address) : address);
    }
    ModelessMsgBox::information(parent, tr("Add to friends"), text);
}

void FriendsWindow::onDoSearch()
{
    openSearchWindow(m_searchEdit->text());
}

void FriendsWindow::openSearchWindow(const QString& text)
{
    // Empty text opens nothing, and an open search window, found by its object name, blocks a
    // second one.
    if (text.isEmpty() || findChild<QWidget*>(searchViewName))
        return;
    auto* frame = new MahjongDialog(this, MahjongDialog::HideTopBar);
    QWidget* search = nullptr;
    // A factory replaces the default window. If it returns null the search is cancelled and the
    // frame made for it is deleted.
    if (m_searchFactory) {
        search = m_searchFactory(m_client, m_searchService, text, frame);
    } else {
        auto* window = new FriendSearchWindow(m_client, m_searchService, frame);
        window->setSearchText(text);
        window->startSearch();
        search = window;
    }
    if (!search) {
        delete frame;
        return;
    }
    // A chosen match is added here, where oneself and the listed friends are known.
    if (auto* window = qobject_cast<FriendSearchWindow*>(search))
        connect(window, &FriendSearchWindow::selectedJid, this, &FriendsWindow::onSelectedJid);
    // The name lets the check at the top find this window while it is open. WA_DeleteOnClose
    // deletes the frame and the window with it on close, which frees the name for the next search.
    search->setObjectName(searchViewName);
    frame->setContent(search);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->show();
    frame->centerInParent();
}

void FriendsWindow::onDetailAction()
{
    const XMPPRosterItem* item = currentItem();
    if (!item || !m_db)
        return;
    // Opens a separate, self-deleting detail window holding a copy of the current item, set up
    // with the same databases and table model as the embedded one.
    auto* window = new FriendDetailWindow(this);
    window->setWindowFlag(Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setPlayerDb(m_db);
    window->setTableModel(m_tableModel);
    window->setLocalizationDb(m_localization);
    window->setRosterItem(XMPPRosterItem(*item));
    // Centers the window over a main window using half of each size, rounded up. A 1001x700 main
    // window and a 400x300 window give an offset of (501-200, 350-150) = (301, 200); with several
    // main windows the last one in the list decides.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(top)) {
            const QSize half((top->width() + 1) / 2, (top->height() + 1) / 2);
            const QSize own((window->width() + 1) / 2, (window->height() + 1) / 2);
            window->move(top->pos() + QPoint(half.width() - own.width(), half.height() - own.height()));
        }
    }
    window->show();
}
