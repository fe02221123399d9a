/*
 * Decides what the invite dialog lists and when the server is asked for more players. Seated ids
 * are kept in m_seated and mirrored into the dialog's filter, while a new hand or a cleared table
 * only marks a rebuild for the next open(). A rebuild clears the dialog, hides the seated players
 * again and adds online friends; a query then goes out that excludes everyone already listed or
 * invited, as well as the own player. setPlayersOnlineRequest records the id that the answer must
 * carry.
 */
#include "game/TableInviteFlow.h"

#include "game/TableInviteDialog.h"

TableInviteFlow::TableInviteFlow(TableInviteDialog* dialog, qint32 ownPlayerId, QObject* parent)
    : QObject(parent)
    , m_dialog(dialog)
    , m_ownPlayerId(ownPlayerId)
{
    // The dialog stays hidden until open() shows it.
    m_dialog->hide();
}

TableInviteFlow::~TableInviteFlow() = default;

void TableInviteFlow::setTableId(qint32 tableId)
{
    m_tableId = tableId;
    m_dialog->setTableId(tableId);
}

void TableInviteFlow::setSeatedPlayers(const std::vector<qint32>& playerIds)
{
    // The previous seats are shown again before the new ones are hidden, so a player who has left
    // is offered again.
    for (const qint32 id : m_seated)
        m_dialog->includePlayer(id);
    m_seated.clear();
    for (const qint32 id : playerIds)
        playerSeated(id);
}

void TableInviteFlow::playerSeated(qint32 playerId)
{
    m_seated.insert(playerId);
    m_dialog->excludePlayer(playerId);
}

void TableInviteFlow::playerUnseated(qint32 playerId)
{
    m_seated.erase(playerId);
    m_dialog->includePlayer(playerId);
}

void TableInviteFlow::handStarted()
{
    m_rebuild = true;
}

void TableInviteFlow::tableCleared()
{
    m_rebuild = true;
    m_dialog->hide();
}

void TableInviteFlow::open()
{
    bool asked = false;
    if (m_rebuild) {
        m_rebuild = false;
        rebuild();
        asked = askServer();
    }
    // A dialog that is already open is only refreshed by a pending rebuild; it is neither asked
    // about again nor shown again.
    if (m_dialog->isVisible())
        return;
    // A second query goes out only when none was sent above, nothing is listed, and fewer than
    // InviteLimit (40) players have been invited since the last clear.
    if (!asked && m_dialog->listedCount() == 0 && m_dialog->invitedCount() < InviteLimit)
        askServer();
    m_dialog->showAndRaise(true);
}

void TableInviteFlow::setPlayersOnlineRequest(int requestId)
{
    m_pendingRequest = requestId;
}

void TableInviteFlow::onPlayersOnline(int requestId, const std::vector<qint32>& playerIds)
{
    // Only the answer to the latest request counts; an older one may list the invited.
    if (m_pendingRequest == -1 || requestId != m_pendingRequest)
        return;
    // The id is reset so that a repeated answer carrying the same id is ignored.
    m_pendingRequest = -1;
    m_dialog->addPlayers(playerIds);
}

void TableInviteFlow::rebuild()
{
    m_dialog->clear();
    for (const qint32 id : m_seated)
        m_dialog->excludePlayer(id);
    m_dialog->addOnlineFriends();
}

bool TableInviteFlow::askServer()
{
    // Without a table the request could not be relayed; the next opening asks again.
    if (m_tableId < 0)
        return false;
    // The earlier request's id is dropped at once, so every answer is ignored until
    // setPlayersOnlineRequest supplies the new one.
    m_pendingRequest = -1;
    std::vector<qint32> exclude = m_dialog->listedPlayers();
    const std::vector<qint32>& invited = m_dialog->invitedPlayers();
    exclude.insert(exclude.end(), invited.begin(), invited.end());
    // The own player is never proposed.
    exclude.push_back(m_ownPlayerId);
    emit queryPlayersOnline(m_tableId, PlayersPerRequest, exclude);
    return true;
}
