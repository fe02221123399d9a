/*
 * Builds the invite dialog's form in code, inside a content widget handed to MahjongDialog, and
 * shows a TableInviteModel of candidates through a TableInviteFilter in a tree view. Candidates
 * come from addPlayers and from addOnlineFriends, which reads the roster, while the filter hides
 * excluded ids. Activating a row or pressing the button invites the current player: the player
 * leaves the model, joins the invited list and goes out in invitePlayers with the set table id.
 * The button is enabled only while the view has a current item.
 */
#include "game/TableInviteDialog.h"

#include "base/Utils.h"
#include "game/InviteRoster.h"
#include "game/TableInviteFilter.h"
#include "game/TableInviteModel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStandardItem>
#include <QTreeView>
#include <QVBoxLayout>

TableInviteDialog::TableInviteDialog(InviteRoster* roster, PlayerDirectory* players, QWidget* parent)
    : MahjongDialog(parent, ShowCloseButton)
    , m_form(std::make_unique<Form>())
    , m_content(new QWidget)
    , m_players(players)
    , m_model(new TableInviteModel(players, this))
    , m_roster(roster)
    , m_filter(new TableInviteFilter(this))
{
    // setupForm must run first, because the connects below reach the form's widgets through
    // m_form, and those pointers are null until then.
    setupForm(m_content);
    connect(m_form->inviteButton, &QPushButton::clicked, this, &TableInviteDialog::onInviteButtonClicked);
    m_filter->setSourceModel(m_model);
    // The view creates its selection model in setModel, so the currentChanged connect below must
    // come after this line.
    m_form->playerList->setModel(m_filter);
    m_form->playerList->header()->hide();
    connect(m_form->playerList->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &TableInviteDialog::onCurrentChanged);
    connect(m_form->playerList, &QTreeView::activated, this, &TableInviteDialog::onActivated);
    // With no current index yet, currentItem returns null and the button starts disabled.
    updateInviteButton();
    setContent(m_content);
}

TableInviteDialog::~TableInviteDialog() = default;

QTreeView* TableInviteDialog::playerList() const
{
    return m_form->playerList;
}

QPushButton* TableInviteDialog::inviteButton() const
{
    return m_form->inviteButton;
}

void TableInviteDialog::setupForm(QWidget* content)
{
    content->setObjectName(QStringLiteral("TableInviteDialog"));
    // The frame sizes itself by its content's hints; the minimum keeps the form's size.
    content->resize(182, 246);
    content->setMinimumSize(182, 246);

    m_form->verticalLayout = new QVBoxLayout(content);
    m_form->verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    m_form->listLayout = new QHBoxLayout();
    m_form->listLayout->setObjectName(QStringLiteral("listLayout"));
    m_form->info = new QLabel(content);
    m_form->info->setObjectName(QStringLiteral("info"));
    m_form->listLayout->addWidget(m_form->info);
    m_form->playerList = new QTreeView(content);
    m_form->playerList->setObjectName(QStringLiteral("playerList"));
    m_form->playerList->setMaximumWidth(150);
    m_form->playerList->setHeaderHidden(true);
    m_form->playerList->setAlternatingRowColors(false);
    m_form->playerList->setRootIsDecorated(false);
    m_form->playerList->setItemsExpandable(false);
    m_form->playerList->setSortingEnabled(false);
    // One column as wide as the list: a long name is elided rather than scrolled.
    m_form->playerList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A minimum section size of 0 with a stretched last section lets the single column shrink to
    // the list's width, which is at most 150 pixels.
    m_form->playerList->header()->setMinimumSectionSize(0);
    m_form->playerList->header()->setStretchLastSection(true);
    m_form->listLayout->addWidget(m_form->playerList);
    m_form->verticalLayout->addLayout(m_form->listLayout);

    m_form->buttonLayout = new QHBoxLayout();
    m_form->buttonLayout->setObjectName(QStringLiteral("buttonLayout"));
    m_form->buttonLayout->addStretch();
    m_form->inviteButton = new QPushButton(content);
    m_form->inviteButton->setObjectName(QStringLiteral("inviteButton"));
    m_form->buttonLayout->addWidget(m_form->inviteButton);
    m_form->buttonLayout->addStretch();
    m_form->verticalLayout->addLayout(m_form->buttonLayout);

    // The texts are set once the button exists; changeEvent sets them again on each language
    // change.
    retranslateUi();
}

void TableInviteDialog::retranslateUi()
{
    m_content->setWindowTitle(tr("Invite players"));
    m_form->inviteButton->setText(tr("Invite"));
}

void TableInviteDialog::setTableId(qint32 tableId)
{
    m_tableId = tableId;
}

void TableInviteDialog::excludePlayer(qint32 playerId)
{
    m_filter->exclude(playerId);
}

void TableInviteDialog::includePlayer(qint32 playerId)
{
    m_filter->include(playerId);
}

void TableInviteDialog::addPlayers(const std::vector<qint32>& playerIds)
{
    // For an id already in the model, addPlayer refreshes its name instead of adding a second row.
    for (const qint32 id : playerIds)
        m_model->addPlayer(id);
}

void TableInviteDialog::addOnlineFriends()
{
    // Without a roster, only the players given to addPlayers are offered.
    if (!m_roster)
        return;
    const int count = m_roster->contactCount();
    for (int row = 0; row < count; ++row) {
        const RosterContact* contact = m_roster->contactAt(row);
        if (!Utils::isOnlineFriend(contact))
            continue;
        // A contact that is not a player of this service (a foreign address) has no id.
        const qint32 id = Utils::playerIdFromJid(contact->address());
        if (id > 0)
            m_model->addPlayer(id);
    }
}

void TableInviteDialog::clear()
{
    // Emptying m_invited restarts the count that TableInviteFlow compares with its InviteLimit.
    m_invited.clear();
    m_model->clear();
    m_filter->clearExcluded();
}

int TableInviteDialog::listedCount() const
{
    return m_filter->rowCount();
}

std::vector<qint32> TableInviteDialog::listedPlayers() const
{
    return m_model->players();
}

QStandardItem* TableInviteDialog::currentItem() const
{
    const QModelIndex current = m_form->playerList->currentIndex();
    if (!current.isValid())
        return nullptr;
    // The view's index belongs to the filter, so mapToSource turns it into the model's index
    // before the item is looked up.
    return m_model->itemFromIndex(m_filter->mapToSource(current));
}

void TableInviteDialog::onCurrentChanged(const QModelIndex&)
{
    updateInviteButton();
}

void TableInviteDialog::onActivated(const QModelIndex&)
{
    invite();
}

void TableInviteDialog::onInviteButtonClicked()
{
    invite();
}

void TableInviteDialog::invite()
{
    // While no table is set (the id is still -1), nothing is removed and nothing is sent.
    if (m_tableId < 0)
        return;
    const QStandardItem* item = currentItem();
    if (!item)
        return;
    // TableInviteModel::addPlayer stores the player id under Qt::UserRole.
    const qint32 playerId = item->data(Qt::UserRole).toInt();
    // Removing the row can move or drop the view's current index, so updateInviteButton below sets
    // the button to match whatever is current afterwards.
    m_model->removePlayer(playerId);
    m_invited.push_back(playerId);
    updateInviteButton();
    // The signal is sent with one id each time, even though it takes a list.
    emit invitePlayers(m_tableId, std::vector<qint32> { playerId });
}

void TableInviteDialog::updateInviteButton()
{
    m_form->inviteButton->setEnabled(currentItem() != nullptr);
}

void TableInviteDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    MahjongDialog::changeEvent(event);
}
