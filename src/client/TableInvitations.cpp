/*
 * Decides whether another player's table invitation is shown and, when it is, opens a dialog for
 * it. A dialog's acceptance joins the table and its watch request watches it through TablePages.
 * Shown invitations are timed per inviting player in m_lastInvitationShown, so that player's next
 * invitation is held back until the interval has passed. onInvitePlayers only forwards this
 * player's own invitations to the server.
 */
#include "client/TableInvitations.h"

#include "base/Clock.h"
#include "client/ClientLog.h"
#include "client/Session.h"
#include "client/TablePages.h"
#include "lobby/LobbyController.h"
#include "lobby/TableInvitationDialog.h"
#include "lobby/TableModel.h"
#include "server/ConnectionManager.h"

#include <QSettings>

namespace {

// The build's edition: with 1, invitations count only for Hong Kong tables.
constexpr int buildEdition = 0;

// All invitation times are read from the shared clock in UTC, so the per-player intervals compare
// like with like.
QDateTime now()
{
    return mj::Clock::instance().currentDateTimeUtc();
}

}

TableInvitations::TableInvitations(const Parts& parts, QObject* parent)
    : QObject(parent)
    , m_parts(parts)
{
    // The server's invitation notice carries a third value that is dropped here.
    connect(m_parts.connection, &ConnectionManager::notifyInvited, this,
        [this](qint32 tableId, qint32 playerId, int) { onInvited(tableId, playerId); });
}

bool TableInvitations::shouldShowInvitation(qint32 tableId, qint32 playerId)
{
    // A missing setting counts as true, so invitations show until the player turns them off.
    if (!QSettings().value(QStringLiteral("game/showtableinvites"), true).toBool())
        return false;
    const TableModel* tables = m_parts.lobby->tableModel();
    if (!tables->hasTable(tableId))
        return false;
    if (buildEdition == 1 && tables->tableInfo(tableId).ruleset != 5)
        return false;
    if (m_parts.pages->isBusyAtActiveTable())
        return false;
    // A player never shown before yields an invalid QDateTime, which skips the interval check.
    const QDateTime last = m_lastInvitationShown.value(playerId);
    // With the default of 10 minutes the limit is 600 seconds; an invitation 600 seconds after the
    // last is still refused, one at 601 passes.
    const qint64 limit = qint64(m_invitationIntervalMinutes) * 60;
    if (last.isValid()) {
        const qint64 seconds = last.secsTo(now());
        if (seconds <= limit) {
            qCInfo(lcClient) << "Too short since last table invite:" << seconds << "<" << limit;
            return false;
        }
    }
    return true;
}

void TableInvitations::onInvited(qint32 tableId, qint32 playerId)
{
    if (shouldShowInvitation(tableId, playerId))
        showTableInvitation(tableId, playerId);
    else
        qCInfo(lcClient) << "won't show invite from player " << playerId;
}

void TableInvitations::showTableInvitation(qint32 tableId, qint32 playerId)
{
    // The time is stored only when a dialog opens, so refused invitations never push the next
    // allowed one further back.
    m_lastInvitationShown.insert(playerId, now());
    auto* dialog = new TableInvitationDialog(m_parts.players, m_parts.lobby->tableModel()->tableInfo(tableId), playerId,
        m_parts.session->playerName(), m_parts.window);
    connect(dialog, &TableInvitationDialog::accepted, this, &TableInvitations::onTableInvitationAccepted);
    connect(dialog, &TableInvitationDialog::watch, m_parts.pages, &TablePages::watchTable);
    dialog->showAndRaise(true);
}

void TableInvitations::onTableInvitationAccepted(qint32 tableId)
{
    // false: the accepted table is handled as a fresh join, so a table the lobby lists as full is
    // watched instead.
    m_parts.pages->joinTable(tableId, false);
}

void TableInvitations::onInvitePlayers(qint32 tableId, const std::vector<qint32>& invitees)
{
    m_parts.connection->invite_players(tableId, invitees);
}
